/*
 * Checks the turn change, the refresh at a game start and the fall of an army. The tests put units
 * into a chosen state, then drive the board with SetMode(14) for a turn end by the player,
 * SetMode(15) for the one a network game carries out, StartGame for a restart or DefeatArmy for a
 * fallen Master. Afterwards they read back units, tiles, turn count, messages and save text.
 * Expected message boxes are announced before the call that shows them, and loops drop the board
 * at the end of a case so that the next one starts afresh.
 */
#include <gtest/gtest.h>

#include <limits>

#include "GameTestField.h"

namespace vasq::test {
namespace {

using model::GlobalStatus;

class TurnChangeTest : public GameTest {};

TEST_F(TurnChangeTest, LocalTurnEndMakesRedCurrentRefreshesBothArmiesAndRecoversMP) {
    rig.StartLocalGame("Two", {kKnight, kArcher});
    board::UnitRef blueKnight = Place(0, 1, 1);
    board::UnitRef redKnight = Place(1, 1, 18);
    for (const board::UnitRef& unit : {blueKnight, redKnight}) {
        // Poison, spent movement and a used attack give the turn change three things to act on, so
        // a skipped part of the refresh shows up in the checks below.
        unit->myuuCondition(model::ucPoisoned);
        unit->myuuRestMovePoint(0);
        unit->ParticipateAttack();
    }
    Board().Field().SetTile(1, GlobalStatus::gcArrayComplete(0));
    Board().Field().SetTile(7, 1);  // a stray highlight on an empty cell
    rig.status.ObtainGate(0, -1);
    rig.status.ObtainGate(0, -1);  // Blue 2 gates, Red 1 (its "R")
    Board().BattlesThisTurn() = 3;

    Board().SetMode(14);

    EXPECT_EQ(rig.status.TrunCount(), 1);
    EXPECT_EQ(Board().CurrentTeam(), 1);
    EXPECT_EQ(Board().BattlesThisTurn(), 0);
    for (const board::UnitRef& unit : {blueKnight, redKnight}) {
        // Poison takes 18, a tenth of the Knight's full 180, and units of both armies lose it at
        // the same turn change, not just those of the army that ends its turn.
        EXPECT_EQ(unit->myuuHitPoint(), 180 - 18);
        EXPECT_TRUE(unit->myuuAttackAbleFlag());
        EXPECT_EQ(unit->myuuRestMovePoint(), 3);
    }
    // A gate is worth 50 MP: Blue's two raise 500 to 600, Red's one raises 400 to 450.
    EXPECT_EQ(Slot(0, 0)->myuuHitPoint(), 500 + 2 * 50);
    EXPECT_EQ(Slot(1, 0)->myuuHitPoint(), 400 + 1 * 50);
    EXPECT_EQ(Tile(1), GlobalStatus::gcArrayNormal(0));
    EXPECT_EQ(Tile(7), 0);
    EXPECT_EQ(Tile(0), GlobalStatus::gcArrayNormal(0));
    // The selection moves from Blue's Master to the Master of the army whose turn begins, so cell
    // 0 falls back to the normal tile checked above.
    EXPECT_EQ(Board().SelectedCell(), kMasterCell[1]);
    EXPECT_EQ(Tile(kMasterCell[1]), GlobalStatus::gcArraySelected(1));
    EXPECT_EQ(Board().GameMode(), 8);
    EXPECT_EQ(rig.saveData.NowSaveTurn(), 1);
    // The stored text equals one made now, so it was written after poison, recovery and refresh
    // had been applied.
    EXPECT_EQ(rig.saveData.SaveData(), SaveTextNow());
}

// The result is the old MP plus 50 per gate, held between 1 and the largest 32-bit value. 0 with
// two gates gives 100, and -30 without a gate is lifted to 1. The floor applies to the result and
// not to the gain, so 7 without a gate stays 7. In the last case a plain sum would overflow by 40,
// and it stops at the maximum instead.
TEST_F(TurnChangeTest, MasterRecoveryIsGatesTimesRecoveryWithAFloorOfOne) {
    struct Case {
        std::int32_t mp, gates, expected;
    } cases[] = {
        {0, 0, 1},
        {0, 2, 100},
        {7, 0, 7},
        {-30, 0, 1},
        {std::numeric_limits<std::int32_t>::max() - 10, 1, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mp);
        rig.StartLocalGame("Two", {kKnight});
        // Red's own gate on the map would add 50 to each case, so the counts are cleared and both
        // armies enabled again before the wanted number of gates is handed out.
        rig.status.ResetArmies();
        rig.status.SetEnableTeam(0);
        rig.status.SetEnableTeam(1);
        for (int g = 0; g < c.gates; ++g) rig.status.ObtainGate(1, -1);
        Slot(1, 0)->myuuHitPoint(c.mp);

        Board().SetMode(14);

        // A Master at 0 MP is never taken off the map by the turn change.
        EXPECT_EQ(Slot(1, 0)->myuuHitPoint(), c.expected);
        EXPECT_EQ(At(kMasterCell[1]), Slot(1, 0));
        EXPECT_EQ(Slot(1, 0)->myuuNowPosition(), kMasterCell[1]);
        rig.board.reset();
    }
}

TEST_F(TurnChangeTest, UnitKilledByPoisonLeavesTheFieldAndGivesBackItsSize) {
    rig.StartLocalGame("Two", {kKnight, kArcher});
    board::UnitRef knight = Place(0, 1, 1);
    board::UnitRef archer = Place(0, 2, 5);
    knight->myuuCondition(model::ucPoisoned);
    knight->Damage(180 - 18);  // the poison takes the last 18
    // Read after both units are placed, so that the drop of 1 below is the dead Knight's size and
    // nothing else.
    const std::int32_t size = rig.status.UnitCount(0);

    Board().SetMode(14);

    EXPECT_EQ(At(1), nullptr);
    EXPECT_EQ(Tile(1), 0);
    EXPECT_EQ(knight->myuuNowPosition(), -1);
    EXPECT_EQ(knight->myuuCondition(), model::ucDead);
    EXPECT_EQ(rig.status.UnitCount(0), size - 1);
    EXPECT_EQ(At(5), archer);
    // Its place in the save text is that of a unit off the field: restarting leaves cell 1 empty.
    auto save = rig.NewSaveData();
    ASSERT_TRUE(save->ParseSaveData(rig.saveData.SaveData()));
    Board().StartGame(save.get());
    EXPECT_EQ(At(1), nullptr);
    EXPECT_TRUE(At(5));
}

TEST_F(TurnChangeTest, GameStartFromASaveRefreshesUnitsWithoutPoisonOrRecovery) {
    rig.StartLocalGame("Two", {kKnight});
    board::UnitRef knight = Place(0, 1, 1);
    knight->myuuCondition(model::ucPoisoned);
    knight->myuuRestMovePoint(0);
    auto save = rig.NewSaveData();
    // The text is made after the Knight was poisoned and its movement spent, so the restart has
    // something to refresh.
    ASSERT_TRUE(save->ParseSaveData(SaveTextNow()));

    Board().StartGame(save.get());

    // Taken from the cell again, since the pointer held from before the restart would not show
    // what StartGame put on the field.
    knight = At(1);
    ASSERT_TRUE(knight);
    // Still the full 180 despite the poison, and the Master below still has 500: a start renews
    // movement but charges and pays nothing.
    EXPECT_EQ(knight->myuuHitPoint(), 180);
    EXPECT_EQ(knight->myuuRestMovePoint(), 3);
    EXPECT_EQ(Slot(0, 0)->myuuHitPoint(), 500);
    EXPECT_EQ(rig.status.TrunCount(), 0);
}

TEST_F(TurnChangeTest, ArmyThatIsOutIsSkippedWithoutABox) {
    rig.StartLocalGame("Three", {kKnight});
    rig.status.SetDisableTeam(1);
    // Passing over Red makes two turn changes out of one call, from 0 to 1 and from 1 to 2. Both
    // pay Red's single gate, hence the 2 x 50 expected at the end.
    const std::int32_t redMp = Slot(1, 0)->myuuHitPoint();

    Board().SetMode(14);

    EXPECT_EQ(rig.status.TrunCount(), 2);
    EXPECT_EQ(Board().CurrentTeam(), 2);
    EXPECT_EQ(Board().SelectedCell(), kMasterCell[2]);
    EXPECT_TRUE(rig.ports.host.boxes.empty());
    EXPECT_EQ(Board().GameMode(), 8);
    // The army that is out still receives its recovery (its gate "R").
    EXPECT_EQ(Slot(1, 0)->myuuHitPoint(), redMp + 2 * 50);
}

TEST_F(TurnChangeTest, GameWithNoArmyLeftEndsInsteadOfSkippingForEver) {
    rig.StartLocalGame("Two", {kKnight});
    rig.status.SetDisableTeam(0);
    rig.status.SetDisableTeam(1);

    Board().SetMode(14);

    // The count moves on once, then the board finds no army to give the turn to and goes to mode
    // 16. The second SetMode(14) is refused there, so the count stays at 1.
    EXPECT_EQ(Board().GameMode(), 16);
    EXPECT_EQ(rig.status.TrunCount(), 1);
    Board().SetMode(14);
    EXPECT_EQ(rig.status.TrunCount(), 1);
}

TEST_F(TurnChangeTest, NetworkTurnEndOnlyAsksTheServerAndOnlyTheNewArmysMachineSendsTheState) {
    for (std::int32_t myTeam : {0, 1}) {
        SCOPED_TRACE(myTeam);
        rig.ConnectNetwork();
        rig.ports.network.sent.clear();
        rig.StartNetworkGame("Two", {{kKnight}, {kKnight}}, myTeam);
        const std::string before = rig.saveData.SaveData();

        // Only the player of the army whose turn it is may end it.
        Board().SetMode(14);
        // In a network game mode 14 sends a request and changes nothing locally: turn count and
        // save text stay as they were until mode 15 arrives.
        EXPECT_EQ(rig.ports.network.sent, myTeam == 0 ? std::vector<std::string>{"Turn"}
                                                      : std::vector<std::string>{});
        EXPECT_EQ(rig.status.TrunCount(), 0);
        EXPECT_EQ(rig.saveData.SaveData(), before);

        // Without this the "Turn" sent above would still be in the list and spoil the comparison
        // for the machine of army 0.
        rig.ports.network.sent.clear();
        Board().SetMode(15);
        EXPECT_EQ(rig.status.TrunCount(), 1);
        EXPECT_EQ(Board().CurrentTeam(), 1);
        if (myTeam == 1) {
            // One machine alone reports the new state, so the others get a single version of it.
            // The machine of army 0 sends nothing and waits in mode 9.
            EXPECT_EQ(rig.ports.network.sent, std::vector<std::string>{"Change 1"});
            EXPECT_EQ(rig.ports.network.lastChangeText, rig.saveData.SaveData());
            EXPECT_EQ(Board().GameMode(), 8);
        } else {
            EXPECT_TRUE(rig.ports.network.sent.empty());
            EXPECT_EQ(Board().GameMode(), 9);
        }
        rig.board.reset();
    }
}

TEST_F(TurnChangeTest, RestartOnAnArmyThatIsOutSkipsItOnEveryMachineWithoutATurnEnd) {
    for (std::int32_t myTeam : {0, 2}) {
        SCOPED_TRACE(myTeam);
        rig.ConnectNetwork();
        rig.StartNetworkGame("Three", {{kKnight}, {kKnight}, {kKnight}}, myTeam);
        rig.status.SetDisableTeam(1);
        rig.status.SetTurnCount(1);  // Red's turn, and Red is out
        auto save = rig.NewSaveData();
        ASSERT_TRUE(save->ParseSaveData(SaveTextNow()));
        rig.ports.network.sent.clear();

        Board().StartGame(save.get());

        EXPECT_EQ(rig.status.ThisGameMode(), 1);
        EXPECT_EQ(rig.status.TrunCount(), 2);
        EXPECT_EQ(Board().CurrentTeam(), 2);
        // Both machines pass over Red by themselves, so no "Turn" request appears, and the state
        // is sent just by the machine whose army the skip arrives at.
        const std::vector<std::string> expected =
            myTeam == 2 ? std::vector<std::string>{"Change 2"} : std::vector<std::string>{};
        EXPECT_EQ(rig.ports.network.sent, expected);
        rig.board.reset();
    }
}

TEST_F(TurnChangeTest, FallenMastersSummonedUnitsGoBackWhileItsAllianceLivesOn) {
    rig.StartLocalGame("Four", {kKnight});
    board::UnitRef knight = Place(1, 1, 18);
    board::UnitRef archer = Place(1, 2, 13);
    archer->Damage(500);  // fallen, not yet taken off
    board::UnitRef scorpion = Slot(1, 3);  // in reserve
    Board().SelectCell(18);

    rig.ports.host.ExpectBox("赤軍敗北");
    // In "Four" armies 0 and 2 are allied against 1 and 3. Army 3 still stands when Red falls, so
    // this shows the fall but no verdict, and the mode stays 8.
    Board().DefeatArmy(1);

    ASSERT_EQ(rig.ports.host.boxes.size(), 1u);
    const board::MsgBoxRequest& box = rig.ports.host.boxes[0];
    EXPECT_EQ(box.prompt, "赤軍のマスターが死亡しました。\r\n"
                          "死亡したマスターによって召喚されたユニットは送還されます。");
    EXPECT_EQ(box.title, "赤軍敗北");
    EXPECT_EQ(box.icon, board::MsgIcon::Information);
    EXPECT_EQ(box.buttons, board::MsgButtons::OKOnly);
    EXPECT_FALSE(rig.status.EnableTeam(1));
    for (std::int32_t cell : {18, 13}) {
        EXPECT_EQ(At(cell), nullptr);
        EXPECT_EQ(Tile(cell), 0);
    }
    // A living unit returns to the reserve, while the fallen Archer leaves its cell but stays
    // dead.
    EXPECT_EQ(knight->myuuCondition(), model::ucNotSummoned);
    EXPECT_EQ(knight->myuuNowPosition(), -1);
    EXPECT_EQ(archer->myuuCondition(), model::ucDead);
    EXPECT_EQ(scorpion->myuuCondition(), model::ucNotSummoned);
    // The Master itself is left to the caller; the game goes on. The army's size is what stands
    // on the field, as a restart from the save text counts it.
    EXPECT_EQ(At(kMasterCell[1]), Slot(1, 0));
    EXPECT_EQ(rig.status.UnitCount(1), Slot(1, 0)->myuuUnitConstantData()->myudSize());
    EXPECT_EQ(Board().GameMode(), 8);
    EXPECT_GE(rig.ports.host.doEvents, 1);

    // Yellow's deck is shorter than its slots: the empty slot is passed over.
    board::UnitRef yellowKnight = Place(2, 1, 9);
    ASSERT_EQ(Slot(2, 3), nullptr);
    rig.ports.host.ExpectBox("黄軍敗北");
    Board().DefeatArmy(2);
    EXPECT_EQ(At(9), nullptr);
    EXPECT_EQ(yellowKnight->myuuCondition(), model::ucNotSummoned);
    EXPECT_EQ(Board().GameMode(), 8);
}

TEST_F(TurnChangeTest, UnitsSentBackEmptyOnlyTheCellsTheyStandOn) {
    rig.StartLocalGame("Four", {kKnight});
    board::UnitRef blueKnight = Place(0, 1, 1);
    // Red's dead Archer still names the cell that Blue's Knight holds now.
    board::UnitRef archer = Slot(1, 2);
    // Gives the Archer position 1 and then kills it, so two units name cell 1 while the field
    // holds the Knight there. Emptying a cell by the unit's position alone would wipe the Knight
    // off.
    archer->Reset(1);
    archer->Damage(10000);

    rig.ports.host.ExpectBox("赤軍敗北");
    Board().DefeatArmy(1);

    EXPECT_EQ(At(1), blueKnight);
    EXPECT_EQ(Tile(1), model::GlobalStatus::gcArrayNormal(0));
    EXPECT_EQ(archer->myuuNowPosition(), -1);
}

TEST_F(TurnChangeTest, LastArmyOfAnAllianceEndsTheGameWithTheBoxOfThePlayersSide) {
    // first and second are the two armies of one alliance. The verdict is seen from myTeam's side:
    // with myTeam 1, losing 1 and 3 is a defeat, losing 0 and 2 a victory. The local games judge
    // from Blue's side.
    struct Case {
        bool network;
        std::int32_t myTeam, first, second;
        const char* prompt;
        const char* title;
    } cases[] = {
        {false, 0, 0, 2, "我が軍は全滅しました。", "敗北"},
        {false, 0, 1, 3, "敵軍は全滅しました。", "勝利"},
        {true, 1, 1, 3, "我が軍は全滅しました。", "敗北"},
        {true, 1, 0, 2, "敵軍は全滅しました。", "勝利"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt + std::to_string(c.myTeam));
        rig.ConnectNetwork(c.network);
        if (c.network) {
            rig.StartNetworkGame("Four", {{kKnight}, {kKnight}, {kKnight}, {kKnight}}, c.myTeam);
        } else {
            rig.StartLocalGame("Four", {kKnight});
        }
        rig.ports.host.boxes.clear();
        // The first army to fall brings the box named after it. The second, being the last of its
        // alliance, brings the verdict in place of such a box, so two boxes are counted in all.
        rig.ports.host.ExpectBox(std::string(rig.status.sTeamName(c.first)) + "軍敗北");
        Board().DefeatArmy(c.first);
        rig.ports.host.ExpectBox(c.title);
        Board().DefeatArmy(c.second);

        ASSERT_EQ(rig.ports.host.boxes.size(), 2u);
        EXPECT_EQ(rig.ports.host.boxes[1].prompt, c.prompt);
        EXPECT_EQ(rig.ports.host.boxes[1].icon, board::MsgIcon::Information);
        EXPECT_EQ(Board().GameMode(), 16);
        for (std::int32_t cell = 0; cell < Board().mdThisMapData_UBound(); ++cell) {
            const std::int32_t tile = Tile(cell);
            for (std::int32_t army = 0; army < 4; ++army) {
                // The end of the game must take away the selection of whichever army had it, as
                // well as the highlight value 1.
                EXPECT_NE(tile, GlobalStatus::gcArraySelected(army)) << "cell " << cell;
            }
            EXPECT_NE(tile, 1) << "cell " << cell;
        }
        // Game over refuses every further mode.
        Board().SetMode(14);
        EXPECT_EQ(Board().GameMode(), 16);
        rig.board.reset();
    }
}

TEST_F(TurnChangeTest, MasterFallingAfterTheGameIsDecidedShowsNoSecondVerdict) {
    rig.StartLocalGame("Two", {kKnight});
    rig.ports.host.ExpectBox("勝利");
    Board().DefeatArmy(1);
    // The game is already in mode 16 here. Blue is still marked as out, but a second box would
    // contradict the victory just announced.
    Board().DefeatArmy(0);  // both Masters fell in one combat

    EXPECT_EQ(rig.ports.host.boxes.size(), 1u);
    EXPECT_FALSE(rig.status.EnableTeam(0));
    EXPECT_EQ(Board().GameMode(), 16);
}

}  // namespace
}  // namespace vasq::test
