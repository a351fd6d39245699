// The chat connection on a fake socket: what is sent when, and the order of its events.

#include <gtest/gtest.h>

#include "net/CTalkvineClient.h"
#include "net/NetFakes.h"

namespace vasq::net {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

struct ChatRig {
    ChatRig() : socket(std::make_shared<test::FakeSocket::Shared>()) {
        chat = std::make_unique<CTalkvineClient>(std::make_unique<test::FakeSocket>(socket));
        CTalkvineClient::Events e;
        e.Connect = [this] { events.push_back("Connect"); };
        e.ConnectClose = [this] { events.push_back("ConnectClose"); };
        e.ConnectError = [this] { events.push_back("ConnectError"); };
        e.GetString = [this](const std::string& s) { events.push_back("GetString " + s); };
        chat->SetEvents(std::move(e));
    }
    std::shared_ptr<test::FakeSocket::Shared> socket;
    std::unique_ptr<CTalkvineClient> chat;
    Lines events;
};

TEST(TalkvineClient, SendsOnlyNonEmptyTextsWhileConnectedInOrder) {
    ChatRig rig;
    rig.chat->SendString("/list");
    EXPECT_TRUE(rig.socket->sent.empty());
    ASSERT_TRUE(rig.chat->ClientOpen("127.0.0.1", 5555));
    rig.chat->SendString("/list");
    EXPECT_TRUE(rig.socket->sent.empty());
    rig.socket->state = sckConnected;
    rig.socket->events.Connect();
    rig.chat->SendString("");
    rig.chat->SendString("/a");
    rig.chat->SendString("/b");
    EXPECT_EQ(rig.socket->sent, (Lines{"/a\0"s, "/b\0"s}));
    EXPECT_EQ(rig.events, Lines{"Connect"});
}

TEST(TalkvineClient, CloseIsReportedAlsoWithoutAConnection) {
    ChatRig rig;
    rig.chat->ConnectClose();
    EXPECT_EQ(rig.events, Lines{"ConnectClose"});
}

TEST(TalkvineClient, SocketErrorClosesBeforeReportingTheError) {
    ChatRig rig;
    rig.chat->ClientOpen("127.0.0.1", 5555);
    rig.socket->events.Error();
    EXPECT_EQ(rig.events, (Lines{"ConnectClose", "ConnectError"}));
    EXPECT_EQ(rig.socket->state, sckClosed);
}

TEST(TalkvineClient, PeerCloseReportsTheCloseOnly) {
    ChatRig rig;
    rig.chat->ClientOpen("127.0.0.1", 5555);
    rig.socket->state = sckConnected;
    rig.socket->events.DataArrival("/ack connect\0/li"s);
    rig.socket->events.CloseA();
    EXPECT_EQ(rig.events, (Lines{"GetString /ack connect", "ConnectClose"}));
}

TEST(TalkvineClient, MayBeDestroyedByItsOwnEvents) {
    ChatRig rig;
    rig.chat->ClientOpen("127.0.0.1", 5555);
    CTalkvineClient::Events e;
    e.GetString = [&](const std::string&) { rig.chat.reset(); };
    rig.chat->SetEvents(e);
    rig.socket->events.DataArrival("/a\0/b\0"s);
    EXPECT_EQ(rig.chat, nullptr);
    EXPECT_TRUE(rig.socket->destroyed);
}

}  // namespace
}  // namespace vasq::net
