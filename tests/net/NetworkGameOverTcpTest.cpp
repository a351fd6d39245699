// Whole network games over loopback TCP against the test lobby server: two and three machines
// in one process, each with its own board, game status, save data, client and main window
// stand-in. Set-up, relayed play, turn hand-overs, the end, a second game, a resumed game, a
// cut connection, and hostile lines; against every server variant (ServerVariants.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "board/GameCommand.h"
#include "model/MapFieldData.h"
#include "net/GameTable.h"

namespace vasq::net {
namespace {

using board::GameCommand;
using test::Machine;
using test::ServerVariant;
using test::Table;
using testsupport::LobbyServer;
using vasq::test::kArcher;
using vasq::test::kKnight;
using vasq::test::kScorpion;

class NetworkGameOverTcp : public ::testing::TestWithParam<ServerVariant> {};

// The first game of Blue (Ann) and Red (Bob) on "Two", up to Blue's second turn; the save text
// at its end.
std::string PlayFirstGame(Table& table, Machine& ann, Machine& bob) {
    const std::vector<Machine*> both = {&ann, &bob};
    EXPECT_TRUE(table.OpenRoom("g1", both));
    table.CheckRoomSetUp("g1", both);
    bob.Say("good luck");
    EXPECT_TRUE(Table::WaitPage(ann, 3, table.variant.Chat("Bob", "good luck")));
    EXPECT_TRUE(table.Start(both));
    if (::testing::Test::HasFailure()) return {};
    EXPECT_EQ(ann.board.status.MyTeam(), 0);
    EXPECT_EQ(bob.board.status.MyTeam(), 1);
    EXPECT_EQ(bob.board.status.sTeamName(0), "Ann");
    EXPECT_EQ(bob.panels["deck"], "Deck: 設定完了");
    table.ExpectInStep(both);

    table.Play(ann, GameCommand::Summon(1, 1), both);
    table.Play(ann, GameCommand::Move(1, 2), both);
    table.EndTurn(ann, both);
    table.Play(bob, GameCommand::Summon(1, 18), both);
    table.Play(bob, GameCommand::Move(18, 13), both);
    table.EndTurn(bob, both);
    // Blue's Knight strikes Red's, Red repairs his, and Blue's takes the neutral gate.
    table.Play(ann, GameCommand::Move(2, 7), both);
    table.Play(ann, GameCommand::Attack(7, 14), both);
    table.EndTurn(ann, both);
    table.Play(bob, GameCommand::Heal(13), both);
    table.EndTurn(bob, both);
    table.Play(ann, GameCommand::Move(7, 6), both);
    table.Play(ann, GameCommand::Occupation(6), both);
    for (Machine* m : both) {
        EXPECT_EQ(m->Board().Field().TerrainID(6), model::ArmyGateTerrain(0));
        EXPECT_EQ(m->Board().CombatCount(), 1);
        EXPECT_TRUE(m->rig.host.boxes.empty());
    }
    EXPECT_EQ(ann.Board().dicCombat(), bob.Board().dicCombat());

    // A hostile line is refused alike everywhere and leaves every board as it was.
    const std::string before = ann.SaveText();
    for (Machine* m : both) {
        m->rig.host.ExpectBox("不正なコマンドを受信しました。");
        table.server.Send(table.server.ConnectionOf(Table::Handle(*m)), "/game Move 0 99");
    }
    EXPECT_TRUE(LobbyServer::PumpUntil([&] { return ann.rig.host.ScriptDone() && bob.rig.host.ScriptDone(); }));
    for (Machine* m : both) EXPECT_EQ(m->SaveText(), before);
    return before;
}

TEST(NetworkGameOverTcp, EveryServerVariantEndsTheSameGameWithTheSameSaveText) {
    std::vector<std::string> endings;
    for (const ServerVariant& variant : test::ServerVariants()) {
        SCOPED_TRACE(variant.name);
        Table table(variant);
        Machine& ann = table.Add("Ann", {kKnight, kArcher});
        Machine& bob = table.Add("Bob", {kKnight, kArcher, kScorpion});
        endings.push_back(PlayFirstGame(table, ann, bob));
        ASSERT_FALSE(::testing::Test::HasFailure());
        EXPECT_EQ(endings.back(), endings.front());
    }
}

TEST_P(NetworkGameOverTcp, AGameEndsEverywhereAndASecondOneStartsUntilAConnectionIsCut) {
    Table table(GetParam());
    Machine& ann = table.Add("Ann", {kKnight, kArcher});
    Machine& bob = table.Add("Bob", {kKnight, kArcher, kScorpion});
    PlayFirstGame(table, ann, bob);
    ASSERT_FALSE(HasFailure());

    // Bob leaves the room: Ann's game closes; Bob closes his with the game end command.
    ann.rig.host.ExpectBox("ゲームが終了しました。");
    bob.Say("/exit");
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return ann.ends == 1; }));
    EXPECT_EQ(ann.Board().GameMode(), 0);
    EXPECT_EQ(ann.menuResets, 1);
    EXPECT_EQ(ann.panels["status"], "Connect");
    EXPECT_EQ(ann.rig.window->mode, LobbyAfterGame);
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return bob.rig.window->mode == LobbyInLobby; }));
    bob.Board().ResetBoard(true);

    // The second game in the same run, in the same room.
    const std::vector<Machine*> both = {&ann, &bob};
    bob.Say("/join g1 0.0602");
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return table.server.Members("g1").size() == 2; }));
    ann.Say("/team 2 Bob");
    ASSERT_TRUE(table.Start(both));
    EXPECT_EQ(ann.Board().CombatCount(), 0);
    table.ExpectInStep(both);
    table.Play(ann, GameCommand::Summon(1, 1), both);

    // Bob's connection is cut: Ann gets the end; Bob's board keeps its game and sends nothing.
    bob.rig.host.tolerateSocketError = true;
    const std::string bobsGame = bob.SaveText();
    const std::size_t bobsLines = table.server.LinesFrom("Bob").size();
    ann.rig.host.ExpectBox("ゲームが終了しました。");
    table.server.Cut(table.server.ConnectionOf("Bob"));
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return ann.ends == 2 && bob.rig.window->mode == LobbyOffline; }));
    EXPECT_EQ(ann.Board().GameMode(), 0);
    EXPECT_TRUE(bob.Playing());
    EXPECT_EQ(bob.SaveText(), bobsGame);
    // A command that passes the board's checks goes to a client without a connection.
    EXPECT_TRUE(bob.Board().ExecuteMove(1, 2, false));
    ann.Say("/list");
    ASSERT_TRUE(table.server.WaitForLine("Ann", "/list"));
    EXPECT_EQ(bob.SaveText(), bobsGame);
    EXPECT_EQ(table.server.LinesFrom("Bob").size(), bobsLines);
    EXPECT_EQ(bob.ends, 0);
}

