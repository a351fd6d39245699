// The network client over loopback TCP with the real Qt socket, against the test lobby server:
// logon with a taken name, chat on the three channels, rooms, seats, the map, leaving, and cut
// connections; against every server variant (ServerVariants.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include "net/ClientRig.h"
#include "net/QtSocket.h"
#include "net/ServerVariants.h"
#include "support/lobby/LobbyServer.h"

namespace vasq::net {
namespace {

using Lines = std::vector<std::string>;
using board::MsgAnswer;
using testsupport::LobbyServer;

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One client of the game with a real socket, logging on to the server as handle.
struct Player {
    Player(quint16 port, std::string handle) {
        rig.realSocket = [] { return std::make_unique<QtSocket>(); };
        rig.editDialog = [=](TCLIENT_INFO& r) {
            r.HandleName = handle;
            r.RemoteIP = "127.0.0.1";
            r.RemotePort = port;
        };
        rig.Create();
    }
    void Connect() { rig.window->client().Connect(); }
    bool WaitMode(std::int32_t mode) {
        return LobbyServer::PumpUntil([&] { return rig.window->mode == mode; });
    }
    // Waits for a line on a page: 0 command log, 1 system, 2 lobby, 3 game room, 4 team.
    bool WaitPage(int page, const std::string& line) {
        return LobbyServer::PumpUntil([&] { return Has(rig.window->pages[page], line); });
    }
    bool WaitCall(const std::string& call) {
        return LobbyServer::PumpUntil([&] { return Has(rig.window->calls, call); });
    }
    void Say(const std::string& text, bool team = false) {
        rig.window->client().SendCommand(text, team);
    }
    test::ClientRig rig;
};

class OverTcp : public ::testing::TestWithParam<test::ServerVariant> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        server.SetDelivery(GetParam().delivery);
        server.SetOptions(GetParam().options);
    }
    std::string Chat(const std::string& handle, const std::string& text) const {
        return GetParam().Chat(handle, text);
    }
    LobbyServer server;
};

TEST_P(OverTcp, ThreePlayersChatPlayRoomsAndLeave) {
    Player ann(server.Port(), "Ann");
    Player bob(server.Port(), "Bob");
    Player cid(server.Port(), "Ann");

    ann.Connect();
    ASSERT_TRUE(ann.WaitMode(1));
    EXPECT_EQ(ann.rig.events, Lines{"Connect"});
    bob.Connect();
    ASSERT_TRUE(bob.WaitMode(1));
    ASSERT_TRUE(ann.WaitPage(2, "Bob が接続しました。"));

    // The third takes a name in use and is renamed through the retry box.
    cid.rig.host.ExpectBox("Vasq_Client エラーを受信しました");
    cid.rig.host.AnswerInputBox("Cid");
    cid.Connect();
    ASSERT_TRUE(cid.WaitMode(1));
    EXPECT_TRUE(cid.rig.host.ScriptDone());
    EXPECT_EQ(cid.rig.client->ClientInfo().HandleName, "Cid");
    ASSERT_TRUE(bob.WaitPage(2, "Cid が接続しました。"));

    // Lobby chat reaches everyone in the lobby, the sender included.
    ann.Say("hello <b>all</b>");
    for (Player* p : {&ann, &bob, &cid}) ASSERT_TRUE(p->WaitPage(2, Chat("Ann", "hello <b>all</b>")));

    // Ann opens a room; Bob lists the games and joins.
    ann.Say("/create g1 0.0602");
    ASSERT_TRUE(ann.WaitMode(2));
    ASSERT_TRUE(ann.WaitCall("SetMemberList 1 Ann"));
    bob.Say("/list");
    ASSERT_TRUE(bob.WaitCall("SetGameList 1 g1||"));
    bob.Say("/status g1");
    ASSERT_TRUE(bob.WaitCall("SetGameList 2 g1|Create|"));
    bob.Say("/join g1 0.0602");
    ASSERT_TRUE(bob.WaitMode(2));
    ASSERT_TRUE(ann.WaitPage(3, "Bob が参加しました。"));

    // Seats and the map.
    ann.Say("/team 1 Ann");
    ann.Say("/team 2 Bob");
    ASSERT_TRUE(bob.WaitCall("SetGameListTeam 2 Bob"));
    EXPECT_TRUE(Has(bob.rig.window->calls, "SetGameListTeam 1 Ann"));
    ann.Say("/map Isle\r\n1.5\r\nMe\r\n2");
    ASSERT_TRUE(bob.WaitCall("SetGameListMap Isle\t1.5\tMe\t2"));
    bob.rig.window->Take();
    bob.Say("/status map");
    ASSERT_TRUE(bob.WaitCall("SetGameListMap Isle\t1.5\tMe\t2"));

    // Room chat, team chat and lobby chat each reach exactly their people.
    bob.Say("in room");
    ann.Say("own side", true);
    cid.Say("lobby only");
    ASSERT_TRUE(ann.WaitPage(3, Chat("Bob", "in room")));
    ASSERT_TRUE(bob.WaitPage(3, Chat("Bob", "in room")));
    ASSERT_TRUE(ann.WaitPage(4, Chat("Ann", "own side")));
    ASSERT_TRUE(cid.WaitPage(2, Chat("Cid", "lobby only")));

    // Bob leaves the room, then Cid leaves with a message.
    bob.Say("/exit");
    ASSERT_TRUE(bob.WaitMode(1));
    ASSERT_TRUE(ann.WaitPage(3, "Bob が退出しました。"));
    cid.Say("/disconnect bye");
    ASSERT_TRUE(cid.WaitMode(0));
    EXPECT_TRUE(Has(cid.rig.window->pages[0], "/ack disconnect"));
    ASSERT_TRUE(bob.WaitPage(2, "Cid 「bye」 切断しました。"));
    ASSERT_TRUE(cid.rig.events.size() >= 2);
    EXPECT_EQ(cid.rig.events.back(), "ConnectClose");

    // Leave notices reach every user, in a room or not.
    EXPECT_EQ(ann.rig.window->pages[2],
              (Lines{"Bob が接続しました。", "Cid が接続しました。", Chat("Ann", "hello <b>all</b>"),
                     "Cid 「bye」 切断しました。"}));
    EXPECT_EQ(ann.rig.window->pages[3], (Lines{"Bob が参加しました。", Chat("Bob", "in room"),
                                               "Bob が退出しました。"}));
    EXPECT_EQ(ann.rig.window->pages[4], Lines{Chat("Ann", "own side")});
    EXPECT_EQ(bob.rig.window->pages[2],
              (Lines{"Cid が接続しました。", Chat("Ann", "hello <b>all</b>"), "Cid 「bye」 切断しました。"}));
    EXPECT_EQ(bob.rig.window->pages[3], Lines{Chat("Bob", "in room")});
    EXPECT_TRUE(bob.rig.window->pages[4].empty());
    EXPECT_EQ(cid.rig.window->pages[2],
              (Lines{Chat("Ann", "hello <b>all</b>"), Chat("Cid", "lobby only")}));
    EXPECT_TRUE(cid.rig.window->pages[3].empty());
}

