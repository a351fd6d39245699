/*
 * Checks what the board paints and marks as SetMode enters and leaves the highlight modes: 10 for
 * the move range, 11 for the attack ring, 12 for summon targets, 13 for repair targets, with 8 as
 * the idle mode that takes the highlight away. A test selects a cell, switches the mode and
 * compares tiles or marks as rows of digits, one string per map row of six cells. Redraws are
 * counted from the areas the map view was told to repaint, so setup steps that repaint cells have
 * to be forgotten first. The last test lays the combat area over the attack ring and takes it off
 * again.
 */
#include "ModesFixture.h"

namespace vasq::test {
namespace {

using Rows = std::vector<std::string>;

class ModesHighlightsTest : public ModesFixture {
protected:
    ModesHighlightsTest() {
        // Must come first: the picture is sized during the start, and the count read after it is
        // the baseline for ExpectCellRedraws.
        StartLocal();
        resizedAtStart_ = MapView().resizedCount;
    }

    board::UnitRef Mover() { return Unit(0, 1); }
    // Only the cells concerned are redrawn, never the whole picture.
    void ExpectCellRedraws(std::size_t cells) {
        EXPECT_EQ(MapView().changedAreas.size(), cells);
        EXPECT_EQ(MapView().resizedCount, resizedAtStart_);
        // Emptied so that the next call counts from here; entering and leaving a mode can then be
        // checked one after the other.
        MapView().changedAreas.clear();
    }
    void ForgetRedraws() { MapView().changedAreas.clear(); }

