// The server's output modes change how the bytes travel, never which lines arrive.

#include "LobbyFixture.h"

namespace vasq::testsupport {
namespace {

using Delivery = LobbyServer::Delivery;

// Each test body runs once per delivery. The base's SetUp only starts the server, so the body can
// set the mode before the first client connects.
class LobbyDeliveryTest : public LobbyFixture, public ::testing::WithParamInterface<Delivery> {};

// Entering a room as the client does it: six requests in one write.
QByteArray RoomRequests() {
    QByteArray bytes;
    for (const char* line : {"/member", "/status map", "/team 1", "/team 2", "/team 3", "/team 4"}) {
        bytes.append(line);
        // append(line) leaves out the literal's terminator, so the zero byte that ends each
        // request is added by hand.
        bytes.append('\0');
    }
    return bytes;
}

TEST_P(LobbyDeliveryTest, EveryModeDeliversTheSameLinesInOrder) {
    server.SetDelivery(GetParam());
    // Ann logs on first: that is why her list holds "/connect Bob" and why front() below is taken
    // as her connection.
    WireClient& ann = LogOn("Ann");
    WireClient& bob = LogOn("Bob");
    Expect(ann, "/create g1 " + kVersion, "/ack create");
    Expect(ann, "/map " + kTwoArmyMap, "/map " + kTwoArmyMap);
    Expect(ann, "/team 1 Ann", "/team 1 Ann");
    Expect(bob, "/join g1 " + kVersion, "/ack join");
    bob.SendRaw(RoomRequests());
    ASSERT_TRUE(bob.WaitFor("/team 4"));
    // The Japanese characters take several bytes each, so OneByte cuts in the middle of a
    // character as well as of a long line.
    Say(bob, "Bob", "/chat 1 long line " + std::string(300, 'x') + " 日本語");
    bob.Send("/disconnect bye");
    ASSERT_TRUE(bob.WaitClosed());
    ASSERT_TRUE(ann.WaitFor("/disconnect Bob bye"));

    const std::string chat = "/chat 1 <Bob> long line " + std::string(300, 'x') + " 日本語";
    // Neither client was drained, so the lists start at the logon. Comparing them whole also fails
    // on a line that is doubled, extra or out of place.
    EXPECT_EQ(ann.Lines(), (Lines{"/ack connect", "/connect Bob", "/ack create", "/map " + kTwoArmyMap,
                                  "/team 1 Ann", "/join Bob", chat, "/exit Bob",
                                  "/disconnect Bob bye"}));
    EXPECT_EQ(bob.Lines(), (Lines{"/ack connect", "/ack join", "/member Ann\r\nBob",
                                  "/status " + kTwoArmyMap, "/team 1 Ann", "/team 2", "/team 3",
                                  "/team 4", chat, "/ack disconnect"}));

    const int annId = server.Connections().front();
    const std::size_t messages = server.SentTo(annId).size();
    switch (GetParam()) {
    case Delivery::Whole:
        EXPECT_EQ(server.WriteCount(annId), messages);
        break;
    case Delivery::OneByte:
        EXPECT_EQ(server.WriteCount(annId), server.BytesWritten(annId));
        // The server's writes can be counted exactly, but TCP may join bytes on the way, so the
        // clients' reads only get a lower bound.
        EXPECT_GT(ann.Reads(), static_cast<int>(messages));
        EXPECT_GT(bob.Reads(), static_cast<int>(bob.Lines().size()));
        break;
    case Delivery::Coalesced:
        // The answers to the six requests went out together.
        EXPECT_GE(bob.ReadsWithSeveralMessages(), 1);
        // Fewer writes than messages means that at least one write carried two or more.
        EXPECT_LT(server.WriteCount(annId), messages);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LobbyDeliveryTest,
                         ::testing::Values(Delivery::Whole, Delivery::OneByte, Delivery::Coalesced),
                         DeliveryName);

// One connection trickles while the others get whole messages; switching back mid-way keeps
// the order of what was queued.
class LobbyPerConnectionDeliveryTest : public LobbyFixture {};

TEST_F(LobbyPerConnectionDeliveryTest, DeliveryCanBeChosenPerConnectionAndChangedMidway) {
    WireClient& ann = LogOn("Ann");
    WireClient& bob = LogOn("Bob");
    const int annId = server.ConnectionOf("Ann");
    const int bobId = server.ConnectionOf("Bob");
    server.SetDelivery(annId, Delivery::OneByte);
    const std::size_t annWrites = server.WriteCount(annId);
    const std::size_t bobWrites = server.WriteCount(bobId);
    for (int i = 0; i < 3; ++i) Say(bob, "Bob", "/chat 0 line " + std::to_string(i));
    // Part of the lines trickles out, the rest goes at once.
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return server.WriteCount(annId) - annWrites >= 10; }));
    // Each line has 20 characters, so ten one-byte writes may be only half of the first: the
    // switch can fall inside a message.
    server.SetDelivery(annId, Delivery::Whole);
    ASSERT_TRUE(ann.WaitFor("/chat 0 <Bob> line 2"));
    ASSERT_TRUE(bob.WaitFor("/chat 0 <Bob> line 2"));
    EXPECT_EQ(ann.Lines(), (Lines{"/ack connect", "/connect Bob", "/chat 0 <Bob> line 0",
                                  "/chat 0 <Bob> line 1", "/chat 0 <Bob> line 2"}));
    EXPECT_GT(server.WriteCount(annId) - annWrites, 10u);
    EXPECT_LT(server.WriteCount(annId), server.BytesWritten(annId));
    // Three chat lines, three writes: Ann's mode leaves Bob's connection at one write per message.
    EXPECT_EQ(server.WriteCount(bobId) - bobWrites, 3u);
}

}  // namespace
}  // namespace vasq::testsupport
