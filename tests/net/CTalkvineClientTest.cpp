// The chat connection on a fake socket: what is sent when, and the order of its events.

#include <gtest/gtest.h>

#include "net/CTalkvineClient.h"
#include "net/NetFakes.h"

namespace vasq::net {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Drives a chat client over a fake socket whose shared state the test keeps, so that states, bytes
// and socket events can be set by hand and sent lines read back. The client's events append to one
// list, which makes the order of deliveries, closes and errors checkable. ClientOpen only begins a
// connection; the test itself then sets the socket state to connected. Messages end in a zero
// byte, hence the s suffix on literals that must keep it.
struct ChatRig {
    ChatRig() : socket(std::make_shared<test::FakeSocket::Shared>()) {
        chat = std::make_unique<CTalkvineClient>(std::make_unique<test::FakeSocket>(socket));
        CTalkvineClient::Events e;
        e.Connect = [this] { events.push_back("Connect"); };
        e.ConnectClose = [this] { events.push_back("ConnectClose"); };
        e.ConnectError = [this](SocketError) { events.push_back("ConnectError"); };
        e.GetString = [this](const std::string& s) {
            events.push_back("GetString " + s);
            // Runs inside the client's delivery, so whatever it raises on the socket is nested in
            // that delivery.
            if (afterString) afterString(s);
        };
        chat->SetEvents(std::move(e));
    }
    // Raises no socket Connect event, so the recorded list starts empty.
    void Open() {
        chat->ClientOpen("127.0.0.1", 5555);
        socket->state = sckConnected;
    }
    std::shared_ptr<test::FakeSocket::Shared> socket;
    std::unique_ptr<CTalkvineClient> chat;
    Lines events;
    // Runs after each message is recorded, as a handler's box would.
    std::function<void(const std::string&)> afterString;
};

TEST(TalkvineClient, SendsOnlyNonEmptyTextsWhileConnectedInOrder) {
    ChatRig rig;
    rig.chat->SendString("/list");
    EXPECT_TRUE(rig.socket->sent.empty());
    ASSERT_TRUE(rig.chat->ClientOpen("127.0.0.1", 5555));
    // The state is not connected yet, so this text is dropped, not queued: the final sent list
    // holds only /a and /b.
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
    // The client closes itself first, so a ConnectError handler already finds the connection down.
    rig.socket->events.Error(SocketError::Refused);
    EXPECT_EQ(rig.events, (Lines{"ConnectClose", "ConnectError"}));
    EXPECT_EQ(rig.socket->state, sckClosed);
}

TEST(TalkvineClient, PeerCloseReportsTheCloseOnly) {
    ChatRig rig;
    rig.chat->ClientOpen("127.0.0.1", 5555);
    rig.socket->state = sckConnected;
    // The trailing "/li" has no zero byte. It stays an unfinished message and the close discards
    // it without a GetString.
    rig.socket->Receive("/ack connect\0/li"s);
    rig.socket->events.CloseA();
    EXPECT_EQ(rig.events, (Lines{"GetString /ack connect", "ConnectClose"}));
}

// A handler's box lets socket events run: bytes come in with no second notice (the socket
// raises none while its notice is handled), and the peer may close meanwhile.
TEST(TalkvineClient, WhatCameInDuringADeliveryIsReadAfterItAndBeforeTheClose) {
    struct Case {
        const char* name;
        bool peerCloses;
    };
    for (const Case& c : {Case{"more bytes", false}, Case{"more bytes, then the close", true}}) {
        SCOPED_TRACE(c.name);
        ChatRig rig;
        rig.Open();
        rig.afterString = [&](const std::string& s) {
            if (s != "/system 1 sure?") return;
            // /list is still waiting from the first batch, so it must come before these bytes.
            // "/cha" is unfinished and is never reported.
            rig.socket->Hold("/chat 0 one\0/end\0/cha"s);
            if (c.peerCloses) rig.socket->events.CloseA();
        };
        rig.socket->Receive("/system 1 sure?\0/list\0"s);
        Lines expected = {"GetString /system 1 sure?", "GetString /list",
                          "GetString /chat 0 one", "GetString /end"};
        if (c.peerCloses) expected.push_back("ConnectClose");
        EXPECT_EQ(rig.events, expected);
        EXPECT_TRUE(rig.socket->held.empty());
    }
}

TEST(TalkvineClient, AnErrorDuringADeliveryDropsWhatIsLeft) {
    ChatRig rig;
    rig.Open();
    rig.afterString = [&](const std::string& s) {
        // Unlike a peer close, an error discards even the complete message /b that had already
        // arrived.
        if (s == "/a") rig.socket->events.Error(SocketError::Other);
    };
    rig.socket->Receive("/a\0/b\0"s);
    EXPECT_EQ(rig.events, (Lines{"GetString /a", "ConnectClose", "ConnectError"}));
}

TEST(TalkvineClient, MayBeDestroyedByItsOwnEvents) {
    ChatRig rig;
    rig.chat->ClientOpen("127.0.0.1", 5555);
    CTalkvineClient::Events e;
    // Destroys the client while /b is still undelivered; after the handler returns, the delivery
    // loop may not touch the client's members.
    e.GetString = [&](const std::string&) { rig.chat.reset(); };
    rig.chat->SetEvents(e);
    rig.socket->Receive("/a\0/b\0"s);
    EXPECT_EQ(rig.chat, nullptr);
    EXPECT_TRUE(rig.socket->destroyed);
}

}  // namespace
}  // namespace vasq::net
