#pragma once
// The main window's side of a network game: the handlers of the network client's game events.
// They start the network game on the board, pass relayed turn changes and game commands to it
// and take over received save texts. The main window is reached through NetworkMainWindow, so
// that the window layer never needs the network layer; the start-up code adapts the main window
// to it and wires the client's events here (Attach).
//
// The bridge is also the board's network port. A network game belongs to the game record it was
// started from: once the client has let that record go (the connection closed, the player left
// the room, the game ended), the game is stale. It stays on the board to be looked at, sends
// nothing and takes no relayed word; the next start closes it and begins the new game.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "board/NetworkPort.h"
#include "net/CClientCommand.h"

namespace vasq::model {
class GlobalStatus;
class MapData;
}  // namespace vasq::model

namespace vasq::board {
class ControlSaveData;
class SpriteMap;
}  // namespace vasq::board

namespace vasq::net {

// What the bridge needs of the main window. The program-wide objects are null when the window
// no longer holds them; the handlers then do nothing.
class NetworkMainWindow {
public:
    virtual ~NetworkMainWindow() = default;
    virtual board::SpriteMap* gSpriteMap() const = 0;
    virtual model::GlobalStatus* gGlobalStatus() const = 0;
    virtual board::ControlSaveData* gControlSaveData() const = 0;
    // Status panels "map", "deck", "status".
    virtual void SetPanelText(std::string_view key, const std::string& text) = 0;
    // The map of the game in the panel "map", as the local set-up shows it.
    virtual void ShowMapInPanel(const model::MapData& map) = 0;
    // A menu item or menu by name ("mnuOperate").
    virtual void SetItemEnabled(std::string_view name, bool enabled) = 0;
    // The no-game state of the menus and the status panels.
    virtual void ResetMenus() = 0;
    // The status panel's word of an open connection.
    virtual void ShowConnected() = 0;
};

class NetworkBridge : public board::NetworkPort {
public:
    NetworkBridge(NetworkMainWindow& mainWindow, board::HostServices& host)
        : mainWindow_(mainWindow), host_(host) {}

    // The client whose game events come here and through which the answers go; null when
    // there is none (the handlers then send nothing).
    void SetClient(CClientCommand* client) { client_ = client; }
    // Points the client's game events at this bridge; the other events are left as they are.
    void Attach(CClientCommand::Events& events);

    void CCC_GetStart(const CGAME_DATA& in_GameData);
    void CCC_GetTurn();
    void CCC_GetSaveConfirm(std::int32_t in_lTurn, const std::string& in_sSaveData);
    // The confirmation before the start: asks, and checks that the text can be played here
    // (the failure box when not); true when it is taken over. The board is not touched.
    bool CCC_GetSetUpSaveConfirm(std::int32_t in_lTurn, const std::string& in_sSaveData);
    void CCC_GetChange(std::int32_t in_lTurn, const std::string& in_sSaveData);
    void CCC_GetGameCommand(const std::string& in_sCommand);
    void CCC_GetEnd();

    // board::NetworkPort: the local player's turn ends and commands, sent only while the board's
    // game is the client's game.
    void CCCTurn() override;
    void CCCChange(std::int32_t TurnCount, const std::string& SaveData) override;
    void CCCCommand(const board::GameCommand& command) override;

private:
    // The board's game was started from the client's latest game record, which it may have
    // let go since.
    bool StartedFromLatestRecord() const;
    // The no-game menus and panels; the status panel keeps telling of a connection that lasts.
    void ResetMainWindow();
    // ... and still holds: the board's game is the client's game.
    bool GameLive() const;
    // A network game on the board; false without the program-wide objects.
    bool NetworkGameOnBoard() const;
    // A network game on the board, and live.
    bool NetworkGameRunning() const;
    // The network game of a start: a new one from the record's decks, or, when a save text
    // was taken over before the start, that saved game. False when none was started.
    bool StartNewGame(const CGAME_DATA& game);
    bool StartSavedGame(const CGAME_DATA& game);
    // "Replace with the received data?"; true for Yes.
    bool AskToReplace();
    // Parses a received save text into a fresh object and checks that the board can restart
    // from it; else the failure box and null.
    std::unique_ptr<board::ControlSaveData> ReadPlayable(const std::string& saveText);
    // Restarts the board from a received save text; false (the failure box shown, the running
    // game and the save data untouched) when the text cannot be played here.
    bool TakeOver(const std::string& saveText);
    // The local army for a game restarted from a save text.
    std::int32_t LocalArmyFor(const board::ControlSaveData& save) const;
    void Send(const std::string& line);

    NetworkMainWindow& mainWindow_;
    board::HostServices& host_;
    CClientCommand* client_ = nullptr;
    // The number of the game record that the board's game was started from; 0 for none.
    std::uint32_t liveGameNumber_ = 0;
};

}  // namespace vasq::net
