// Whole network games as players play them: two and three complete programs (main window with
// the board's windows, network play with its lobby window) in one process, against the test
// lobby server over loopback TCP, driven through the menus, shortcuts, map clicks and lobby
// popups a player uses. At every step the items each main window offers are checked, and after
// every turn hand-over the save texts of all machines are byte-equal.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppMachine.h"
#include "net/ServerVariants.h"
#include "platform/ProgramFolder.h"

namespace vasq::app::test {
namespace {

using net::test::ServerVariant;
using net::test::ServerVariants;
using net::test::VariantName;

using vasq::test::kArcher;
using vasq::test::kKnight;
using vasq::test::kMasterCell;

class WholeNetworkGame : public ::testing::TestWithParam<ServerVariant> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        server.SetDelivery(GetParam().delivery);
        server.SetOptions(GetParam().options);
    }
    void TearDown() override {
        for (auto& m : machines) EXPECT_TRUE(m->host.ScriptDone()) << m->Handle();
        while (!machines.empty()) machines.pop_back();
    }

    // A program started, its network play opened by MultiPlay and logged on.
    AppMachine& Add(const std::string& handle) {
        machines.push_back(std::make_unique<AppMachine>(handle, std::vector<std::int32_t>{kKnight, kArcher},
                                                        server.Port()));
        AppMachine& m = *machines.back();
        EXPECT_EQ(m.Offers(), kBeforeNetworkPlay);
        m.OpenNetworkPlay();
        // Network play closes the local game's items.
        EXPECT_EQ(m.Offers(), kNoGame);
        if (!::testing::Test::HasFatalFailure()) m.Connect();
        EXPECT_EQ(m.Offers(), kNoGame);
        return m;
    }

    // The owner (the first player unless given) opens the room (or resumes it from his save
    // file), the others join, he seats the players in their order and sets the map.
    void OpenRoom(const std::string& game, const std::vector<AppMachine*>& players,
                  const std::string& resumeFile = {}, std::size_t ownerIndex = 0) {
        AppMachine& owner = *players[ownerIndex];
        if (resumeFile.empty()) {
            owner.CreateRoom(game);
        } else {
            owner.ResumeRoom(game, resumeFile);
        }
        ASSERT_FALSE(HasFatalFailure());
        for (AppMachine* m : players) {
            if (m != &owner) m->JoinRoom(game);
            ASSERT_FALSE(HasFatalFailure());
        }
        for (std::size_t seat = 0; seat < players.size(); ++seat) {
            owner.Seat(players[seat]->Handle(), static_cast<int>(seat + 1), server, game);
            ASSERT_FALSE(HasFatalFailure());
        }
        // The lobby offers the start only once the room holds a map.
        ASSERT_NE(owner.lobby, nullptr);
        EXPECT_FALSE(owner.lobby->Item("mnuCommandGStart")->isEnabled());
        owner.SetMap(players.size() == 2 ? "Two" : "Three");
        // A game left on a board by a cut connection is kept there until the next start.
        for (AppMachine* m : players) {
            if (m->Board().GameMode() == board::cmNoGame) {
                EXPECT_EQ(m->Offers(), kNoGame) << m->Handle();
            }
        }
    }

    // ゲーム開始 by the owner; every player picks his deck when asked. A resumed room asks each
    // player whether to take the saved game over (answered Yes).
    void Start(const std::vector<AppMachine*>& players, bool resumed = false, std::size_t ownerIndex = 0) {
        for (AppMachine* m : players) {
            m->host.AnswerFileDialog(m->DeckPath());
            if (resumed) m->host.ExpectBox("受信したデータに置き換えますか？", MsgAnswer::Yes);
        }
        // The start is offered once the room holds the map and every seat is taken.
        AppMachine& owner = *players[ownerIndex];
        ASSERT_NE(owner.lobby, nullptr);
        ASSERT_TRUE(LobbyServer::PumpUntil([&] { return owner.lobby->Item("mnuCommandGStart")->isEnabled(); }));
        owner.LobbyItem("mnuCommandGStart");
        ASSERT_TRUE(LobbyServer::PumpUntil([&] {
            if (server.State(game_) != LobbyServer::StatePlayGame) return false;
            for (AppMachine* m : players) {
                if (!m->Playing() || !m->host.ScriptDone()) return false;
            }
            return true;
        })) << "the game did not start on every machine";
        Sync(players);
    }

