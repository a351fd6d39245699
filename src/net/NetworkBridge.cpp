#include "net/NetworkBridge.h"

#include <string_view>

#include "board/ControlSaveData.h"
#include "board/GameCommand.h"
#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "net/CTalkvineClient.h"
#include "net/ClientTexts.h"

namespace vasq::net {

namespace {

// Two save texts of the same game: the line ends that close a text carry nothing (a save file
// holds one more than the game's text, and the reader ignores them).
bool SameSaveText(std::string_view a, std::string_view b) {
    auto body = [](std::string_view text) {
        while (text.ends_with("\r\n")) text.remove_suffix(2);
        return text;
    };
    return body(a) == body(b);
}

}  // namespace

void NetworkBridge::Attach(CClientCommand::Events& events) {
    events.GetStart = [this](const CGAME_DATA& game) { CCC_GetStart(game); };
    events.GetTurn = [this] { CCC_GetTurn(); };
    events.GetTurnRefused = [this] {
        if (NetworkGameRunning()) mainWindow_.gSpriteMap()->TurnEndRefused();
    };
    events.GetSaveConfirm = [this](std::int32_t turn, const std::string& text) {
        CCC_GetSaveConfirm(turn, text);
    };
    events.GetSetUpSaveConfirm = [this](std::int32_t turn, const std::string& text) {
        return CCC_GetSetUpSaveConfirm(turn, text);
    };
    events.GetChange = [this](std::int32_t turn, const std::string& text) { CCC_GetChange(turn, text); };
    events.GetGameCommand = [this](const std::string& command) { CCC_GetGameCommand(command); };
    events.GetEnd = [this] { CCC_GetEnd(); };
}

void NetworkBridge::Send(const std::string& line) {
    if (client_) client_->SendCommand(line, false);
}

bool NetworkBridge::StartedFromLatestRecord() const {
    return client_ && liveGameNumber_ != 0 && client_->GameNumber() == liveGameNumber_;
}

void NetworkBridge::ResetMainWindow() {
    mainWindow_.ResetMenus();
    if (client_ && client_->CTVC() && client_->CTVC()->FW().SocketState() == sckConnected) {
        mainWindow_.ShowConnected();
    }
}

bool NetworkBridge::GameLive() const { return StartedFromLatestRecord() && client_->GameData(); }

bool NetworkBridge::NetworkGameOnBoard() const {
    return mainWindow_.gSpriteMap() && mainWindow_.gControlSaveData() && mainWindow_.gGlobalStatus() &&
           mainWindow_.gGlobalStatus()->IsNetworkGame();
}

bool NetworkBridge::NetworkGameRunning() const { return NetworkGameOnBoard() && GameLive(); }

void NetworkBridge::CCC_GetStart(const CGAME_DATA& in_GameData) {
    board::SpriteMap* board = mainWindow_.gSpriteMap();
    model::GlobalStatus* status = mainWindow_.gGlobalStatus();
    const board::MapDataRef& map = in_GameData.MAP();
    // A stale network game closes as the game end command closes a game. Any other game on the
    // board stays: a local game goes only with the player's consent, when network play opens.
    if (board && status && status->IsNetworkGame() && !GameLive()) {
        ResetMainWindow();
        board->ResetBoard(true);
    }
    if (board && status && map && mainWindow_.gControlSaveData() && board->GameMode() == board::cmNoGame &&
        status->ThisGameMode() == model::gkLocal) {
        // The game the start builds is this record's from its first step on.
        const std::uint32_t wasNumber = liveGameNumber_;
        liveGameNumber_ = client_ ? client_->GameNumber() : 0;
        const bool started = in_GameData.SaveData().empty() ? StartNewGame(in_GameData)
                                                            : StartSavedGame(in_GameData);
        if (!started) {
            liveGameNumber_ = wasNumber;
        } else {
            mainWindow_.SetPanelText("deck", Texts::kDeckPanelReady);
            if (board->NowMap()) mainWindow_.ShowMapInPanel(*board->NowMap());
        }
    }
    // The local game preparation stays closed while network play lasts.
    mainWindow_.SetItemEnabled("mnuOperate", false);
}

bool NetworkBridge::StartNewGame(const CGAME_DATA& game) {
    const board::MapDataRef& map = game.MAP();
    board::SpriteMap::NetworkGameStart start;
    start.Map = map;
    const std::int32_t teams = map->TeamCount();
    for (std::int16_t team = 1; team <= teams && team <= CGAME_DATA::kTeams; ++team) {
        const auto army = static_cast<std::size_t>(team - 1);
        if (const CDECK_DATA* deck = game.Deck(team)) {
            for (std::int16_t k = 1; k <= deck->Count(); ++k) start.Decks[army].push_back(deck->UnitID(k));
            start.PlayerNames[army] = deck->PlayerName();
        }
    }
    start.LocalArmy = game.UserTeam() - 1;
    return mainWindow_.gSpriteMap()->StartNetworkGame(start);
}

bool NetworkBridge::StartSavedGame(const CGAME_DATA& game) {
    const std::unique_ptr<board::ControlSaveData> received = ReadPlayable(game.SaveData());
    if (!received) return false;
    // The saved game goes on as this network game, whatever kind of game it was saved from.
    model::GlobalStatus& status = *mainWindow_.gGlobalStatus();
    status.Create(game.MAP()->TeamCount(), model::gkNetwork);
    status.MyTeam(game.UserTeam() - 1);
    mainWindow_.gSpriteMap()->StartGame(received.get());
    return true;
}

void NetworkBridge::CCCTurn() {
    if (GameLive()) client_->CCCTurn();
}

void NetworkBridge::CCCChange(std::int32_t TurnCount, const std::string& SaveData) {
    if (GameLive()) client_->CCCChange(TurnCount, SaveData);
}

void NetworkBridge::CCCCommand(const board::GameCommand& command) {
    if (GameLive()) client_->CCCCommand(command);
}

void NetworkBridge::CCC_GetTurn() {
    if (!NetworkGameRunning()) return;
    mainWindow_.gSpriteMap()->SetMode(board::cmTurnEndFromNetwork);
}

bool NetworkBridge::AskToReplace() {
    board::MsgBoxRequest question;
    question.prompt = Texts::kSaveMismatch;
    question.title = Texts::kConfirmTitle;
    question.icon = board::MsgIcon::Question;
    question.buttons = board::MsgButtons::YesNo;
    return host_.MsgBox(question) == board::MsgAnswer::Yes;
}

std::unique_ptr<board::ControlSaveData> NetworkBridge::ReadPlayable(const std::string& saveText) {
    auto into = std::make_unique<board::ControlSaveData>(mainWindow_.gControlSaveData()->Context());
    if (into->ParseSaveData(saveText) && mainWindow_.gSpriteMap()->CanRestartFrom(*into)) return into;
    board::MsgBoxRequest box;
    box.prompt = Texts::kLoadFailed;
    box.title = Texts::kErrorTitle;
    host_.MsgBox(box);
    return nullptr;
}

void NetworkBridge::CCC_GetSaveConfirm(std::int32_t, const std::string& in_sSaveData) {
    if (!NetworkGameRunning()) {
        Send(ClientLine::NakSave());
        return;
    }
    if (SameSaveText(in_sSaveData, mainWindow_.gControlSaveData()->SaveData())) {
        Send(ClientLine::AckSave());
        return;
    }
    // The box lets window events run: the player may have closed the game meanwhile.
    if (!AskToReplace() || !NetworkGameRunning()) {
        Send(ClientLine::NakSave());
        return;
    }
    Send(TakeOver(in_sSaveData) ? ClientLine::AckSave() : ClientLine::NakSave());
}

bool NetworkBridge::CCC_GetSetUpSaveConfirm(std::int32_t, const std::string& in_sSaveData) {
    // No game of this room runs yet: there is nothing the text could equal.
    if (!mainWindow_.gSpriteMap() || !mainWindow_.gControlSaveData() || !AskToReplace()) return false;
    // The box let events run; the main window may have let its board go.
    if (!mainWindow_.gSpriteMap() || !mainWindow_.gControlSaveData()) return false;
    return ReadPlayable(in_sSaveData) != nullptr;
}

void NetworkBridge::CCC_GetChange(std::int32_t, const std::string& in_sSaveData) {
    if (!NetworkGameRunning()) return;
    if (SameSaveText(in_sSaveData, mainWindow_.gControlSaveData()->SaveData())) return;
    TakeOver(in_sSaveData);
}

bool NetworkBridge::TakeOver(const std::string& saveText) {
    // Read into an object of its own: the running game's text stays where it is until the
    // restart has replaced the game.
    const std::unique_ptr<board::ControlSaveData> received = ReadPlayable(saveText);
    if (!received) return false;
    mainWindow_.gGlobalStatus()->MyTeam(LocalArmyFor(*received));
    mainWindow_.gSpriteMap()->StartGame(received.get());
    return true;
}

std::int32_t NetworkBridge::LocalArmyFor(const board::ControlSaveData& save) const {
    if (!client_) return -1;
    if (const CGAME_DATA* game = client_->GameData()) return game->UserTeam() - 1;
    const std::string& handle = client_->ClientInfo().HandleName;
    for (std::int32_t army = 0; army < CGAME_DATA::kTeams; ++army) {
        if (!handle.empty() && save.PlayerName(army) == handle) return army;
    }
    return -1;
}

void NetworkBridge::CCC_GetGameCommand(const std::string& in_sCommand) {
    if (!NetworkGameRunning()) return;
    const std::optional<board::GameCommand> command = ReadGame(in_sCommand);
    if (command && mainWindow_.gSpriteMap()->Execute(*command, true)) return;
    board::MsgBoxRequest box;
    box.prompt = Texts::kBadCommand;
    box.title = Texts::kConfirmTitle;
    box.icon = board::MsgIcon::Critical;
    host_.MsgBox(box);
}

void NetworkBridge::CCC_GetEnd() {
    // The client lets the game's record go just before it tells of the end.
    if (!NetworkGameOnBoard() || !StartedFromLatestRecord()) return;
    board::MsgBoxRequest box;
    box.prompt = Texts::kGameEnded;
    box.title = Texts::kProgramTitle;
    host_.MsgBox(box);
    // The box let events run; the main window may have let its board go.
    if (!mainWindow_.gSpriteMap()) return;
    ResetMainWindow();
    mainWindow_.gSpriteMap()->ResetBoard(true);
}

}  // namespace vasq::net
