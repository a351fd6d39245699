#pragma once
// One player's whole machine for network game tests: a battle board with its game status and
// save data (BoardRig), a network client (ClientRig, with a fake or a real socket), the game
// bridge, and a stand-in for the main window that records its panels and menus.
//
// The rig's program folder holds the strips, the maps "Two" and "Three" (FieldMap) and the
// deck file "my.dec". Machines of one test are destroyed in the reverse order of their making,
// as the program folder is process-wide.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameTestField.h"
#include "net/ClientRig.h"
#include "net/NetworkBridge.h"
#include "net/QtSocket.h"

namespace vasq::net::test {

class Machine : public NetworkMainWindow {
public:
    // port 0: a fake socket that the test feeds; otherwise a real one to 127.0.0.1:port.
    Machine(std::string handle, std::vector<std::int32_t> deck, quint16 port = 0) : handle_(handle) {
        board.WriteMap("Two.ini", vasq::test::FieldMap("Two", 2));
        board.WriteMap("Three.ini", vasq::test::FieldMap("Three", 3));
        board.WriteDeck("my.dec", deck);
        board.MakeBoard();
        if (port != 0) rig.realSocket = [] { return std::make_unique<QtSocket>(); };
        rig.editDialog = [handle, port](TCLIENT_INFO& r) {
            r.HandleName = handle;
            r.RemoteIP = "127.0.0.1";
            r.RemotePort = port;
        };
        rig.adjustEvents = [this](CClientCommand::Events& e) {
            bridge.Attach(e);
            // Counted after the bridge has handled them, so that a test can wait for them.
            auto command = e.GetGameCommand;
            e.GetGameCommand = [this, command](const std::string& c) { command(c); ++commands; };
            auto turn = e.GetTurn;
            e.GetTurn = [this, turn] { turn(); ++turns; };
            auto change = e.GetChange;
            e.GetChange = [this, change](std::int32_t t, const std::string& s) { change(t, s); ++changes; };
            auto confirm = e.GetSaveConfirm;
            e.GetSaveConfirm = [this, confirm](std::int32_t t, const std::string& s) {
                confirm(t, s);
                ++confirmations;
            };
            auto end = e.GetEnd;
            e.GetEnd = [this, end] { end(); ++ends; };
            auto start = e.GetStart;
            e.GetStart = [this, start](const CGAME_DATA& g) { start(g); ++starts; };
        };
        rig.Create();
        board.board->SetNetworkPort(&bridge);
        bridge.SetClient(rig.client.get());
    }
    ~Machine() override {
        if (board.board) board.board->SetNetworkPort(nullptr);
    }

    vasq::test::BoardUnderTest& Board() { return *board.board; }
    std::string DeckPath() const { return (board.folder.Path() / "my.dec").string(); }
    // The save text of the live game.
    std::string SaveText() {
        board.board->RefreshSaveText();
        return board.saveData.SaveData();
    }
    bool Playing() const { return board.status.IsNetworkGame() && board.board->GameMode() > 0; }
    void Say(const std::string& line) { rig.window->client().SendCommand(line, false); }

    // NetworkMainWindow
    board::SpriteMap* gSpriteMap() const override { return board.board.get(); }
    model::GlobalStatus* gGlobalStatus() const override {
        return const_cast<model::GlobalStatus*>(&board.status);
    }
    board::ControlSaveData* gControlSaveData() const override {
        return const_cast<board::ControlSaveData*>(&board.saveData);
    }
    void SetPanelText(std::string_view key, const std::string& text) override {
        panels[std::string(key)] = text;
    }
    // The panel's text is the main window's; here the map it shows.
    void ShowMapInPanel(const model::MapData& map) override { panels["map"] = map.MapName(); }
    void SetItemEnabled(std::string_view name, bool enabled) override {
        items[std::string(name)] = enabled;
    }
    // The main window's status words after a reset and while connected.
    void ResetMenus() override {
        ++menuResets;
        panels["status"] = "Ready";
    }
    void ShowConnected() override { panels["status"] = "Connect"; }

    ClientRig rig;
    vasq::test::BoardRig board{vasq::test::BoardRig::Assets::StripsOnly};
    NetworkBridge bridge{*this, rig.host};

    std::map<std::string, std::string> panels;
    std::map<std::string, bool> items;
    int menuResets = 0;
    int commands = 0;
    int turns = 0;
    int changes = 0;
    int confirmations = 0;
    int ends = 0;
    int starts = 0;

private:
    std::string handle_;
};

}  // namespace vasq::net::test
