// The client's side of a network game's set-up: map confirmation, seats and the deck hand-over,
// the decks received, and the start.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "net/GameMachine.h"

namespace vasq::net {
namespace {

using Lines = std::vector<std::string>;
using test::Machine;
using vasq::test::kArcher;
using vasq::test::kKnight;

class GameSetup : public ::testing::Test {
protected:
    GameSetup() {
        ann.rig.LogOn();
        ann.rig.window->ChangeMode(LobbyGameRoom, "");
        ann.rig.window->Take();
    }
    const CGAME_DATA* Game() const { return ann.rig.client->GameData(); }
    void Arrive(const std::string& line) { ann.rig.Arrive(line); }
    // The map confirmed and the seats handed out without Ann, so that no deck dialog opens.
    void SeatOthers() {
        Arrive("/mapconfirm Two\r\n1.0\r\nTester\r\n2");
        Arrive("/deckconfirm Bob Cid");
        ann.rig.TakeSent();
        ann.rig.window->Take();
    }

    Machine ann{"Ann", {kKnight, kArcher}};
};

TEST_F(GameSetup, MapConfirmationFindsTheMapByNameVersionNumberAndAuthor) {
    const struct {
        std::string info;
        bool found;
        std::string missing;  // what the player who lacks the map is told; empty for a bad line
    } cases[] = {
        {"Two\r\n1\r\nTester\r\n2", true, ""},  // versions compare as numbers
        {"Two\r\n1.0\r\ntester\r\n2", false, "Two|1.0|tester|"},  // the author's case counts
        {"Gone\r\n1.0\r\nTester\r\n2", false, "Gone|1.0|Tester|"},
        {"Two\r\n1.5\r\nTester\r\n2", false, "Two|1.5|Tester|"},
        {"Two\r\nx\r\nTester\r\n2", false, ""},
        {"Two\r\n1.0", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        // A record of an earlier confirmation never outlives a map that is not here.
        Arrive("/mapconfirm Two\r\n1.0\r\nTester\r\n2");
        ASSERT_TRUE(Game());
        ann.rig.TakeSent();
        ann.rig.window->Take();

        Arrive("/mapconfirm " + c.info);
        EXPECT_EQ(ann.rig.window->mode, LobbyMapConfirm);
        EXPECT_EQ(ann.rig.TakeSent(), Lines{c.found ? "/ack" : "/nak"});
        ASSERT_EQ(Game() != nullptr, c.found);
        if (c.found) {
            ASSERT_NE(Game()->MAP(), nullptr);
            EXPECT_EQ(Game()->MAP()->MapName(), "Two");
            EXPECT_EQ(ann.rig.window->Take(),
                      (Lines{"ChangeMode 4", "SetGameListMap Two\t1\tTester\t2"}));
        } else if (!c.missing.empty()) {
            EXPECT_EQ(ann.rig.window->Take(), (Lines{"ChangeMode 4", "ShowMapMissing " + c.missing}));
        } else {
            EXPECT_EQ(ann.rig.window->Take(), Lines{"ChangeMode 4"});
        }
    }
}

TEST_F(GameSetup, TheSeatedPlayerHandsHisDeckOverUntilOneIsSent) {
    Arrive("/mapconfirm Two\r\n1.0\r\nTester\r\n2");
    ann.rig.TakeSent();
    ann.board.folder.Write("bad.dec", "not a deck");
    // Cancel, a file the deck reader refuses, then the deck.
    ann.rig.host.AnswerFileDialog("");
    ann.rig.host.AnswerFileDialog((ann.board.folder.Path() / "bad.dec").string());
    ann.rig.host.ExpectBox("指定されたファイルは存在しません。");
    ann.rig.host.AnswerFileDialog(ann.DeckPath());
    Arrive("/deckconfirm Bob  Ann Ann");
    EXPECT_EQ(ann.rig.window->mode, LobbyDeckConfirm);
    // A later equal part wins; parts beyond the fourth seat are dropped.
    ASSERT_NE(Game(), nullptr);
    ASSERT_NE(Game()->Deck(1), nullptr);
    ASSERT_NE(Game()->Deck(3), nullptr);
    EXPECT_EQ(Game()->UserTeam(), 4);
    EXPECT_EQ(Game()->Deck(1)->PlayerName(), "Bob");
    EXPECT_EQ(Game()->Deck(2), nullptr);
    EXPECT_EQ(Game()->Deck(3)->Team(), 3);
    EXPECT_EQ(ann.rig.TakeSent(), Lines{"/deck 2 1 1\r\n2 4\r\n"});
    ASSERT_EQ(ann.rig.host.fileDialogs.size(), 3u);
    EXPECT_EQ(ann.rig.host.fileDialogs[0].second.DefaultExt, ".dec");
    EXPECT_EQ(ann.rig.host.fileDialogs[0].second.Filter, "Deckファイル(*.dec)|*.dec");
    EXPECT_EQ(ann.rig.host.boxes.at(0).title, "エラー発生");
    EXPECT_EQ(ann.rig.host.boxes.at(0).icon, board::MsgIcon::Critical);
}

TEST_F(GameSetup, NoDeckGoesOutOnceTheSetUpWasAborted) {
    ann.board.folder.Write("bad.dec", "not a deck");
    const std::string bad = (ann.board.folder.Path() / "bad.dec").string();
    const struct {
        const char* what;
        std::function<void()> abort;
        std::int32_t mode;
    } cases[] = {
        {"the window leaves mode 5", [&] { ann.rig.window->ChangeMode(LobbyGameRoom, ""); },
         LobbyGameRoom},
        {"the connection closes", [&] { ann.rig.client->CTVC()->ConnectClose(); }, LobbyOffline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arrive("/mapconfirm Two\r\n1.0\r\nTester\r\n2");
        ann.rig.TakeSent();
        ann.rig.host.fileDialogs.clear();
        // While the box is open the set-up ends; the dialog does not come again.
        ann.rig.host.AnswerFileDialog(bad);
        ann.rig.host.ExpectBox("指定されたファイルは存在しません。", board::MsgAnswer::OK, c.abort);
        Arrive("/deckconfirm Ann Bob");
        EXPECT_EQ(ann.rig.host.fileDialogs.size(), 1u);
        EXPECT_EQ(ann.rig.window->mode, c.mode);
        EXPECT_TRUE(ann.rig.TakeSent().empty());
    }
    EXPECT_EQ(Game(), nullptr);
}

TEST_F(GameSetup, WithoutASeatNoDialogOpensAndTheOthersDecksAreStored) {
    Arrive("/deckconfirm Bob Cid");  // no map confirmed yet: nothing
    EXPECT_EQ(Game(), nullptr);
    SeatOthers();
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->UserTeam(), 0);
    EXPECT_TRUE(ann.rig.host.fileDialogs.empty());

    Arrive("/deck Bob 2 1 1\r\n2 4\r\n");
    Arrive("/deck Cid 0 ");
    Arrive("/deck Zed 1 1 1");  // holds no seat
    EXPECT_EQ(ann.rig.window->Take(), (Lines{"SetGameListDeck Bob", "SetGameListDeck Cid"}));
    ASSERT_NE(Game()->Deck(1), nullptr);
    ASSERT_NE(Game()->Deck(2), nullptr);
    const CDECK_DATA& bob = *Game()->Deck(1);
    EXPECT_TRUE(bob.Received());
    EXPECT_EQ(bob.Count(), 2);
    EXPECT_EQ(bob.UnitID(1), 1);
    EXPECT_EQ(bob.UnitID(2), 4);
    EXPECT_EQ(bob.UnitID(3), 0);
    EXPECT_TRUE(Game()->Deck(2)->Received());
    EXPECT_EQ(Game()->Deck(2)->Count(), 0);

    // A player in two seats gets his deck in the lower one.
    Arrive("/mapconfirm Two\r\n1.0\r\nTester\r\n2");
    Arrive("/deckconfirm Bob Bob");
    Arrive("/deck Bob 1 1 1");
    ASSERT_NE(Game(), nullptr);
    ASSERT_NE(Game()->Deck(1), nullptr);
    ASSERT_NE(Game()->Deck(2), nullptr);
    EXPECT_TRUE(Game()->Deck(1)->Received());
    EXPECT_FALSE(Game()->Deck(2)->Received());

    // A set-up called off releases its record.
    Arrive("/nak start");
    EXPECT_EQ(Game(), nullptr);
}

TEST_F(GameSetup, AnUnusableDeckIsRefusedWholeAndNamesItsPlayer) {
    SeatOthers();
    for (const char* line : {
             "/deck Cid 2 1 1\r\n3 4\r\n",   // position outside 1 to n
             "/deck Cid 2 1 1\r\n1 4\r\n",   // a position twice
             "/deck Cid 2 1 1\r\n2 0\r\n",   // no such unit
             "/deck Cid 1 1 66",
             "/deck Cid 1 1 x",
             "/deck Cid x 1 1",
             "/deck Cid -1 ",
             "/deck Cid 2 1 1",              // fewer lines than the count
             "/deck Cid 201 1 1",
             "/deck Cid",
         }) {
        SCOPED_TRACE(line);
        Arrive(line);
        EXPECT_EQ(ann.rig.window->Take(),
                  Lines{"WriteChat -1 Cid のデッキは不正なため受け付けませんでした。"});
        ASSERT_NE(Game(), nullptr);
        ASSERT_NE(Game()->Deck(2), nullptr);
        EXPECT_FALSE(Game()->Deck(2)->Received());
        EXPECT_EQ(Game()->Deck(2)->Count(), 0);
    }
    EXPECT_TRUE(ann.rig.TakeSent().empty());
}

TEST_F(GameSetup, StartNeedsTheMapAndEveryDeckOfTheMap) {
    SeatOthers();
    Arrive("/deck Bob 1 1 1");
    ann.rig.TakeSent();
    Arrive("/start");  // Cid's deck is missing
    EXPECT_EQ(ann.rig.window->mode, LobbyGameRoom);
    ASSERT_FALSE(ann.rig.window->pages[1].empty());
    EXPECT_EQ(ann.rig.window->pages[1].back(),
              "マップまたはデッキが揃っていないため、ゲームを開始できません。");
    EXPECT_EQ(ann.rig.TakeSent(), (Lines{"/member", "/status map", "/team 1", "/team 2",
                                         "/team 3", "/team 4"}));
    EXPECT_EQ(ann.starts, 0);
    EXPECT_FALSE(ann.board.status.IsNetworkGame());

    // The room is set up again and this time complete: a watcher's game starts.
    SeatOthers();
    Arrive("/deck Bob 1 1 1");
    Arrive("/deck Cid 2 1 4\r\n2 1\r\n");
    Arrive("/start");
    EXPECT_EQ(ann.rig.window->mode, LobbyPlaying);
    ASSERT_EQ(ann.starts, 1);
    EXPECT_TRUE(ann.Playing());
    EXPECT_EQ(ann.board.status.MyTeam(), -1);
    EXPECT_EQ(ann.board.status.sTeamName(1), "Cid");
    ASSERT_NE(ann.Board().uiAllUnit(1, 1), nullptr);
    EXPECT_EQ(ann.Board().uiAllUnit(1, 1)->myuuUnitConstantData()->myudID(), 4);
    EXPECT_EQ(ann.panels["deck"], "Deck: 設定完了");
    EXPECT_EQ(ann.panels["map"], "Two");
    EXPECT_FALSE(ann.items["mnuOperate"]);
}

// A game of Ann (Blue) and Bob (Red) saved to a file by Ann after Blue's first turn; the text
// that a resume sends from that file.
std::string SavedGameText(Machine& ann) {
    ann.board.StartNetworkGame("Two", {{kKnight, kArcher}, {kKnight, kArcher}}, 0);
    ann.board.status.sTeamName(0, "Ann");
    ann.board.status.sTeamName(1, "Bob");
    ann.Board().SetMode(board::cmTurnEnd);
    ann.Board().SetMode(board::cmTurnEndFromNetwork);
    const std::filesystem::path path = ann.board.folder.Path() / "g.dat";
    EXPECT_TRUE(ann.board.saveData.OutputSaveData(path.string()));
    ann.Board().ResetBoard(true);
    const std::unique_ptr<board::ControlSaveData> loaded = ann.board.NewSaveData();
    EXPECT_TRUE(loaded->LoadSaveData(path.string()));
    return loaded->SaveData();
}

class ResumeSetup : public GameSetup {
protected:
    ResumeSetup() : saved(SavedGameText(ann)) { ann.rig.TakeSent(); }
    // The map confirmed, Ann in seat 1 and Bob in seat 2, both decks in.
    void DecksIn() {
        Arrive("/mapconfirm Two\r\n1.0\r\nTester\r\n2");
        ann.rig.host.AnswerFileDialog(ann.DeckPath());
        Arrive("/deckconfirm Ann Bob");
        Arrive("/deck Ann 2 1 1\r\n2 4\r\n");
        Arrive("/deck Bob 1 1 1");
        ann.rig.TakeSent();
        ann.rig.window->Take();
    }
    static constexpr char kQuestion[] = "受信したデータに置き換えますか？";
    const std::string saved;
};

TEST_F(ResumeSetup, ATextConfirmedBeforeTheStartIsTheGameTheStartBuilds) {
    ASSERT_FALSE(saved.empty());
    DecksIn();
    ann.rig.host.ExpectBox(kQuestion, board::MsgAnswer::Yes);
    Arrive("/saveconfirm 1 " + saved);
    EXPECT_TRUE(ann.rig.host.ScriptDone());
    EXPECT_EQ(ann.rig.TakeSent(), Lines{"/ack save"});
    // Nothing is built before the start.
    EXPECT_EQ(ann.Board().GameMode(), 0);
    EXPECT_EQ(ann.rig.window->mode, LobbyDeckConfirm);

    Arrive("/start");
    ASSERT_EQ(ann.starts, 1);
    EXPECT_TRUE(ann.Playing());
    EXPECT_EQ(ann.board.saveData.SaveData() + "\r\n", saved);
    EXPECT_EQ(ann.Board().CurrentTeam(), 1);
    EXPECT_EQ(ann.board.status.MyTeam(), 0);
    EXPECT_EQ(ann.Board().GameMode(), 9);
    EXPECT_EQ(ann.panels["map"], "Two");
    // A server that confirms once more after the start finds the same game.
    Arrive("/saveconfirm 1 " + saved);
    EXPECT_EQ(ann.rig.TakeSent(), Lines{"/ack save"});
    EXPECT_EQ(ann.rig.host.boxes.size(), 1u);
}

TEST_F(ResumeSetup, ARefusedOrFailedConfirmationKeepsNoTextAndTheStartBuildsANewGame) {
    const struct {
        const char* what;
        std::string text;
        board::MsgAnswer answer;
        bool calledOff;  // the player disconnects while the question is open
    } cases[] = {
        {"declined", saved, board::MsgAnswer::No, false},
        {"not a save text", "garbage", board::MsgAnswer::Yes, false},
        {"disconnected meanwhile", saved, board::MsgAnswer::Yes, true},
    };
    int started = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ann.rig.window->ChangeMode(LobbyGameRoom, "");
        DecksIn();
        ann.rig.host.ExpectBox(kQuestion, c.answer, [&] {
            if (c.calledOff) ann.rig.window->client().CloseA();
        });
        if (c.text == "garbage") ann.rig.host.ExpectBox("データが不正なためロードできません。切断します。");
        Arrive("/saveconfirm 1 " + c.text);
        ASSERT_TRUE(ann.rig.host.ScriptDone());
        EXPECT_EQ(ann.Board().GameMode(), 0);
        if (c.calledOff) {
            EXPECT_EQ(Game(), nullptr);
            EXPECT_EQ(ann.rig.window->mode, LobbyOffline);
            EXPECT_EQ(ann.rig.client->CTVC(), nullptr);
            continue;
        }
        EXPECT_EQ(ann.rig.TakeSent(), Lines{"/nak save"});
        ASSERT_TRUE(Game());
        EXPECT_TRUE(Game()->SaveData().empty());
        // The start builds a new game of the decks: Blue's first turn, Bob with his one unit.
        Arrive("/start");
        ASSERT_EQ(ann.starts, ++started);
        EXPECT_TRUE(ann.Playing());
        EXPECT_EQ(ann.Board().CurrentTeam(), 0);
        EXPECT_NE(ann.board.saveData.SaveData() + "\r\n", saved);
        ASSERT_NE(ann.Board().uiAllUnit(1, 1), nullptr);
        EXPECT_EQ(ann.Board().uiAllUnit(1, 1)->myuuUnitConstantData()->myudID(), 1);
        EXPECT_EQ(ann.Board().uiAllUnit(1, 2), nullptr);
        ann.rig.host.ExpectBox("ゲームが終了しました。");
        Arrive("/end");
        ASSERT_TRUE(ann.rig.host.ScriptDone());
        ann.rig.TakeSent();
    }
    EXPECT_EQ(started, 2);
}

}  // namespace
}  // namespace vasq::net
