// The main window's side of a running network game: relayed commands, turns and save texts,
// the end, and every malformed play line a server can send.

#include <gtest/gtest.h>

#include <filesystem>

#include "net/GameMachine.h"
#include "platform/CodePage.h"

namespace vasq::net {
namespace {

using Lines = std::vector<std::string>;
using test::Machine;
using vasq::test::kArcher;
using vasq::test::kKnight;
using vasq::test::kScorpion;

class Bridge : public ::testing::Test {
protected:
    // Ann takes the first seat of a game set up and started by the server.
    Bridge() {
        ann.rig.LogOn();
        ann.rig.window->ChangeMode(LobbyGameRoom, "");
        ann.rig.host.AnswerFileDialog(ann.DeckPath());
        Arrive("/mapconfirm Two\r\n1.0\r\nTester\r\n2");
        Arrive("/deckconfirm Ann Bob");
        Arrive("/deck Ann 2 1 1\r\n2 4\r\n");
        Arrive("/deck Bob 3 1 1\r\n2 4\r\n3 9\r\n");
        Arrive("/start");
        EXPECT_EQ(ann.starts, 1);
        EXPECT_TRUE(ann.Playing());
        ann.rig.TakeSent();
    }
    void Arrive(const std::string& line) { ann.rig.Arrive(line); }

