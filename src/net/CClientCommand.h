#pragma once
// The network client: owns the lobby window, the chat connection and the client record, turns
// the lobby window's requests into connections and protocol lines, reads every received line,
// keeps the lobby window current and raises events for the main window; the network bridge
// hands it the board's lines.
//
// Its owner releases it through Release(): the client is destroyed from the event loop, once none
// of its calls runs (a modal box inside a handler lets window events run, and closing the lobby
// window is one of them).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/GameCommand.h"
#include "board/Ports.h"
#include "net/CTalkvineClient.h"
#include "net/CGAME_DATA.h"
#include "net/ChatProtocol.h"
#include "net/LobbyClientPort.h"
#include "net/LobbyWindowPort.h"
#include "net/SocketPort.h"
#include "net/TCLIENT_INFO.h"

class QWidget;

namespace vasq::net {

// Shows the connection dialog for the record, owned by the window; 1 OK, 2 Cancel, 0 closed.
using ConnectionDialogRunner = std::function<std::int32_t(TCLIENT_INFO& TCI, QWidget* OwnerForm)>;

class CClientCommand {
public:
    struct Services {
        board::HostServices* host = nullptr;
        LobbyWindowFactory lobbyWindow;
        SocketFactory socket;
        ConnectionDialogRunner connectionDialog;
    };

    // Events for the main window. A handler may call Release on the client.
    struct Events {
        std::function<void()> Connect;
        std::function<void()> ConnectClose;
        // "start" with a complete game record: the main window builds the game.
        std::function<void(const CGAME_DATA& in_GameData)> GetStart;
        // The play words, raised only while the lobby window is in mode 7 (playing), with what
        // the line carried (every word acts only in its lobby modes, ActsInMode). A game command is passed on as received, for its receiver to check.
        std::function<void()> GetTurn;
        // The server refused the local "/turn" ("nak turn", or an error while it was the last
        // line sent): no turn change will come back for it.
        std::function<void()> GetTurnRefused;
        std::function<void(std::int32_t in_lTurn, const std::string& in_sSaveData)> GetSaveConfirm;
        // "saveconfirm" during the set-up, after the decks and before "start": asks and checks
        // the text; true when the player took it over. The client answers the server and keeps
        // the text with the game record, from which the start builds the game.
        std::function<bool(std::int32_t in_lTurn, const std::string& in_sSaveData)> GetSetUpSaveConfirm;
        std::function<void(std::int32_t in_lTurn, const std::string& in_sSaveData)> GetChange;
        std::function<void(const std::string& in_sCommand)> GetGameCommand;
        std::function<void()> GetEnd;
        std::function<void()> Unloaded;
    };

    // Reads the client settings, creates and shows the lobby window, then Init.
    explicit CClientCommand(Services services);
    ~CClientCommand();
    CClientCommand(const CClientCommand&) = delete;
    CClientCommand& operator=(const CClientCommand&) = delete;

    // Hands the client to the event loop, which destroys it when none of its calls runs: from
    // a call that the loop runs itself, never from inside a box or wait of one of its calls.
    // From the release on, the client raises no event.
    static void Release(std::unique_ptr<CClientCommand> client);
    // Destroys at once every released client that the event loop has not destroyed yet: for the
    // end of the program, after the event loop has ended, when no call of theirs can run.
    static void DestroyReleased();

    void SetEvents(Events events) { events_ = std::move(events); }

    // The chat connection; null before the first connect and after a disconnect request.
    CTalkvineClient* CTVC() const { return CTVC_.get(); }
    void Init();
    void SendCommand(const std::string& in_sCommand, bool in_bGroup = false);
    void CheckCommand(const std::string& in_sCommand);
    std::int32_t ClassDebugID() const { return classDebugID_; }

    const TCLIENT_INFO& ClientInfo() const { return ClientInfo_; }
    // The game being set up or played; null before a confirmed map and after it was released.
    const CGAME_DATA* GameData() const { return GameData_.get(); }
    // The number of the game record, counted over every record of every client made in this
    // run: a game can tell whether the record it started from is still the client's.
    std::uint32_t GameNumber() const { return gameNumber_; }
    const std::string& LastCommand() const { return LastCommand_; }

    // The lines of the board's turn ends, turn changes and commands, which the bridge (the board's
    // network port) hands on while its game is live.
    void CCCTurn();
    void CCCChange(std::int32_t TurnCount, const std::string& SaveData);
    void CCCCommand(const board::GameCommand& command);

private:
    class LobbyEvents;
    class Scope;

    void CTVC_Connect();
    void CTVC_ConnectClose();
    void CTVC_ConnectError(SocketError reason);
    void CTVC_GetString(const std::string& s);
    void FCC_Connect();
    void FCC_CloseA();
    void FCC_Unloaded();
    void FCC_SendCommand(const std::string& in_sCommand, bool in_bGroup);

    void OnChat(const std::string& argument);
    void OnAck(const std::string& argument);
    void OnNak(const std::string& argument);
    void OnSystem(const std::string& argument);
    void OnMemberConnect(const std::string& argument);
    void OnMemberDisconnect(const std::string& argument);
    void OnGameList(const std::string& argument);
    void OnStatus(const std::string& argument);
    void OnMemberList(const std::string& argument);
    void OnGameJoin(const std::string& argument);
    void OnGameExit(const std::string& argument);
    void OnTeam(const std::string& argument);
    void OnMapInfo(const std::string& argument);
    void OnMapConfirm(const std::string& argument);
    void OnDeckConfirm(const std::string& argument);
    void OnDeck(const std::string& argument);
    void OnStart();
    // Asks the event loop to destroy the released client; once until that call has run.
    void PostDestruction();
    static void DestroyIfIdle(CClientCommand* client);
    bool SendDeckFile();
    // The deck hand-over was aborted: the connection closed, the window left mode 5, or the
    // client is going.
    bool DeckHandOverAborted() const;
    void OnSaveConfirm(const std::string& argument);
    void OnEnd();
    void AskRoomState();
    void AskLobbyState();
    void AskNewHandleName(const std::string& refusedName);
    void SystemLine(const std::string& text);

    Services services_;
    Events events_;
    std::unique_ptr<LobbyEvents> lobbyEvents_;
    std::unique_ptr<LobbyWindowPort> FCC_;
    std::unique_ptr<CTalkvineClient> CTVC_;
    TCLIENT_INFO ClientInfo_;
    std::unique_ptr<CGAME_DATA> GameData_;
    std::string LastCommand_;
    // The "/join", "/create" or "/resume" sent and not yet answered: its word (lower case) and
    // game name. Only its "ack" opens a room.
    struct RoomRequest {
        std::string word;
        std::string game;
    };
    std::optional<RoomRequest> pendingRoomRequest_;
    std::int32_t classDebugID_ = 0;
    std::uint32_t gameNumber_ = 0;
    int callDepth_ = 0;
    bool releaseRequested_ = false;
    bool destructionPosted_ = false;
    bool destroying_ = false;
};

}  // namespace vasq::net