INSTANTIATE_TEST_SUITE_P(Servers, OverTcp, ::testing::ValuesIn(test::ServerVariants()),
                         test::VariantName);

// A connection cut by the server in each state returns to mode 0 and reports the close.
class CutConnection : public ::testing::TestWithParam<int> {};

TEST_P(CutConnection, ReturnsToMode0WithTheCloseReported) {
    LobbyServer server;
    ASSERT_TRUE(server.Start());
    Player ann(server.Port(), "Ann");
    ann.rig.host.tolerateSocketError = true;
    ann.Connect();
    const int stage = GetParam();
    if (stage == 0) {
        // Cut before the logon was answered.
        ASSERT_TRUE(LobbyServer::PumpUntil([&] { return !server.Connections().empty(); }));
    } else {
        ASSERT_TRUE(ann.WaitMode(1));
    }
    if (stage == 2) {
        ann.Say("/create g1 0.0602");
        ASSERT_TRUE(ann.WaitMode(2));
    }
    server.CutAll();
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return Has(ann.rig.events, "ConnectClose"); }));
    EXPECT_EQ(ann.rig.window->mode, 0);
    EXPECT_EQ(ann.rig.window->caption, "Closed - Vasq_Client");
    EXPECT_FALSE(ann.rig.client->ClientInfo().JoinGameFlag());
    // Nothing more is sent, and connecting again works.
    ann.Say("after the cut");
    ann.rig.host.tolerateSocketError = false;
    ann.Connect();
    ASSERT_TRUE(ann.WaitMode(1));
}

INSTANTIATE_TEST_SUITE_P(States, CutConnection, ::testing::Values(0, 1, 2));

TEST(OverTcpRefused, NoServerGivesTheErrorBoxWithTheReasonAndMode0) {
    LobbyServer server;
    ASSERT_TRUE(server.Start());
    const quint16 port = server.Port();
    server.Stop();
    Player ann(port, "Ann");
    ann.rig.host.ExpectBox("Error !");
    ann.Connect();
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return !ann.rig.host.boxes.empty(); }, 5000));
    EXPECT_EQ(ann.rig.host.boxes[0].prompt, "Error !\r\nサーバーに接続を拒否されました。");
    EXPECT_EQ(ann.rig.events, Lines{"ConnectClose"});
    EXPECT_EQ(ann.rig.window->mode, 0);
}

