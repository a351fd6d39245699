/*
 * Runs the client side of the lobby and game protocol between a window, a chat connection and the
 * main window's event handlers. Outgoing lines pass through SendCommand, which records them for
 * matching with later answers; received lines are echoed, parsed, filtered by the window's mode
 * and dispatched to a handler. A game record is created by a map confirmation, filled by deck
 * messages and handed over at the start. Handlers can open boxes that let further events run, so
 * they test the shared state again afterwards. Release only queues destruction, and the call depth
 * decides when it may happen.
 */
#include "net/CClientCommand.h"

#include <algorithm>
#include <set>

#include <QCoreApplication>

#include "board/FileDialogHost.h"
#include "model/DeckFile.h"
#include "model/MapList.h"
#include "model/PrivateProfile.h"
#include "model/modClassIDGenerator.h"
#include "platform/AsciiCase.h"
#include "net/ClientTexts.h"

namespace vasq::net {

// The lobby window's four events, raised on the client.
class CClientCommand::LobbyEvents : public LobbyClientPort {
public:
    // Keeps a plain reference, so the client must outlive this adapter; the client guarantees that
    // by owning it.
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

// Counts the client's calls on the stack; as the outermost one ends, a release asked meanwhile
// is handed to the event loop again.
class CClientCommand::Scope {
public:
    // Nested calls add up: a received line goes through CTVC_GetString, CheckCommand and perhaps
    // SendCommand, which makes a depth of 3. Only the return from 1 to 0 can post the destruction.
    explicit Scope(CClientCommand& client) : client_(client) { ++client_.callDepth_; }
    ~Scope() {
        if (--client_.callDepth_ == 0 && client_.releaseRequested_) client_.PostDestruction();
    }
    // A copy would lower callDepth_ a second time without having raised it.
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    CClientCommand& client_;
};

namespace {

// Relies on SplitEveryBlank giving at least one element, even for an empty text, because front()
// on an empty vector is undefined.
std::string FirstWord(const std::string& text) { return SplitEveryBlank(text).front(); }

// Compares exactly, so callers fold the word to lower case first.
bool IsRoomRequest(const std::string& word) {
    return word == "join" || word == "create" || word == "resume";
}

}  // namespace

CClientCommand::CClientCommand(Services services)
    : services_(std::move(services)),
      lobbyEvents_(std::make_unique<LobbyEvents>(*this)),
      classDebugID_(model::modClassIDGenerator::NextClassID()) {
    ClientInfo_.HandleName = model::Settings::Read(model::Settings::HandleName);
    ClientInfo_.RemoteIP = model::Settings::Read(model::Settings::RemoteIP);
    ClientInfo_.RemotePort = model::Settings::Read(model::Settings::RemotePort);
    // The window receives the adapter by reference. lobbyEvents_ therefore has to exist before the
    // window and outlive it, which the member order and the destructor both ensure.
    FCC_ = services_.lobbyWindow(*lobbyEvents_);
    FCC_->Show();
    Init();
}

CClientCommand::~CClientCommand() {
    // Set before the window is unloaded, so that the handlers this triggers can see that the
    // client is ending and stop before raising events or opening boxes.
    destroying_ = true;
    // The calls below pass through Scope again; they must not end this object a second time.
    releaseRequested_ = false;
    events_ = {};
    // Unloading raises CloseA, which closes the connection.
    if (FCC_) FCC_->Unload();
    FCC_.reset();
    CTVC_.reset();
    // Saved from the record, not from the dialog, so a name accepted later in AskNewHandleName is
    // kept for the next run as well.
    model::Settings::Write(model::Settings::HandleName, ClientInfo_.HandleName);
    model::Settings::Write(model::Settings::RemoteIP, ClientInfo_.RemoteIP);
    model::Settings::Write(model::Settings::RemotePort, std::to_string(ClientInfo_.RemotePort));
}

namespace {

// Released clients that the event loop has not destroyed yet.
std::vector<std::unique_ptr<CClientCommand>>& ReleasedClients() {
    // Ownership rests here between Release and the queued call, which keeps a client alive while
    // its own calls are still on the stack.
    static std::vector<std::unique_ptr<CClientCommand>> clients;
    return clients;
}

}  // namespace

// Takes over ownership; a null pointer is ignored. The caller may be an event handler that this
// client itself is running, so nothing is destroyed here.
void CClientCommand::Release(std::unique_ptr<CClientCommand> client) {
    if (!client) return;
    client->releaseRequested_ = true;
    client->events_ = {};
    // Taken before the move, which leaves the pointer null; the object itself stays at its
    // address.
    CClientCommand& released = *client;
    ReleasedClients().push_back(std::move(client));
    released.PostDestruction();
}

void CClientCommand::PostDestruction() {
    if (destructionPosted_) return;
    // Allows one queued call at a time. DestroyIfIdle clears the flag, so a later Scope end can
    // post again.
    destructionPosted_ = true;
    // The queued connection makes the call wait for the event loop even on the same thread. The
    // lambda carries a bare pointer, which may be stale by the time it runs.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { DestroyIfIdle(this); },
                              Qt::QueuedConnection);
}

void CClientCommand::DestroyIfIdle(CClientCommand* client) {
    std::vector<std::unique_ptr<CClientCommand>>& released = ReleasedClients();
    // Only the address is compared here. The pointer may be used after it has been found among the
    // held clients, not before.
    const auto it = std::find_if(released.begin(), released.end(),
                                 [client](const auto& held) { return held.get() == client; });
    if (it == released.end()) return;  // destroyed by DestroyReleased meanwhile
    // Cleared before the depth test: if the client is still busy, its outermost Scope must be able
    // to post a new call.
    client->destructionPosted_ = false;
    // Run by the loop of a box inside one of its calls: the outermost call posts again.
    if (client->callDepth_ > 0) return;
    // Moved out before the erase, so that the destructor runs at the end of the function, when the
    // list no longer holds the entry.
    std::unique_ptr<CClientCommand> gone = std::move(*it);
    released.erase(it);
}

void CClientCommand::DestroyReleased() {
    std::vector<std::unique_ptr<CClientCommand>> released;
    // The swap empties the shared list before any destructor runs. Queued calls that are still
    // outstanding then find no entry and return.
    released.swap(ReleasedClients());
}

// Goes back to the state before a logon. The handle name, address and port stay in the record,
// ready for the next connection.
void CClientCommand::Init() {
    ClientInfo_.FWIndex = 0;
    ClientInfo_.LeftMessage.clear();
    ClientInfo_.JoinGameFlag(false);
    LastCommand_.clear();
    pendingRoomRequest_.reset();
    GameData_.reset();
    if (FCC_) FCC_->Init();
}

// Without a connection the line is dropped silently: it is neither recorded nor echoed, and
// callers get no sign of it.
void CClientCommand::SendCommand(const std::string& in_sCommand, bool in_bGroup) {
    Scope scope(*this);
    if (!CTVC_) return;
    const std::string line = WrapChatLine(in_sCommand, in_bGroup, ClientInfo_.JoinGameFlag());
    // Leaves out the first character, so the wrapped line must not be empty. A line "/join Alpha"
    // is kept as "join Alpha", whose first word can be compared with the word in an answer.
    LastCommand_ = line.substr(1);
    const std::vector<std::string> words = SplitEveryBlank(LastCommand_);
    if (const std::string word = platform::AsciiLower(words.front()); IsRoomRequest(word)) {
        // Recorded before the line is sent, so the answer finds it. For "join Alpha" this holds
        // "join" and "Alpha"; a second room request replaces one that is still unanswered.
        pendingRoomRequest_ = RoomRequest{word, words.size() > 1 ? words[1] : std::string()};
    }
    FCC_->WriteCommand("->" + line);
    CTVC_->SendString(line);
}

// --- Lobby window events -----------------------------------------------------------------

void CClientCommand::FCC_Connect() {
    Scope scope(*this);
    // The old connection goes before the dialog opens, so cancelling the dialog leaves the player
    // disconnected.
    if (CTVC_ && CTVC_->FW().SocketState() != sckClosed) FCC_CloseA();
    if (services_.connectionDialog(ClientInfo_, FCC_ ? FCC_->OwnerWidget() : nullptr) != 1) return;
    // Events may have run while the dialog was open; a client released meanwhile must not open a
    // new connection.
    if (releaseRequested_ || destroying_) return;
    CTVC_ = std::make_unique<CTalkvineClient>(services_.socket());
    CTalkvineClient::Events events;
    events.Connect = [this] { CTVC_Connect(); };
    events.ConnectClose = [this] { CTVC_ConnectClose(); };
    events.ConnectError = [this](SocketError reason) { CTVC_ConnectError(reason); };
    events.GetString = [this](const std::string& s) { CTVC_GetString(s); };
    // The handlers are in place before ClientOpen, so no event raised by opening is lost.
    CTVC_->SetEvents(std::move(events));
    CTVC_->ClientOpen(ClientInfo_.RemoteIP, ClientInfo_.RemotePort);
}

void CClientCommand::FCC_CloseA() {
    Scope scope(*this);
    if (!CTVC_) return;
    // Dropped first: a line sent while the close is reported finds no connection.
    std::unique_ptr<CTalkvineClient> chat = std::move(CTVC_);
    // The local pointer keeps the connection object alive through its own closing and destroys it
    // when this function returns.
    chat->ConnectClose();
}

void CClientCommand::FCC_Unloaded() {
    Scope scope(*this);
    if (destroying_) return;
    // Calls a copy of the handler. The handler may call Release, which empties events_ and would
    // otherwise destroy the function while it runs. The other events are raised in the same way.
    if (auto raise = events_.Unloaded) raise();
}

void CClientCommand::FCC_SendCommand(const std::string& in_sCommand, bool in_bGroup) {
    SendCommand(in_sCommand, in_bGroup);
}

// --- Chat connection events --------------------------------------------------------------

void CClientCommand::CTVC_Connect() {
    Scope scope(*this);
    SendCommand(ClientLine::Connect(ClientInfo_.HandleName));
    // Tested again after the send, because the caption below reads the address from the
    // connection.
    if (!CTVC_) return;
    FCC_->SetCaption(std::string(Texts::kCaptionOpened) + "[" + CTVC_->FW().RemoteHost() + ":" +
                     std::to_string(CTVC_->FW().RemotePort()) + "]");
}

void CClientCommand::CTVC_ConnectClose() {
    Scope scope(*this);
    FCC_->SetCaption(std::string(Texts::kCaptionClosed));
    // Comes before the event, so the main window's handler already finds the game record and the
    // pending request gone.
    Init();
    if (destroying_) return;
    if (auto raise = events_.ConnectClose) raise();
}

namespace {

const char* SocketErrorText(SocketError reason) {
    // Has no default: Other, and a value without a case, both end at the general text after the
    // switch.
    switch (reason) {
        case SocketError::Refused: return Texts::kSocketRefused;
        case SocketError::HostNotFound: return Texts::kSocketHostNotFound;
        case SocketError::TimedOut: return Texts::kSocketTimedOut;
        case SocketError::TooLong: return Texts::kSocketTooLong;
        case SocketError::Other: break;
    }
    return Texts::kSocketOther;
}

}  // namespace

void CClientCommand::CTVC_ConnectError(SocketError reason) {
    Scope scope(*this);
    if (destroying_) return;
    board::MsgBoxRequest box;
    // The fixed first line, and why on the second.
    box.prompt = std::string(Texts::kSocketError) + "\r\n" + SocketErrorText(reason);
    box.title = Texts::kProgramTitle;
    services_.host->MsgBox(box);
}

void CClientCommand::CTVC_GetString(const std::string& s) {
    Scope scope(*this);
    // Echoed before it is interpreted, so lines that CheckCommand ignores still appear in the
    // window.
    FCC_->WriteCommand(s);
    CheckCommand(s);
}

// --- Received lines ----------------------------------------------------------------------

void CClientCommand::CheckCommand(const std::string& in_sCommand) {
    Scope scope(*this);
    const std::optional<ServerLine> line = ReadServerLine(in_sCommand);
    if (!line) return;
    // The mode is read when the line is handled, so a handler that changes it also changes which
    // of the following lines take effect.
    if (!ActsInMode(*line, FCC_->myChatGameMode())) {
        // The server is not left waiting for an answer that cannot be given here.
        if (line->word == ServerWord::saveconfirm) SendCommand(ClientLine::NakSave());
        return;
    }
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
        case ServerWord::map: OnMapInfo(argument); break;
        case ServerWord::mapconfirm: OnMapConfirm(argument); break;
        case ServerWord::deckconfirm: OnDeckConfirm(argument); break;
        case ServerWord::deck: OnDeck(argument); break;
        case ServerWord::start: OnStart(); break;
        case ServerWord::saveconfirm: OnSaveConfirm(argument); break;
        case ServerWord::end: OnEnd(); break;
        case ServerWord::turn:
            if (auto raise = events_.GetTurn) raise();
            break;
        case ServerWord::change:
            // A change that cannot be parsed is dropped without an answer to the server.
            if (const auto args = ReadTurnSave(argument)) {
                if (auto raise = events_.GetChange) raise(args->turn, args->saveText);
            }
            break;
        case ServerWord::game:
            if (auto raise = events_.GetGameCommand) raise(argument);
            break;
    }
}