// The first game saved to a file by Ann at the start of Red's turn, ended, and resumed from
// that file in a new room; the server confirms the save text before or after the start.
TEST_P(NetworkGameOverTcp, ASavedFileIsResumedThroughASaveConfirmation) {
    const bool confirmBeforeStart = GetParam().options.saveConfirmBeforeStart;
    Table table(GetParam());
    Machine& ann = table.Add("Ann", {kKnight, kArcher});
    Machine& bob = table.Add("Bob", {kKnight, kArcher, kScorpion});
    PlayFirstGame(table, ann, bob);
    const std::vector<Machine*> both = {&ann, &bob};
    table.EndTurn(ann, both);
    ASSERT_FALSE(HasFailure());
    const std::string saved = ann.SaveText();
    const std::filesystem::path file = ann.board.folder.Path() / "g.dat";
    ASSERT_TRUE(ann.board.saveData.OutputSaveData(file.string()));

    ann.rig.host.ExpectBox("ゲームが終了しました。");
    bob.Say("/exit");
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return ann.ends == 1 && bob.rig.window->mode == LobbyInLobby; }));
    bob.Board().ResetBoard(true);
    ann.Say("/exit");
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return ann.rig.window->mode == LobbyInLobby; }));

    // The resume sends the file's text as the lobby reads it; every machine is asked once,
    // takes it over and goes on at the saved turn with its own army.
    const std::unique_ptr<board::ControlSaveData> loaded = ann.board.NewSaveData();
    ASSERT_TRUE(loaded->LoadSaveData(file.string()));
    ASSERT_TRUE(table.OpenRoom("g2", both, loaded->SaveData()));
    for (Machine* m : both) m->rig.host.ExpectBox("受信したデータに置き換えますか？", board::MsgAnswer::Yes);
    ASSERT_TRUE(table.Start(both));
    ASSERT_TRUE(LobbyServer::PumpUntil([&] {
        return ann.confirmations + bob.confirmations == (confirmBeforeStart ? 0 : 2) &&
               table.server.State("g2") == LobbyServer::StatePlayGame;
    }));
    for (Machine* m : both) {
        EXPECT_TRUE(m->rig.host.ScriptDone());
        EXPECT_EQ(m->starts, 2);
        EXPECT_EQ(m->SaveText(), saved);
        EXPECT_EQ(m->Board().CurrentTeam(), 1);
        EXPECT_TRUE(m->Playing());
    }
    EXPECT_EQ(ann.board.status.MyTeam(), 0);
    EXPECT_EQ(bob.board.status.MyTeam(), 1);
    EXPECT_EQ(table.server.LinesFrom("Ann").back(), "/ack save");

    // Confirmed once more, the file's text is the running game's: nobody is asked again.
    const std::size_t annsLines = table.server.LinesFrom("Ann").size();
    const std::size_t bobsLines = table.server.LinesFrom("Bob").size();
    ASSERT_TRUE(table.server.RequestSaveConfirm("g2"));
    ASSERT_TRUE(LobbyServer::PumpUntil([&] {
        return table.server.LinesFrom("Ann").size() > annsLines &&
               table.server.LinesFrom("Bob").size() > bobsLines;
    }));
    EXPECT_EQ(table.server.LinesFrom("Ann").back(), "/ack save");
    EXPECT_EQ(table.server.LinesFrom("Bob").back(), "/ack save");
    table.Play(bob, GameCommand::Move(13, 18), both);
    table.EndTurn(bob, both);
}