    Machine ann{"Ann", {kKnight, kArcher}};
};

TEST_F(Bridge, TheSendersCommandWaitsForTheRelay) {
    const std::string before = ann.SaveText();
    EXPECT_TRUE(ann.Board().ExecuteSummon(1, 1, false));
    EXPECT_EQ(ann.SaveText(), before);
    EXPECT_EQ(ann.rig.TakeSent(), Lines{"/game Summon 1 1"});
    // The verb's case does not matter.
    Arrive("/game SUMMON 1 1");
    EXPECT_TRUE(ann.Board().Field().Unit(1));
    EXPECT_NE(ann.SaveText(), before);
    EXPECT_TRUE(ann.rig.host.boxes.empty());
}

TEST_F(Bridge, MalformedCommandsAreRefusedAndChangeNothing) {
    const std::string before = ann.SaveText();
    for (const char* line : {
             "/game Jump 1 2", "/game Move 0", "/game Move", "/game", "/game Move x 2",
             "/game Move 0 1 2", "/game Move  0 1", "/game Move 0 99", "/game Move -1 1",
             "/game Move 99999 1", "/game Move 2147483648 1", "/game Summon 9 3",
             "/game Summon -1 3", "/game Summon 0 3", "/game Summon 1 999", "/game Attack 0 999",
             "/game Attack 0 -3", "/game Heal -7", "/game Heal 0", "/game Occupation 2",
             "/game Occupation 5000",
         }) {
        SCOPED_TRACE(line);
        ann.rig.host.ExpectBox("不正なコマンドを受信しました。");
        Arrive(line);
        ASSERT_TRUE(ann.rig.host.ScriptDone());
        EXPECT_EQ(ann.rig.host.boxes.back().title, "確認");
        EXPECT_EQ(ann.rig.host.boxes.back().icon, board::MsgIcon::Critical);
        EXPECT_EQ(ann.SaveText(), before);
    }
    EXPECT_TRUE(ann.rig.TakeSent().empty());
    EXPECT_TRUE(ann.board.ports.host.boxes.empty());
}

TEST_F(Bridge, SaveConfirmationAnswersAndTakesOverOnlyWhatCanBePlayedHere) {
    const std::string running = ann.SaveText();
    // The same text: answered at once, no question.
    Arrive("/saveconfirm 0 " + running);
    EXPECT_EQ(ann.rig.TakeSent(), Lines{"/ack save"});
    EXPECT_TRUE(ann.rig.host.boxes.empty());

    std::string missingMap = running;
    missingMap.replace(missingMap.find("Two"), 3, "Gone");
    for (const std::string& received : {std::string("garbage"), std::string(), missingMap,
                                        running.substr(0, running.size() / 2)}) {
        SCOPED_TRACE(received);
        ann.rig.host.ExpectBox("受信したデータに置き換えますか？", board::MsgAnswer::Yes);
        ann.rig.host.ExpectBox("データが不正なためロードできません。切断します。");
        Arrive("/saveconfirm 0 " + received);
        ASSERT_TRUE(ann.rig.host.ScriptDone());
        EXPECT_EQ(ann.rig.host.boxes.back().title, "エラー発生");
        EXPECT_EQ(ann.rig.host.boxes.back().icon, board::MsgIcon::None);
        EXPECT_EQ(ann.rig.TakeSent(), Lines{"/nak save"});
        EXPECT_EQ(ann.board.saveData.SaveData(), running);
        EXPECT_EQ(ann.SaveText(), running);
    }
    // Declined: refused without touching anything.
    ann.rig.host.ExpectBox("受信したデータに置き換えますか？", board::MsgAnswer::No);
    Arrive("/saveconfirm 0 " + missingMap);
    EXPECT_EQ(ann.rig.TakeSent(), Lines{"/nak save"});
    EXPECT_EQ(ann.SaveText(), running);
    EXPECT_TRUE(ann.rig.host.ScriptDone());
}

TEST_F(Bridge, ATurnEndTheServerRefusesMayBeAskedForAgain) {
    const Lines turn{"/turn"};
    // Refused with "nak turn", or with an error while "/turn" was the last line sent.
    for (const std::string& refusal : {std::string("/nak turn"), std::string("/system 5 not playing")}) {
        SCOPED_TRACE(refusal);
        ann.Board().SetMode(board::cmTurnEnd);
        ASSERT_EQ(ann.rig.TakeSent(), turn);
        // On its way: a second request sends nothing.
        ann.Board().SetMode(board::cmTurnEnd);
        EXPECT_TRUE(ann.rig.TakeSent().empty());
        if (refusal.rfind("/system", 0) == 0) ann.rig.host.ExpectBox("turn\r\nnot playing");
        Arrive(refusal);
        EXPECT_TRUE(ann.rig.host.ScriptDone());
        // No turn change comes for it: the turn end may be asked for again.
        ann.Board().SetMode(board::cmTurnEnd);
        EXPECT_EQ(ann.rig.TakeSent(), turn);
        Arrive("/nak turn");
    }
    // The relayed turn change still ends one turn.
    ann.Board().SetMode(board::cmTurnEnd);
    ann.rig.TakeSent();
    Arrive("/turn");
    EXPECT_EQ(ann.board.status.TrunCount(), 1);
}

TEST_F(Bridge, TheTextOfAFileJustSavedHereIsTheRunningGame) {
    // A turn handed over, so that the running game's text is not that of its start.
    ann.Board().ExecuteSummon(1, 1, false);
    Arrive("/game Summon 1 1");
    ann.Board().SetMode(board::cmTurnEnd);
    Arrive("/turn");
    ann.rig.TakeSent();
    const std::string path = (ann.board.folder.Path() / "Save" / "g.dat").string();
    std::filesystem::create_directories(ann.board.folder.Path() / "Save");
    ASSERT_TRUE(ann.board.saveData.OutputSaveData(path));
    const std::unique_ptr<board::ControlSaveData> loaded = ann.board.NewSaveData();
    ASSERT_TRUE(loaded->LoadSaveData(path));
    // The file's own text and the text that a resume sends from it.
    for (const std::string& text : {platform::AnsiToUtf8(ann.board.folder.Read("Save/g.dat")),
                                    loaded->SaveData()}) {
        Arrive("/saveconfirm 3 " + text);
        EXPECT_EQ(ann.rig.TakeSent(), Lines{"/ack save"});
        EXPECT_TRUE(ann.rig.host.boxes.empty());
    }
    // Taken over, the file's text is the running game's: a second confirmation asks nothing.
    std::string other = loaded->SaveData();
    other.replace(other.find("\r\n1,1\r\n"), 7, "\r\n0,1\r\n");
    ann.rig.host.ExpectBox("受信したデータに置き換えますか？", board::MsgAnswer::Yes);
    Arrive("/saveconfirm 0 " + other);
    EXPECT_EQ(ann.rig.TakeSent(), Lines{"/ack save"});
    Arrive("/saveconfirm 0 " + other);
    EXPECT_EQ(ann.rig.TakeSent(), Lines{"/ack save"});
    EXPECT_TRUE(ann.rig.host.ScriptDone());
}

TEST_F(Bridge, AGameClosedWhileTheSaveQuestionIsOpenIsNotRestarted) {
    std::string other = ann.SaveText();
    other.replace(other.find("\r\n0,1\r\n"), 7, "\r\n1,1\r\n");
    // The player closes the game (ゲーム終了) while the question is open.
    ann.rig.host.ExpectBox("受信したデータに置き換えますか？", board::MsgAnswer::Yes,
                           [&] { ann.Board().ResetBoard(true); });
    Arrive("/saveconfirm 1 " + other);
    EXPECT_TRUE(ann.rig.host.ScriptDone());
    EXPECT_EQ(ann.rig.TakeSent(), Lines{"/nak save"});
    EXPECT_EQ(ann.Board().GameMode(), 0);
    EXPECT_FALSE(ann.board.status.IsNetworkGame());
}

TEST_F(Bridge, ADifferentChangeTextRestartsTheGameWithTheSeatedArmyAsLocal) {
    const std::string handedOver = ann.SaveText();
    Arrive("/game Summon 1 1");
    ASSERT_NE(ann.SaveText(), handedOver);

    // Refused: the box, and the game goes on.
    ann.rig.host.ExpectBox("データが不正なためロードできません。切断します。");
    Arrive("/change 0 garbage");
    const std::string after = ann.SaveText();
    EXPECT_TRUE(ann.Board().Field().Unit(1));

    Arrive("/change 0 " + after);  // the same text: nothing
    Arrive("/change 0 " + handedOver);
    EXPECT_EQ(ann.SaveText(), handedOver);
    EXPECT_FALSE(ann.Board().Field().Unit(1));
    EXPECT_EQ(ann.board.status.MyTeam(), 0);
    EXPECT_TRUE(ann.board.status.IsNetworkGame());
    EXPECT_TRUE(ann.rig.TakeSent().empty());
}

TEST_F(Bridge, EndClosesTheGameAndTheNextStartBuildsAFreshOne) {
    ann.rig.host.ExpectBox("ゲームが終了しました。");
    Arrive("/end");
    ASSERT_FALSE(ann.rig.host.boxes.empty());
    EXPECT_EQ(ann.rig.host.boxes.back().title, "Vasq");
    EXPECT_EQ(ann.menuResets, 1);
    // Still connected: the status panel tells of the connection, not "Ready".
    EXPECT_EQ(ann.panels["status"], "Connect");
    EXPECT_EQ(ann.Board().GameMode(), 0);
    EXPECT_EQ(ann.board.status.ThisGameMode(), model::gkLocal);
    EXPECT_EQ(ann.rig.window->mode, LobbyAfterGame);
    EXPECT_EQ(ann.rig.TakeSent(), Lines{"/member"});
}

TEST_F(Bridge, NoServerTouchesALocalGame) {
    ann.board.WriteDeck("~COM1.deck", {kKnight});
    ann.board.StartLocalGame("Two", {kKnight, kArcher});
    ASSERT_GT(ann.Board().GameMode(), 0);
    const std::string before = ann.SaveText();
    for (const char* line : {"/game Summon 1 1", "/turn", "/change 0 x", "/saveconfirm 0 x", "/end"}) {
        Arrive(line);
    }
    EXPECT_EQ(ann.SaveText(), before);
    EXPECT_GT(ann.Board().GameMode(), 0);
    EXPECT_EQ(ann.menuResets, 0);
    EXPECT_TRUE(ann.rig.host.boxes.empty());
    EXPECT_EQ(ann.rig.TakeSent(), (Lines{"/nak save", "/member"}));
}

TEST_F(Bridge, NoStartReplacesALocalGame) {
    ann.board.WriteDeck("~COM1.deck", {kKnight});
    ann.board.StartLocalGame("Two", {kKnight, kArcher});
    const std::string before = ann.SaveText();
    ann.rig.window->ChangeMode(LobbyGameRoom, "");
    for (const char* line : {"/mapconfirm Two\r\n1.0\r\nTester\r\n2", "/deckconfirm Bob Cid",
                             "/deck Bob 1 1 1\r\n", "/deck Cid 1 1 1\r\n", "/start"}) {
        Arrive(line);
    }
    EXPECT_EQ(ann.starts, 2);
    EXPECT_EQ(ann.SaveText(), before);
    EXPECT_EQ(ann.board.status.ThisGameMode(), model::gkLocal);
    EXPECT_EQ(ann.Board().GameMode(), board::cmIdle);
}

}  // namespace
}  // namespace vasq::net
