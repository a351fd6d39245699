#pragma once
// One player's program as the start-up code wires it: a real main window (offscreen) with a
// real board on recording fake board windows and host, network play (NetworkPlay) with the real
// lobby window, and the network client on a fake socket that the test feeds, or on a real one
// to the test lobby server at 127.0.0.1. The program folder holds the strips, the map "Two", the
// computer deck and the deck file "my.dec".

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>

#include "app/NetworkPlay.h"
#include "board/GameTestField.h"
#include "net/MessageFramer.h"
#include "net/NetFakes.h"
#include "net/frmConnectionClient.h"
#include "platform/CodePage.h"
#include "support/FakePorts.h"
#include "support/TempFolder.h"
#include "ui/ProgramFolderScope.h"
#include "ui/frmMain.h"

namespace vasq::test {

class PlayerWindow {
public:
    // port 0: the fake socket (socket); otherwise a real one to 127.0.0.1:port.
    explicit PlayerWindow(std::string handle, quint16 port = 0) : handle_(std::move(handle)) {
        for (const char* strip : {"AllMap.bmp", "AllMaster0.bmp", "AllMaster1.bmp", "AllUnit0.bmp",
                                  "AllUnit1.bmp", "BackColor.bmp"}) {
            std::filesystem::copy_file(std::filesystem::path(VASQ_PROGRAM_DIR) / strip,
                                       folder.Path() / strip);
        }
        folder.Write("MAP/Two.ini", platform::Utf8ToAnsi(MapFileText(FieldMap("Two", 2))));
        const std::string deck = "2\r\n\"1\",\"Knight\"\r\n\"4\",\"Archer\"\r\n";
        folder.Write("~COM1.deck", deck);
        folder.Write("my.dec", deck);

        window = std::make_unique<ui::frmMain>(ports.host, &ports.windows);
        window->MDIForm_Load();
        window->show();
        app::NetworkPlay::Options options;
        if (port == 0) {
            options.socket = [this]() -> std::unique_ptr<net::SocketPort> {
                socket = std::make_shared<net::test::FakeSocket::Shared>();
                return std::make_unique<net::test::FakeSocket>(socket);
            };
        }
        options.connectionDialog = [this, port](net::TCLIENT_INFO& record, QWidget*) {
            record.HandleName = handle_;
            record.RemoteIP = "127.0.0.1";
            record.RemotePort = port == 0 ? 5555 : port;
            return 1;
        };
        play = std::make_unique<app::NetworkPlay>(*window, ports.host, std::move(options));
        window->SetNetworkPlayStarter([this] { play->Start(); });
    }

    ~PlayerWindow() {
        play.reset();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string DeckPath() const { return (folder.Path() / "my.dec").string(); }

    // Runs a menu item as the player does: only an item that the menus offer now.
    bool Trigger(const char* item) {
        QAction* action = window->MenuItem(item);
        if (!window->Reachable(action)) return false;
        action->trigger();
        return true;
    }

    // The lobby window on the screen; null when none is shown.
    static net::frmConnectionClient* Lobby() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* lobby = qobject_cast<net::frmConnectionClient*>(widget);
            if (lobby && lobby->isVisible()) return lobby;
        }
        return nullptr;
    }

    // With the fake socket: connects through the lobby window's menu, and the server accepts
    // the logon.
    bool LogOn() {
        net::frmConnectionClient* lobby = Lobby();
        if (!lobby) return false;
        lobby->mnuFileConnect_Click();
        if (!socket) return false;
        socket->state = net::sckConnected;
        socket->events.Connect();
        Arrive("/ack connect");
        return lobby->myChatGameMode() == net::LobbyInLobby;
    }

    void Arrive(const std::string& line) { socket->Receive(net::MessageFramer::Frame(line)); }

    // The lines sent since the last call.
    std::vector<std::string> TakeSent() { return net::test::FakeSocket::TakeSent(socket.get()); }

    TempFolder folder;
    ProgramFolderScope programFolder{folder.Path()};
    FakePorts ports;
    std::unique_ptr<ui::frmMain> window;
    std::unique_ptr<app::NetworkPlay> play;
    // The fake socket of the latest connection; null with a real one.
    std::shared_ptr<net::test::FakeSocket::Shared> socket;

private:
    std::string handle_;
};

}  // namespace vasq::test
