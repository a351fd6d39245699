#pragma once
// Network play as the program wires it, from "MultiPlay" to the unload of the lobby window: the
// network client (the main window's CCC) with its lobby window and connection dialog, the bridge
// of its game events, and the main window as the bridge sees it.

#include <memory>

#include "net/CClientCommand.h"
#include "net/NetworkBridge.h"
#include "net/SocketPort.h"

namespace vasq::board {
class HostServices;
}  // namespace vasq::board

namespace vasq::ui {
class MapChoiceWindows;
class QtHostServices;
class frmMain;
}  // namespace vasq::ui

namespace vasq::app {

class NetworkPlay {
public:
    // What network play may be given in place of the program's own: tests connect through a
    // fake socket and answer the connection dialog themselves.
    struct Options {
        net::SocketFactory socket;                 // QtSocket when empty
        net::ConnectionDialogRunner connectionDialog;  // FConnectionDialog when empty
        // The boxes and dialogs of the lobby window, the client and the connection dialog, which
        // open over the lobby window; the main window's host when null.
        ui::QtHostServices* lobbyHost = nullptr;
    };

    // The main window and the host outlive network play; Start is handed to the main window
    // as its network play starter.
    NetworkPlay(ui::frmMain& mainForm, board::HostServices& host, Options options);
    NetworkPlay(ui::frmMain& mainForm, board::HostServices& host) : NetworkPlay(mainForm, host, Options()) {}
    // Ends network play and destroys a client whose release is still pending: for the end of the
    // program, after the event loop has ended.
    ~NetworkPlay();
    NetworkPlay(const NetworkPlay&) = delete;
    NetworkPlay& operator=(const NetworkPlay&) = delete;

    // "MultiPlay": the client reads its settings and opens the lobby window. Nothing while
    // network play lasts.
    void Start();
    // Ends network play: the board's game sends nothing more, the bridge lets the client go and
    // the client is released through the event loop. Nothing when network play is not active.
    void ShutDown();

    // The client while network play lasts, else null.
    net::CClientCommand* Client() const { return client_.get(); }

private:
    class MainWindowForNetwork;

    std::unique_ptr<net::LobbyWindowPort> CreateLobbyWindow(net::LobbyClientPort& client);

    ui::frmMain& mainForm_;
    board::HostServices& lobbyHost_;
    Options options_;
    std::unique_ptr<MainWindowForNetwork> mainWindow_;
    // The lobby's modal map list.
    std::unique_ptr<ui::MapChoiceWindows> lobbyMapWindows_;
    std::unique_ptr<net::NetworkBridge> bridge_;
    std::unique_ptr<net::CClientCommand> client_;
};

}  // namespace vasq::app
