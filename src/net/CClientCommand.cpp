#include "net/CClientCommand.h"

#include "model/PrivateProfile.h"
#include "model/modClassIDGenerator.h"
#include "net/ClientTexts.h"

namespace vasq::net {

// The lobby window's four events, raised on the client.
class CClientCommand::LobbyEvents : public LobbyClientPort {
public:
    explicit LobbyEvents(CClientCommand& client) : client_(client) {}
    void CloseA() override { client_.FCC_CloseA(); }
    void Connect() override { client_.FCC_Connect(); }
    void Unloaded() override { client_.FCC_Unloaded(); }
    void SendCommand(const std::string& Command, bool GroupFlag) override {
        client_.FCC_SendCommand(Command, GroupFlag);
    }

private:
    CClientCommand& client_;
};

// Counts the client's calls on the stack; the outermost one ends a release asked meanwhile.
// Nothing may touch the client after a Scope has gone out of scope.
class CClientCommand::Scope {
public:
    explicit Scope(CClientCommand& client) : client_(client) { ++client_.callDepth_; }
    ~Scope() {
        if (--client_.callDepth_ == 0 && client_.releaseRequested_) delete &client_;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    CClientCommand& client_;
};

namespace {

std::string FirstWord(const std::string& text) { return SplitEveryBlank(text).front(); }

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

CClientCommand::CClientCommand(Services services)
    : services_(std::move(services)),
      lobbyEvents_(std::make_unique<LobbyEvents>(*this)),
      classDebugID_(model::modClassIDGenerator::NextClassID()) {
    ClientInfo_.HandleName = model::Settings::Read(model::Settings::HandleName);
    ClientInfo_.RemoteIP = model::Settings::Read(model::Settings::RemoteIP);
    ClientInfo_.RemotePort = model::Settings::Read(model::Settings::RemotePort);
    FCC_ = services_.lobbyWindow(*lobbyEvents_);
    FCC_->Show();
    Init();
}

CClientCommand::~CClientCommand() {
    destroying_ = true;
    // The calls below pass through Scope again; they must not end this object a second time.
    releaseRequested_ = false;
    events_ = {};
    // Unloading raises CloseA, which closes the connection.
    if (FCC_) FCC_->Unload();
    FCC_.reset();
    CTVC_.reset();
    model::Settings::Write(model::Settings::HandleName, ClientInfo_.HandleName);
    model::Settings::Write(model::Settings::RemoteIP, ClientInfo_.RemoteIP);
    model::Settings::Write(model::Settings::RemotePort, std::to_string(ClientInfo_.RemotePort));
}

void CClientCommand::Release(std::unique_ptr<CClientCommand> client) {
    if (!client) return;
    if (client->callDepth_ == 0) return;  // destroyed here, by the unique_ptr
    client->releaseRequested_ = true;
    client.release();
}

void CClientCommand::Init() {
    ClientInfo_.FWIndex = 0;
    ClientInfo_.LeftMessage.clear();
    ClientInfo_.JoinGameFlag(false);
    LastCommand_.clear();
    if (FCC_) FCC_->Init();
}

void CClientCommand::SendCommand(const std::string& in_sCommand, bool in_bGroup) {
    Scope scope(*this);
    if (!CTVC_) return;
    const std::string line = WrapChatLine(in_sCommand, in_bGroup, ClientInfo_.JoinGameFlag());
    LastCommand_ = line.substr(1);
    FCC_->WriteCommand("->" + line);
    CTVC_->SendString(line);
}

// --- Lobby window events -----------------------------------------------------------------

void CClientCommand::FCC_Connect() {
    Scope scope(*this);
    if (CTVC_ && CTVC_->FW().SocketState() != sckClosed) FCC_CloseA();
    if (services_.connectionDialog(ClientInfo_, FCC_ ? FCC_->OwnerWidget() : nullptr) != 1) return;
    if (releaseRequested_ || destroying_) return;
    CTVC_ = std::make_unique<CTalkvineClient>(services_.socket());
    CTalkvineClient::Events events;
    events.Connect = [this] { CTVC_Connect(); };
    events.ConnectClose = [this] { CTVC_ConnectClose(); };
    events.ConnectError = [this] { CTVC_ConnectError(); };
    events.GetString = [this](const std::string& s) { CTVC_GetString(s); };
    CTVC_->SetEvents(std::move(events));
    CTVC_->ClientOpen(ClientInfo_.RemoteIP, ClientInfo_.RemotePort);
}

void CClientCommand::FCC_CloseA() {
    Scope scope(*this);
    if (!CTVC_) return;
    // Dropped first: a line sent while the close is reported finds no connection.
    std::unique_ptr<CTalkvineClient> chat = std::move(CTVC_);
    chat->ConnectClose();
}

void CClientCommand::FCC_Unloaded() {
    Scope scope(*this);
    if (destroying_) return;
    if (auto raise = events_.Unloaded) raise();
}

void CClientCommand::FCC_SendCommand(const std::string& in_sCommand, bool in_bGroup) {
    SendCommand(in_sCommand, in_bGroup);
}

// --- Chat connection events --------------------------------------------------------------

void CClientCommand::CTVC_Connect() {
    Scope scope(*this);
    SendCommand(ClientLine::Connect(ClientInfo_.HandleName));
    if (!CTVC_) return;
    FCC_->SetCaption(std::string(Texts::kCaptionOpened) + "[" + CTVC_->FW().RemoteHost() + ":" +
                     std::to_string(CTVC_->FW().RemotePort()) + "]");
}

void CClientCommand::CTVC_ConnectClose() {
    Scope scope(*this);
    FCC_->SetCaption(std::string(Texts::kCaptionClosed));
    Init();
    if (destroying_) return;
    if (auto raise = events_.ConnectClose) raise();
}

void CClientCommand::CTVC_ConnectError() {
    Scope scope(*this);
    if (destroying_) return;
    board::MsgBoxRequest box;
    box.prompt = Texts::kSocketError;
    box.title = Texts::kProgramTitle;
    services_.host->MsgBox(box);
}

void CClientCommand::CTVC_GetString(const std::string& s) {
    Scope scope(*this);
    FCC_->WriteCommand(s);
    CheckCommand(s);
}

// --- Received lines ----------------------------------------------------------------------

void CClientCommand::CheckCommand(const std::string& in_sCommand) {
    Scope scope(*this);
    const std::optional<ServerLine> line = ReadServerLine(in_sCommand);
    if (!line) return;
    const std::string& argument = line->argument;
    switch (line->word) {
        case ServerWord::chat: OnChat(argument); break;
        case ServerWord::ack: OnAck(argument); break;
        case ServerWord::nak: OnNak(argument); break;
        case ServerWord::system: OnSystem(argument); break;
        case ServerWord::connect: OnMemberConnect(argument); break;
        case ServerWord::disconnect: OnMemberDisconnect(argument); break;
        case ServerWord::list: OnGameList(argument); break;
        case ServerWord::status: OnStatus(argument); break;
        case ServerWord::member: OnMemberList(argument); break;
        case ServerWord::join: OnGameJoin(argument); break;
        case ServerWord::exit: OnGameExit(argument); break;
        case ServerWord::team: OnTeam(argument); break;
        case ServerWord::map:
        case ServerWord::mapconfirm:
        case ServerWord::deckconfirm:
        case ServerWord::deck:
        case ServerWord::start:
            if (auto raise = events_.SetupLine) raise(*line);
            break;
        case ServerWord::turn:
            if (auto raise = events_.GetTurn) raise();
            break;
        case ServerWord::saveconfirm:
            if (const auto args = ReadTurnSave(argument)) {
                if (auto raise = events_.GetSaveConfirm) raise(args->turn, args->saveText);
            }
            break;
        case ServerWord::change:
            if (const auto args = ReadTurnSave(argument)) {
                if (auto raise = events_.GetChange) raise(args->turn, args->saveText);
            }
            break;
        case ServerWord::game:
            if (ReadGame(argument)) {
                if (auto raise = events_.GetGameCommand) raise(argument);
            }
            break;
        case ServerWord::end:
            if (auto raise = events_.GetEnd) raise();
            break;
    }
}

void CClientCommand::SystemLine(const std::string& text) { FCC_->WriteChat(ChannelLobby, text, true); }

void CClientCommand::OnChat(const std::string& argument) {
    const std::optional<ChatArgs> args = ReadChat(argument);
    if (!args || args->channel < ChannelLobby || args->channel > ChannelTeam) return;
    FCC_->WriteChat(args->channel, args->text, false);
}

void CClientCommand::OnAck(const std::string& argument) {
    const std::string w = FirstWord(argument);
    std::vector<std::string> lastWords;
    if (!LastCommand_.empty()) {
        lastWords = SplitEveryBlank(LastCommand_);
        if (lastWords.front() == w) LastCommand_.clear();
    }
    const std::string secondWord = lastWords.size() > 1 ? lastWords[1] : std::string();
    const std::string word = Lower(w);
    if (word == "connect") {
        FCC_->ChangeMode(LobbyInLobby, "");
        SendCommand(ClientLine::List());
        if (auto raise = events_.Connect) raise();
    } else if (word == "disconnect") {
        ClientInfo_.LeftMessage = secondWord;
    } else if (word == "join" || word == "create" || word == "resume") {
        ClientInfo_.JoinGameFlag(true);
        FCC_->ChangeMode(LobbyGameRoom, secondWord);
        AskRoomState();
    } else if (word == "exit") {
        ClientInfo_.JoinGameFlag(false);
        FCC_->ChangeMode(LobbyInLobby, "");
        SendCommand(ClientLine::List());
    }
}

void CClientCommand::AskRoomState() {
    SendCommand(ClientLine::Member());
    SendCommand(ClientLine::StatusMap());
    for (std::int32_t team = 1; team <= 4; ++team) SendCommand(ClientLine::Team(team));
}

void CClientCommand::OnNak(const std::string& argument) {
    if (argument == "start") {
        // The room view was emptied: fill it again.
        FCC_->ChangeMode(LobbyGameRoom, "");
        AskRoomState();
    } else if (argument == "change") {
        FCC_->ChangeMode(LobbyAfterGame, "");
    }
    SystemLine("/" + argument + Texts::kRefused);
    if (!argument.empty() && !LastCommand_.empty() &&
        FirstWord(LastCommand_) != FirstWord(argument)) {
        LastCommand_ = FirstWord(argument);
    }
}

void CClientCommand::OnSystem(const std::string& argument) {
    const std::optional<SystemArgs> args = ReadSystem(argument);
    if (!args) return;
    if (args->code < 1) {
        SystemLine(argument);
        return;
    }
    // The line the error speaks of, as it was when the error came.
    const std::string lastCommand = LastCommand_;
    board::MsgBoxRequest box;
    box.prompt = lastCommand + "\r\n" + args->message;
    box.icon = board::MsgIcon::Exclamation;
    box.title = Texts::kErrorReceivedTitle;
    services_.host->MsgBox(box);
    const std::vector<std::string> lastWords = SplitEveryBlank(lastCommand);
    if (args->codeValue == 4 && lastWords.front() == "connect") {
        AskNewHandleName(lastWords.size() > 1 ? lastWords[1] : std::string());
    }
}

void CClientCommand::AskNewHandleName(const std::string& refusedName) {
    const std::string prompt = "\"" + refusedName + "\"" + Texts::kNameTakenPrompt;
    for (;;) {
        const std::string answer =
            services_.host->InputBox(prompt, Texts::kNameTakenTitle, ClientInfo_.HandleName);
        if (answer.empty()) {
            // Cancel ends the logon instead of asking for ever.
            if (CTVC_) CTVC_->ConnectClose();
            return;
        }
        const std::optional<std::string> fault = HandleNameFault(answer);
        if (!fault) {
            ClientInfo_.HandleName = answer;
            SendCommand(ClientLine::ConnectRetry(answer));
            return;
        }
        board::MsgBoxRequest box;
        box.prompt = *fault;
        box.title = Texts::kNameTakenTitle;
        services_.host->MsgBox(box);
    }
}

void CClientCommand::OnMemberConnect(const std::string& argument) {
    const std::string name = ReadName(argument);
    if (name.empty()) return;
    FCC_->WriteChat(ChannelLobby, name + Texts::kMemberConnected, false);
    FCC_->SetMemberList(1, name);
}

void CClientCommand::OnMemberDisconnect(const std::string& argument) {
    const DisconnectArgs args = ReadDisconnect(argument);
    if (args.name.empty()) return;
    FCC_->WriteChat(ChannelLobby,
                    args.message.empty()
                        ? args.name + Texts::kMemberDisconnected
                        : args.name + Texts::kLeaveOpen + args.message + Texts::kLeaveClose,
                    false);
    FCC_->SetMemberList(2, args.name);
}

void CClientCommand::OnGameList(const std::string& argument) {
    FCC_->SetGameList(0, "", "", "");
    for (const std::string& name : ReadNameLines(argument)) FCC_->SetGameList(1, name, "", "");
}

void CClientCommand::OnStatus(const std::string& argument) {
    if (FCC_->myChatGameMode() == LobbyInLobby) {
        const std::optional<LobbyStatusArgs> args = ReadLobbyStatus(argument);
        if (!args) return;
        if (args->state) {
            FCC_->SetGameList(2, args->gameName, ServerGameStateName(*args->state), "");
        } else {
            FCC_->SetGameList(4, args->gameName, "", *args->mapName);
        }
        return;
    }
    if (const std::optional<std::string> map = ReadRoomStatusMap(argument)) {
        FCC_->SetGameListMap(*map);
    }
}

void CClientCommand::OnMemberList(const std::string& argument) {
    FCC_->SetMemberList(0, "");
    for (const std::string& name : ReadNameLines(argument)) FCC_->SetMemberList(1, name);
}

void CClientCommand::OnGameJoin(const std::string& argument) {
    const std::string name = ReadName(argument);
    if (name.empty()) return;
    FCC_->WriteChat(ChannelGame, name + Texts::kPlayerJoined, false);
    FCC_->SetMemberList(1, name);
}

void CClientCommand::OnGameExit(const std::string& argument) {
    const std::string name = ReadName(argument);
    if (name.empty()) return;
    FCC_->WriteChat(ChannelGame, name + Texts::kPlayerLeft, false);
    FCC_->SetMemberList(2, name);
}

void CClientCommand::OnTeam(const std::string& argument) {
    const std::optional<TeamArgs> args = ReadTeam(argument);
    if (!args || args->team < 0 || args->team > 4) return;
    FCC_->SetGameListTeam(args->team, args->player);
}

// --- The board's network port ------------------------------------------------------------

void CClientCommand::CCCTurn() { SendCommand(ClientLine::Turn()); }

void CClientCommand::CCCChange(std::int32_t TurnCount, const std::string& SaveData) {
    SendCommand(ClientLine::Change(TurnCount, SaveData));
}

void CClientCommand::CCCCommand(const board::GameCommand& command) {
    SendCommand(ClientLine::Game(command));
}

}  // namespace vasq::net
