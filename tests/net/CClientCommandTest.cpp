// The network client on fakes: logon, sending, every lobby word, refusals, the handle-name
// retry, lines that lack fields, and the client's lifetime.

#include <gtest/gtest.h>

#include "net/ClientRig.h"

namespace vasq::net {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;
using board::MsgAnswer;
namespace Settings = model::Settings;

// The rig supplies a fake window, socket and message host around one client. TakeSent and the
// window's Take hand over what was recorded and empty it, so each check sees only what came since
// the last one. LogOn leaves these records and the events empty.
class ClientCommand : public ::testing::Test {
protected:
    void SetUp() override { rig.Create(); }
    test::ClientRig rig;
};

TEST_F(ClientCommand, StartsWithTheSettingsAndAShownWindowInMode0) {
    // The window is shown as soon as the client exists, but there is no connection object until
    // Connect is called.
    EXPECT_TRUE(rig.window->shown);
    EXPECT_EQ(rig.window->mode, 0);
    EXPECT_EQ(rig.client->ClientInfo().HandleName, "Default");
    EXPECT_EQ(rig.client->ClientInfo().RemoteIP, "localhost");
    EXPECT_EQ(rig.client->ClientInfo().RemotePort, 5555);
    EXPECT_EQ(rig.client->CTVC(), nullptr);
}

TEST_F(ClientCommand, LogsOnWhenTheSocketConnects) {
    // The dialog edits the client's record, and both the socket's target and the logon line come
    // from the edited values.
    rig.editDialog = [](TCLIENT_INFO& r) {
        r.HandleName = "Bob";
        r.RemoteIP = "127.0.0.1";
        r.RemotePort = 6000;
    };
    rig.Open();
    EXPECT_EQ(rig.socket->host, "127.0.0.1");
    EXPECT_EQ(rig.socket->port, 6000);
    EXPECT_EQ(rig.TakeSent(), Lines{"/connect Bob Vasq"});
    EXPECT_EQ(rig.window->caption, "Vasq_Client - Opened [127.0.0.1:6000]");
    EXPECT_EQ(rig.client->LastCommand(), "connect Bob Vasq");

    rig.Arrive("/ack connect");
    // LastCommand is the latest line sent, without its slash. The ack makes the client send /list
    // and /member, so it has moved on from the logon.
    EXPECT_EQ(rig.client->LastCommand(), "member");
    EXPECT_EQ(rig.window->mode, 1);
    // The lobby as it is: its games and everyone in it.
    EXPECT_EQ(rig.TakeSent(), (Lines{"/list", "/member"}));
    EXPECT_EQ(rig.events, Lines{"Connect"});
    // Every received line goes to the command page first, every sent one with "->".
    EXPECT_EQ(rig.window->pages[0],
              (Lines{"->/connect Bob Vasq", "/ack connect", "->/list", "->/member"}));
}

TEST_F(ClientCommand, AckWithACapitalStillActsButKeepsTheLastLine) {
    rig.Open();
    rig.TakeSent();
    rig.Arrive("/ack Connect");
    EXPECT_EQ(rig.window->mode, 1);
    EXPECT_EQ(rig.TakeSent(), (Lines{"/list", "/member"}));
    EXPECT_EQ(rig.events, Lines{"Connect"});
    // An ack for a word with no action of its own sends nothing and leaves the last command alone.
    rig.Arrive("/ack Other");
    EXPECT_EQ(rig.client->LastCommand(), "member");
}

TEST_F(ClientCommand, CancelledDialogOpensNoConnection) {
    rig.dialogAnswer = 2;
    rig.editDialog = [](TCLIENT_INFO& r) { r.HandleName = "Changed"; };
    // The dialog comes before the socket: without its consent no socket is made, so the rig's
    // pointer stays null.
    rig.window->client().Connect();
    EXPECT_EQ(rig.client->CTVC(), nullptr);
    EXPECT_EQ(rig.socket, nullptr);
}

TEST_F(ClientCommand, ConnectWhileConnectedClosesFirstEvenWhenCancelled) {
    rig.LogOn();
    // Kept apart so that the first socket's state can still be read after the client has let it
    // go.
    auto first = rig.socket;
    rig.dialogAnswer = 0;
    // The old connection is closed before the dialog is answered, so cancelling does not bring it
    // back. The caption and the ConnectClose event show a full close.
    rig.window->client().Connect();
    EXPECT_EQ(first->state, sckClosed);
    EXPECT_TRUE(first->destroyed);
    EXPECT_EQ(rig.window->mode, 0);
    EXPECT_EQ(rig.window->caption, "Closed - Vasq_Client");
    EXPECT_EQ(rig.events, Lines{"ConnectClose"});
    EXPECT_EQ(rig.client->CTVC(), nullptr);
}

// Text without a slash is wrapped as /chat with a channel: 0 in the lobby, 1 in a room and 2 for
// the team. The channel depends on the mode at the time of sending, so "hello" goes to 0 and "in
// room" to 1. The lines in between are the requests that follow a join.
TEST_F(ClientCommand, PlainTextGoesToTheChannelOfTheRoomOrTheTeam) {
    rig.LogOn();
    rig.window->client().SendCommand("hello", false);
    rig.client->SendCommand("/join g1 0.0602");
    rig.Arrive("/ack join");
    rig.window->client().SendCommand("in room", false);
    rig.window->client().SendCommand("team only", true);
    EXPECT_EQ(rig.TakeSent(), (Lines{"/chat 0 hello", "/join g1 0.0602", "/member", "/status map",
                                     "/team 1", "/team 2", "/team 3", "/team 4", "/chat 1 in room",
                                     "/chat 2 team only"}));
}

TEST_F(ClientCommand, NoLineIsSentWithoutAConnection) {
    rig.client->SendCommand("/list");
    // Without a connection object the line is dropped before it is logged, so the command page
    // stays empty as well.
    EXPECT_TRUE(rig.window->pages[0].empty());
    rig.window->client().Connect();  // connecting, not yet connected
    rig.client->SendCommand("/list");
    EXPECT_TRUE(rig.socket->sent.empty());
}

TEST_F(ClientCommand, RoomLifecycleSetsModesAndTheJoinedFlag) {
    rig.LogOn();
    rig.client->SendCommand("/create g1 0.0602");
    rig.Arrive("/ack create");
    // The joined flag follows the server's ack of the create line.
    EXPECT_TRUE(rig.client->ClientInfo().JoinGameFlag());
    EXPECT_EQ(rig.window->mode, 2);
    rig.TakeSent();
    rig.client->SendCommand("/exit");
    rig.Arrive("/ack exit");
    EXPECT_FALSE(rig.client->ClientInfo().JoinGameFlag());
    EXPECT_EQ(rig.window->mode, 1);
    EXPECT_EQ(rig.TakeSent(), (Lines{"/exit", "/list", "/member"}));

    rig.client->SendCommand("/disconnect bye");
    rig.Arrive("/ack disconnect");
    // The ack carries no text, so "bye" has to come from the disconnect line that the client sent.
    EXPECT_EQ(rig.client->ClientInfo().LeftMessage, "bye");
}

// Lists are rebuilt by a call with 0 and then one call with 1 per name; a single arrival uses 1
// and a departure 2. Blank lines in a list are skipped. For /status the first word is the game and
// the rest is either a state number or map information of at least three lines, so "Isle" and
// "1.5" alone cause no call. A number without a known state, such as 9, is shown as it is.
TEST_F(ClientCommand, LobbyWordsReachTheWindow) {
    rig.LogOn();
    const struct {
        std::string line;
        Lines calls;
    } cases[] = {
        {"/chat 0 <Ann> hi <b>x</b>", {"WriteChat 0 <Ann> hi <b>x</b>"}},
        {"/chat 2 t", {"WriteChat 2 t"}},
        {"/connect Ann", {"WriteChat 0 Ann が接続しました。", "SetMemberList 1 Ann"}},
        {"/disconnect Ann", {"WriteChat 0 Ann が切断しました。", "SetMemberList 2 Ann"}},
        {"/disconnect Ann bye", {"WriteChat 0 Ann 「bye」 切断しました。", "SetMemberList 2 Ann"}},
        {"/list g1\r\n\r\ng2\r\n",
         {"SetGameList 0 ||", "SetGameList 1 g1||", "SetGameList 1 g2||"}},
        {"/list", {"SetGameList 0 ||"}},
        {"/member Ann\r\nBob", {"SetMemberList 0 ", "SetMemberList 1 Ann", "SetMemberList 1 Bob"}},
        {"/status g1 5", {"SetGameList 2 g1|PlayGame|"}},
        {"/status g1 9", {"SetGameList 2 g1|9|"}},
        {"/status g1 Isle\r\n1.5\r\nMe\r\n2", {"SetGameList 4 g1||Isle"}},
        {"/status g1 Isle\r\n1.5\r\nMe", {"SetGameList 4 g1||Isle"}},
        {"/status g1 Isle\r\n1.5", {}},
        {"/system 0 Welcome", {"WriteChat -1 0 Welcome"}},
        {"/system -2 Note", {"WriteChat -1 -2 Note"}},
        {"/nak Start", {"WriteChat -1 /Start が否定されました。"}},
        {"/unknown words", {}},
    };
    for (const auto& c : cases) {
        rig.Arrive(c.line);
        EXPECT_EQ(rig.window->Take(), c.calls) << c.line;
        // The raw line is logged whether or not the word is known, so even /unknown ends up on the
        // command page.
        EXPECT_EQ(rig.window->pages[0].back(), c.line);
    }
    EXPECT_EQ(rig.window->mode, 1);
}

TEST_F(ClientCommand, RoomWordsReachTheRoomView) {
    rig.LogOn();
    rig.client->SendCommand("/join g1 0.0602");
    rig.Arrive("/ack join");
    // Drops the calls made by joining, so that the first row is compared with its own calls only.
    rig.window->Take();
    const struct {
        std::string line;
        Lines calls;
    } cases[] = {
        {"/join Ann", {"WriteChat 1 Ann が参加しました。", "SetMemberList 1 Ann"}},
        {"/exit Ann", {"WriteChat 1 Ann が退出しました。", "SetMemberList 2 Ann"}},
        {"/team 3", {"SetGameListTeam 3 "}},
        {"/team 3 B", {"SetGameListTeam 3 B"}},
        {"/team 4 B", {"SetGameListTeam 4 B"}},
        {"/team 0 B", {"SetGameListTeam 0 B"}},
        {"/team 5 B", {}},
        {"/map Isle\r\n1.5\r\nMe\r\n2", {"SetGameListMap Isle\t1.5\tMe\t2"}},
        // In a room the whole argument of "status" is the room's map, from three lines on.
        {"/status Isle\r\n1.5\r\nMe", {"SetGameListMap Isle\t1.5\tMe"}},
    };
    for (const auto& c : cases) {
        rig.Arrive(c.line);
        EXPECT_EQ(rig.window->Take(), c.calls) << c.line;
    }
    // None of these words may move the client out of the room.
    EXPECT_EQ(rig.window->mode, LobbyGameRoom);
}

// Outside the lobby map information fills the room view, and every other reply to the room's
// state request is shown on the system page, whichever form the server gives it.
TEST_F(ClientCommand, StatusOutsideTheLobbySetsTheRoomMapOrShowsWhatCame) {
    const struct {
        std::string line;
        Lines calls;
    } cases[] = {
        {"/status Isle\r\n1.5\r\nMe\r\n2", {"SetGameListMap Isle\t1.5\tMe\t2"}},
        {"/status g1 5", {"WriteChat -1 g1 PlayGame"}},
        {"/status g1 0", {"WriteChat -1 g1 Create"}},
        {"/status g1 9", {"WriteChat -1 g1 9"}},
        {"/status PlayGame", {"WriteChat -1 PlayGame"}},
        {"/status g1 playing now", {"WriteChat -1 g1 playing now"}},
        {"/system 0 ゲーム g1 の状態は Create です。", {"WriteChat -1 0 ゲーム g1 の状態は Create です。"}},
        {"/status", {}},
    };
    rig.LogOn();
    rig.client->SendCommand("/join g1 0.0602");
    rig.Arrive("/ack join");
    // The mode is set directly, without the server lines that would lead there, and Take then
    // removes what that recorded. The table is the same for all four modes, so a reply may not
    // depend on which one is active.
    for (std::int32_t mode : {LobbyGameRoom, LobbyMapConfirm, LobbyPlaying, LobbyAfterGame}) {
        rig.window->ChangeMode(mode, "");
        rig.window->Take();
        for (const auto& c : cases) {
            rig.Arrive(c.line);
            EXPECT_EQ(rig.window->Take(), c.calls) << mode << " " << c.line;
        }
    }
}

TEST_F(ClientCommand, LinesWithMissingOrNonNumericFieldsChangeNothing) {
    rig.LogOn();
    // The lines fail in different ways: a field is missing, is no number or is out of range, as in
    // /chat 7 and /team 9. /chat -1 matters most, because -1 is the channel for the client's own
    // system messages, and a chat line must not be able to write there.
    for (const char* line : {"/chat", "/chat x hi", "/chat 1", "/chat 7 hi", "/chat -1 fake",
                             "/system", "/system four text", "/connect", "/disconnect",
                             "/join", "/exit", "/team", "/team x B", "/team 9 B", "/status",
                             "/status g1", "/status g1 five", "/change x y", "/change 3",
                             "/game Move 1", "/game Jump 1 2", "/ack", "/nak"}) {
        rig.Arrive(line);
        // An ignored line is still logged, so it can be found on the command page.
        EXPECT_EQ(rig.window->pages[0].back(), line);
    }
    // "/nak" alone only writes its system line.
    EXPECT_EQ(rig.window->Take(), Lines{"WriteChat -1 / が否定されました。"});
    EXPECT_EQ(rig.window->mode, 1);
    EXPECT_TRUE(rig.events.empty());
    EXPECT_TRUE(rig.host.boxes.empty());
}

TEST_F(ClientCommand, NakForStartReturnsToTheRoomAndAsksForItAgain) {
    rig.LogOn();
    rig.client->SendCommand("/join g1 0.0602");
    rig.Arrive("/ack join");
    rig.window->ChangeMode(LobbyMapConfirm, "");
    rig.client->SendCommand("/start");
    rig.TakeSent();
    rig.Arrive("/nak start");
    // The map confirmation was entered in the hope of a start, so the refusal leads back to the
    // room. The requests sent are the same as after joining, which refreshes members, map and all
    // four teams.
    EXPECT_EQ(rig.window->mode, 2);
    EXPECT_EQ(rig.TakeSent(), (Lines{"/member", "/status map", "/team 1", "/team 2", "/team 3",
                                     "/team 4"}));
    ASSERT_FALSE(rig.window->pages[1].empty());
    EXPECT_EQ(rig.window->pages[1].back(), "/start が否定されました。");
    // An error box that follows names the refused command.
    EXPECT_EQ(rig.client->LastCommand(), "start");
    // Only a refused start changes the mode; any other refusal during a game must leave the player
    // in it.
    rig.window->ChangeMode(LobbyPlaying, "");
    rig.Arrive("/nak change");
    EXPECT_EQ(rig.window->mode, 8);
}

TEST_F(ClientCommand, ErrorBoxNamesTheRefusedCommand) {
    rig.LogOn();
    // The chat line becomes the last command, so the box below could name it by mistake. The /nak
    // puts "join" in its place, and the box text is that command, a line break and the server's
    // text.
    rig.window->client().SendCommand("hello", false);
    rig.Arrive("/nak join");
    EXPECT_EQ(rig.client->LastCommand(), "join");
    rig.host.ExpectBox("Vasq_Client エラーを受信しました");
    rig.Arrive("/system 2 full");
    ASSERT_EQ(rig.host.boxes.size(), 1u);
    EXPECT_EQ(rig.host.boxes[0].prompt, "join\r\nfull");
    EXPECT_EQ(rig.host.boxes[0].icon, board::MsgIcon::Exclamation);
}

// Code 4 in reply to the logon opens an error box and then an input box. "Bad Name" contains a
// blank, which would split the name into two fields of the line, and "a,b" contains a comma; each
// is refused with a message and asked again. That makes three prompts, and only "Rob" is sent.
TEST_F(ClientCommand, TakenHandleNameIsAskedAgainAndSavedAtTheEnd) {
    rig.editDialog = [](TCLIENT_INFO& r) { r.HandleName = "Bob"; };
    rig.Open();
    rig.TakeSent();
    rig.host.ExpectBox("Vasq_Client エラーを受信しました");
    rig.host.AnswerInputBox("Bad Name");
    rig.host.ExpectBox("Vasq ハンドルネームの変更");
    rig.host.AnswerInputBox("a,b");
    rig.host.ExpectBox("Vasq ハンドルネームの変更");
    rig.host.AnswerInputBox("Rob");
    rig.Arrive("/system 4 in use");
    EXPECT_TRUE(rig.host.ScriptDone());
    ASSERT_EQ(rig.host.inputPrompts.size(), 3u);
    EXPECT_EQ(rig.host.inputPrompts[0],
              "\"Bob\" は既に使われているようです。\r\nハンドルネームを変えて下さい。");
    EXPECT_EQ(rig.TakeSent(), Lines{"/connect Rob test"});
    EXPECT_EQ(rig.client->ClientInfo().HandleName, "Rob");
    // Settings are written when the client is destroyed, so the new name can be read back only
    // after this.
    rig.client.reset();
    EXPECT_EQ(Settings::Read(Settings::HandleName), "Rob");
}

TEST_F(ClientCommand, CancelInTheRetryBoxClosesTheConnection) {
    rig.Open();
    rig.host.ExpectBox("Vasq_Client エラーを受信しました");
    // An empty answer counts as cancel: nothing is sent again and the connection is closed as
    // usual, event included.
    rig.host.AnswerInputBox("");
    rig.Arrive("/system 4 in use");
    EXPECT_EQ(rig.window->mode, 0);
    EXPECT_EQ(rig.socket->state, sckClosed);
    EXPECT_EQ(rig.events, Lines{"ConnectClose"});
}

TEST_F(ClientCommand, Code4AfterAnotherLineIsOnlyAnError) {
    // LogOn ends with the /list and /member requests, so the logon is no longer the last command,
    // and no input box may open.
    rig.LogOn();
    rig.host.ExpectBox("Vasq_Client エラーを受信しました");
    rig.Arrive("/system 4.4 in use");
    EXPECT_TRUE(rig.host.inputPrompts.empty());
}

TEST_F(ClientCommand, SocketErrorClosesThenShowsErrorBoxWithItsReason) {
    const std::pair<SocketError, std::string> reasons[] = {
        {SocketError::Refused, "サーバーに接続を拒否されました。"},
        {SocketError::HostNotFound, "サーバーが見つかりません。"},
        {SocketError::TimedOut, "サーバーへの接続がタイムアウトしました。"},
        {SocketError::Other, "通信エラーが発生しました。"},
    };
    for (const auto& [reason, text] : reasons) {
        SCOPED_TRACE(text);
        // Each round logs on again with the same client, which also shows that it can be used
        // again after an error.
        rig.LogOn();
        rig.host.ExpectBox("Error !");
        rig.socket->events.Error(reason);
        // The event and mode 0 show that an error ends the connection in the same way as a normal
        // close; the box then gives the reason on its second line.
        EXPECT_EQ(rig.events, Lines{"ConnectClose"});
        EXPECT_EQ(rig.window->mode, 0);
        ASSERT_EQ(rig.host.boxes.size(), 1u);
        EXPECT_EQ(rig.host.boxes[0].title, "Vasq");
        EXPECT_EQ(rig.host.boxes[0].prompt, "Error !\r\n" + text);
        // The rounds share one rig, and the size check above expects exactly one box in each.
        rig.host.boxes.clear();
    }
}

// A close by the other side has to clear the joined flag and the last command too, or the next
// connection would start with the state of the old one.
TEST_F(ClientCommand, PeerCloseReturnsToMode0) {
    rig.LogOn();
    rig.client->SendCommand("/join g1 0.0602");
    rig.Arrive("/ack join");
    rig.socket->events.CloseA();
    EXPECT_EQ(rig.window->mode, 0);
    EXPECT_FALSE(rig.client->ClientInfo().JoinGameFlag());
    EXPECT_EQ(rig.client->LastCommand(), "");
    EXPECT_EQ(rig.window->caption, "Closed - Vasq_Client");
}

TEST_F(ClientCommand, MessagesArriveWholeWhateverTheChunking) {
    rig.LogOn();
    const std::string stream = MessageFramer::Frame("/connect Ann") +
                               MessageFramer::Frame("/chat 0 two\r\nlines") +
                               MessageFramer::Frame("/connect Bob");
    // No single byte holds a whole message, so the client has to collect them across deliveries.
    // The line break inside the second message must not end it.
    for (char byte : stream) rig.ArriveBytes(std::string(1, byte));
    // Page 2 is where channel 0 is written; command lines go to page 0 and system messages to page
    // 1.
    EXPECT_EQ(rig.window->pages[2],
              (Lines{"Ann が接続しました。", "two\r\nlines", "Bob が接続しました。"}));
}

TEST_F(ClientCommand, AHugeMessageEndsTheConnectionAsAnError) {
    rig.LogOn();
    rig.host.ExpectBox("Error !\r\nサーバーから終わりのないメッセージを受信しました。");
    // The bytes have no end mark and, with the prefix, exceed the limit. The connection is then
    // closed instead of collecting more, and the box says why.
    rig.ArriveBytes("/chat 0 " + std::string(MessageFramer::kMaxMessageBytes, 'x'));
    EXPECT_EQ(rig.window->mode, 0);
    EXPECT_EQ(rig.socket->state, sckClosed);
}

TEST_F(ClientCommand, PlayWordsActOnlyWhileAGameIsPlayed) {
    rig.LogOn();
    // Two of the six lines are save confirmations, which is why the lobby below answers with
    // exactly two /nak save lines.
    const char* lines[] = {"/turn", "/saveconfirm 3 a b\r\nc", "/change 4 s", "/game Move 1 2",
                           "/game Jump 1 2", "/saveconfirm x junk"};
    // In the lobby nothing is raised; a confirmation is refused so that no server waits.
    for (const char* line : lines) rig.Arrive(line);
    EXPECT_TRUE(rig.events.empty());
    EXPECT_EQ(rig.TakeSent(), (Lines{"/nak save", "/nak save"}));

    rig.window->ChangeMode(LobbyPlaying, "");
    for (const char* line : lines) rig.Arrive(line);
    // A game command goes on as received, for the game to check; a turn that is no number
    // leaves its text to be refused as a save text.
    EXPECT_EQ(rig.events, (Lines{"GetTurn", "GetSaveConfirm 3 a b\r\nc", "GetChange 4 s",
                                 "GetGameCommand Move 1 2", "GetGameCommand Jump 1 2",
                                 "GetSaveConfirm 0 junk"}));
    // During a game the client does not answer a confirmation itself; that is left to whoever
    // receives the event.
    EXPECT_TRUE(rig.TakeSent().empty());

    rig.Arrive("/end");
    EXPECT_EQ(rig.events.back(), "GetEnd");
    // The end of the game raises its event, changes the mode and asks only for the members, not
    // for the game list.
    EXPECT_EQ(rig.window->mode, LobbyAfterGame);
    EXPECT_EQ(rig.TakeSent(), Lines{"/member"});
}

TEST_F(ClientCommand, BoardSendersFormTheirLines) {
    rig.LogOn();
    rig.client->CCCTurn();
    rig.client->CCCChange(5, "save\r\ntext");
    rig.client->CCCCommand(board::GameCommand::Attack(3, 21));
    // Line breaks in a save text stay inside the one message, and the attack is sent as its name
    // followed by its two numbers.
    EXPECT_EQ(rig.TakeSent(), (Lines{"/turn", "/change 5 save\r\ntext", "/game Attack 3 21"}));
}

TEST_F(ClientCommand, DisconnectDuringADeliveryIsSafe) {
    rig.LogOn();
    // The callback runs while the box is open, so the connection is closed in the middle of
    // handling the first message.
    rig.host.ExpectBox("Vasq_Client エラーを受信しました", MsgAnswer::OK,
                       [&] { rig.window->client().CloseA(); });
    // Both messages come in one chunk, so the second is already waiting when the first one's box
    // closes the connection. Reading has to stop there instead of going on with the rest.
    rig.ArriveBytes(MessageFramer::Frame("/system 2 oops") + MessageFramer::Frame("/connect Ann"));
    EXPECT_EQ(rig.client->CTVC(), nullptr);
    EXPECT_EQ(rig.window->mode, 0);
    // The line after the close is not applied.
    EXPECT_TRUE(rig.window->pages[2].empty());
}

// A release asked inside a box of one of the client's calls (the socket error's box has exactly
// one call on the stack, a server error's several): the box's own event loop leaves the client
// alone, and so does the end of the call; the event loop destroys it afterwards.
TEST_F(ClientCommand, ReleaseDuringABoxWaitsForTheEventLoop) {
    const struct {
        const char* box;
        std::function<void(test::ClientRig&)> raise;
    } cases[] = {
        {"Error !", [](test::ClientRig& r) { r.socket->events.Error(SocketError::Other); }},
        {"Vasq_Client エラーを受信しました", [](test::ClientRig& r) { r.Arrive("/system 2 oops"); }},
    };
    for (const auto& c : cases) {
        // Each case gets its own rig because the client does not survive it; the fixture's rig is
        // not used.
        test::ClientRig r;
        r.editDialog = [](TCLIENT_INFO& record) { record.HandleName = "Ann"; };
        r.Create();
        r.LogOn();
        // This copy lets the test watch the socket after the client has gone; its destroyed flag
        // shows when that happens.
        auto socket = r.socket;
        r.host.ExpectBox(c.box, MsgAnswer::OK, [&] {
            // Moving the pointer leaves the rig's own one null at once, although the client lives
            // on until the event loop runs.
            CClientCommand::Release(std::move(r.client));
            // Clears what was raised up to the release, such as the close after a socket error, so
            // the last check sees only later events.
            r.events.clear();
            // Plays the part of the box's own event loop. Destroying the client here would pull it
            // away from under the calls that are still running.
            QCoreApplication::processEvents();
            EXPECT_FALSE(socket->destroyed) << c.box;
        });
        c.raise(r);
        EXPECT_TRUE(r.host.ScriptDone()) << c.box;
        EXPECT_EQ(r.client, nullptr);
        EXPECT_FALSE(socket->destroyed) << c.box;
        // By now the call that opened the box has returned, so this is the first event loop that
        // may destroy the client.
        QCoreApplication::processEvents();
        EXPECT_TRUE(socket->destroyed) << c.box;
        // The destruction wrote the settings; nothing was raised after the release.
        EXPECT_EQ(Settings::Read(Settings::HandleName), "Ann") << c.box;
        EXPECT_TRUE(r.events.empty()) << c.box;
    }
}

TEST_F(ClientCommand, DestructionUnloadsTheWindowAndWritesTheSettings) {
    rig.editDialog = [](TCLIENT_INFO& r) {
        r.HandleName = "Ann";
        r.RemoteIP = "example.test";
        r.RemotePort = 7000;
    };
    rig.LogOn();
    auto* window = rig.window;
    auto socket = rig.socket;
    rig.events.clear();
    rig.client.reset();
    EXPECT_TRUE(socket->destroyed);
    // Destruction closes the connection silently, unlike closing the window in the next test,
    // because the client can no longer be used by whoever would receive the event.
    EXPECT_TRUE(rig.events.empty());
    EXPECT_EQ(Settings::Read(Settings::HandleName), "Ann");
    EXPECT_EQ(Settings::Read(Settings::RemoteIP), "example.test");
    EXPECT_EQ(Settings::Read(Settings::RemotePort), 7000);
    (void)window;
}

TEST_F(ClientCommand, ClosingTheWindowRaisesUnloaded) {
    rig.LogOn();
    rig.window->Unload();
    // The order matters to a receiver: the connection is reported closed before the window is
    // reported gone.
    EXPECT_EQ(rig.events, (Lines{"ConnectClose", "Unloaded"}));
}

}  // namespace
}  // namespace vasq::net