TEST_P(NetworkGameOverTcp, ThreeMachinesPlayUntilOneIsCut) {
    Table table(GetParam());
    Machine& ann = table.Add("Ann", {kKnight});
    Machine& bob = table.Add("Bob", {kKnight});
    Machine& cid = table.Add("Cid", {kKnight});
    const std::vector<Machine*> all = {&ann, &bob, &cid};
    ASSERT_TRUE(table.OpenRoom("g3", all));
    table.CheckRoomSetUp("g3", all);
    ASSERT_TRUE(table.Start(all));
    EXPECT_EQ(cid.board.status.MyTeam(), 2);
    EXPECT_EQ(ann.board.status.sTeamName(2), "Cid");
    table.ExpectInStep(all);
    table.Play(ann, GameCommand::Summon(1, 1), all);
    table.EndTurn(ann, all);
    table.Play(bob, GameCommand::Summon(1, 18), all);
    table.EndTurn(bob, all);
    // Yellow cannot afford a Knight yet and only ends its turn.
    table.EndTurn(cid, all);
    table.Play(ann, GameCommand::Move(1, 2), all);
    ASSERT_FALSE(HasFailure());

    cid.rig.host.tolerateSocketError = true;
    for (Machine* m : {&ann, &bob}) m->rig.host.ExpectBox("ゲームが終了しました。");
    table.server.Cut(table.server.ConnectionOf("Cid"));
    ASSERT_TRUE(LobbyServer::PumpUntil([&] { return ann.ends == 1 && bob.ends == 1; }));
    for (Machine* m : {&ann, &bob}) EXPECT_EQ(m->Board().GameMode(), 0);
    EXPECT_TRUE(cid.Playing());
}

INSTANTIATE_TEST_SUITE_P(Servers, NetworkGameOverTcp, ::testing::ValuesIn(test::ServerVariants()),
                         test::VariantName);

}  // namespace
}  // namespace vasq::net