// Used for system and client messages; it passes true as the last argument, where chat and member
// notices pass false.
void CClientCommand::SystemLine(const std::string& text) { FCC_->WriteChat(ChannelLobby, text, true); }

void CClientCommand::OnChat(const std::string& argument) {
    const std::optional<ChatArgs> args = ReadChat(argument);
    // Both ends of the range are valid; a channel outside it never reaches the window.
    if (!args || args->channel < ChannelLobby || args->channel > ChannelTeam) return;
    FCC_->WriteChat(args->channel, args->text, false);
}

void CClientCommand::OnAck(const std::string& argument) {
    const std::string w = FirstWord(argument);
    std::vector<std::string> lastWords;
    if (!LastCommand_.empty()) {
        lastWords = SplitEveryBlank(LastCommand_);
        // The recorded line counts as answered only if its first word matches exactly, including
        // case. An answer to another line leaves it in place for OnNak and OnSystem.
        if (lastWords.front() == w) LastCommand_.clear();
    }
    const std::string secondWord = lastWords.size() > 1 ? lastWords[1] : std::string();
    const std::string word = platform::AsciiLower(w);
    if (word == "connect") {
        // The mode changes before the questions go out, because CheckCommand filters the replies
        // by it.
        FCC_->ChangeMode(LobbyInLobby, "");
        AskLobbyState();
        if (auto raise = events_.Connect) raise();
    } else if (word == "disconnect") {
        // After "disconnect bye" was sent, the answer stores "bye"; without a second word the
        // message becomes empty.
        ClientInfo_.LeftMessage = secondWord;
    } else if (IsRoomRequest(word)) {
        // Only the answer to the room request that was sent opens a room.
        if (!pendingRoomRequest_ || pendingRoomRequest_->word != word) return;
        // Copied first, because the reset destroys the request that holds the name.
        const std::string game = pendingRoomRequest_->game;
        pendingRoomRequest_.reset();
        // Must precede AskRoomState: SendCommand passes this flag to WrapChatLine for each line it
        // sends.
        ClientInfo_.JoinGameFlag(true);
        FCC_->ChangeMode(LobbyGameRoom, game);
        AskRoomState();
    } else if (word == "exit") {
        GameData_.reset();
        ClientInfo_.JoinGameFlag(false);
        FCC_->ChangeMode(LobbyInLobby, "");
        AskLobbyState();
    }
}