    // Every line the server sent before this has been handled by every machine.
    void Sync(const std::vector<AppMachine*>& players) {
        const std::string token = "sync-" + std::to_string(++syncs_);
        for (AppMachine* m : players) {
            ASSERT_TRUE(server.Send(server.ConnectionOf(m->Handle()), "/chat 0 <server> " + token));
        }
        ASSERT_TRUE(LobbyServer::PumpUntil([&] {
            for (AppMachine* m : players) {
                if (!m->SeesOnAnyPage(token)) return false;
            }
            return true;
        }));
    }

    // It is this army's turn on every machine: its player is offered his Master's commands and
    // the turn end, everyone else only the unit detail; the save texts are byte-equal.
    void ExpectTurnOf(const std::vector<AppMachine*>& players, std::int32_t army, std::int32_t turn) {
        SCOPED_TRACE("turn " + std::to_string(turn) + " of army " + std::to_string(army));
        const std::string text = players.front()->SaveText();
        EXPECT_FALSE(text.empty());
        for (AppMachine* m : players) {
            SCOPED_TRACE(m->Handle());
            EXPECT_EQ(m->Status().TrunCount(), turn);
            const bool own = m->Status().MyTeam() == army;
            EXPECT_EQ(m->Board().GameMode(), own ? board::cmIdle : board::cmOtherTurn);
            EXPECT_EQ(m->Offers(), own ? kOwnTurnWithMaster : kOtherTurn);
            EXPECT_EQ(m->main->PanelText("status"), own ? "GO!" : "View");
            EXPECT_EQ(m->SaveText(), text);
        }
    }

    // The player whose turn it is ends it, by Ctrl+E or by the menu; the next army's player
    // hands his state over to the others.
    void HandOver(const std::vector<AppMachine*>& players, AppMachine& by, bool shortcut) {
        const std::int32_t turn = by.Status().TrunCount();
        const std::int32_t next = (turn + 1) % static_cast<std::int32_t>(players.size());
        const std::size_t from = server.Received().size();
        if (shortcut) {
            by.PressShortcut("mnuGameTurnEnd");
        } else {
            by.Trigger("mnuGameTurnEnd");
        }
        AppMachine* nextPlayer = nullptr;
        for (AppMachine* m : players) {
            if (m->Status().MyTeam() == next) nextPlayer = m;
        }
        ASSERT_NE(nextPlayer, nullptr);
        ASSERT_TRUE(server.WaitForLine([&](const LobbyServer::ReceivedLine& line) {
            return line.handle == nextPlayer->Handle() && line.text.rfind("/change ", 0) == 0;
        }, LobbyServer::kDefaultWaitMs, from)) << "no hand-over from " << nextPlayer->Handle();
        Sync(players);
        ExpectTurnOf(players, next, turn + 1);
        // What every machine holds is what was handed over.
        EXPECT_EQ(by.SaveText(), server.LatestSaveText(game_));
        // Only the player who ended the turn asked for it.
        int turnLines = 0;
        for (std::size_t k = from; k < server.Received().size(); ++k) {
            if (server.Received()[k].text == "/turn") {
                ++turnLines;
                EXPECT_EQ(server.Received()[k].handle, by.Handle());
            }
        }
        EXPECT_EQ(turnLines, 1);
    }

    // The unit on from moves to to on every machine.
    void PlayMove(const std::vector<AppMachine*>& players, AppMachine& by, std::int32_t from, std::int32_t to) {
        by.Move(from, to);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(LobbyServer::PumpUntil([&] {
            for (AppMachine* m : players) {
                if (!m->Board().Field().Unit(to) || m->Board().Field().Unit(from)) return false;
            }
            return by.host.ScriptDone();
        })) << "move " << from << " to " << to;
    }

    // A turn end tried by a waiting player, by shortcut and through the menu's action, goes
    // nowhere: no turn request, no change on any machine.
    void WaitingPlayerTriesTurnEnd(const std::vector<AppMachine*>& players, AppMachine& waiting) {
        const std::int32_t turn = waiting.Status().TrunCount();
        const std::size_t lines = server.LinesFrom(waiting.Handle()).size();
        EXPECT_FALSE(waiting.main->Reachable(waiting.main->MenuItem("mnuGameTurnEnd")));
        waiting.PressShortcut("mnuGameTurnEnd");
        waiting.main->MenuItem("mnuGameTurnEnd")->trigger();
        Sync(players);
        EXPECT_EQ(server.LinesFrom(waiting.Handle()).size(), lines);
        for (AppMachine* m : players) EXPECT_EQ(m->Status().TrunCount(), turn) << m->Handle();
    }

