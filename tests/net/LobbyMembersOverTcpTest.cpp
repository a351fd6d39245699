// The lobby's member list over loopback TCP with the real lobby window: after the logon and
// after leaving a room it shows everyone in the lobby, the player included.

#include <gtest/gtest.h>

#include <QListWidget>

#include "net/ClientRig.h"
#include "net/QtSocket.h"
#include "net/frmConnectionClient.h"
#include "support/lobby/LobbyServer.h"

namespace vasq::net {
namespace {

using testsupport::LobbyServer;
using Names = std::vector<std::string>;

// A client with the program's lobby window, logged on to the server as handle.
class Player {
public:
    Player(const std::string& handle, quint16 port) {
        // The hooks are set before Create() at the end, so that the client is built with them.
        // This one captures this, so a Player must stay at the address where it was made.
        rig.realWindow = [this](LobbyClientPort& client) {
            LobbyWindowServices services;
            services.Host = &rig.host;
            services.VersionMinor = 6;
            services.VersionRevision = 2;
            auto made = std::make_unique<frmConnectionClient>(client, std::move(services));
            // Ownership goes to the caller with the return; the raw pointer is kept only to drive
            // and read the window.
            window = made.get();
            return made;
        };
        rig.realSocket = [] { return std::make_unique<QtSocket>(); };
        // Handle and port are captured by value, because the hook outlives the constructor's
        // arguments.
        rig.editDialog = [handle, port](TCLIENT_INFO& r) {
            r.HandleName = handle;
            r.RemoteIP = "127.0.0.1";
            r.RemotePort = port;
        };
        rig.Create();
    }
    // False if the lobby mode is not reached before the wait runs out. True says nothing about the
    // member list, which the test waits for separately.
    bool LogOn() {
        window->Item("mnuFileConnect")->trigger();
        return LobbyServer::PumpUntil([&] { return window->myChatGameMode() == LobbyInLobby; });
    }
    // Names come in row order, so comparing the result checks the order too.
    Names Members() const {
        Names names;
        for (int i = 0; i < window->lstNameList()->count(); ++i) {
            names.push_back(window->lstNameList()->item(i)->text().toStdString());
        }
        return names;
    }

    test::ClientRig rig;
    frmConnectionClient* window = nullptr;
};

TEST(LobbyMembersOverTcp, TheListShowsEveryoneInTheLobbyAfterLogonAndAfterLeavingARoom) {
    LobbyServer server;
    ASSERT_TRUE(server.Start());
    Player ann("Ann", server.Port());
    ASSERT_TRUE(ann.window);
    ASSERT_TRUE(ann.LogOn());
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return ann.Members() == Names{"Ann"}; }));

    Player bob("Bob", server.Port());
    ASSERT_TRUE(bob.window);
    ASSERT_TRUE(bob.LogOn());
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return bob.Members() == (Names{"Ann", "Bob"}); }));
    // Ann was logged on first, so her list has to grow from one name to two without a new logon.
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return ann.Members() == (Names{"Ann", "Bob"}); }));

    ann.rig.client->SendCommand("/create g1 0.0602");
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return ann.Members() == Names{"Ann"}; }));
    EXPECT_EQ(ann.window->myChatGameMode(), LobbyGameRoom);
    ann.rig.client->SendCommand("/exit");
    // Mode and list are awaited together, as one may change before the other. Ann is expected
    // first again, although she comes back after Bob.
    ASSERT_TRUE(LobbyServer::PumpUntil([&] {
        return ann.window->myChatGameMode() == LobbyInLobby && ann.Members() == (Names{"Ann", "Bob"});
    }));
}

}  // namespace
}  // namespace vasq::net