// The lobby's games and members as they are now; later changes come as notices.
void CClientCommand::AskLobbyState() {
    SendCommand(ClientLine::List());
    SendCommand(ClientLine::Member());
}

void CClientCommand::AskRoomState() {
    SendCommand(ClientLine::Member());
    SendCommand(ClientLine::StatusMap());
    // Asks for all four teams whatever the map's team count. Each question also replaces
    // LastCommand_, so the one for team 4 remains there afterwards.
    for (std::int32_t team = 1; team <= 4; ++team) SendCommand(ClientLine::Team(team));
}

void CClientCommand::OnNak(const std::string& argument) {
    // The whole argument must equal "start" or "change" here, whereas the tests further down look
    // only at its first word.
    if (argument == "start") {
        // The set-up was called off: its record goes, and the room view is filled again.
        GameData_.reset();
        FCC_->ChangeMode(LobbyGameRoom, "");
        AskRoomState();
    } else if (argument == "change") {
        FCC_->ChangeMode(LobbyAfterGame, "");
    }
    const std::string refusedWord = platform::AsciiLower(FirstWord(argument));
    SystemLine("/" + argument + Texts::kRefused);
    if (pendingRoomRequest_ && refusedWord == pendingRoomRequest_->word) {
        // Once refused, the request is gone, so a late "ack" for it cannot open a room.
        pendingRoomRequest_.reset();
    }
    if (!argument.empty() && !LastCommand_.empty() &&
        FirstWord(LastCommand_) != FirstWord(argument)) {
        // Makes the refused word the last command, so an error that follows is matched to it.
        // After "nak start", for example, AskRoomState has just left its team question there, and
        // this puts "start" in its place.
        LastCommand_ = FirstWord(argument);
    }
    if (refusedWord == "turn") {
        if (auto raise = events_.GetTurnRefused) raise();
    }
}