    // Both players save by Ctrl+S and by the menu: the files are byte-equal.
    std::string SaveOnAll(const std::vector<AppMachine*>& players, const std::string& name) {
        std::vector<std::optional<std::string>> files;
        bool shortcut = true;
        for (AppMachine* m : players) {
            m->host.AnswerFileDialog(m->SavePath(name));
            if (shortcut) {
                m->PressShortcut("mnuGameSave");
            } else {
                m->Trigger("mnuGameSave");
            }
            shortcut = !shortcut;
            EXPECT_TRUE(m->host.ScriptDone()) << m->Handle();
            files.push_back(platform::ReadWholeFile(m->SavePath(name)));
            EXPECT_TRUE(files.back().has_value()) << m->Handle();
        }
        for (const auto& file : files) EXPECT_EQ(file, files.front());
        return files.front().value_or("");
    }

    // The players' programs started and logged on, the room opened by the first, and the new
    // game started on every machine: Blue's turn.
    std::vector<AppMachine*> NewGame(const std::vector<std::string>& handles, const std::string& game) {
        std::vector<AppMachine*> players;
        for (const std::string& handle : handles) {
            players.push_back(&Add(handle));
            if (HasFatalFailure()) return {};
        }
        game_ = game;
        OpenRoom(game_, players);
        if (HasFatalFailure()) return {};
        Start(players);
        if (HasFatalFailure()) return {};
        for (std::size_t k = 0; k < players.size(); ++k) {
            EXPECT_EQ(players[k]->Status().MyTeam(), static_cast<std::int32_t>(k)) << players[k]->Handle();
        }
        ExpectTurnOf(players, 0, 0);
        return players;
    }

    LobbyServer server;
    std::vector<std::unique_ptr<AppMachine>> machines;
    std::string game_;

private:
    int syncs_ = 0;
};

TEST_P(WholeNetworkGame, SetUpThroughTheLobbyStartsOneGameThatBothSaveAlike) {
    const std::vector<AppMachine*> both = NewGame({"Ann", "Bob"}, "g1");
    ASSERT_FALSE(HasFatalFailure());
    AppMachine& ann = *both[0];
    AppMachine& bob = *both[1];
    EXPECT_EQ(bob.Status().sTeamName(0), "Ann");
    EXPECT_EQ(ann.Status().sTeamName(1), "Bob");
    for (AppMachine* m : both) {
        EXPECT_EQ(m->main->PanelText("deck"), "Deck: 設定完了") << m->Handle();
        EXPECT_EQ(m->main->PanelText("map"), "Map: Two （最大召喚ユニット： 3体）") << m->Handle();
    }
    PlayMove(both, ann, kMasterCell[0], kMasterCell[0] + 1);
    for (AppMachine* m : both) EXPECT_EQ(m->Offers(), m == &ann ? kOwnTurnWithMaster : kOtherTurn) << m->Handle();
    // A save writes the state taken at the start of the turn, on either machine alike.
    const std::string saved = SaveOnAll(both, "start.dat");
    EXPECT_FALSE(saved.empty());
    for (AppMachine* m : both) EXPECT_EQ(m->Offers(), m == &ann ? kOwnTurnWithMaster : kOtherTurn) << m->Handle();
}

