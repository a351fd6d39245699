// The network client with the real lobby window over loopback TCP, wired as the program wires
// them: lines from the network reach the pages as plain text, and closing the window ends the
// connection and network play.

#include <gtest/gtest.h>

#include <algorithm>

#include <QPlainTextEdit>

#include "net/ClientRig.h"
#include "net/QtSocket.h"
#include "net/frmConnectionClient.h"
#include "support/lobby/LobbyServer.h"

namespace vasq::net {
namespace {

using testsupport::LobbyServer;

// One client with the real lobby window, wired to the test server as the program wires it.
struct WindowRig {
    explicit WindowRig(LobbyServer& server) {
        rig.realWindow = [this](LobbyClientPort& port) {
            LobbyWindowServices services;
            services.Host = &rig.host;
            services.VersionMinor = 1;
            auto made = std::make_unique<frmConnectionClient>(port, std::move(services));
            window = made.get();
            return made;
        };
        rig.realSocket = [] { return std::make_unique<QtSocket>(); };
        rig.editDialog = [&server](TCLIENT_INFO& r) {
            r.HandleName = "Ann";
            r.RemoteIP = "127.0.0.1";
            r.RemotePort = server.Port();
        };
        rig.Create();
    }
    test::ClientRig rig;
    frmConnectionClient* window = nullptr;
};

TEST(LobbyWindowOverTcp, ChatShowsMarkupAsTextAndClosingTheWindowEndsPlay) {
    LobbyServer server;
    ASSERT_TRUE(server.Start());
    WindowRig windowRig(server);
    test::ClientRig& rig = windowRig.rig;
    frmConnectionClient* window = windowRig.window;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());

    window->Item("mnuFileConnect")->trigger();
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return window->myChatGameMode() == 1; }));
    EXPECT_EQ(window->windowTitle().toStdString().rfind("Vasq_Client - Opened [127.0.0.1:", 0), 0u);

    rig.client->SendCommand("<a href=\"x\">link</a> & <b>bold</b>");
    QPlainTextEdit* chatPage = window->txtOutputMsg(4);
    ASSERT_TRUE(LobbyServer::PumpUntil([&] {
        return chatPage->toPlainText().contains(QStringLiteral("<Ann> <a href=\"x\">link</a> & <b>bold</b>"));
    }));

    window->close();
    ASSERT_TRUE(LobbyServer::PumpUntil([&] {
        return std::find(rig.events.begin(), rig.events.end(), "Unloaded") != rig.events.end();
    }));
    EXPECT_EQ(rig.client->CTVC(), nullptr);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"Connect", "ConnectClose", "Unloaded"}));
    // The server sees the connection go.
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return server.Connections().empty(); }));
}

// "Game情報" in a room shows the room's state on the system page, whether the server answers
// with a status line or with a system line.
TEST(LobbyWindowOverTcp, GameInformationShowsTheRoomStateInEitherFormOfTheReply) {
    const struct {
        bool asSystemLine;
        const char* shown;
    } cases[] = {
        {false, "g1 Create"},
        {true, "0 ゲーム g1 の状態は Create です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        LobbyServer server;
        ASSERT_TRUE(server.Start());
        LobbyServer::Options options;
        options.statusAsSystemLine = c.asSystemLine;
        server.SetOptions(options);
        WindowRig windowRig(server);
        frmConnectionClient* window = windowRig.window;
        ASSERT_NE(window, nullptr);
        window->Item("mnuFileConnect")->trigger();
        ASSERT_TRUE(LobbyServer::PumpUntil([&] { return window->myChatGameMode() == 1; }));
        windowRig.rig.client->SendCommand("/create g1 0.0602");
        ASSERT_TRUE(LobbyServer::PumpUntil([&] { return window->myChatGameMode() == 2; }));

        window->Item("mnuCommandStatusMode")->trigger();
        QPlainTextEdit* systemPage = window->txtOutputMsg(3);
        EXPECT_TRUE(LobbyServer::PumpUntil(
            [&] { return systemPage->toPlainText().contains(QString::fromUtf8(c.shown)); }));
        EXPECT_TRUE(windowRig.rig.host.boxes.empty());
    }
}

}  // namespace
}  // namespace vasq::net