void CClientCommand::OnSystem(const std::string& argument) {
    const std::optional<SystemArgs> args = ReadSystem(argument);
    if (!args) return;
    // Codes below 1 are plain messages for the lobby channel; the others are errors and get a box.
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
    // Code 4 counts as a refused name only if the last line was the logon. With "connect Bob"
    // recorded, "Bob" is the name shown in the question.
    if (args->codeValue == 4 && lastWords.front() == "connect") {
        AskNewHandleName(lastWords.size() > 1 ? lastWords[1] : std::string());
    } else if (lastWords.front() == "turn") {
        if (auto raise = events_.GetTurnRefused) raise();
    }
}

// Repeats until the answer passes HandleNameFault or is empty. The record changes only on a valid
// name, so a faulty answer is not offered again as the default.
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
    // The calls here use 1 for a name that arrives, 2 for one that leaves, and 0 with an empty
    // name before a full list.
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
    // Sent before the names, since the answer is the full list and not an addition; an answer
    // without names sends nothing more.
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
            // Without a state the line must carry a map name: the dereference relies on
            // ReadLobbyStatus filling one of the two.
            FCC_->SetGameList(4, args->gameName, "", *args->mapName);
        }
        return;
    }
    // In a room the map form is tried first; only what it does not recognise goes on to the text
    // line below.
    if (const std::optional<std::string> map = ReadRoomStatusMap(argument)) {
        FCC_->SetGameListMap(*map);
        return;
    }
    // Anything else answers "Game情報", which the room view has no place for: it is shown as
    // it came, a state number by its name.
    if (argument.empty()) return;
    const std::optional<LobbyStatusArgs> state = ReadLobbyStatus(argument);
    SystemLine(state && state->state ? state->gameName + " " + ServerGameStateName(*state->state)
                                     : argument);
}