// Set-up, four hand-overs both ways by shortcut and by menu with a turn end tried by the waiting
// player after each, a save on both machines, the resume from one of the files, a cut connection
// and a new game after it.
TEST_P(WholeNetworkGame, TwoPlayersHandOverBothWaysSaveResumeAndPlayAgainAfterACut) {
    const std::vector<AppMachine*> both = NewGame({"Ann", "Bob"}, "g1");
    ASSERT_FALSE(HasFatalFailure());
    AppMachine& ann = *both[0];
    AppMachine& bob = *both[1];
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlayMove(both, ann, kMasterCell[0] + round, kMasterCell[0] + round + 1);
        HandOver(both, ann, round == 0);
        WaitingPlayerTriesTurnEnd(both, ann);
        PlayMove(both, bob, kMasterCell[1] - round, kMasterCell[1] - round - 1);
        HandOver(both, bob, round != 0);
        WaitingPlayerTriesTurnEnd(both, bob);
        ASSERT_FALSE(HasFatalFailure());
    }

    // Saved on both machines at the start of Blue's third turn.
    SaveOnAll(both, "g1.dat");
    const std::string savedText = ann.SaveText();

    // Bob closes his game and leaves the room by typing "/exit" (the room menu's item acts only
    // before and after a game): Ann's game ends.
    bob.host.ExpectBox("ゲーム画面を閉じます。よろしいですか？", MsgAnswer::OK);
    bob.Trigger("mnuGameGameEnd");
    EXPECT_EQ(bob.Offers(), kNoGame);
    ann.host.ExpectBox("ゲームが終了しました。");
    bob.TypeLine("/exit");
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return bob.LobbyMode() == 1 && ann.host.ScriptDone(); }));
    EXPECT_EQ(ann.Offers(), kNoGame);
    ann.LobbyItem("mnuCommandGExit");
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return ann.LobbyMode() == 1; }));

    // Bob resumes from his file, Ann joins: both go on at the saved turn with their own armies.
    game_ = "g2";
    OpenRoom(game_, both, bob.SavePath("g1.dat"), 1);
    ASSERT_FALSE(HasFatalFailure());
    Start(both, true, 1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ann.Status().MyTeam(), 0);
    EXPECT_EQ(bob.Status().MyTeam(), 1);
    for (AppMachine* m : both) EXPECT_EQ(m->SaveText(), savedText) << m->Handle();
    ExpectTurnOf(both, 0, 4);
    PlayMove(both, ann, kMasterCell[0] + 2, kMasterCell[0] + 3);
    HandOver(both, ann, true);
    WaitingPlayerTriesTurnEnd(both, ann);
    ASSERT_FALSE(HasFatalFailure());

    // Bob's connection is cut: Ann's game ends.
    bob.host.tolerateSocketError = true;
    ann.host.ExpectBox("ゲームが終了しました。");
    server.Cut(server.ConnectionOf("Bob"));
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return ann.host.ScriptDone() && bob.LobbyMode() == 0; }));
    EXPECT_EQ(ann.Offers(), kNoGame);
    ann.LobbyItem("mnuCommandGExit");
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return ann.LobbyMode() == 1; }));

    // Bob logs on again and a new game starts: on both machines it is the new game, and the
    // hand-overs carry its state, never the old one's.
    bob.Connect();
    ASSERT_FALSE(HasFatalFailure());
    game_ = "g3";
    OpenRoom(game_, both);
    ASSERT_FALSE(HasFatalFailure());
    Start(both);
    ASSERT_FALSE(HasFatalFailure());
    ExpectTurnOf(both, 0, 0);
    PlayMove(both, ann, kMasterCell[0], kMasterCell[0] + 1);
    HandOver(both, ann, true);
    PlayMove(both, bob, kMasterCell[1], kMasterCell[1] - 1);
    HandOver(both, bob, false);
    EXPECT_NE(ann.SaveText(), savedText);
}

// Three players: the turn goes round twice, every waiting player's turn end goes nowhere, and
// everyone saves the same file.
TEST_P(WholeNetworkGame, ThreePlayersHandOverAroundTheTable) {
    const std::vector<AppMachine*> all = NewGame({"Ann", "Bob", "Cid"}, "g3");
    ASSERT_FALSE(HasFatalFailure());
    // Blue moves right along the top row, Red left along the bottom one, Yellow down and left.
    const std::int32_t paths[3][3] = {{0, 1, 2}, {19, 18, 17}, {4, 9, 8}};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (std::int32_t army = 0; army < 3; ++army) {
            AppMachine& player = *all[static_cast<std::size_t>(army)];
            const auto* path = paths[army];
            PlayMove(all, player, path[round], path[round + 1]);
            HandOver(all, player, (army + round) % 2 == 0);
            for (AppMachine* m : all) {
                if (m != all[static_cast<std::size_t>((army + 1) % 3)]) WaitingPlayerTriesTurnEnd(all, *m);
            }
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    SaveOnAll(all, "three.dat");
}

INSTANTIATE_TEST_SUITE_P(Servers, WholeNetworkGame, ::testing::ValuesIn(ServerVariants()), VariantName);

}  // namespace
}  // namespace vasq::app::test
