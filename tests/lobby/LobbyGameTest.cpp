// Game set-up and play through the lobby server: map confirmation, decks, start, the relayed
// play lines, resumed rooms, and the end of a game when a player goes.

#include <algorithm>

#include "LobbyFixture.h"

namespace vasq::testsupport {
namespace {

using Delivery = LobbyServer::Delivery;

const std::string kAnnDeck = "3 1 12\r\n2 5\r\n3 40\r\n";
// The trailing space counts: the relayed deck is compared exactly, so a server that trimmed its
// lines would fail.
const std::string kBobDeck = "0 ";
const std::string kSave =
    "Field\r\n1.0\r\nAuthor\r\n7,1\r\n0,0\r\n\r\n\r\n\r\n\r\n\r\n0,Ann\r\n-1,-1,500,0,0,3\r\n\r\n"
    "1,Bob\r\n-2,-2,500,0,0,40\r\n\r\n";
// Follows the "/nak" of a request that the room's present state does not allow; the two lines are
// expected as a pair.
const std::string kRefusedNow = "/system 2 今は実行できません。";

// Ann (seat 1) and Bob (seat 2) play the room g1 on a map of two armies; Cid watches.
class LobbyGameTest : public LobbyFixture {
protected:
    // The base must run first, because it starts the server whose port the logons need.
    void SetUp() override {
        LobbyFixture::SetUp();
        ann = &LogOn("Ann");
        bob = &LogOn("Bob");
        cid = &LogOn("Cid");
    }

    // Takes a full "/create" or "/resume" line and leaves the room ready to start, with seats 1
    // and 2 taken and every client's lines emptied. Both guests join before the seats are given
    // out, so Bob is a member when seat 2 gets his name.
    void SeatRoom(const std::string& createLine) {
        Expect(*ann, createLine, createLine.rfind("/resume", 0) == 0 ? "/ack resume" : "/ack create");
        const std::string game = SplitGame(createLine);
        Expect(*bob, "/join " + game + " " + kVersion, "/ack join");
        Expect(*cid, "/join " + game + " " + kVersion, "/ack join");
        Say(*ann, "Ann", "/map " + kTwoArmyMap);
        Say(*ann, "Ann", "/team 1 Ann");
        Say(*ann, "Ann", "/team 2 Bob");
        DrainAll();
    }

    // From "/start" to the decks of both players.
    void HandOverDecks() {
        // The order is fixed: decks are taken only after all three members, the watcher too, have
        // agreed to the map. Nothing is drained here, so a test can compare everything from
        // "/mapconfirm" on.
        Say(*ann, "Ann", "/start");
        Say(*ann, "Ann", "/ack");
        Say(*bob, "Bob", "/ack");
        Say(*cid, "Cid", "/ack");
        Say(*ann, "Ann", "/deck " + kAnnDeck);
        Say(*bob, "Bob", "/deck " + kBobDeck);
    }

    // What each member sees of a set-up without refusals. It stops before "/start", since a
    // resumed room may ask for its save text first. The two spaces after Bob stand for seats 3 and
    // 4, which are empty.
    static Lines SetUpLines() {
        return {"/mapconfirm " + kTwoArmyMap, "/deckconfirm Ann Bob  ", "/deck Ann " + kAnnDeck,
                "/deck Bob " + kBobDeck};
    }

    void StartGame() {
        SeatRoom("/create g1 " + kVersion);
        HandOverDecks();
        DrainAll();
        ASSERT_EQ(server.State("g1"), LobbyServer::StatePlayGame);
    }

    // Cuts out the second word. In "/create g1 0.0602" the name begins at 8 and the next space is
    // at 10, so two characters are taken: "g1". A save text further on in a "/resume" line does
    // not matter.
    static std::string SplitGame(const std::string& line) {
        const auto first = line.find(' ') + 1;
        return line.substr(first, line.find(' ', first) - first);
    }