void CClientCommand::OnMemberList(const std::string& argument) {
    FCC_->SetMemberList(0, "");
    for (const std::string& name : ReadNameLines(argument)) FCC_->SetMemberList(1, name);
}

void CClientCommand::OnGameJoin(const std::string& argument) {
    const std::string name = ReadName(argument);
    if (name.empty()) return;
    // Reported on the game channel, unlike a logon, which goes to the lobby channel; both use the
    // same member list.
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
    // Team 0 is accepted as well as 1 to 4, although AskRoomState asks only about 1 to 4.
    if (!args || args->team < 0 || args->team > 4) return;
    FCC_->SetGameListTeam(args->team, args->player);
}

// --- Game set-up ------------------------------------------------------------------------

void CClientCommand::OnMapInfo(const std::string& argument) { FCC_->SetGameListMap(LinesToTabs(argument)); }

// Answers the server in either case: "ack" with a fresh record if the map is here and usable,
// otherwise "nak" with no record, which makes the later deck messages do nothing.
void CClientCommand::OnMapConfirm(const std::string& argument) {
    FCC_->ChangeMode(LobbyMapConfirm, "");
    // An earlier record never carries over to another map.
    GameData_.reset();
    board::MapDataRef map;
    const std::optional<MapConfirmArgs> args = ReadMapConfirm(argument);
    if (args) {
        model::MapList maps;
        if (maps.MapExists(args->mapName, static_cast<float>(args->version), args->author) != 0) {
            map = maps.GetMapData(args->mapName);
        }
    }
    // A map that is here but cannot be played is as good as missing.
    if (!map || !map->IsUsable()) {
        // Sent before the notice is shown, so the server's answer does not wait for the player.
        SendCommand(ClientLine::Nak());
        // The player who lacks it learns which map it is; the others only see the start refused.
        if (args && FCC_) {
            FCC_->ShowMapMissing(args->mapName, args->lines.size() > 1 ? args->lines[1] : std::string(),
                                 args->author, map ? map->UnusableReason() : std::string());
        }
        return;
    }
    FCC_->SetGameListMap(LinesToTabs(argument));
    GameData_ = std::make_unique<CGAME_DATA>();
    static std::uint32_t recordsMade = 0;
    // The static count is shared by all clients, so the first record of a run is 1 and a number is
    // not reused when another client is made.
    gameNumber_ = ++recordsMade;
    GameData_->MAP(std::move(map));
    // Acknowledged only when the record is stored, because OnDeckConfirm returns at once without
    // it.
    SendCommand(ClientLine::Ack());
}

