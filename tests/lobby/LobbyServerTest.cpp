// The lobby server over real loopback TCP: logon, refusals, chat routing, rooms and seats,
// leaving, cut connections and raw bytes.

#include "LobbyFixture.h"

namespace vasq::testsupport {
namespace {

// Drives a running lobby server through real client sockets and compares, line for line, what each
// client receives. A test logs clients on, may put them in a room with the fixture's helpers, and
// sends protocol lines. Drain then makes a round trip through the server, so whatever was sent to
// that client earlier has arrived. It also moves the client's read cursor, so an expectation
// covers the lines since the last read of the same client, and the order of drains matters.
// Getters on the server check what clients are not told.
class LobbyServerTest : public LobbyFixture {};

// Bytes of a literal that holds NULs, without the literal's own terminator.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    // N counts the terminator as well: a literal written "a\0b" has N = 4 and yields three bytes.
    // The length must come from the array type, because a search for the terminator would stop at
    // the first embedded NUL.
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

TEST_F(LobbyServerTest, TakenHandleIsRefusedWithCodeFourAndTheRetryLogsOn) {
    WireClient& ann = LogOn("Ann");
    WireClient& bob = LogOn("Bob");
    // Reading Bob's announcement here leaves Ann's cursor behind it, so the later check sees
    // nothing but what the late client causes.
    EXPECT_EQ(ann.Drain(), Lines{"/connect Bob"});

    WireClient& late = Open();
    // Both logons go out before any reply is read. The refused one must leave the connection open,
    // so the second can succeed on the same socket.
    late.Send("/connect Ann Vasq");
    late.Send("/connect Rob test");
    ASSERT_TRUE(late.WaitFor("/ack connect"));
    // Lines() ignores the read cursor and returns the whole history, so this also proves that
    // nothing came before the refusal or between it and the ack.
    EXPECT_EQ(late.Lines(), (Lines{"/nak connect", "/system 4 そのハンドルネームは既に使われています。",
                                   "/ack connect"}));
    // The failed attempt is not announced: the others hear of Rob and of no second Ann.
    EXPECT_EQ(ann.Drain(), Lines{"/connect Rob"});
    EXPECT_EQ(bob.Drain(), Lines{"/connect Rob"});
    EXPECT_EQ(server.ConnectionOf("Rob"), server.Connections().back());

    // In the lobby "/member" lists everyone logged on, in logon order.
    Expect(late, "/member", "/member Ann\r\nBob\r\nRob");
}

TEST_F(LobbyServerTest, MalformedOrUntimelyLinesAreRefusedWithAWordAndACode) {
    struct Case {
        bool loggedOn;
        std::string line;
        // Empty for a line without a leading slash, where the refusal is a bare "/nak" with no
        // word after it.
        std::string refusedWord;
        int code;
    };
    // In these rows code 1 marks a line of the wrong form, 2 one that does not fit the client's
    // present state, and 3 an unknown game. Form is judged first: "/join g9" lacks its version and
    // gets 1 although g9 does not exist, and "/chat 5 hi" gets 1 where "/chat 1 hi" gets 2. The
    // rows rely on the fresh client staying logged off and on Ann staying outside any room.
    const Case cases[] = {
        {false, "/list", "list", 2},
        {false, "/connect Ann", "connect", 1},
        {false, "/connect Ann Other", "connect", 1},
        {false, "/connect A,b Vasq", "connect", 1},
        {false, "/connect A\tb Vasq", "connect", 1},
        {false, "hello", "", 1},
        {true, "/connect Ann Vasq", "connect", 2},
        {true, "/bogus 1 2", "bogus", 1},
        {true, "/chat 5 hi", "chat", 1},
        {true, "/chat 1 hi", "chat", 2},
        {true, "/chat 2 hi", "chat", 2},
        {true, "/exit", "exit", 2},
        {true, "/team 1", "team", 2},
        {true, "/status mode", "status", 2},
        {true, "/status map", "status", 2},
        {true, "/status g9", "status", 3},
        {true, "/member g9", "member", 3},
        {true, "/join g9 0.0602", "join", 3},
        {true, "/join g9", "join", 1},
        {true, "/create map 0.0602", "create", 1},
        {true, "/create g1", "create", 1},
        {true, "/resume g1 0.0602", "resume", 1},
        {true, "/start", "start", 2},
        {true, "/game Move 1 2", "game", 2},
    };
    WireClient& fresh = Open();
    WireClient& ann = LogOn("Ann");
    for (const Case& c : cases) {
        WireClient& client = c.loggedOn ? ann : fresh;
        client.Send(c.line);
        const Lines got = client.Drain();
        // An assert, because the next checks index both lines and would run past the end of a
        // shorter answer.
        ASSERT_EQ(got.size(), 2u) << c.line;
        EXPECT_EQ(got[0], c.refusedWord.empty() ? "/nak" : "/nak " + c.refusedWord) << c.line;
        // rfind with position 0 is a prefix test. The blank after the code keeps 2 from matching
        // 20, and the message text itself is left open.
        EXPECT_EQ(got[1].rfind("/system " + std::to_string(c.code) + " ", 0), 0u)
            << c.line << " -> " << got[1];
    }
}

// Channel 0 reaches the clients in the lobby plus the sender, 1 the sender's room, and 2 the
// sender's side. Ann on seat 1 and Bob on seat 3 share a side, while Cid on seat 2 is alone. Dan
// stays in the lobby, so his line reaches nobody in the room.
TEST_F(LobbyServerTest, ChatGoesToTheLobbyTheRoomOrTheSenderSideWithTheSenderNamed) {
    WireClient& ann = LogOn("Ann");
    WireClient& bob = LogOn("Bob");
    WireClient& cid = LogOn("Cid");
    WireClient& dan = LogOn("Dan");
    Room("g1", ann, {&bob, &cid});
    Expect(ann, "/team 1 Ann", "/team 1 Ann");
    Expect(ann, "/team 3 Bob", "/team 3 Bob");
    Expect(ann, "/team 2 Cid", "/team 2 Cid");
    // Clears the logon, room and seat lines, which would otherwise stand in front of the chat
    // lines in the lists below.
    DrainAll();

    Say(dan, "Dan", "/chat 0 hello all");
    Say(ann, "Ann", "/chat 1 room talk");
    Say(ann, "Ann", "/chat 2 blue and yellow");
    Say(cid, "Cid", "/chat 2 red alone");
    Say(ann, "Ann", "/chat 0 typed by hand");
    // Japanese text and tags must come back as typed; the message part is not interpreted.
    Say(bob, "Bob", "/chat 1 こんにちは <b>x</b>");

    EXPECT_EQ(dan.Drain(), (Lines{"/chat 0 <Dan> hello all", "/chat 0 <Ann> typed by hand"}));
    EXPECT_EQ(ann.Drain(), (Lines{"/chat 1 <Ann> room talk", "/chat 2 <Ann> blue and yellow",
                                  "/chat 0 <Ann> typed by hand",
                                  "/chat 1 <Bob> こんにちは <b>x</b>"}));
    EXPECT_EQ(bob.Drain(), (Lines{"/chat 1 <Ann> room talk", "/chat 2 <Ann> blue and yellow",
                                  "/chat 1 <Bob> こんにちは <b>x</b>"}));
    EXPECT_EQ(cid.Drain(), (Lines{"/chat 1 <Ann> room talk", "/chat 2 <Cid> red alone",
                                  "/chat 1 <Bob> こんにちは <b>x</b>"}));
}

TEST_F(LobbyServerTest, ChatWithoutBracketsNamesTheSenderBare) {
    LobbyServer::Options options;
    options.chatHandleInBrackets = false;
    // Set before the first logon, so that every line of this test is sent under the same option.
    server.SetOptions(options);
    WireClient& ann = LogOn("Ann");
    WireClient& bob = LogOn("Bob");
    Room("g1", ann, {&bob});
    Say(bob, "Bob", "/chat 1 <b>hi</b> there");
    Say(ann, "Ann", "/chat 0 by hand");
    // The option touches the brackets around the name alone; the tags inside Bob's message stay.
    EXPECT_EQ(ann.Drain(), (Lines{"/chat 1 Bob <b>hi</b> there", "/chat 0 Ann by hand"}));
    EXPECT_EQ(bob.Drain(), Lines{"/chat 1 Bob <b>hi</b> there"});
}

TEST_F(LobbyServerTest, StatusModeAsASystemLineLeavesTheOtherStatusRepliesAsTheyAre) {
    LobbyServer::Options options;
    options.statusAsSystemLine = true;
    server.SetOptions(options);
    WireClient& ann = LogOn("Ann");
    WireClient& cid = LogOn("Cid");
    Room("g1", ann, {});
    Expect(ann, "/map " + kTwoArmyMap, "/map " + kTwoArmyMap);
    ann.Send("/status mode");
    ann.Send("/status map");
    // With the option on, "/status mode" inside a room is answered by a system line, but "/status
    // map" keeps its form.
    EXPECT_EQ(ann.Drain(), (Lines{"/system 0 ゲーム g1 の状態は Create です。",
                                  "/status " + kTwoArmyMap}));
    Expect(cid, "/status g1", "/status g1 0");
    Expect(cid, "/status g1 map", "/status g1 " + kTwoArmyMap);
    cid.Send("/status mode");
    // Outside a room the option changes nothing: the question is still refused with code 2.
    EXPECT_EQ(cid.Drain(), (Lines{"/nak status", "/system 2 今は実行できません。"}));
}

TEST_F(LobbyServerTest, RoomsSeatsAndTheMapAreSharedWithTheRoomAndAskedFromTheLobby) {
    WireClient& ann = LogOn("Ann");
    WireClient& bob = LogOn("Bob");
    WireClient& cid = LogOn("Cid");
    DrainAll();

    Expect(ann, "/create g1 " + kVersion, "/ack create");
    Expect(ann, "/status map", "/status");
    // A free seat is answered with its number and no name.
    Expect(ann, "/team 1", "/team 1");
    bob.Send("/create g1 " + kVersion);
    EXPECT_EQ(bob.Drain(), (Lines{"/nak create", "/system 5 同じ名前のゲームが既にあります。"}));
    bob.Send("/join g1 0.0603");
    EXPECT_EQ(bob.Drain(), (Lines{"/nak join", "/system 6 バージョンが違います。"}));
    Expect(bob, "/join g1 0.06020", "/ack join");
    // Ann hears of the join that succeeded and of neither refusal before it.
    EXPECT_EQ(ann.Drain(), Lines{"/join Bob"});
    Expect(bob, "/member", "/member Ann\r\nBob");

    // Seats: anyone seats anyone of the room; a player holds one seat at a time.
    bob.Send("/team 1 Ann");
    bob.Send("/team 2 Bob");
    bob.Send("/team 4 Bob");
    // Cid is logged on but not in the room, so he counts as not found.
    bob.Send("/team 2 Cid");
    EXPECT_EQ(bob.Drain(), (Lines{"/team 1 Ann", "/team 2 Bob", "/team 4 Bob", "/nak team",
                                  "/system 3 ゲームまたはプレイヤーが見つかりません。"}));
    EXPECT_EQ(ann.Drain(), (Lines{"/team 1 Ann", "/team 2 Bob", "/team 4 Bob"}));
    // Taking seat 4 gave up seat 2. No line announced that, so a client has to work it out from
    // "/team 4 Bob".
    EXPECT_EQ(server.Seat("g1", 2), "");
    Expect(ann, "/team 4", "/team 4 Bob");

    // A map with two armies frees seat 4.
    ann.Send("/map " + kTwoArmyMap);
    // A seat number without a name tells the room that the seat is now empty; it follows the map
    // line that caused it.
    EXPECT_EQ(ann.Drain(), (Lines{"/map " + kTwoArmyMap, "/team 4"}));
    EXPECT_EQ(bob.Drain(), (Lines{"/map " + kTwoArmyMap, "/team 4"}));
    // Three refusals with code 1: a seat the two-army map does not have, a map text without its
    // fourth line, and one with 5 there. The status check afterwards shows that the stored map
    // survived them.
    bob.Send("/team 3 Bob");
    bob.Send("/map Field\r\n1.0\r\nAuthor");
    bob.Send("/map Field\r\n1.0\r\nAuthor\r\n5");
    EXPECT_EQ(bob.Drain(), (Lines{"/nak team", "/system 1 コマンドが正しくありません。", "/nak map",
                                  "/system 1 コマンドが正しくありません。", "/nak map",
                                  "/system 1 コマンドが正しくありません。"}));
    Expect(bob, "/status map", "/status " + kTwoArmyMap);
    Expect(bob, "/status mode", "/status g1 0");

    // From the lobby.
    Expect(cid, "/list", "/list g1");
    Expect(cid, "/status g1", "/status g1 0");
    Expect(cid, "/status g1 map", "/status g1 " + kTwoArmyMap);
    Expect(cid, "/member g1", "/member Ann\r\nBob");
    Expect(ann, "/unvisible", "/ack unvisible");
    Expect(cid, "/list", "/list");
    Expect(ann, "/visible", "/ack visible");

    // Leaving: the leaver's seat is freed in the others' view; the last one out closes it.
    Expect(bob, "/team 2 Bob", "/team 2 Bob");
    Expect(bob, "/exit", "/ack exit");
    // Seat 0 means no seat: after the exit line the others are told that Bob's seat is free.
    EXPECT_EQ(ann.Drain(), (Lines{"/team 2 Bob", "/exit Bob", "/team 0 Bob"}));
    EXPECT_EQ(server.Seat("g1", 2), "");
    Expect(ann, "/exit", "/ack exit");
    EXPECT_TRUE(server.Games().empty());
    Expect(cid, "/list", "/list");
}

TEST_F(LobbyServerTest, DisconnectAcksTellsEveryoneTheLeaveMessageAndCloses) {
    WireClient& ann = LogOn("Ann");
    WireClient& bob = LogOn("Bob");
    WireClient& cid = LogOn("Cid");
    Room("g1", ann, {&bob});
    Expect(ann, "/team 1 Bob", "/team 1 Bob");
    DrainAll();

    bob.Send("/disconnect Good-bye");
    ASSERT_TRUE(bob.WaitClosed());
    // Take instead of Drain, since a closed connection cannot make a round trip. The ack must have
    // arrived before the close.
    EXPECT_EQ(bob.Take(), Lines{"/ack disconnect"});
    // The room hears the exit, the freed seat and the disconnect in this order; Cid in the lobby
    // gets the last one alone.
    EXPECT_EQ(ann.Drain(), (Lines{"/exit Bob", "/team 0 Bob", "/disconnect Bob Good-bye"}));
    EXPECT_EQ(cid.Drain(), Lines{"/disconnect Bob Good-bye"});
    EXPECT_EQ(server.Members("g1"), Lines{"Ann"});

    // The name is free again; a leave without a message names only the leaver.
    WireClient& again = LogOn("Bob");
    again.Send("/disconnect");
    ASSERT_TRUE(again.WaitClosed());
    EXPECT_EQ(cid.Drain(), (Lines{"/connect Bob", "/disconnect Bob"}));
}

TEST_F(LobbyServerTest, CutConnectionIsALeaveWithoutMessageForTheOthers) {
    WireClient& ann = LogOn("Ann");
    WireClient& bob = LogOn("Bob");
    Room("g1", ann, {&bob});

    server.Cut(server.ConnectionOf("Bob"));
    ASSERT_TRUE(bob.WaitClosed());
    // No "/team 0 Bob" here, because Bob never took a seat.
    EXPECT_EQ(ann.Drain(), (Lines{"/exit Bob", "/disconnect Bob"}));
    EXPECT_EQ(server.ConnectionOf("Bob"), -1);

    // A line that never ends is not kept for ever.
    WireClient& flood = LogOn("Flood");
    // One byte more than 8 MiB without a NUL makes the server close the connection.
    flood.SendRaw(QByteArray(8 * 1024 * 1024 + 1, 'x'));
    ASSERT_TRUE(flood.WaitClosed());
    // Ann sits in a room, so Flood's logon was not announced to her, but a disconnect reaches
    // rooms too.
    EXPECT_EQ(ann.Drain(), Lines{"/disconnect Flood"});

    // Cutting all closes every client.
    ann.SendRaw("/chat 0 never end");
    server.CutAll();
    ASSERT_TRUE(ann.WaitClosed());
    // The client may see the close before the server has tidied up, so the server's list is polled
    // instead of read once.
    EXPECT_TRUE(LobbyServer::PumpUntil([&] { return server.Connections().empty(); }));
    EXPECT_TRUE(server.Games().empty());
}

TEST_F(LobbyServerTest, FramingHoldsAcrossPiecesBothWaysAndRawBytesGoOutUnchanged) {
    WireClient& ann = Open();
    // A logon in two pieces, the second holding two more messages.
    ann.SendRaw(Bytes("/conn"));
    // Runs the event loop until the first piece has left the client's buffer, so the two pieces
    // are not simply written out together.
    LobbyServer::PumpUntil([&] { return ann.Socket().bytesToWrite() == 0; });
    // Ends in the middle of a third message, which the following Send completes with the encoded
    // text and the NUL.
    ann.SendRaw(Bytes("ect Ann Vasq\0/member\0/chat 0 "));
    ann.Send("日本語");
    ASSERT_TRUE(ann.WaitFor("/chat 0 <Ann> 日本語"));
    EXPECT_EQ(ann.Lines(), (Lines{"/ack connect", "/member Ann", "/chat 0 <Ann> 日本語"}));
    EXPECT_EQ(server.LinesFrom("Ann"),
              (Lines{"/connect Ann Vasq", "/member", "/chat 0 日本語"}));

    const int id = server.ConnectionOf("Ann");
    // Two NULs in a row enclose an empty message, which must arrive as an empty line. The cut
    // falls inside the next message, whose CR LF is content and no separator.
    ASSERT_TRUE(server.SendRaw(id, Bytes("/chat 0 a\0\0/cha")));
    ASSERT_TRUE(server.SendRaw(id, Bytes("t 0 b\r\nc\0")));
    // Three lines are in already and the raw bytes add three more.
    ASSERT_TRUE(ann.WaitForCount(6));
    EXPECT_EQ(ann.Take(), (Lines{"/chat 0 a", "", "/chat 0 b\r\nc"}));
    // Raw bytes are not entered in the record of sent messages.
    EXPECT_EQ(server.SentTo(id), (Lines{"/ack connect", "/member Ann", "/chat 0 <Ann> 日本語"}));
}

}  // namespace
}  // namespace vasq::testsupport