    // The fixture owns the clients; these only point at them. They are pointers and not references
    // because a test may log Bob on again and move his to the new client.
    WireClient* ann = nullptr;
    WireClient* bob = nullptr;
    WireClient* cid = nullptr;
};

// The first list is taken by value, so the caller's own list stays as it was and can be used
// again.
Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(LobbyGameTest, SetUpRunsFromMapConfirmationThroughTheDecksToTheStart) {
    SeatRoom("/create g1 " + kVersion);
    Say(*ann, "Ann", "/start");
    EXPECT_EQ(server.State("g1"), LobbyServer::StateMapConfirm);
    for (WireClient* c : {ann, bob, cid}) EXPECT_EQ(c->Drain(), Lines{"/mapconfirm " + kTwoArmyMap});

    // Nothing of the room changes while it is being set up.
    WireClient& dan = LogOn("Dan");
    // Dan is no member, so his refusal shows that the room is closed to newcomers from "/start"
    // on. The members' lists further down hold no line about him.
    dan.Send("/join g1 " + kVersion);
    EXPECT_EQ(dan.Drain(), (Lines{"/nak join", kRefusedNow}));
    bob->Send("/team 2 Cid");
    bob->Send("/map " + kTwoArmyMap);
    EXPECT_EQ(bob->Drain(), (Lines{"/nak team", kRefusedNow, "/nak map", kRefusedNow}));

    Say(*ann, "Ann", "/ack");
    Say(*bob, "Bob", "/ack");
    // Two of three have agreed. The watcher's answer counts as well, so the room still waits for
    // Cid.
    EXPECT_EQ(server.State("g1"), LobbyServer::StateMapConfirm);
    Say(*cid, "Cid", "/ack");
    EXPECT_EQ(server.State("g1"), LobbyServer::StateDeckConfirm);

    // Only seated players hand over a deck, once each; it goes to everyone with the name.
    Say(*cid, "Cid", "/deck 1 1 5\r\n");
    // The second, identical deck from Ann is refused to her alone and does not replace the first.
    // Bob's is the last one missing, so it also brings the "/start".
    Say(*ann, "Ann", "/deck " + kAnnDeck);
    Say(*ann, "Ann", "/deck " + kAnnDeck);
    Say(*bob, "Bob", "/deck " + kBobDeck);
    EXPECT_EQ(server.State("g1"), LobbyServer::StatePlayGame);
    // Cid's refusal stands before the decks because he sent his first. Ann's stands between the
    // two decks, and Bob, who was refused nothing, sees none.
    EXPECT_EQ(cid->Drain(), Concat({"/deckconfirm Ann Bob  ", "/nak deck", kRefusedNow},
                                   {"/deck Ann " + kAnnDeck, "/deck Bob " + kBobDeck, "/start"}));
    EXPECT_EQ(ann->Drain(), Concat({"/deckconfirm Ann Bob  ", "/deck Ann " + kAnnDeck, "/nak deck",
                                    kRefusedNow},
                                   {"/deck Bob " + kBobDeck, "/start"}));
    EXPECT_EQ(bob->Drain(), (Lines{"/deckconfirm Ann Bob  ", "/deck Ann " + kAnnDeck,
                                   "/deck Bob " + kBobDeck, "/start"}));
}

TEST_F(LobbyGameTest, PlayLinesAreRelayedToTheRoomAndTheTurnChangeToTheOthers) {
    StartGame();
    Say(*bob, "Bob", "/game Move 12 13");
    Say(*bob, "Bob", "/turn");
    Say(*ann, "Ann", "/change 1 " + kSave);
    // "one" is not a number, so the line is refused and nobody else hears of it.
    Say(*ann, "Ann", "/change one " + kSave);
    EXPECT_EQ(server.LatestSaveText("g1"), kSave);
    EXPECT_EQ(bob->Drain(), (Lines{"/game Move 12 13", "/turn", "/change 1 " + kSave}));
    EXPECT_EQ(cid->Drain(), (Lines{"/game Move 12 13", "/turn", "/change 1 " + kSave}));
    // "/game" and "/turn" come back to the whole room, the sender included, but Ann does not get
    // her own "/change 1": the others alone need the new state.
    EXPECT_EQ(ann->Drain(), (Lines{"/game Move 12 13", "/turn", "/nak change",
                                   "/system 1 コマンドが正しくありません。"}));

    // A confirmation asked during play goes to everyone; the game goes on when all agree.
    ASSERT_TRUE(server.RequestSaveConfirm("g1"));
    // The confirmation repeats the number and the text of the last accepted "/change", here 1 and
    // kSave.
    for (WireClient* c : {ann, bob, cid}) EXPECT_EQ(c->Drain(), Lines{"/saveconfirm 1 " + kSave});
    EXPECT_EQ(server.State("g1"), LobbyServer::StateSaveConfirm);
    Say(*ann, "Ann", "/ack save");
    Say(*bob, "Bob", "/ack save");
    Say(*cid, "Cid", "/ack save");
    EXPECT_EQ(server.State("g1"), LobbyServer::StatePlayGame);
    Say(*ann, "Ann", "/game Summon 1 20");
    EXPECT_EQ(ann->Drain(), Lines{"/game Summon 1 20"});
}

TEST_F(LobbyGameTest, RefusalsAndLeaversAbortTheSetUpForEveryone) {
    SeatRoom("/create g1 " + kVersion);
    Say(*ann, "Ann", "/start");
    Say(*ann, "Ann", "/ack");
    // One refusal is enough: the room falls back to StateCreate at once, without waiting for Cid.
    Say(*bob, "Bob", "/nak");
    Say(*cid, "Cid", "/ack");  // too late: ignored
    EXPECT_EQ(server.State("g1"), LobbyServer::StateCreate);
    for (WireClient* c : {ann, bob, cid}) {
        EXPECT_EQ(c->Drain(), (Lines{"/mapconfirm " + kTwoArmyMap, "/nak start"}));
    }

    Say(*ann, "Ann", "/start");
    Say(*ann, "Ann", "/ack");
    Say(*bob, "Bob", "/ack");
    Say(*cid, "Cid", "/ack");
    // Cid holds no seat, yet his going still aborts a set-up. During play the same exit would end
    // nothing.
    Say(*cid, "Cid", "/exit");
    EXPECT_EQ(server.State("g1"), LobbyServer::StateCreate);
    // The exit comes before the abort it causes. There is no "/team 0 Cid", as he had no seat to
    // free.
    const Lines seen = {"/mapconfirm " + kTwoArmyMap, "/deckconfirm Ann Bob  ", "/exit Cid",
                        "/nak start"};
    EXPECT_EQ(ann->Drain(), seen);
    EXPECT_EQ(bob->Drain(), seen);

    // A start with a free seat is refused to the asker only.
    Say(*ann, "Ann", "/team 0 Bob");
    Say(*ann, "Ann", "/start");
    EXPECT_EQ(ann->Drain(), (Lines{"/team 0 Bob", "/nak start", kRefusedNow}));
    EXPECT_EQ(bob->Drain(), Lines{"/team 0 Bob"});
}

TEST_F(LobbyGameTest, APlayerWhoGoesDuringPlayEndsTheGameAndANewOneCanStart) {
    struct Case {
        const char* how;
        Lines othersSee;
    };
    // In each case the seat is freed before the game ends. After "exit" Bob is still logged on, so
    // no "/disconnect" follows; a cut line has no farewell text to pass on.
    const Case cases[] = {
        {"exit", {"/exit Bob", "/team 0 Bob", "/end"}},
        {"disconnect", {"/exit Bob", "/team 0 Bob", "/end", "/disconnect Bob bye"}},
        {"cut", {"/exit Bob", "/team 0 Bob", "/end", "/disconnect Bob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Every round creates g1 anew, which works only because the round before has emptied and
        // so removed the room.
        StartGame();
        const std::string how = c.how;
        if (how == "exit") Expect(*bob, "/exit", "/ack exit");
        if (how == "disconnect") bob->Send("/disconnect bye");
        if (how == "cut") server.Cut(server.ConnectionOf("Bob"));
        if (how != "exit") {
            ASSERT_TRUE(bob->WaitClosed());
        }
        EXPECT_EQ(ann->Drain(), c.othersSee);
        EXPECT_EQ(cid->Drain(), c.othersSee);
        EXPECT_EQ(server.State("g1"), LobbyServer::StateEndGame);
        // The room outlives its game, but play lines are refused until a new start has gone
        // through.
        ann->Send("/turn");
        EXPECT_EQ(ann->Drain(), (Lines{"/nak turn", kRefusedNow}));

        // The room plays again with a new seat; then everyone leaves for the next case.
        Say(*ann, "Ann", "/team 2 Cid");
        // Cid has taken the freed seat, so both armies have a player again and the start is
        // accepted straight from StateEndGame.
        Say(*ann, "Ann", "/start");
        EXPECT_EQ(ann->Drain(), (Lines{"/team 2 Cid", "/mapconfirm " + kTwoArmyMap}));
        Expect(*ann, "/exit", "/ack exit");
        Expect(*cid, "/exit", "/ack exit");
        ASSERT_TRUE(server.Games().empty());
        // After a plain "/exit" Bob's connection is still good; in the other two cases it is
        // closed and he needs a new one.
        if (how != "exit") bob = &LogOn("Bob");
        DrainAll();
    }
}

TEST_F(LobbyGameTest, AWatcherWhoGoesDuringPlayEndsNothing) {
    StartGame();
    // Compare a player's exit: without a seat there is neither a "/team 0" nor an "/end".
    Expect(*cid, "/exit", "/ack exit");
    EXPECT_EQ(ann->Drain(), Lines{"/exit Cid"});
    EXPECT_EQ(server.State("g1"), LobbyServer::StatePlayGame);
}

TEST_F(LobbyGameTest, AResumedRoomConfirmsItsSaveTextAfterOrBeforeTheStart) {
    struct Case {
        bool beforeStart;
        bool bobAgrees;
        Lines tail;  // after the decks
        int state;
    };
    const std::string confirm = "/saveconfirm 7 " + kSave;
    // The option decides what a refusal costs. Asked after "/start", it ends a running game with
    // "/end"; asked before, the game never began, so "/nak start" takes the room back to
    // StateCreate.
    const Case cases[] = {
        {false, true, {"/start", confirm}, LobbyServer::StatePlayGame},
        {false, false, {"/start", confirm, "/end"}, LobbyServer::StateEndGame},
        {true, true, {confirm, "/start"}, LobbyServer::StatePlayGame},
        {true, false, {confirm, "/nak start"}, LobbyServer::StateCreate},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(round);
        // Each round gets a room name of its own, r0 to r3, and the options are set before that
        // room is made.
        const std::string game = "r" + std::to_string(round++);
        LobbyServer::Options options;
        options.saveConfirmBeforeStart = c.beforeStart;
        server.SetOptions(options);
        SeatRoom("/resume " + game + " " + kVersion + " " + kSave);
        EXPECT_EQ(server.LatestSaveText(game), kSave);
        HandOverDecks();
        EXPECT_EQ(server.State(game), LobbyServer::StateSaveConfirm);
        Say(*ann, "Ann", "/ack save");
        // When Bob refuses, the matter is settled here, and Cid's later "/ack save" must not
        // change the outcome.
        Say(*bob, "Bob", c.bobAgrees ? "/ack save" : "/nak save");
        Say(*cid, "Cid", "/ack save");
        EXPECT_EQ(server.State(game), c.state);
        EXPECT_EQ(cid->Drain(), Concat(SetUpLines(), c.tail));
        for (WireClient* w : {ann, bob, cid}) Expect(*w, "/exit", "/ack exit");
        DrainAll();
    }
}

TEST_F(LobbyGameTest, AResumedRoomPlaysANewGameOnceItsFirstHasEnded) {
    SeatRoom("/resume g1 " + kVersion + " " + kSave);
    HandOverDecks();
    Say(*ann, "Ann", "/ack save");
    Say(*bob, "Bob", "/ack save");
    Say(*cid, "Cid", "/ack save");
    // Bob is seated, so his exit ends the first game and frees seat 2. He has to join and be
    // seated again before the next start.
    Expect(*bob, "/exit", "/ack exit");
    Expect(*bob, "/join g1 " + kVersion, "/ack join");
    Say(*ann, "Ann", "/team 2 Bob");
    DrainAll();
    HandOverDecks();
    // This time "/start" follows the decks directly: the resumed text was confirmed for the first
    // game and is not asked about again.
    EXPECT_EQ(cid->Drain(), Concat(SetUpLines(), {"/start"}));
    EXPECT_EQ(server.State("g1"), LobbyServer::StatePlayGame);
    // Nothing was handed over in this game yet, so there is nothing to confirm.
    EXPECT_FALSE(server.RequestSaveConfirm("g1"));
}

TEST_F(LobbyGameTest, WithOwnerOnlyTheMapAndTheStartAreTheFirstMembersAlone) {
    LobbyServer::Options options;
    options.ownerOnly = true;
    server.SetOptions(options);
    SeatRoom("/create g1 " + kVersion);
    const std::string notOwner = "/system 7 ゲームを作成した人だけが実行できます。";
    bob->Send("/map " + kTwoArmyMap);
    bob->Send("/start");
    // Seats stay open to everyone.
    bob->Send("/team 2 Cid");
    // The refusals name ownership as the reason and not the room's state. The seat change in
    // between the same requests goes through and is relayed.
    EXPECT_EQ(bob->Drain(), (Lines{"/nak map", notOwner, "/nak start", notOwner, "/team 2 Cid"}));
    EXPECT_EQ(server.State("g1"), LobbyServer::StateCreate);

    // The owner goes: the next member in join order takes his place.
    Expect(*ann, "/exit", "/ack exit");
    // Bob joined before Cid, so he is the owner now, and the same line that was refused to him
    // above is accepted.
    Expect(*bob, "/map " + kTwoArmyMap, "/map " + kTwoArmyMap);
    cid->Send("/map " + kTwoArmyMap);
    EXPECT_EQ(cid->Drain(), (Lines{"/team 2 Cid", "/exit Ann", "/team 0 Ann", "/map " + kTwoArmyMap, "/nak map",
                                   notOwner}));
}

TEST_F(LobbyGameTest, WithRoomAgainEveryAbortedStartIsFollowedByTheMapAndTheSeats) {
    struct Case {
        const char* how;
        bool bobSeated;   // at the end
        bool toEveryone;  // else only to the one who asked
    };
    // Bob loses his seat by leaving or by Ann's "/team 0 Bob". A free seat stops the start before
    // anyone was asked, so only Ann has to hear of it.
    const Case cases[] = {
        {"nak", true, true}, {"leaver", false, true}, {"free seat", false, false},
        {"nak save", true, true}};
    LobbyServer::Options options;
    options.roomAgainAfterAbort = true;
    // Needed for "nak save": with the question asked after "/start", a refusal would end the game
    // instead of aborting the start.
    options.saveConfirmBeforeStart = true;
    server.SetOptions(options);
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string how = c.how;
        const std::string game = "r" + std::to_string(round++);
        // Only a resumed room has a save text to refuse right after the decks; the other cases do
        // with a new one.
        SeatRoom(how == "nak save" ? "/resume " + game + " " + kVersion + " " + kSave
                                   : "/create " + game + " " + kVersion);
        if (how == "free seat") {
            Say(*ann, "Ann", "/team 0 Bob");
            Say(*ann, "Ann", "/start");
        } else if (how == "nak save") {
            HandOverDecks();
            Say(*bob, "Bob", "/nak save");
        } else {
            Say(*ann, "Ann", "/start");
            Say(*ann, "Ann", "/ack");
            Say(*bob, "Bob", how == "nak" ? "/nak" : "/exit");
        }
        // The map and all four seats, five lines in all. A free seat is sent as its number without
        // a name.
        const Lines view = {"/map " + kTwoArmyMap, "/team 1 Ann",
                            c.bobSeated ? "/team 2 Bob" : "/team 2", "/team 3", "/team 4"};
        const Lines abort = Concat({"/nak start"}, view);
        // Compares from the back, so the lines before the abort, which differ by case, do not
        // matter. The size is checked first because std::equal would otherwise run past the start
        // of a shorter list.
        const auto endsWith = [](const Lines& got, const Lines& tail) {
            return got.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), got.rbegin());
        };
        const Lines annGot = ann->Drain();
        EXPECT_TRUE(endsWith(annGot, c.toEveryone ? abort
                                                  : Concat({"/nak start", kRefusedNow}, view)))
            << annGot.back();
        const Lines cidGot = cid->Drain();
        // Checks both directions: in the "free seat" case Cid must not get the abort and the
        // room's view.
        EXPECT_EQ(endsWith(cidGot, abort), c.toEveryone) << (cidGot.empty() ? "" : cidGot.back());
        EXPECT_EQ(server.State(game), LobbyServer::StateCreate);
        // Sent without waiting for an answer, since the leaver case has Bob out of the room
        // already. The empty list of games shows that the exits were handled.
        for (WireClient* w : {ann, bob, cid}) w->Send("/exit");
        ASSERT_TRUE(LobbyServer::PumpUntil([&] { return server.Games().empty(); }));
        DrainAll();
    }
}

// The set-up and play lines arrive alike whatever the delivery.
class LobbyGameDeliveryTest : public LobbyGameTest, public ::testing::WithParamInterface<Delivery> {
protected:
    void SetUp() override {
        // Set before the base starts the server and logs the three on, so the logon lines travel
        // in the tested mode too.
        server.SetDelivery(GetParam());
        LobbyGameTest::SetUp();
    }
};

TEST_P(LobbyGameDeliveryTest, SetUpAndPlayLinesArriveAlikeInEveryMode) {
    SeatRoom("/create g1 " + kVersion);
    HandOverDecks();
    Say(*ann, "Ann", "/game Attack 3 5");
    Say(*ann, "Ann", "/turn");
    // Bob sends the turn change here so that Ann, whose list is compared, is among those who
    // receive it.
    Say(*bob, "Bob", "/change 2 " + kSave);
    server.Cut(server.ConnectionOf("Bob"));
    ASSERT_TRUE(bob->WaitClosed());
    // One unbroken list from the set-up to the cut, so a line that overtakes another in any mode
    // is noticed.
    EXPECT_EQ(ann->Drain(), Concat(Concat(SetUpLines(), {"/start", "/game Attack 3 5", "/turn"}),
                                  {"/change 2 " + kSave, "/exit Bob", "/team 0 Bob", "/end",
                                   "/disconnect Bob"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, LobbyGameDeliveryTest,
                         ::testing::Values(Delivery::Whole, Delivery::OneByte, Delivery::Coalesced),
                         DeliveryName);

}  // namespace
}  // namespace vasq::testsupport