void CClientCommand::OnDeckConfirm(const std::string& argument) {
    FCC_->ChangeMode(LobbyDeckConfirm, "");
    if (!GameData_) return;
    const std::array<std::string, 4> players = ReadDeckConfirm(argument);
    for (std::int16_t team = 1; team <= CGAME_DATA::kTeams; ++team) {
        // Teams count from 1 and the array from 0: team 1 is players[0]. With four names in the
        // array, kTeams must not exceed 4.
        const std::string& player = players[static_cast<std::size_t>(team - 1)];
        if (player.empty()) {
            // Clears the seat, so a deck from an earlier confirmation does not stay at a team that
            // now has no player.
            GameData_->Deck(team, nullptr);
            continue;
        }
        auto deck = std::make_unique<CDECK_DATA>();
        deck->Team(team);
        deck->PlayerName(player);
        GameData_->Deck(team, std::move(deck));
        if (player == ClientInfo_.HandleName) GameData_->UserTeam(team);
    }
    // A client whose name stands at no seat has no deck to hand over.
    if (GameData_->UserTeam() <= 0) return;
    // The dialog lets socket events run: the set-up may end while it is open.
    while (!DeckHandOverAborted() && !SendDeckFile()) {
    }
}

bool CClientCommand::DeckHandOverAborted() const {
    return releaseRequested_ || destroying_ || !CTVC_ || !GameData_ ||
           FCC_->myChatGameMode() != LobbyDeckConfirm;
}

// Returns true only after the deck line went to SendCommand; false means that the caller should
// test for an abort and perhaps ask again.
bool CClientCommand::SendDeckFile() {
    const std::string path =
        board::FGetOpenFileName(*services_.host, Texts::kDeckExt, Texts::kDeckFilter, "", 0);
    if (path.empty()) return false;
    const model::DeckReadResult read = model::DeckFile::Read(path);
    if (!read.Deck) {
        board::MsgBoxRequest box;
        box.prompt = Texts::kFileMissing;
        box.title = Texts::kErrorTitle;
        box.icon = board::MsgIcon::Critical;
        services_.host->MsgBox(box);
        return false;
    }
    // Tested again here because the connection or the record may have gone while the file dialog
    // was open.
    if (DeckHandOverAborted()) return false;
    std::vector<std::int32_t> ids;
    // Keeps the order of the file. A deck of three entries is sent as the count "3" followed by
    // three ids.
    for (const model::DeckEntry& entry : *read.Deck) ids.push_back(entry.UnitID);
    SendCommand(ClientLine::Deck(std::to_string(ids.size()), ids));
    return true;
}

namespace {

// A deck as the game can use it: 0 to 200 units, every position 1 to n exactly once, every
// unit a catalogue unit.
bool AcceptableDeck(const DeckArgs& deck) {
    // Comes before the cast below, which would turn a negative count into a huge one.
    if (deck.count < 0 || deck.count > model::DeckFile::kMaxUnits) return false;
    if (deck.units.size() != static_cast<std::size_t>(deck.count)) return false;
    std::set<std::int32_t> positions;
    for (const auto& [position, id] : deck.units) {
        // With exactly n units, positions within 1 to n and no repeats, no position can be
        // missing, whatever their order. For n = 3, the positions 1, 2, 2 fail at the repeat and
        // 1, 3, 4 fail at 4.
        if (position < 1 || position > deck.count || !positions.insert(position).second) return false;
        if (id < model::DeckFile::kMinUnitID || id > model::DeckFile::kMaxUnitID) return false;
    }
    return true;
}

}  // namespace

