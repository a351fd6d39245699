/*
 * Checks how the board carries out a move, occupation, attack, summon or repair, depending on the
 * kind of game and on where the command came from. The last argument of each Execute call is true
 * for a command received from the network. In a local game a valid command is applied at once; in
 * a network game a local command is sent as text, and the board changes when the same command
 * comes back with that argument true. False can mean refused with nothing changed, but also, for a
 * command from the network, applied although points ran out or nothing was hit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameTestField.h"
#include "board/CombatData.h"
#include "board/CommandTransaction.h"

namespace vasq::test {
namespace {

using model::GlobalStatus;

// On the field "Two" (cell = row x 5 + column): Blue's Master 0, Red's Master 19, the neutral
// gate 6, Red's gate 14. Blue's deck is Knight, Archer (slot 3 stays empty).
class ExecuteCommandTest : public GameTest {
protected:
    void StartLocal() { rig.StartLocalGame("Two", {kKnight, kArcher}); }
    // Red's deck has one unit more than Blue's here. Team 0 is Blue and 1 is Red, so passing 1
    // makes this the machine that watches Blue's commands arrive.
    void StartNetwork(std::int32_t myTeam) {
        rig.ConnectNetwork();
        rig.StartNetworkGame("Two", {{kKnight, kArcher}, {kKnight, kArcher, kScorpion}}, myTeam);
    }
    // Ends turns until the counter reaches turn; every unit on the field may then attack.
    void PlayUntilTurn(std::int32_t turn) {
        while (rig.status.TrunCount() < turn) Board().SetMode(14);
    }
    // Returned by reference, so a test can clear the messages of its own setup before the command
    // it checks.
    std::vector<std::string>& Sent() { return rig.ports.network.sent; }
};

// Every bad command runs in both kinds of game and from both origins, since a check made on just
// one route would let the others damage the board or send nonsense to the other machine.
TEST_F(ExecuteCommandTest, CommandThatWouldBreakTheBoardIsRefusedOnEveryPathAndChangesNothing) {
    struct Case {
        const char* what;
        // The bool is passed on as the command's fromNetwork argument.
        std::function<bool(BoardUnderTest&, bool)> command;
        // Changes the position before the command (after the standard one).
        std::function<void(BoardUnderTest&)> given;
    };
    // A unit stores its own cell and the field stores the unit of each cell, so taking the Master
    // off needs both changes; -1 is the position of a unit that is off the field.
    auto noMaster = [](BoardUnderTest& b) {
        b.uiAllUnit(0, 0)->myuuNowPosition(-1);
        b.Field().SetUnit(0, nullptr);
    };
    using B = BoardUnderTest;
    // With 5 columns and 4 rows the valid cells are 0 to 19, so -1 and 20 are the nearest bad
    // values. The Master stands on 0, the Knight on 1, and cell 2 is free. Attacks aim two cells
    // away, as from 1 to 3, which makes 2 too near and 4 too far. Slots run from 0 (the Master) to
    // 3 (empty), so 4 is past the end.
    const Case cases[] = {
        {"move from outside the map", [](B& b, bool n) { return b.ExecuteMove(-1, 2, n); }, {}},
        {"move from past the last cell", [](B& b, bool n) { return b.ExecuteMove(20, 2, n); }, {}},
        {"move to outside the map", [](B& b, bool n) { return b.ExecuteMove(1, 20, n); }, {}},
        {"move to a negative cell", [](B& b, bool n) { return b.ExecuteMove(1, -5, n); }, {}},
        {"move onto a unit", [](B& b, bool n) { return b.ExecuteMove(1, 0, n); }, {}},
        {"move onto its own cell", [](B& b, bool n) { return b.ExecuteMove(1, 1, n); }, {}},
        {"move of nobody", [](B& b, bool n) { return b.ExecuteMove(2, 3, n); }, {}},
        {"occupation outside the map", [](B& b, bool n) { return b.ExecuteOccupation(20, n); }, {}},
        {"occupation of a negative cell", [](B& b, bool n) { return b.ExecuteOccupation(-1, n); }, {}},
        {"occupation of plain ground", [](B& b, bool n) { return b.ExecuteOccupation(1, n); }, {}},
        {"occupation of rock", [](B& b, bool n) { return b.ExecuteOccupation(1, n); },
         [](B& b) { b.Field().SetTerrain(1, b.MapFieldData(10)); }},
        {"attack of a neighbour", [](B& b, bool n) { return b.ExecuteAttack(1, 2, n); }, {}},
        {"attack of its own cell", [](B& b, bool n) { return b.ExecuteAttack(1, 1, n); }, {}},
        {"attack three cells away", [](B& b, bool n) { return b.ExecuteAttack(1, 4, n); }, {}},
        {"attack outside the map", [](B& b, bool n) { return b.ExecuteAttack(1, 20, n); }, {}},
        {"attack by nobody", [](B& b, bool n) { return b.ExecuteAttack(2, 12, n); }, {}},
        {"summon of the Master", [](B& b, bool n) { return b.ExecuteSummon(0, 2, n); }, {}},
        {"summon past the last slot", [](B& b, bool n) { return b.ExecuteSummon(4, 2, n); }, {}},
        {"summon of a negative slot", [](B& b, bool n) { return b.ExecuteSummon(-1, 2, n); }, {}},
        {"summon of an empty slot", [](B& b, bool n) { return b.ExecuteSummon(3, 2, n); }, {}},
        {"summon of a unit on the field", [](B& b, bool n) { return b.ExecuteSummon(1, 2, n); }, {}},
        {"summon onto a unit", [](B& b, bool n) { return b.ExecuteSummon(2, 1, n); }, {}},
        {"summon outside the map", [](B& b, bool n) { return b.ExecuteSummon(2, 20, n); }, {}},
        {"summon without the Master", [](B& b, bool n) { return b.ExecuteSummon(2, 5, n); }, noMaster},
        {"repair of our Master", [](B& b, bool n) { return b.ExecuteHeal(0, n); }, {}},
        {"repair of the enemy Master", [](B& b, bool n) { return b.ExecuteHeal(19, n); }, {}},
        {"repair outside the map", [](B& b, bool n) { return b.ExecuteHeal(20, n); }, {}},
        {"repair of nobody", [](B& b, bool n) { return b.ExecuteHeal(2, n); }, {}},
        {"repair without the Master", [](B& b, bool n) { return b.ExecuteHeal(1, n); }, noMaster},
    };
    // The pair "local game, from the network" is tried as well: the argument alone selects the
    // applying route, even without a connection.
    struct Path {
        bool networkGame, fromNetwork;
    } paths[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Path& path : paths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (path.networkGame ? ", network game" : ", local game") +
                         (path.fromNetwork ? ", from the network" : ", local command"));
            // Team 0 makes this machine the owner of the commanded units, so a refusal cannot be
            // put down to the wrong player giving the order.
            if (path.networkGame) {
                StartNetwork(0);
            } else {
                StartLocal();
            }
            Place(0, 1, 1);
            // An empty std::function tests as false, so the cases with {} keep the standard
            // position.
            if (c.given) c.given(Board());
            // Taken after the case's own setup, so that those changes do not count as the
            // command's. The saved text covers the state by value and the cell list checks that
            // the very same unit objects stay in place.
            const std::string before = SaveTextNow();
            const std::vector<board::UnitRef> cells = Board().Units();
            Sent().clear();
            int ends = 0;
            // The lambda holds a reference to ends, which lives for one pass; the board is dropped
            // at the end of the pass, while the counter still exists.
            Board().Transaction()->TransactionEnd = [&ends] { ++ends; };

            EXPECT_FALSE(c.command(Board(), path.fromNetwork));

            EXPECT_EQ(SaveTextNow(), before);
            EXPECT_EQ(Board().Units(), cells);
            EXPECT_TRUE(Sent().empty());
            // A refused command still has to close its transaction, and exactly once: zero would
            // leave the board waiting, two would report the end of a command that never ran.
            EXPECT_EQ(ends, 1);
            EXPECT_FALSE(Board().Transaction()->NowTransaction());
            rig.board.reset();
        }
    }
}

// The sending machine (team 0) and the watching one (team 1) must reach the same board from the
// same echo, although their selection and mode differ beforehand.
TEST_F(ExecuteCommandTest, LocalMoveInANetworkGameOnlySendsItAndTheEchoMovesTheUnitOnEveryMachine) {
    for (std::int32_t myTeam : {0, 1}) {
        SCOPED_TRACE(myTeam);
        StartNetwork(myTeam);
        board::UnitRef knight = Place(0, 1, 1);
        if (myTeam == 0) {
            Board().SelectCell(1);
            Board().SetMode(10);
            Sent().clear();
            // True means here that the command was sent. Moving the unit already would make the
            // echo start from an empty cell 1 and be refused.
            EXPECT_TRUE(Board().ExecuteMove(1, 12, false));
            EXPECT_EQ(Sent(), std::vector<std::string>{"Move 1 12"});
            EXPECT_EQ(At(1), knight);
            EXPECT_EQ(At(12), nullptr);
            EXPECT_EQ(Board().GameMode(), 10);  // still moving until the command comes back
        } else {
            Board().SelectCell(19);  // another cell is selected on this machine
        }

        EXPECT_TRUE(Board().ExecuteMove(1, 12, true));

        EXPECT_EQ(At(1), nullptr);
        EXPECT_EQ(At(12), knight);
        EXPECT_EQ(knight->myuuNowPosition(), 12);
        // The Knight has 3 move points and the way from 1 to 12 takes 2, which leaves 1.
        EXPECT_EQ(knight->myuuRestMovePoint(), 1);
        // The selection follows the moved unit, also on the machine where cell 19 was selected.
        EXPECT_EQ(Board().SelectedCell(), 12);
        EXPECT_EQ(Tile(1), 0);
        EXPECT_EQ(Tile(12), GlobalStatus::gcArraySelected(0));
        // After the command the player whose turn it is goes back to mode 8, while the watching
        // machine stays in mode 9.
        EXPECT_EQ(Board().GameMode(), myTeam == 0 ? 8 : 9);
        EXPECT_EQ(rig.ports.windows.allArmies->queued.back(), (std::pair<std::int32_t, std::int32_t>{0, 1}));
        rig.board.reset();
    }
}

TEST_F(ExecuteCommandTest, LocalMoveTakesThePointsLeftFromTheMoveModesMap) {
    StartLocal();
    board::UnitRef knight = Place(0, 1, 1);
    Board().SelectCell(1);
    Board().SetMode(10);
    // The map holds the points left on arrival at each cell. It has to be read before the move,
    // because the command clears the range.
    const std::int32_t left = Board().Field().Move(7);
    ASSERT_GE(left, 0);

    EXPECT_TRUE(Board().ExecuteMove(1, 7, false));

    EXPECT_EQ(At(7), knight);
    EXPECT_EQ(knight->myuuRestMovePoint(), left);
    EXPECT_EQ(Board().GameMode(), 8);
    EXPECT_EQ(Tile(2), 0);  // the move range is gone
}

// The sender has already made this move, so it is carried out even when the points here do not
// suffice; refusing it would let the two boards drift apart. False reports the shortfall, and -1
// is stored as it is, not raised to 0.
TEST_F(ExecuteCommandTest, MoveFromTheNetworkToACellOutOfReachStillMovesAndReportsFalse) {
    StartLocal();
    board::UnitRef knight = Place(0, 1, 1);
    knight->myuuRestMovePoint(1);

    EXPECT_FALSE(Board().ExecuteMove(1, 4, true));

    EXPECT_EQ(At(4), knight);
    EXPECT_EQ(At(1), nullptr);
    EXPECT_EQ(knight->myuuRestMovePoint(), -1);
}

// Terrain 1 is a neutral gate, 2 is Blue's and 3 is Red's. The game starts with 0 gates for Blue
// and 1 for Red, so taking cell 14 gives 1 and 0, while taking neutral cell 6 leaves Red's count
// at 1.
TEST_F(ExecuteCommandTest, OccupationMovesTheGateToTheCurrentArmy) {
    struct Case {
        const char* what;
        std::int32_t cell, terrainBefore, movePoints;
        bool fromNetwork, result;
        std::int32_t blueGates, redGates;
    } cases[] = {
        {"neutral gate", 6, 1, 2, false, true, 1, 1},
        {"Red's gate", 14, 3, 2, false, true, 1, 0},
        {"our own gate", 6, 2, 2, false, true, 0, 1},
        {"from the network without move points", 14, 3, 0, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLocal();
        // This changes the map just for "our own gate"; the other cells already have that terrain.
        // The gate counters do not follow SetTerrain, so Blue still counts 0 there, and occupying
        // its own gate must not add one.
        Board().Field().SetTerrain(c.cell, Board().MapFieldData(c.terrainBefore));
        board::UnitRef knight = Place(0, 1, c.cell);
        knight->myuuRestMovePoint(c.movePoints);
        // Selects a cell other than the gate, to show that an occupation leaves the selection
        // alone, unlike a move.
        Board().SelectCell(0);
        rig.ports.windows.mapView->changedAreas.clear();

        EXPECT_EQ(Board().ExecuteOccupation(c.cell, c.fromNetwork), c.result);

        EXPECT_EQ(Board().mdThisMapData(c.cell)->mymdID(), 2);
        EXPECT_EQ(rig.status.GateCount(0), c.blueGates);
        EXPECT_EQ(rig.status.GateCount(1), c.redGates);
        // The point is taken without a lower limit: 2 becomes 1, and 0 becomes -1, which is the
        // case that reports false.
        EXPECT_EQ(knight->myuuRestMovePoint(), c.movePoints - 1);
        EXPECT_EQ(Board().SelectedCell(), 0);  // the selection stays
        const auto& changed = rig.ports.windows.mapView->changedAreas;
        EXPECT_NE(std::find(changed.begin(), changed.end(), Board().CellRect(c.cell)), changed.end());
        rig.board.reset();
    }
}

// The check before sending looks at the terrain, not at who stands there, so cell 6 passes it. The
// missing unit is noticed when the command is applied, and then nothing may change.
TEST_F(ExecuteCommandTest, OccupationOfAnEmptyGateIsRefusedWhenApplied) {
    StartNetwork(0);
    const std::string before = SaveTextNow();
    Sent().clear();
    EXPECT_TRUE(Board().ExecuteOccupation(6, false));  // sent as it is
    EXPECT_EQ(Sent(), std::vector<std::string>{"Occupation 6"});
    EXPECT_FALSE(Board().ExecuteOccupation(6, true));
    EXPECT_EQ(SaveTextNow(), before);
}

TEST_F(ExecuteCommandTest, SummonPutsTheUnitNextToItsMasterWhoPays) {
    StartLocal();
    // A local summon relies on what the earlier choice left on the board: the Master's cell
    // selected, the summon mode, the chosen slot and its price.
    Board().SelectCell(0);
    Board().SetMode(12);
    Board().SummonUnitIndex() = 2;
    Board().SummonCost() = 360;  // as the summon choice sets it
    const std::int32_t size = rig.status.UnitCount(0);

    EXPECT_TRUE(Board().ExecuteSummon(2, 5, false));

    board::UnitRef archer = Slot(0, 2);
    EXPECT_EQ(At(5), archer);
    EXPECT_EQ(archer->myuuNowPosition(), 5);
    EXPECT_EQ(archer->myuuCondition(), model::ucNormal);
    EXPECT_EQ(archer->myuuHitPoint(), 120);
    EXPECT_FALSE(archer->myuuAttackAbleFlag());
    EXPECT_EQ(archer->myuuRestMovePoint(), 3);  // can still move this turn
    EXPECT_EQ(rig.status.UnitCount(0), size + 1);
    // The Master's hit points are the currency for summons, so 500 falls to 140; one of its move
    // points goes as well.
    EXPECT_EQ(Slot(0, 0)->myuuHitPoint(), 500 - 360);
    EXPECT_EQ(Slot(0, 0)->myuuRestMovePoint(), 2);
    EXPECT_EQ(Board().GameMode(), 8);
    EXPECT_EQ(Board().SummonCost(), 0);
    EXPECT_EQ(Board().SelectedCell(), 5);
    const auto& queued = rig.ports.windows.allArmies->queued;
    ASSERT_GE(queued.size(), 2u);
    // The army list is told about the Master first and the new unit last, each as a pair of team
    // and slot.
    EXPECT_EQ(queued[queued.size() - 2], (std::pair<std::int32_t, std::int32_t>{0, 0}));
    EXPECT_EQ(queued.back(), (std::pair<std::int32_t, std::int32_t>{0, 2}));
}

// Nothing here sets SummonCost, so the price has to be worked out from the unit itself: 360 of 360
// leaves 0. The summon stands, and false merely tells that the Master has nothing left.
TEST_F(ExecuteCommandTest, SummonFromTheNetworkCostingAllTheMPIsAppliedAndReportsFalse) {
    StartNetwork(1);
    Slot(0, 0)->myuuHitPoint(360);  // an Archer costs 1.5 x 120 x 2
    Sent().clear();

    EXPECT_FALSE(Board().ExecuteSummon(2, 5, true));

    EXPECT_EQ(At(5), Slot(0, 2));
    board::UnitRef master = Slot(0, 0);
    EXPECT_EQ(master->myuuHitPoint(), 0);
    // Paying its last MP leaves the Master at 0, alive and on its cell: it plays on.
    EXPECT_EQ(master->myuuCondition(), model::ucNormal);
    EXPECT_EQ(At(0), master);
    // A command from the network must not be sent on, or it would travel between the machines
    // again and again.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Board().GameMode(), 9);

    Board().SetMode(15);
    Board().SetMode(15);
    EXPECT_EQ(master->myuuHitPoint(), 1);  // no gates: the floor of 1
    EXPECT_EQ(At(0), master);
}

TEST_F(ExecuteCommandTest, LocalSummonAndRepairInANetworkGameOnlySend) {
    StartNetwork(0);
    board::UnitRef knight = Place(0, 1, 1);
    knight->Damage(80);
    // The damage is done before the snapshot, so an early repair would show up as a difference in
    // the text.
    const std::string before = SaveTextNow();
    Sent().clear();

    EXPECT_TRUE(Board().ExecuteSummon(2, 5, false));
    EXPECT_TRUE(Board().ExecuteHeal(1, false));
    EXPECT_TRUE(Board().ExecuteAttack(1, 12, false));

    EXPECT_EQ(Sent(), (std::vector<std::string>{"Summon 2 5", "Heal 1", "Attack 1 12"}));
    EXPECT_EQ(SaveTextNow(), before);
    EXPECT_EQ(Board().CombatCount(), 0);
}

// Even an undamaged unit can be repaired: it costs no MP, yet it still takes the Master's move
// point and the unit's attack. For the hurt one, 80 for the damage and 45 for the poison make 125.
TEST_F(ExecuteCommandTest, RepairRestoresTheUnitAndTheMasterPaysWithAMovePoint) {
    struct Case {
        const char* what;
        std::int32_t damage;
        bool poisoned;
        std::int32_t cost;
    } cases[] = {
        {"undamaged", 0, false, 0},
        {"hurt and poisoned", 80, true, 80 + 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLocal();
        board::UnitRef knight = Place(0, 1, 1);
        // In a later turn the Knight may attack, so the flag found cleared after the repair was
        // cleared by the repair and not by its arrival.
        PlayUntilTurn(2);
        knight->Damage(c.damage);
        if (c.poisoned) knight->myuuCondition(model::ucPoisoned);
        ASSERT_TRUE(knight->myuuAttackAbleFlag());
        board::UnitRef master = Slot(0, 0);
        // Read after the turns have passed, since the Master's points can change when a turn
        // begins.
        const std::int32_t mp = master->myuuHitPoint();
        Board().SelectCell(0);
        Board().SetMode(13);

        EXPECT_TRUE(Board().ExecuteHeal(1, false));

        EXPECT_EQ(knight->myuuHitPoint(), 180);
        EXPECT_EQ(knight->myuuCondition(), model::ucNormal);
        EXPECT_FALSE(knight->myuuAttackAbleFlag());
        EXPECT_EQ(master->myuuHitPoint(), mp - c.cost);
        EXPECT_EQ(master->myuuRestMovePoint(), 2);
        EXPECT_EQ(Board().SelectedCell(), 1);
        EXPECT_EQ(Tile(0), GlobalStatus::gcArrayNormal(0));
        EXPECT_EQ(Board().GameMode(), 8);
        rig.board.reset();
    }
}

TEST_F(ExecuteCommandTest, ThirdCombatOfRedInRoundTwoIsLoggedAndShownUnderItsCaption) {
    StartLocal();
    board::UnitRef redKnight = Place(1, 1, 18);
    board::UnitRef blueKnight = Place(0, 1, 17);
    // The counter goes up with each army's turn, starting from 0 for Blue. Value 3 is therefore
    // Red in round two: 3 / 2 + 1 = 2, remainder 1.
    PlayUntilTurn(3);
    ASSERT_EQ(Board().CurrentTeam(), 1);
    // Two combats count as fought already, so the next one is captioned as the third and the
    // counter ends at 3.
    Board().BattlesThisTurn() = 2;
    // The preview of the click: the combat area, a new combat in the log and its dry run.
    Board().SelectCell(18);
    Board().SetMode(11);
    ASSERT_GT(PreviewAttack(18, 16), 0);
    // The preview has already moved the counter to its own slot. The real attack has to reuse that
    // slot, or the log would keep an entry that was never fought.
    const std::int32_t count = Board().CombatCount();
    const auto preview = Board().CombatArray()[static_cast<std::size_t>(count)];

    // Red's Knight strikes Blue's Knight standing between it and cell 16; Blue's, first on the
    // equal speed from the middle cell, strikes back first. Red's Master beside the attacker
    // takes part but never acts.
    EXPECT_TRUE(Board().ExecuteAttack(18, 16, false));

    const std::string caption = "2ターン目赤軍 3戦目";
    FakeCombatResult& window = *rig.ports.windows.combatResult;
    ASSERT_FALSE(window.captions.empty());
    EXPECT_EQ(window.captions.back(), caption);
    EXPECT_EQ(window.selected, window.CombatCaptionCount() - 1);
    EXPECT_EQ(Board().CombatCount(), count);  // fought on the preview's combat
    EXPECT_EQ(Board().CombatArray()[static_cast<std::size_t>(count)], preview);
    EXPECT_EQ(Board().dicCombat().at(caption), count);
    EXPECT_EQ(preview->LogText(),
              "青軍のKnightは剣で斬りつけた！\r\n"
              "赤軍のKnightは 20のダメージ。\r\n"
              "赤軍のKnightは剣で斬りつけた！\r\n"
              "青軍のKnightは 20のダメージ。\r\n");
    EXPECT_EQ(window.resultText, preview->LogText());
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(blueKnight->myuuHitPoint(), 160);
    EXPECT_EQ(redKnight->myuuHitPoint(), 160);
    // Taking part is enough to use up the attack for this turn, even for a unit that never
    // strikes.
    EXPECT_FALSE(Slot(1, 0)->myuuAttackAbleFlag());
    // Neither the combat area nor the attack ring is left painted.
    EXPECT_EQ(Tile(17), GlobalStatus::gcArrayComplete(0));
    EXPECT_EQ(Tile(16), 0);
    EXPECT_EQ(redKnight->myuuRestMovePoint(), 2);
    EXPECT_FALSE(redKnight->myuuAttackAbleFlag());
    EXPECT_FALSE(blueKnight->myuuAttackAbleFlag());
    EXPECT_EQ(Board().BattlesThisTurn(), 3);
    EXPECT_EQ(Board().GameMode(), 8);
    // The army window is redrawn once for the whole combat, not once for each unit in it.
    EXPECT_EQ(rig.ports.windows.allArmies->allRefreshCount, 1);
}

TEST_F(ExecuteCommandTest, AttackFromTheNetworkTakesTheNextSlotAndReportsATargetlessAttackAsFalse) {
    StartLocal();
    board::UnitRef blueKnight = Place(0, 1, 1);
    PlayUntilTurn(2);
    // A preview left its combat at the counter; a command from the network never fights on it.
    Board().CombatCount(Board().CombatCount() + 1);
    const std::int32_t preview = Board().CombatCount();
    // An empty combat stands in for the preview. The attack must go to the slot after it, or it
    // would overwrite what this machine's player is looking at.
    Board().CombatArray()[static_cast<std::size_t>(preview)] = std::make_shared<board::CombatData>();

    // Nobody stands between or around: the Knight has nothing to hit.
    EXPECT_FALSE(Board().ExecuteAttack(1, 3, true));

    // An attack without a target is still a full combat: it takes a slot and a caption, clears the
    // attack flag and costs one move point, 3 to 2. False is the only sign that nobody was hit.
    EXPECT_EQ(Board().CombatCount(), preview + 1);
    EXPECT_EQ(Board().dicCombat().at("2ターン目青軍 1戦目"), preview + 1);
    EXPECT_NE(Board().CombatArray()[static_cast<std::size_t>(preview + 1)], nullptr);
    EXPECT_FALSE(blueKnight->myuuAttackAbleFlag());
    EXPECT_EQ(blueKnight->myuuRestMovePoint(), 2);
}

TEST_F(ExecuteCommandTest, LocalAttackWithoutItsPreviewFightsOnACombatOfItsOwn) {
    StartLocal();
    Place(0, 1, 1);
    Place(0, 2, 5);
    PlayUntilTurn(2);
    // Traced from start: the two attacks take +1 and +2, the preview of 1 to 3 takes +3, and the
    // attack from 5 to 7 takes +4 because the preview's cells do not match its own.
    const std::int32_t start = Board().CombatCount();

    // No preview at all, twice: each attack takes a slot of its own, never the one before.
    Board().ExecuteAttack(1, 3, false);
    const auto first = Board().CombatArray()[static_cast<std::size_t>(start + 1)];
    Board().ExecuteAttack(5, 7, false);
    EXPECT_EQ(Board().CombatCount(), start + 2);
    EXPECT_EQ(Board().CombatArray()[static_cast<std::size_t>(start + 1)], first);
    EXPECT_NE(Board().CombatArray()[static_cast<std::size_t>(start + 2)], first);

    // A preview between other cells is not this attack's.
    Board().PreviewAttack(1, 3);
    const auto preview = Board().CombatArray()[static_cast<std::size_t>(start + 3)];
    Board().ExecuteAttack(5, 7, false);
    EXPECT_EQ(Board().CombatCount(), start + 4);
    // The caption counts combats fought and the slot counts combats created, so the third battle
    // sits in the fourth slot.
    EXPECT_EQ(Board().dicCombat().at("2ターン目青軍 3戦目"), start + 4);
    EXPECT_TRUE(preview->LogText().empty()) << "the preview's combat was never fought";
}

TEST_F(ExecuteCommandTest, AttackFromTheNetworkLeavesNoStrayHighlightOnAnotherMachine) {
    StartNetwork(1);
    Place(0, 1, 1);
    // Cell 6 lies between 1 and 12, so Red's Knight is the target of the attack below.
    board::UnitRef redKnight = Place(1, 1, 6);
    // Left from this machine's own earlier commands: a combat-area mark and a move-map zero.
    Board().Field().SetRepair(9, 1);
    Board().Field().SetMove(9, 0);
    Board().SetMode(15);
    Board().SetMode(15);
    ASSERT_EQ(Board().GameMode(), 9);

    EXPECT_TRUE(Board().ExecuteAttack(1, 12, true));

    // Cell 9 has no part in this attack, so applying it has to clear the marks of the whole field
    // and not just those around the fight.
    EXPECT_EQ(Tile(9), 0);
    EXPECT_EQ(Board().GameMode(), 9);
    EXPECT_FALSE(redKnight->myuuAttackAbleFlag());
}

TEST_F(ExecuteCommandTest, AttackerThatFallsLeavesItsCellEmptyAndKeepsItsMovePoints) {
    StartLocal();
    board::UnitRef redArcher = Place(1, 2, 18);
    Place(0, 1, 17);
    PlayUntilTurn(3);
    // The Archer has 120 hit points, so 1 is left and the Knight's 40 fells it before it can
    // strike.
    redArcher->Damage(119);  // one hit point left; Blue's Knight is faster

    EXPECT_TRUE(Board().ExecuteAttack(18, 16, true));

    EXPECT_EQ(At(18), nullptr);
    EXPECT_EQ(redArcher->myuuNowPosition(), -1);
    // The move point for attacking is taken from a survivor; a fallen attacker keeps its 3.
    EXPECT_EQ(redArcher->myuuRestMovePoint(), 3);
    // The last line is the Archer's own turn in the order: it is reported as lying there and does
    // not strike.
    EXPECT_EQ(Combat(Board().CombatCount()).LogText(),
              "青軍のKnightは剣で斬りつけた！\r\n"
              "赤軍のArcherは 40のダメージ。\r\n"
              "赤軍のArcherは倒れた。\r\n"
              "赤軍のArcherは倒れている。。。\r\n");
}

}  // namespace
}  // namespace vasq::test