    int resizedAtStart_ = 0;
};

TEST_F(ModesHighlightsTest, MoveRangeShowsPointsLeftAroundRockEnemiesAndAllies) {
    Board().SelectCell(kMoverCell);
    Mover()->myuuRestMovePoint(2);
    ForgetRedraws();

    // From cell 14 with 2 points, cell 7 keeps 1 and cell 1 beyond it 0. Cell 15 keeps 1 too, but
    // Red on cell 21 makes leaving it cost 2, so the range stops there. The mover's own cell
    // included, 13 cells are reached.
    Board().SetMode(10);
    // The rock blocks, the cells next to Red cost a point more to leave, the ally is passed
    // through; 5 where points are left, 4 where none are.
    EXPECT_EQ(Marks(Board().MoveMarks()), (Rows{"-00---", "01----", "0121--", "011---", "-00---"}));
    EXPECT_EQ(Tiles(), (Rows{"044008", "450000", "455500", "455880", "044005"}));
    ExpectCellRedraws(13);

    Board().SetMode(8);
    EXPECT_EQ(Tiles(), (Rows{"000008", "000000", "055000", "000880", "000005"}));
    ExpectCellRedraws(13);
}

TEST_F(ModesHighlightsTest, MoveRangeIsPaintedAnewFromTheCurrentPoints) {
    Board().SelectCell(kMoverCell);
    Mover()->myuuRestMovePoint(2);
    Board().SetMode(10);

    // With 0 points just cell 14 is in reach and turns to 4; the other 12 cells must lose their
    // tiles although the mode number stays 10.
    Mover()->myuuRestMovePoint(0);
    Board().SetMode(10);
    EXPECT_EQ(Tiles(), (Rows{"000008", "000000", "054000", "000880", "000005"}));
    EXPECT_EQ(Board().GameMode(), 10);
}

TEST_F(ModesHighlightsTest, AttackRingHoldsTheCellsTwoStepsAwayThatExist) {
    struct Case {
        const char* what;
        std::int32_t selected;
        Rows shown, removed;
    } cases[] = {
        {"in the open", kMoverCell,
         {"055508", "500500", "556050", "500580", "055505"},
         {"000008", "000000", "055000", "000880", "000005"}},
        // Removing restores the selected cell's own tile too.
        {"in the corner", kBlueMasterCell,
         {"000008", "000000", "055055", "000580", "000506"},
         {"000008", "000000", "055000", "000880", "000005"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board().SelectCell(c.selected);
        // Of the twelve ring cells around an open cell, the corner cell 29 has four on the map:
        // 16, 17, 21 and 27. Red's unit on 21 is painted over as well.
        Board().SetMode(11);
        EXPECT_EQ(Tiles(), c.shown);
        Board().SetMode(8);
        EXPECT_EQ(Tiles(), c.removed);
    }
}

TEST_F(ModesHighlightsTest, SummonTargetsAreTheEmptyNeighboursOnTheMap) {
    struct Case {
        const char* what;
        std::int32_t selected;
        Rows shown;
        std::vector<std::int32_t> targets;
    } cases[] = {
        // Red's unit keeps its tile and is no target; the rock is (terrain is checked on the click).
        {"Master in the corner", kBlueMasterCell,
         {"000008", "000000", "055000", "000885", "000056"}, {23, 28}},
        {"unit beside the rock and an ally", kMoverCell,
         {"000008", "055000", "056500", "055880", "000005"}, {7, 8, 15, 19, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board().SelectCell(c.selected);
        // Taken after the selection, so it holds the selected tile 6, which leaving mode 12 must
        // keep; leaving mode 11 does not.
        const Rows before = Tiles();
        Board().SetMode(12);
        EXPECT_EQ(Tiles(), c.shown);
        std::vector<std::int32_t> targets;
        // Runs one cell past both ends of the 30-cell map: -1 and 30 must not be targets either.
        for (std::int32_t cell = -1; cell <= 30; ++cell) {
            if (Board().Field().Summon(cell)) targets.push_back(cell);
        }
        EXPECT_EQ(targets, c.targets);

        // Leaving forgets the chosen unit and its cost.
        Board().SummonUnitIndex() = 3;
        Board().SummonCost() = 40;
        Board().SetMode(8);
        EXPECT_EQ(Board().SummonUnitIndex(), 0);
        EXPECT_EQ(Board().SummonCost(), 0);
        EXPECT_EQ(Tiles(), before);
        for (std::int32_t cell : c.targets) EXPECT_FALSE(Board().Field().Summon(cell)) << cell;
    }
}

TEST_F(ModesHighlightsTest, RepairTargetsAreTheArmysUnitsOnTheFieldButItsMaster) {
    // Slot 3 is in reserve and slot 4 empty; the mover has attacked.
    Mover()->myuuAttackAbleFlag(false);
    Board().RestoreCellColour(kMoverCell);
    // A leftover mark on cell 0, which entering mode 13 has to wipe before it marks cells 13 and
    // 14.
    Board().Field().SetRepair(0, 3);
    ForgetRedraws();

    Board().SetMode(13);
    EXPECT_EQ(Marks(Board().RepairMarks()), (Rows{"000000", "000000", "0--000", "000000", "000000"}));
    EXPECT_EQ(Tiles(), (Rows{"000008", "000000", "055000", "000880", "000006"}));
    ExpectCellRedraws(2);

    Board().SetMode(8);
    EXPECT_EQ(Marks(Board().RepairMarks()), (Rows{"000000", "000000", "000000", "000000", "000000"}));
    EXPECT_EQ(Tiles(), (Rows{"000008", "000000", "054000", "000880", "000006"}));
    ExpectCellRedraws(2);
}

TEST_F(ModesHighlightsTest, CombatAreaMarksBothSidesAndGivesTheRingItsHighlightBack) {
    Board().SelectCell(kMoverCell);
    Board().SetMode(11);
    const Rows ring = Tiles();
    const std::int32_t target = 16;
    ForgetRedraws();

    Board().ShowCombatArea(kMoverCell, target, true);
    // The attacker and its neighbours get 1, the target and its neighbours 2, added where they
    // overlap: cell 15 touches both and holds 3. That makes 7 + 7 - 1 = 13 cells to redraw.
    const Rows marks{"000000", "011220", "011322", "011220", "000000"};
    EXPECT_EQ(Marks(Board().RepairMarks()), marks);
    EXPECT_EQ(Tiles(), (Rows{"055508", "544440", "544444", "544440", "055505"}));
    ExpectCellRedraws(13);

    // Cells of the attack ring get the ring's tile, the others their own; the marks stay.
    Board().ShowCombatArea(kMoverCell, target, false);
    EXPECT_EQ(Marks(Board().RepairMarks()), marks);
    EXPECT_EQ(Tiles(), (Rows{"055508", "500500", "555050", "500580", "055505"}));
    // Differs from the restored tiles at cell 14 alone: selected tile 6 before, the unit's normal
    // tile 5 after.
    EXPECT_EQ(ring, (Rows{"055508", "500500", "556050", "500580", "055505"}));
    ExpectCellRedraws(13);
}

}  // namespace
}  // namespace vasq::test