void CClientCommand::OnDeck(const std::string& argument) {
    if (!GameData_) return;
    const std::optional<DeckArgs> args = ReadDeck(argument);
    // If the line cannot be parsed, its first word still names the player, so the refusal below
    // can be reported for that seat.
    const std::string player = args ? args->player : SplitFirstBlank(argument).first;
    CDECK_DATA* deck = nullptr;
    for (std::int16_t team = 1; team <= CGAME_DATA::kTeams && !deck; ++team) {
        CDECK_DATA* seat = GameData_->Deck(team);
        if (seat && seat->PlayerName() == player) deck = seat;
    }
    // A deck for a name without a seat is ignored, with no message.
    if (!deck) return;
    // The whole deck is checked before anything is stored, so a refused one leaves the seat
    // unchanged.
    if (!args || !AcceptableDeck(*args)) {
        SystemLine(player + Texts::kDeckRefused);
        return;
    }
    deck->Count(static_cast<std::int16_t>(args->count));
    for (const auto& [position, id] : args->units) {
        deck->UnitID(static_cast<std::int16_t>(position), static_cast<std::int16_t>(id));
    }
    // Set last; OnStart takes this mark as proof that the seat is filled.
    deck->Received(true);
    FCC_->SetGameListDeck(player);
}

void CClientCommand::OnStart() {
    bool complete = GameData_ && GameData_->MAP();
    // Testing complete first keeps a missing record or map from being dereferenced. Only the map's
    // own teams count: with a team count of 2, seats 3 and 4 may stay empty.
    for (std::int16_t team = 1; complete && team <= GameData_->MAP()->TeamCount(); ++team) {
        const CDECK_DATA* deck = GameData_->Deck(team);
        complete = deck && deck->Received();
    }
    if (!complete) {
        SystemLine(Texts::kStartRefused);
        // The refusal is local: the window returns to the room view, which is then filled again
        // from the server.
        FCC_->ChangeMode(LobbyGameRoom, "");
        AskRoomState();
        return;
    }
    // Changed before the event, so the play words are already admitted while the main window
    // builds the game.
    FCC_->ChangeMode(LobbyPlaying, "");
    if (auto raise = events_.GetStart) raise(*GameData_);
}

// --- Game play ---------------------------------------------------------------------------

void CClientCommand::OnSaveConfirm(const std::string& argument) {
    // A turn that is no number leaves the text to be refused as a save text.
    std::optional<TurnSaveArgs> args = ReadTurnSave(argument);
    // If "abc DATA" does not parse, it becomes turn 0 with the text "DATA"; "abc" alone gives an
    // empty text.
    if (!args) args = TurnSaveArgs{0, SplitFirstBlank(argument).rest.value_or("")};
    if (FCC_->myChatGameMode() == LobbyPlaying) {
        if (auto raise = events_.GetSaveConfirm) {
            // During play the handler takes over the reply; the client refuses by itself only when
            // no handler is set.
            raise(args->turn, args->saveText);
        } else {
            SendCommand(ClientLine::NakSave());
        }
        return;
    }
    // Before the start: a text taken over is kept with the record, and the start builds the
    // game from it.
    auto ask = events_.GetSetUpSaveConfirm;
    // The question is skipped without a record or a handler, and the request then counts as
    // refused.
    const bool taken = GameData_ && ask && ask(args->turn, args->saveText);
    // The question let window events run: the player may have disconnected or closed the
    // lobby meanwhile (lines that arrive wait until this one is handled).
    if (!taken || releaseRequested_ || destroying_ || !GameData_ ||
        FCC_->myChatGameMode() != LobbyDeckConfirm) {
        SendCommand(ClientLine::NakSave());
        return;
    }
    // Stored before the acknowledgement, so a start that follows finds the turn and the text in
    // the record.
    GameData_->Turn(args->turn);
    GameData_->SaveData(args->saveText);
    SendCommand(ClientLine::AckSave());
}

void CClientCommand::OnEnd() {
    // Dropped before the event, so GameData() is already null in the GetEnd handler; GameNumber()
    // keeps its value.
    GameData_.reset();
    FCC_->ChangeMode(LobbyAfterGame, "");
    SendCommand(ClientLine::Member());
    if (auto raise = events_.GetEnd) raise();
}

// --- The board's network port ------------------------------------------------------------

void CClientCommand::CCCTurn() { SendCommand(ClientLine::Turn()); }

// Board lines take the same path as typed ones: they are echoed and replace LastCommand_, from
// which OnSystem tells whether an error concerns a turn.
void CClientCommand::CCCChange(std::int32_t TurnCount, const std::string& SaveData) {
    SendCommand(ClientLine::Change(TurnCount, SaveData));
}

void CClientCommand::CCCCommand(const board::GameCommand& command) {
    SendCommand(ClientLine::Game(command));
}

}  // namespace vasq::net