// A server of one connection whose every byte the test writes itself.
class ScriptedServer {
public:
    bool Start() { return server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0); }
    quint16 Port() const { return server_.serverPort(); }
    bool WaitForClient() {
        return LobbyServer::PumpUntil(
            [&] {
                if (!peer_ && server_.hasPendingConnections()) peer_ = server_.nextPendingConnection();
                return peer_ != nullptr;
            },
            5000);
    }
    // Writes a message and pushes it onto the wire.
    void Send(const std::string& text) {
        const std::string bytes = MessageFramer::Frame(text);
        peer_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        peer_->flush();
    }
    // An orderly close after everything written.
    void Close() { peer_->disconnectFromHost(); }

private:
    QTcpServer server_;
    QTcpSocket* peer_ = nullptr;
};

// While a box of the client is open, the events of the box's own loop run for a moment, so that
// the client's socket takes in what the server wrote meanwhile. With the line never read, the
// wait after the box gives up; a client that reads it passes whatever the moment's length.
void RunTheBoxLoopAMoment() {
    const QDeadlineTimer moment(200);
    while (!moment.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class OverTcpBox : public ::testing::TestWithParam<bool> {};

TEST_P(OverTcpBox, ALineThatCameDuringABoxIsHandledAfterItAndBeforeTheClose) {
    const bool serverCloses = GetParam();
    ScriptedServer server;
    ASSERT_TRUE(server.Start());
    Player ann(server.Port(), "Ann");
    ann.Connect();
    ASSERT_TRUE(server.WaitForClient());
    server.Send("/ack connect");
    ASSERT_TRUE(ann.WaitMode(1));

    // The server's last words come while the box of an error it sent is open, and nothing
    // follows them (or only the close).
    ann.rig.host.ExpectBox("Vasq_Client エラーを受信しました", MsgAnswer::OK, [&] {
        server.Send("/chat 0 while the box is open");
        if (serverCloses) server.Close();
        RunTheBoxLoopAMoment();
    });
    server.Send("/system 1 sure?");
    ASSERT_TRUE(LobbyServer::PumpUntil(
        [&] { return Has(ann.rig.window->pages[2], "while the box is open"); }, 5000));
    EXPECT_TRUE(ann.rig.host.ScriptDone());
    if (!serverCloses) {
        EXPECT_EQ(ann.rig.window->mode, 1);
        return;
    }
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return Has(ann.rig.events, "ConnectClose"); }, 5000));
    const Lines& calls = ann.rig.window->calls;
    const auto chat = std::find(calls.begin(), calls.end(), "WriteChat 0 while the box is open");
    const auto closed = std::find(chat, calls.end(), "ChangeMode 0");
    EXPECT_NE(closed, calls.end()) << "the close is handled after the line";
    EXPECT_EQ(ann.rig.window->mode, 0);
}

INSTANTIATE_TEST_SUITE_P(ServerClosesOrNot, OverTcpBox, ::testing::Bool());

TEST(QtSocketAddresses, AFailingFirstAddressFallsBackToTheNext) {
    LobbyServer server;
    ASSERT_TRUE(server.Start());
    QtSocket socket;
    std::vector<std::string> seen;
    SocketPort::Events events;
    events.Connect = [&] { seen.push_back("Connect"); };
    events.Error = [&](SocketError) { seen.push_back("Error"); };
    socket.SetEvents(events);
    // IPv6 loopback first, as a host name may resolve; the server listens on IPv4 only.
    socket.ConnectAddresses("loopback", {"::1", "127.0.0.1"}, server.Port());
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<std::string>{"Connect"});
    EXPECT_EQ(socket.SocketState(), sckConnected);
    EXPECT_EQ(socket.RemoteHost(), "loopback");

    socket.ConnectAddresses("nowhere", {"::1"}, server.Port());
    seen.clear();
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<std::string>{"Error"});

    // A name that resolves to no address was not found.
    events.Error = [&](SocketError reason) {
        seen.push_back(reason == SocketError::HostNotFound ? "HostNotFound" : "Error");
    };
    socket.SetEvents(events);
    seen.clear();
    socket.ConnectAddresses("nowhere", {}, server.Port());
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return !seen.empty(); }, 5000));
    EXPECT_EQ(seen, std::vector<std::string>{"HostNotFound"});
    socket.Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(OverTcpSending, ManyLinesSentAtOnceAllArriveInOrder) {
    LobbyServer server;
    ASSERT_TRUE(server.Start());
    Player ann(server.Port(), "Ann");
    ann.Connect();
    ASSERT_TRUE(ann.WaitMode(1));
    for (int i = 0; i < 300; ++i) ann.Say("line " + std::to_string(i));
    ASSERT_TRUE(server.WaitForLine("Ann", "/chat 0 line 299"));
    std::vector<std::string> chat;
    for (const std::string& line : server.LinesFrom("Ann")) {
        if (line.rfind("/chat 0 ", 0) == 0) chat.push_back(line.substr(8));
    }
    ASSERT_EQ(chat.size(), 300u);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(chat[i], "line " + std::to_string(i));
}

}  // namespace
}  // namespace vasq::net
