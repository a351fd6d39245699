/*
 * Sends mouse events to the board and checks what comes of them: the boxes asked, the units,
 * terrain, tiles and menus left behind, and the commands sent to the network. The table tests
 * start a new game for each case, so nothing carries over. A command test sets the selection and
 * the mode, queues its answers with ExpectBox and then clicks, because the boxes are answered
 * while the click is still being handled. Modes appear as numbers: 8 idle, 9 another army's turn,
 * 10 move, 11 attack, 12 summon, 13 repair, 16 decided game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ClickFixture.h"

namespace vasq::test {
namespace {

using board::MsgButtons;
using board::MsgIcon;
using model::GlobalStatus;
using Menus = std::map<MenuItem, bool>;
using Lines = std::vector<std::string>;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class ClickTest : public ClickFixture {};

// Box equality compares the buttons, icon, title and default button as well as the prompt, so each
// constant spells out a whole request. The default button stays at 1 here.
const Box kMoveBox{"ここに移動します。", MsgButtons::OKCancel, MsgIcon::Question, "移動先確認"};
// Three answers are needed because moving and occupying are separate: Yes does both, No only
// moves, Cancel does neither.
const Box kOccupyBox{"ここを占領しますか？", MsgButtons::YesNoCancel, MsgIcon::Question, "占領確認"};
const Box kBlockedBox{"そこには移動できません。", MsgButtons::OKOnly, MsgIcon::None, "移動先確認"};
const Box kAttackBox{"この範囲で戦闘を開始します。", MsgButtons::OKCancel, MsgIcon::Question, "戦闘範囲確認"};
const Box kNoTargetBox{"攻撃可能な目標が存在しません。", MsgButtons::OKOnly, MsgIcon::Critical, "攻撃できません。"};
const Box kSummonBox{"ここに召喚します。", MsgButtons::OKCancel, MsgIcon::Question, "召喚確認"};
const Box kNoSummonBox{"ここには召喚できません。", MsgButtons::OKOnly, MsgIcon::None, "召喚不可"};
const Box kNoMPBox{"マスターのHitPointが足りません。", MsgButtons::OKOnly, MsgIcon::None, "回復不可"};

TEST_F(ClickTest, MouseOutsideTheCellsOrBeforeAGameChangesNothing) {
    // A board without a game has no selected cell, hence the -1 below; the handlers must get
    // through all four events in that state.
    rig.MakeBoard();
    Board().picMapDisplay_MouseUp(kLeft, 0, 20, 20);
    Board().picMapDisplay_MouseUp(kRight, 0, 20, 20);
    Board().picMapDisplay_MouseMove(0, 0, 20, 20);
    Board().picMapDisplay_DblClick();
    EXPECT_EQ(Board().SelectedCell(), -1);
    EXPECT_TRUE(Main().statusShown.empty());
    EXPECT_TRUE(MapView().popups.empty());

    StartLocal();
    // Starting a game may already have shown the status window, so the points below are checked
    // against this count and not against zero.
    const int shownAtStart = rig.ports.windows.fieldStatus->showCount;
    // Cells are numbered row x 5 + column, so a column past the end of a row that went unchecked
    // would land on a cell of the next row. Odd rows begin further right, which leaves x = 10 at y
    // = 49 outside their first tile.
    const struct {
        const char* what;
        float x, y;
    } points[] = {
        {"left of an odd row's first tile", 10, 49},
        {"above the picture", 20, -40},
        {"past the end of a row", 200, 20},
        {"below the last row", 20, 200},
        {"far outside", 1e9f, 1e9f},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.what);
        for (std::int16_t button : {kLeft, kRight}) {
            Board().picMapDisplay_MouseUp(button, 0, p.x, p.y);
            Board().picMapDisplay_MouseMove(button, 0, p.x, p.y);
        }
        // Cell 0 is what the start selected; a point off the map neither moves nor clears the
        // selection.
        EXPECT_EQ(Board().SelectedCell(), 0);
        EXPECT_EQ(rig.ports.windows.fieldStatus->showCount, shownAtStart);
        EXPECT_TRUE(MapView().popups.empty());
        EXPECT_TRUE(Main().statusShown.empty());
        // Still empty because the mouse has not yet been over a real cell in this game.
        EXPECT_FALSE(Board().LastHoverCell().has_value());
    }
}

TEST_F(ClickTest, IdleClickSelectsTheCellAndTheRightButtonAlsoPopsUpItsMenu) {
    struct Case {
        const char* what;
        bool otherTurn;  // a network machine during Blue's turn
        std::int16_t button;
        std::int32_t cell;
        std::int32_t selected;
        // By how much the status window's show count rises. A left click on the cell already
        // selected adds nothing, while a right click there shows the window again.
        int statusShown;
        std::vector<MenuItem> popups;
    } cases[] = {
        {"left on the selected cell", false, kLeft, 0, 0, 0, {}},
        {"left on an empty cell", false, kLeft, 3, 3, 1, {}},
        {"right on the selected unit", false, kRight, 0, 0, 1, {MenuItem::mnuOpe}},
        {"right on an empty cell", false, kRight, 3, 3, 1, {MenuItem::mnuGame}},
        {"other turn, left on a unit", true, kLeft, 19, 19, 1, {}},
        {"other turn, right on a unit", true, kRight, 19, 19, 1, {MenuItem::mnuOpe}},
        {"other turn, right on an empty cell", true, kRight, 3, 3, 1, {MenuItem::mnuGame}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherTurn) {
            // This machine plays team 1 while Blue, team 0, has the first turn, so the game starts
            // in mode 9.
            StartNetwork(1);
        } else {
            StartLocal();
        }
        // The selection must start at 0, or the cases named "on the selected cell" would test
        // something else.
        ASSERT_EQ(Board().GameMode(), c.otherTurn ? 9 : 8);
        ASSERT_EQ(Board().SelectedCell(), 0);
        const int shownBefore = rig.ports.windows.fieldStatus->showCount;

        Click(c.cell, c.button);

        EXPECT_EQ(Board().SelectedCell(), c.selected);
        EXPECT_EQ(rig.ports.windows.fieldStatus->showCount - shownBefore, c.statusShown);
        EXPECT_EQ(MapView().popups, c.popups);
        // Selecting and opening a menu leave the mode alone; only a command chosen afterwards
        // would change it.
        EXPECT_EQ(Board().GameMode(), c.otherTurn ? 9 : 8);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(ClickTest, ClickAfterTheGameIsDecidedDoesNothing) {
    StartLocal();
    // The mode is set directly, without playing the game to its end. The right button must then
    // open no menu either, although it does so in modes 8 and 9.
    Board().SetMode(16);
    for (std::int16_t button : {kLeft, kRight}) Click(3, button);
    EXPECT_EQ(Board().SelectedCell(), 0);
    EXPECT_TRUE(MapView().popups.empty());
    EXPECT_EQ(Board().GameMode(), 16);
}

TEST_F(ClickTest, RightClickInACommandModeGoesBackToIdleWithoutItsHighlight) {
    for (std::int32_t mode : {10, 11, 12, 13}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        StartLocal();
        Knight(1, 3);
        // Move and attack start from the selected unit, so the Knight on 1 is selected for them;
        // for summon and repair the selection stays on the Master's cell 0.
        Board().SelectCell(mode == 11 || mode == 10 ? 1 : 0);
        Board().SetMode(mode);
        // An attack click raises this counter as soon as it previews its area, even if the player
        // then cancels. Comparing it shows that the right click did not pass through that path.
        const std::int32_t combats = Board().CombatCount();

        // Cell 11 is two steps from the Knight, the distance at which attacks are aimed, and cell
        // 2 is one step from it. In modes 10 and 11 a left click there would act, so the right
        // button alone makes the difference.
        Click(mode == 11 ? 11 : 2, kRight);

        EXPECT_EQ(Board().GameMode(), 8);
        EXPECT_EQ(Board().CombatCount(), combats);
        EXPECT_EQ(At(1)->myuuNowPosition(), 1);
        EXPECT_TRUE(MapView().popups.empty());
        EXPECT_TRUE(Boxes().empty());
        // Skips the selected cell, whose tile differs from the unit's own.
        ExpectNoHighlight();
    }
}

TEST_F(ClickTest, MoveClickAsksByTheTargetAndMovesOrOccupiesByTheAnswer) {
    struct Case {
        const char* what;
        std::int32_t points;  // the Knight's, from cell 1
        std::int32_t target;
        std::int32_t terrain;  // of the target
        MsgAnswer answer;
        Box box;
        // 1 means that the Knight has not moved; the checks at the end of the loop branch on this
        // value.
        std::int32_t knightAt;
        std::int32_t terrainAfter;
    } cases[] = {
        {"plain cell, OK", 2, 2, 0, MsgAnswer::OK, kMoveBox, 2, 0},
        {"plain cell, Cancel", 2, 2, 0, MsgAnswer::Cancel, kMoveBox, 1, 0},
        {"free gate, Yes", 2, 6, kNeutralGateId, MsgAnswer::Yes, kOccupyBox, 6, kBlueGateId},
        {"free gate, No moves only", 2, 6, kNeutralGateId, MsgAnswer::No, kOccupyBox, 6, kNeutralGateId},
        {"free gate, Cancel", 2, 6, kNeutralGateId, MsgAnswer::Cancel, kOccupyBox, 1, kNeutralGateId},
        {"free gate reached with no point left", 1, 6, kNeutralGateId, MsgAnswer::OK, kMoveBox, 6,
         kNeutralGateId},
        {"enemy gate, Yes", 2, 6, kRedGateId, MsgAnswer::Yes, kOccupyBox, 6, kBlueGateId},
        {"own gate", 2, 6, kBlueGateId, MsgAnswer::OK, kMoveBox, 6, kBlueGateId},
        {"cell of the own Master", 2, 0, 0, MsgAnswer::OK, kBlockedBox, 1, 0},
    };
    // Whether the occupation is offered depends on the points left after the step. With 2 points
    // the Knight reaches gate 6 with 1 left and is asked to occupy; with 1 point it arrives with
    // 0, so only the plain move question comes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLocal();
        // Cell 6 is a neutral gate on this field, so the terrain is replaced to make it an enemy
        // or an own gate.
        SetTerrain(c.target, c.terrain);
        board::UnitRef knight = Knight(1, c.points);
        Board().SelectCell(1);
        Board().SetMode(10);
        // Redrawn first, so that the snapshot taken next is the picture the click starts from.
        Board().RedrawCells({});
        const platform::Raster before = CellPixels(c.target);
        bool previewed = false;
        // The callback runs while the box is open, the only time the preview can be seen. It
        // writes to a local of this loop pass, so the box has to be used up by the click below.
        Host().ExpectBox(c.box.title, c.answer, [&] { previewed = CellPixels(c.target) != before; });

        Click(c.target);

        EXPECT_EQ(Boxes(), std::vector<Box>{c.box});
        // Holds for the refusal too: the own Master's cell changes its look while the box says
        // that the unit cannot go there.
        EXPECT_TRUE(previewed);
        EXPECT_EQ(knight->myuuNowPosition(), c.knightAt);
        EXPECT_EQ(At(c.knightAt), knight);
        EXPECT_EQ(TerrainId(c.target), c.terrainAfter);
        // After Cancel or a refusal the tile must match the snapshot pixel for pixel, and mode 10
        // goes on so that another target can be clicked. After a move the board is idle and the
        // selection has followed the unit.
        if (c.knightAt == 1) {
            EXPECT_EQ(CellPixels(c.target), before) << "the preview stays";
            EXPECT_EQ(Board().GameMode(), 10);
        } else {
            EXPECT_EQ(Board().GameMode(), 8);
            EXPECT_EQ(Board().SelectedCell(), c.target);
        }
    }
}

TEST_F(ClickTest, MoveClickOnTheUnitsOwnCellAsksToOccupyAFreeGateThere) {
    struct Case {
        const char* what;
        std::int32_t terrain;
        // An empty list means that the click must ask nothing at all, as on an own gate or plain
        // ground.
        std::vector<std::pair<Box, MsgAnswer>> boxes;
        std::int32_t terrainAfter;
    } cases[] = {
        {"neutral gate, Yes", kNeutralGateId, {{kOccupyBox, MsgAnswer::Yes}}, kBlueGateId},
        {"neutral gate, No", kNeutralGateId, {{kOccupyBox, MsgAnswer::No}}, kNeutralGateId},
        {"neutral gate, Cancel", kNeutralGateId, {{kOccupyBox, MsgAnswer::Cancel}}, kNeutralGateId},
        {"enemy gate, Yes", kRedGateId, {{kOccupyBox, MsgAnswer::Yes}}, kBlueGateId},
        {"own gate", kBlueGateId, {}, kBlueGateId},
        {"plain ground", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLocal();
        SetTerrain(1, c.terrain);
        board::UnitRef knight = Knight(1, 2);
        Board().SelectCell(1);
        Board().SetMode(10);
        std::vector<Box> expected;
        // Queues the answers and collects the same boxes as the expected list, so the two cannot
        // drift apart.
        for (const auto& [box, answer] : c.boxes) {
            Host().ExpectBox(box.title, answer);
            expected.push_back(box);
        }

        Click(1);

        EXPECT_EQ(Boxes(), expected);
        EXPECT_EQ(TerrainId(1), c.terrainAfter);
        EXPECT_EQ(At(1), knight);
        // Occupying costs one move point. Yes on the neutral gate turns terrain 1 into 2, so the
        // Knight drops from 2 points to 1 and the board goes idle; where the terrain stays the
        // same, both points and mode 10 remain.
        EXPECT_EQ(knight->myuuRestMovePoint(), c.terrainAfter == c.terrain ? 2 : 1);
        EXPECT_EQ(Board().GameMode(), c.terrainAfter == c.terrain ? 10 : 8);
        // The unit stays selected on the gate it took.
        if (c.terrainAfter != c.terrain) {
            EXPECT_EQ(Tile(1), model::GlobalStatus::gcArraySelected(0));
        }
    }
}

TEST_F(ClickTest, MoveClickOnACellOutOfReachDoesNothing) {
    StartLocal();
    board::UnitRef knight = Knight(1, 2);
    Board().SelectCell(1);
    Board().SetMode(10);
    // Cell 18 is three rows below the Knight's, so at least three steps away, and 2 points cannot
    // reach it. Unlike the own Master's cell, it does not even bring up a refusal.
    Click(18);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(At(1), knight);
    EXPECT_EQ(Board().GameMode(), 10);
}

TEST_F(ClickTest, AttackClickPreviewsTheCombatAndFightsOnlyWhenConfirmed) {
    struct Case {
        const char* what;
        std::int32_t target;
        std::vector<std::pair<Box, MsgAnswer>> boxes;
        // The counter goes up with the preview, not with the fight: Cancel and an area without a
        // target count as 1, and only a click on a cell that is no target counts as 0.
        std::int32_t newCombats;
        bool fought;
    } cases[] = {
        {"OK", 18, {{kAttackBox, MsgAnswer::OK}}, 1, true},
        {"Cancel", 18, {{kAttackBox, MsgAnswer::Cancel}}, 1, false},
        {"nobody to hit", 6, {{kNoTargetBox, MsgAnswer::OK}}, 1, false},
        {"a neighbour is no target", 17, {}, 0, false},
    };
    // Blue's Knight on 16 with Red's Knight next to it on 17; 18 and 6 lie two steps away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLocal();
        Knight(16, 3);
        Place(1, 1, 17)->myuuAttackAbleFlag(true);
        Board().SelectCell(16);
        Board().SetMode(11);
        // Taken after the mode is set, so it holds the highlighted target cells. An attack that
        // does not take place must bring back exactly this picture, cell 16 aside.
        std::vector<std::int32_t> ring = Board().Tiles();
        const std::int32_t combats = Board().CombatCount();
        std::vector<Box> expected;
        for (const auto& [box, answer] : c.boxes) {
            Host().ExpectBox(box.title, answer);
            expected.push_back(box);
        }

        Click(c.target);

        EXPECT_EQ(Boxes(), expected) << "no command error follows";
        EXPECT_EQ(Board().CombatCount(), combats + c.newCombats);
        // A fight adds one caption to the result window; a cancelled preview must not open it.
        EXPECT_EQ(rig.ports.windows.combatResult->captions.size(), c.fought ? 1u : 0u);
        // Without a fight the attack mode stays on, so the player can aim again.
        EXPECT_EQ(Board().GameMode(), c.fought ? 8 : 11);
        if (!c.fought) {
            // The attacker's own cell leaves the combat area with its unit's tile.
            ring[16] = Tile(16);
            EXPECT_EQ(Board().Tiles(), ring) << "the combat area is removed";
            // A following right click leaves the counter as it is.
            Click(c.target, kRight);
            EXPECT_EQ(Board().CombatCount(), combats + c.newCombats);
            EXPECT_EQ(Board().GameMode(), 8);
        }
    }
}

TEST_F(ClickTest, AttackThatDecidesTheGameLeavesNoHighlightAndTheStatusOnItsCell) {
    StartLocal();
    // Blue's Archer two steps left of Red's Master, which has 1 MP left.
    board::UnitRef archer = Place(0, 2, 17);
    archer->myuuAttackAbleFlag(true);
    Board().RedrawCells({17});
    // With a single point left, any damage the Archer does is enough to bring the Master down.
    Slot(1, 0)->myuuHitPoint(1);
    Board().SelectCell(17);
    Board().ShowStatusForm();
    Board().SetMode(11);
    Host().ExpectBox(kAttackBox.title, MsgAnswer::OK);
    // Queued second because the victory box appears only after the attack has been confirmed and
    // fought.
    Host().ExpectBox("勝利", MsgAnswer::OK);

    Click(19);

    // Stops here if the game was not decided, since the checks below describe only a finished
    // game.
    ASSERT_EQ(Board().GameMode(), board::cmGameOver);
    EXPECT_EQ(At(19), nullptr);
    // Does not use ExpectNoHighlight, which passes over the selected cell: once the game is
    // decided, that cell must show its own tile as well.
    for (std::int32_t cell = 0; cell < 20; ++cell) {
        const board::UnitRef& unit = At(cell);
        const std::int32_t own = !unit ? 0
                                 : unit->myuuAttackAbleFlag() ? model::GlobalStatus::gcArrayNormal(unit->myuuTeamNumber())
                                                              : model::GlobalStatus::gcArrayComplete(unit->myuuTeamNumber());
        EXPECT_EQ(Tile(cell), own) << "cell " << cell;
    }
    // The status window still names the attacker's cell 17, not the emptied target 19.
    EXPECT_EQ(rig.ports.windows.fieldStatus->TextOf(board::FieldStatusPort::Text::txtIndexCoordinatePoints), "17");
}

TEST_F(ClickTest, SummonClickAsksOnAMarkedCellAndRefusesAnyOther) {
    struct Case {
        const char* what;
        std::int32_t cell;
        std::int32_t terrain;
        MsgAnswer answer;
        Box box;
        bool summoned;
    } cases[] = {
        {"marked cell, OK", 1, 0, MsgAnswer::OK, kSummonBox, true},
        {"marked cell, Cancel", 5, 0, MsgAnswer::Cancel, kSummonBox, false},
        {"cell not next to the Master", 3, 0, MsgAnswer::OK, kNoSummonBox, false},
        {"the Master's own cell", 0, 0, MsgAnswer::OK, kNoSummonBox, false},
        {"marked cell of rock", 5, kRockId, MsgAnswer::OK, kNoSummonBox, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLocal();
        // Cell 5 borders the Master and is offered in the Cancel case, so in the rock case the
        // terrain alone is what gets it refused.
        SetTerrain(c.cell, c.terrain);
        board::UnitRef archer = Slot(0, 2);
        board::UnitRef master = Slot(0, 0);
        const std::int32_t mp = master->myuuHitPoint();
        Board().SetMode(12);
        // Both calls return references, so the test writes the pending summon straight into the
        // board: slot 2, the Archer, at a cost of 360.
        Board().SummonUnitIndex() = 2;
        Board().SummonCost() = 360;
        Board().RedrawCells({});
        const platform::Raster before = CellPixels(c.cell);
        bool previewed = false;
        Host().ExpectBox(c.box.title, c.answer, [&] { previewed = CellPixels(c.cell) != before; });

        Click(c.cell);

        EXPECT_EQ(Boxes(), std::vector<Box>{c.box});
        // Only a cell that can be summoned to gets a preview. This differs from the move click,
        // which also changes the tile it refuses.
        EXPECT_EQ(previewed, c.box == kSummonBox);
        // A position of -1 means that the unit is not on the field.
        EXPECT_EQ(archer->myuuNowPosition(), c.summoned ? c.cell : -1);
        // The Master pays with its own hit points, and only when the summon goes through.
        EXPECT_EQ(master->myuuHitPoint(), c.summoned ? mp - 360 : mp);
        EXPECT_EQ(Board().GameMode(), c.summoned ? 8 : 12);
        if (!c.summoned) {
            EXPECT_EQ(CellPixels(c.cell), before);
        }
    }
}

TEST_F(ClickTest, RepairClickStatesTheCostAndRepairsOnOK) {
    struct Case {
        const char* what;
        // Also the cost, since one point of damage costs the Master one point to heal.
        std::int32_t damage;
        // Must be greater than the cost, not equal to it: for a cost of 50 the question comes at
        // 51, while 50 gets the refusal, so a repair cannot take the Master to zero.
        std::int32_t masterMP;
        MsgAnswer answer;
        Box box;
        bool repaired;
    } cases[] = {
        {"hurt, OK", 50, 500, MsgAnswer::OK,
         {"ユニット: Knightを回復するのにMPが 50かかります。\r\n回復しますか？", MsgButtons::OKCancel,
          MsgIcon::Question, "回復確認", 1},
         true},
        {"hurt, Cancel", 50, 51, MsgAnswer::Cancel,
         {"ユニット: Knightを回復するのにMPが 50かかります。\r\n回復しますか？", MsgButtons::OKCancel,
          MsgIcon::Question, "回復確認", 1},
         false},
        {"unhurt, the question leans to Cancel", 0, 500, MsgAnswer::OK,
         {"ユニット: Knightは回復の必要はありません。\r\n回復するのにMPが0かかりますが回復しますか？",
          MsgButtons::OKCancel, MsgIcon::Question, "回復確認", 2},
         true},
        {"cost equal to the Master's MP", 50, 50, MsgAnswer::OK, kNoMPBox, false},
        {"cost above the Master's MP", 50, 10, MsgAnswer::OK, kNoMPBox, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLocal();
        board::UnitRef knight = Knight(1, 3);
        knight->Damage(c.damage);
        board::UnitRef master = Slot(0, 0);
        master->myuuHitPoint(c.masterMP);
        Board().SetMode(13);
        Host().ExpectBox(c.box.title, c.answer);

        Click(1);

        EXPECT_EQ(Boxes(), std::vector<Box>{c.box});
        // The Knight has 180 hit points when unhurt, so damage of 50 leaves 130 until the repair
        // brings back the full 180.
        EXPECT_EQ(knight->myuuHitPoint(), c.repaired ? 180 : 180 - c.damage);
        EXPECT_EQ(master->myuuHitPoint(), c.repaired ? c.masterMP - c.damage : c.masterMP);
        // Confirming a repair of an unhurt unit costs 0 but still counts as a finished command and
        // ends the mode.
        EXPECT_EQ(Board().GameMode(), c.repaired ? 8 : 13);
    }
}

TEST_F(ClickTest, RepairClickOffTheTargetsDoesNothing) {
    StartLocal();
    Knight(1, 3)->Damage(50);
    Board().SetMode(13);
    // The own Master, an empty cell and the enemy Master: none is a repair target, and the click
    // is ignored without a box.
    for (std::int32_t cell : {0, 2, 19}) Click(cell);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(At(1)->myuuHitPoint(), 130);
    EXPECT_EQ(Board().GameMode(), 13);
}

TEST_F(ClickTest, CommandThatTheBoardRefusesOrAppliesAsInconsistentShowsTheCommandError) {
    struct Case {
        const char* what;
        // Run after StartLocal, which replaces the board; anything set up earlier would be lost
        // with the old one.
        std::function<void()> given;
        std::int32_t cell;
        Box question;
        MsgAnswer answer;
    } cases[] = {
        {"summon of a unit already on the field",
         [this] {
             Knight(10, 3);
             Board().SetMode(12);
             Board().SummonUnitIndex() = 1;
         },
         1, kSummonBox, MsgAnswer::OK},
        {"occupation without a move point left",
         [this] {
             SetTerrain(1, kNeutralGateId);
             Knight(1, 0);
             Board().SelectCell(1);
             Board().SetMode(10);
         },
         1, kOccupyBox, MsgAnswer::Yes},
    };
    // In both cases the click itself finds nothing wrong and asks its question. The fault shows
    // only when the confirmed command is carried out: the Knight of slot 1 already stands on 10,
    // or it has 0 points for an occupation that costs 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLocal();
        c.given();
        Host().ExpectBox(c.question.title, c.answer);
        Host().ExpectBox(kCommandErrorBox.title);

        Click(c.cell);

        EXPECT_EQ(Boxes(), (std::vector<Box>{c.question, kCommandErrorBox}));
    }
}

TEST_F(ClickTest, GateIsNotOccupiedWhenTheMoveBeforeItIsRefused) {
    for (bool network : {false, true}) {
        SCOPED_TRACE(network ? "network game" : "local game");
        if (network) {
            StartNetwork(0);
        } else {
            StartLocal();
        }
        // Two points would cover both the step to gate 6 and its occupation, so the arriving Red
        // unit is the only reason for the failure.
        board::UnitRef knight = Knight(1, 2);
        Board().SelectCell(1);
        Board().SetMode(10);
        rig.ports.network.sent.clear();
        // While the question is open a Red unit arrives on the gate (a command from the network).
        Host().ExpectBox(kOccupyBox.title, MsgAnswer::Yes, [this] { Place(1, 1, 6); });
        Host().ExpectBox(kCommandErrorBox.title);

        Click(6);

        EXPECT_EQ(Boxes(), (std::vector<Box>{kOccupyBox, kCommandErrorBox}));
        // Yes stands for a move followed by an occupation. With the move refused, the second half
        // must not run, or the gate would be taken from a distance.
        EXPECT_EQ(TerrainId(6), kNeutralGateId);
        EXPECT_EQ(At(1), knight);
        // In a network game the refusal comes before anything is sent, so the other machines never
        // see half of the command.
        EXPECT_TRUE(rig.ports.network.sent.empty());
    }
}

TEST_F(ClickTest, ConfirmedCommandInANetworkGameIsOnlySent) {
    struct Case {
        const char* what;
        std::function<void()> given;
        std::int32_t cell;
        std::vector<std::pair<std::string, MsgAnswer>> answers;
        // The exact lines in the order sent. An occupation with a move takes two, and the move
        // must come first because the unit has to stand on the gate before it takes it.
        Lines sent;
    } cases[] = {
        {"move",
         [this] {
             Knight(1, 2);
             Board().SelectCell(1);
             Board().SetMode(10);
         },
         2, {{"移動先確認", MsgAnswer::OK}}, {"Move 1 2"}},
        {"move and occupation",
         [this] {
             Knight(1, 2);
             Board().SelectCell(1);
             Board().SetMode(10);
         },
         6, {{"占領確認", MsgAnswer::Yes}}, {"Move 1 6", "Occupation 6"}},
        {"attack",
         [this] {
             Knight(16, 3);
             Place(1, 1, 17)->myuuAttackAbleFlag(true);
             Board().SelectCell(16);
             Board().SetMode(11);
         },
         18, {{"戦闘範囲確認", MsgAnswer::OK}}, {"Attack 16 18"}},
        {"summon",
         [this] {
             Board().SetMode(12);
             Board().SummonUnitIndex() = 2;
             Board().SummonCost() = 360;
         },
         5, {{"召喚確認", MsgAnswer::OK}}, {"Summon 2 5"}},
        {"repair",
         [this] {
             Knight(1, 2)->Damage(30);
             Board().SetMode(13);
         },
         1, {{"回復確認", MsgAnswer::OK}}, {"Heal 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartNetwork(0);
        c.given();
        rig.ports.network.sent.clear();
        // The save text stands for the whole state of the game, so one comparison covers units,
        // terrain and points together.
        const std::string before = SaveTextNow();
        const std::int32_t mode = Board().GameMode();
        for (const auto& [title, answer] : c.answers) Host().ExpectBox(title, answer);

        Click(c.cell);

        EXPECT_EQ(rig.ports.network.sent, c.sent);
        EXPECT_EQ(SaveTextNow(), before) << "nothing is applied before the echo";
        // The board stays in the command mode, since the command has only been sent and not yet
        // carried out here.
        EXPECT_EQ(Board().GameMode(), mode);
        EXPECT_EQ(Boxes().size(), c.answers.size()) << "no command error";
        EXPECT_TRUE(rig.ports.windows.combatResult->captions.empty());
    }
}

TEST_F(ClickTest, DoubleClickShowsTheDetailOfTheSelectedUnitOnly) {
    rig.MakeBoard();
    Board().picMapDisplay_DblClick();
    EXPECT_FALSE(rig.ports.windows.unitDetail->visible);

    StartLocal();
    // A double click carries no position and works on the selected cell, so each one needs a click
    // before it to choose that cell.
    Click(3);
    Board().picMapDisplay_DblClick();
    EXPECT_FALSE(rig.ports.windows.unitDetail->visible);

    Click(0);
    Board().picMapDisplay_DblClick();
    EXPECT_TRUE(rig.ports.windows.unitDetail->visible);
    EXPECT_EQ(rig.ports.windows.unitDetail->TextOf(board::UnitDetailPort::Text::txtName),
              Slot(0, 0)->myuuUnitConstantData()->myudName());
}

TEST_F(ClickTest, HoverReportsTheUnitUnderTheMouseOnlyWhenTheCellChanges) {
    StartLocal();
    const std::string master = Slot(0, 0)->myuuName();
    Hover(3);
    Hover(3, 10);
    Hover(0);
    Hover(0, 5);
    Board().picMapDisplay_MouseMove(0, 0, 10, 49);  // no cell: nothing, and the last cell stays
    Hover(0);
    Hover(4);
    // Seven mouse moves give three reports: an empty text for cell 3, the Master's name for cell 0
    // and an empty text for cell 4. Coming back to 0 from outside the cells is no change, because
    // 0 was still the last cell.
    EXPECT_EQ(Main().statusShown, (Lines{"", master, ""}));
    EXPECT_EQ(Board().LastHoverCell(), 4);
}

TEST_F(ClickTest, HoveredUnitIsShownAgainWhenACommandOrTurnChangeChangesIt) {
    StartLocal();
    const std::string redMaster = Slot(1, 0)->myuuName();
    // A poisoned Red Master under the mouse: the turn change bites it.
    Slot(1, 0)->myuuCondition(model::ucPoisoned);
    Hover(19);
    // Setting mode 14 passes the turn from Blue to Red at once, as the next line checks.
    Board().SetMode(14);
    ASSERT_EQ(Board().CurrentTeam(), 1);
    // The same name twice: once for the hover and once for the refresh after the turn change, with
    // no mouse move between them.
    EXPECT_EQ(Main().statusShown, (Lines{redMaster, redMaster}));
    EXPECT_EQ(Main().hitPointShown, Slot(1, 0)->myuuHitPoint());

    // An empty cell under the mouse gets the unit summoned onto it.
    StartLocal();
    Hover(1);
    Board().SummonCost() = 10;
    // Puts slot 1, the Knight, on cell 1 without a click, so the second status text can only come
    // from the command itself.
    ASSERT_TRUE(Board().ExecuteSummon(1, 1, false));
    EXPECT_EQ(Main().statusShown, (Lines{"", Slot(0, 1)->myuuName()}));
    EXPECT_EQ(Main().hitPointShown, Slot(0, 1)->myuuHitPoint());
}

TEST_F(ClickTest, MenusFitTheSelectedCell) {
    struct Case {
        const char* what;
        std::function<void()> given;
        std::int32_t cell;
        // Compared as a whole map, so an item the update should leave alone must be missing here.
        // Visibility follows the kind of unit: a Master gets summon and repair but no attack, a
        // Knight the reverse.
        Menus visible;
        // Set apart from visibility, so a hidden item can still be enabled, like summon for a
        // Knight. An own unit's commands need move points, and attack also needs the unit's attack
        // flag.
        Menus enabled;
    };
    using M = MenuItem;
    const Case cases[] = {
        {"own Master free to act", [] {}, 0,
         {{M::mnuOpeMove, true}, {M::mnuOpeAttack, false}, {M::mnuOpeSummon, true},
          {M::mnuOpeRepair, true}, {M::mnuOpeHr1, true}},
         {{M::mnuOpe, true}, {M::mnuGameTurnEnd, true}, {M::mnuOpeMove, true},
          {M::mnuOpeAttack, true}, {M::mnuOpeSummon, true}, {M::mnuOpeRepair, true}}},
        {"own Master without move points", [this] { Slot(0, 0)->myuuRestMovePoint(0); }, 0,
         {{M::mnuOpeMove, true}, {M::mnuOpeAttack, false}, {M::mnuOpeSummon, true},
          {M::mnuOpeRepair, true}, {M::mnuOpeHr1, true}},
         {{M::mnuOpe, true}, {M::mnuGameTurnEnd, true}, {M::mnuOpeMove, false},
          {M::mnuOpeAttack, false}, {M::mnuOpeSummon, false}, {M::mnuOpeRepair, false}}},
        {"own Knight that may attack", [this] { Knight(1, 3); }, 1,
         {{M::mnuOpeMove, true}, {M::mnuOpeAttack, true}, {M::mnuOpeSummon, false},
          {M::mnuOpeRepair, false}, {M::mnuOpeHr1, true}},
         {{M::mnuOpe, true}, {M::mnuGameTurnEnd, true}, {M::mnuOpeMove, true},
          {M::mnuOpeAttack, true}, {M::mnuOpeSummon, true}, {M::mnuOpeRepair, true}}},
        {"own Knight that has attacked", [this] { Knight(1, 3)->myuuAttackAbleFlag(false); }, 1,
         {{M::mnuOpeMove, true}, {M::mnuOpeAttack, true}, {M::mnuOpeSummon, false},
          {M::mnuOpeRepair, false}, {M::mnuOpeHr1, true}},
         {{M::mnuOpe, true}, {M::mnuGameTurnEnd, true}, {M::mnuOpeMove, true},
          {M::mnuOpeAttack, false}, {M::mnuOpeSummon, true}, {M::mnuOpeRepair, true}}},
        {"enemy Master", [this] { Slot(1, 0)->myuuRestMovePoint(0); }, 19,
         {{M::mnuOpeMove, false}, {M::mnuOpeAttack, false}, {M::mnuOpeSummon, false},
          {M::mnuOpeRepair, false}, {M::mnuOpeHr1, false}},
         {{M::mnuOpe, true}, {M::mnuGameTurnEnd, true}, {M::mnuOpeMove, false},
          {M::mnuOpeAttack, false}, {M::mnuOpeSummon, false}, {M::mnuOpeRepair, false}}},
        {"empty cell: the turn end stays the current army's", [] {}, 3, {},
         {{M::mnuOpe, false}, {M::mnuGameTurnEnd, true}}},
        {"game over", [this] { Board().SetMode(16); }, 3,
         {{M::mnuOpe, false}, {M::mnuGame, true}},
         {{M::mnuOpe, false}, {M::mnuGameGameEnd, true}, {M::mnuGameSave, false},
          {M::mnuGameTurnEnd, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLocal();
        c.given();
        // Cleared after the setup, which may update the menus itself, so the maps hold only what
        // SelectCell sets.
        Main().menuVisible.clear();
        Main().menuEnabled.clear();

        Board().SelectCell(c.cell);

        EXPECT_EQ(Main().menuVisible, c.visible);
        EXPECT_EQ(Main().menuEnabled, c.enabled);
    }
}

TEST_F(ClickTest, MenusOnAnotherArmysTurnHideEveryCommandAndLockTheTurnEnd) {
    StartNetwork(1);
    ASSERT_EQ(Board().GameMode(), 9);
    Main().menuVisible.clear();
    Main().menuEnabled.clear();
    // Written through the returned reference, which changes the selection without the menu update
    // that SelectCell brings.
    Board().SelectedCell() = -1;

    Board().UpdateMenus();

    EXPECT_EQ(Board().SelectedCell(), 0) << "no selection counts as the first cell";
    using M = MenuItem;
    EXPECT_EQ(Main().menuVisible, (Menus{{M::mnuOpeMove, false}, {M::mnuOpeAttack, false},
                                         {M::mnuOpeSummon, false}, {M::mnuOpeRepair, false},
                                         {M::mnuOpeHr1, false}}));
    // The command items are hidden but their enabled state is not touched, so just two entries
    // appear. The unit menu stays enabled because Blue's Master stands on cell 0.
    EXPECT_EQ(Main().menuEnabled, (Menus{{M::mnuOpe, true}, {M::mnuGameTurnEnd, false}}));
}

}  // namespace
}  // namespace vasq::test
