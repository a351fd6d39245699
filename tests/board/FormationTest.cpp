/*
 * Checks which units a combat draws in, and what becomes of them once it is over. The two slot
 * tables give the cell expected for each formation slot, relative to the attacker and for
 * direction 0; Turn carries them to the other directions. The fixture starts a two-army game and
 * empties its field, so each test places its own units, has the board build a formation and
 * compares it slot by slot. The last two tests run the removal pass after a combat on the same
 * kind of position.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/GlobalStatus.h"
#include "model/UnitInformation.h"
#include "support/BoardRig.h"

namespace vasq::test {
namespace {

constexpr std::int32_t kKnight = 1;
// The map starts only Blue and Red. Yellow and Green appear just as army numbers on placed units,
// which is enough for the alliance checks.
constexpr std::int32_t kBlue = 0;
constexpr std::int32_t kRed = 1;
constexpr std::int32_t kYellow = 2;  // Blue's ally
constexpr std::int32_t kGreen = 3;   // Red's ally

// A position or a step in skewed coordinates: rows further down begin at a greater x (row 0 at 0,
// row 2 at 1, row 10 at 5). The six neighbours of a cell are therefore one step along x, along y,
// or along both with the same sign.
struct Point {
    std::int32_t x, y;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
};

// Which side of the combat a slot's cell lies on.
enum class Side { Attacker, Shared, Target };

// Attacker and Target cells count only for units of their own side's alliance, Shared cells for
// units of either.
struct SlotAt {
    std::int32_t slot;
    Point offset;  // from the attacker, attacking towards direction 0
    Side side;
};

// Straight: three rows along the attack axis, the target two steps to the right.
const std::vector<SlotAt> kStraight = {
    {0, {-1, -1}, Side::Attacker}, {1, {0, -1}, Side::Attacker}, {2, {1, -1}, Side::Target},
    {3, {2, -1}, Side::Target},    {4, {-1, 0}, Side::Attacker}, {5, {0, 0}, Side::Attacker},
    {6, {1, 0}, Side::Shared},     {7, {2, 0}, Side::Target},    {8, {3, 0}, Side::Target},
    {9, {0, 1}, Side::Attacker},   {10, {1, 1}, Side::Attacker}, {11, {2, 1}, Side::Target},
    {12, {3, 1}, Side::Target},
};
// Off-axis: five columns across the axis, the target one step right and one lower right.
const std::vector<SlotAt> kOffAxis = {
    {1, {-1, -1}, Side::Attacker}, {2, {-1, 0}, Side::Attacker}, {3, {0, -1}, Side::Attacker},
    {4, {0, 0}, Side::Attacker},   {5, {0, 1}, Side::Attacker},  {6, {1, 0}, Side::Shared},
    {7, {1, 1}, Side::Shared},     {8, {2, 0}, Side::Target},    {9, {2, 1}, Side::Target},
    {10, {2, 2}, Side::Target},    {11, {3, 1}, Side::Target},   {12, {3, 2}, Side::Target},
};
// Indexed by shape, 0 straight and 1 off-axis. These repeat the offsets of slot 7 in kStraight and
// slot 9 in kOffAxis, so a change to a table must be made here too.
const Point kTargetOffset[2] = {{2, 0}, {2, 1}};

// Any shape other than 0 gives the off-axis table, so a shape that does not exist must not be
// looked up here.
const std::vector<SlotAt>& Layout(std::int32_t shape) { return shape == 0 ? kStraight : kOffAxis; }

// A sixth of a turn counter-clockwise on screen: direction d becomes direction d + 1.
Point Turn(Point p, std::int32_t times) {
    // Both new coordinates come from the old point. (2, 0) becomes (2, 2), then (0, 2), (-2, 0),
    // (-2, -2), (0, -2), and the sixth turn is back at (2, 0).
    for (std::int32_t i = 0; i < times; ++i) p = {p.x - p.y, p.x};
    return p;
}

// Eleven by eleven cells of plain ground; the centre is (8, 5), cell 60.
class FormationTest : public ::testing::Test {
protected:
    // Row 5 begins at x 3, so the cell is 5 x 11 + (8 - 3) = 60. From here both layouts fit on the
    // map in all six directions.
    static constexpr Point kCentre{8, 5};

    // The map and the computer's deck must exist before the game starts from them. ClearField then
    // empties the cells but keeps the armies' own units: Red's Master can still be fetched from
    // slot 0 afterwards.
    FormationTest() {
        MapLayout layout;
        layout.name = "Formation";
        layout.rows.assign(11, ",,,,,,,,,,");
        layout.starts = {{0, 0, 0, 0}, {1, 0, 15, 10}};
        rig.WriteMap("Formation.ini", layout);
        rig.WriteDeck("~COM1.deck", {kKnight});
        rig.StartLocalGame("Formation", {kKnight});
        Board().ClearField();
    }

    BoardUnderTest& Board() { return *rig.board; }
    std::int32_t Cell(Point p) { return Board().CellAt(p.x, p.y); }

    // Makes a fresh Knight instead of taking one from a deck, so an army can have as many as a
    // test needs, even one that is not playing. The attack flag is raised so that a later false
    // can only come from the code under test.
    board::UnitRef Put(std::int32_t army, std::int32_t cell) {
        auto unit = std::make_shared<model::UnitInformation>();
        unit->CreateUnitInfo(1, army, Board().UnitData(kKnight).get(), -1);
        unit->Reset(cell);
        unit->myuuAttackAbleFlag(true);
        Board().Field().SetUnit(cell, unit);
        return unit;
    }
    board::UnitRef Put(std::int32_t army, Point p) { return Put(army, Cell(p)); }

    // Puts a unit on every cell of the layout that lies on the map: the attacker's side takes
    // armies of the attacker's alliance, the target's side the other alliance's, and the shared
    // cells one of each. Gives the slot each cell must fill (nullptr off the map).
    std::map<std::int32_t, board::UnitRef> Populate(Point attacker, std::int32_t shape,
                                                    std::int32_t direction) {
        std::map<std::int32_t, board::UnitRef> expected;
        for (const SlotAt& at : Layout(shape)) {
            const std::int32_t cell = Cell(attacker + Turn(at.offset, direction));
            // Odd and even slots alternate between the two allies, so both armies of each alliance
            // are tried: straight slots 0 to 3 get Yellow, Blue, Green and Red.
            std::int32_t army = at.side == Side::Target ? (at.slot % 2 ? kRed : kGreen)
                                                        : (at.slot % 2 ? kBlue : kYellow);
            if (at.side == Side::Shared) army = at.slot == 6 ? kRed : kBlue;
            // The attacker is Blue in both shapes. Off-axis it stands in slot 4, which the even
            // rule above would give to Yellow.
            if (at.offset.x == 0 && at.offset.y == 0) army = kBlue;
            expected[at.slot] = cell >= 0 ? Put(army, cell) : nullptr;
        }
        return expected;
    }

    void ExpectFormation(const board::CombatFormation& formation,
                         const std::map<std::int32_t, board::UnitRef>& expected) {
        // Goes through all 13 slots, not just the expected ones, so a unit in a slot without an
        // entry fails too. Off-axis has no slot 0, which must then stay empty.
        for (std::int32_t slot = 0; slot < 13; ++slot) {
            auto it = expected.find(slot);
            EXPECT_EQ(formation[static_cast<std::size_t>(slot)], it == expected.end() ? nullptr : it->second)
                << "slot " << slot;
        }
    }

    BoardRig rig{BoardRig::Assets::StripsOnly};
};

TEST_F(FormationTest, EveryCellAroundBothEndsFillsItsSlotInBothShapesAndAllDirections) {
    for (std::int32_t shape : {0, 1}) {
        for (std::int32_t direction = 0; direction < 6; ++direction) {
            SCOPED_TRACE("shape " + std::to_string(shape) + " direction " + std::to_string(direction));
            const auto expected = Populate(kCentre, shape, direction);
            const std::int32_t attacker = Cell(kCentre);
            // Populate has already put a Red unit here, since the target's slot is odd in both
            // tables.
            const std::int32_t target = Cell(kCentre + Turn(kTargetOffset[shape], direction));

            EXPECT_EQ(Board().TargetShape(attacker, target), shape);
            ExpectFormation(Board().BuildCombatFormation(shape, attacker, target), expected);
            // The selection plays no part.
            Board().SelectedCell() = target;
            ExpectFormation(Board().BuildCombatFormation(shape, attacker, target), expected);
            Board().ClearField();
        }
    }
}

// Even the target cell holds an ally of the attacker here, yet a formation is still built.
// Straight fills only slots 5 and 6, off-axis only 4, 6 and 7.
TEST_F(FormationTest, OnlySharedCellsTakeUnitsOfTheWrongSide) {
    for (std::int32_t shape : {0, 1}) {
        SCOPED_TRACE(shape);
        // The attacker's alliance around the target, the other alliance around the attacker.
        std::map<std::int32_t, board::UnitRef> expected;
        for (const SlotAt& at : Layout(shape)) {
            const bool centre = at.offset.x == 0 && at.offset.y == 0;
            const std::int32_t army = centre ? kBlue
                                      : at.side == Side::Attacker ? kGreen
                                      : at.side == Side::Target   ? kYellow
                                                                  : kRed;
            board::UnitRef unit = Put(army, kCentre + at.offset);
            if (centre || at.side == Side::Shared) expected[at.slot] = unit;
        }
        const std::int32_t target = Cell(kCentre + kTargetOffset[shape]);
        ExpectFormation(Board().BuildCombatFormation(shape, Cell(kCentre), target), expected);
        Board().ClearField();
    }
}

TEST_F(FormationTest, AtTheMapsEdgeCellsOffTheMapLeaveTheirSlotsEmpty) {
    // In the left edge case the offset (2, 1) turned four times is (-1, -2), so the target is (0,
    // 0), on the map. The shared cell of slot 6 would be (0, 1), but row 1 begins at x 1, so that
    // slot stays empty.
    struct Case {
        const char* what;
        Point attacker;
        std::int32_t shape, direction;
    } cases[] = {
        {"top left corner, straight right", {0, 0}, 0, 0},
        {"bottom right corner, straight left", {15, 10}, 0, 3},
        {"left edge, up and up right", {1, 2}, 1, 4},  // the first step leaves the map
        {"top edge, right and lower right", {3, 0}, 1, 0},
        {"top edge, straight lower left", {5, 0}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto expected = Populate(c.attacker, c.shape, c.direction);
        const std::int32_t attacker = Cell(c.attacker);
        const std::int32_t target = Cell(c.attacker + Turn(kTargetOffset[c.shape], c.direction));
        ASSERT_GE(target, 0);
        EXPECT_EQ(Board().TargetShape(attacker, target), c.shape);
        const board::CombatFormation formation = Board().BuildCombatFormation(c.shape, attacker, target);
        ExpectFormation(formation, expected);
        // The attacker's own slot, 5 straight or 4 off-axis, is filled however much of the layout
        // is cut off.
        EXPECT_TRUE(formation[c.shape == 0 ? 5 : 4]);
        Board().ClearField();
    }
}

TEST_F(FormationTest, EmptyCellsLeaveSlotsEmptyAndNoAttackGivesNoFormation) {
    const std::int32_t attacker = Cell(kCentre);
    const std::int32_t straight = Cell(kCentre + Point{2, 0});
    const board::UnitRef blue = Put(kBlue, attacker);
    const board::UnitRef red = Put(kRed, straight);
    board::CombatFormation formation = Board().BuildCombatFormation(0, attacker, straight);
    std::int32_t filled = 0;
    for (const auto& unit : formation) filled += unit ? 1 : 0;
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(formation[5], blue);
    EXPECT_EQ(formation[7], red);

    // One slot at a time: an empty cell keeps what the slot holds, a cell off the map or an
    // unknown filter clears it.
    formation[3] = red;
    Board().GetUnitAt(formation, Cell(kCentre + Point{-1, 0}), 3, 0);
    EXPECT_EQ(formation[3], red);
    Board().GetUnitAt(formation, -1, 3, 0);
    EXPECT_EQ(formation[3], nullptr);
    Board().GetUnitAt(formation, attacker, 3, 1);
    EXPECT_EQ(formation[3], blue);
    Board().GetUnitAt(formation, attacker, 3, 2);
    EXPECT_EQ(formation[3], nullptr);

    // Blue and Red are still on the field, so the empty result comes from refusing the attack and
    // not from empty cells. In the case without an attacking unit, the target is occupied and two
    // steps to the right, leaving the missing unit as the only reason.
    struct Case {
        const char* what;
        std::int32_t shape, attacker, target;
    } none[] = {
        {"target next to the attacker", 0, attacker, Cell(kCentre + Point{1, 0})},
        {"target three steps away", 0, attacker, Cell(kCentre + Point{3, 0})},
        {"off-axis target asked as straight", 0, attacker, Cell(kCentre + Point{2, 1})},
        {"straight target asked as off-axis", 1, attacker, straight},
        {"shape that does not exist", 2, attacker, Cell(kCentre + Point{1, 1})},
        {"no unit on the attacker's cell", 0, Cell(kCentre + Point{-2, 0}), attacker},
        {"no cell", 0, -1, straight},
    };
    for (const Case& c : none) {
        SCOPED_TRACE(c.what);
        for (const auto& unit : Board().BuildCombatFormation(c.shape, c.attacker, c.target)) {
            EXPECT_EQ(unit, nullptr);
        }
    }
}

// In slot terms, 6, 12 and 9 are emptied before the Master's slot 11, and 4 and 3 after it. The
// pass thus follows neither rising nor falling slot numbers, and it goes on to the end although
// the game is decided halfway.
TEST_F(FormationTest, AfterCombatParticipantsLoseTheirAttackAndTheDeadLeaveInOrder) {
    // Blue attacks straight right from the centre; Red's Master falls beside the target, which
    // ends a two-army game in the middle of the pass.
    const Point a = kCentre;
    const Point t = kCentre + Point{2, 0};
    const board::UnitRef attacker = Put(kBlue, a);
    const board::UnitRef target = Put(kRed, t);
    // This has to be the army's real Master from slot 0, since a Knight made by Put would not end
    // the game by dying.
    const board::UnitRef redMaster = Board().uiAllUnit(kRed, 0);
    redMaster->Reset(Cell(t + Point{0, 1}));
    redMaster->myuuAttackAbleFlag(true);
    Board().Field().SetUnit(Cell(t + Point{0, 1}), redMaster);
    redMaster->Damage(100000);

    struct Dead {
        const char* what;
        std::int32_t army;
        Point at;
        bool goneBeforeTheMaster;
    } dead[] = {
        {"ally between", kBlue, a + Point{1, 0}, true},
        {"enemy lower right of the target", kRed, t + Point{1, 1}, true},
        {"ally lower left of the attacker", kBlue, a + Point{0, 1}, true},
        {"ally left of the attacker", kBlue, a + Point{-1, 0}, false},
        {"enemy upper right of the target", kRed, t + Point{0, -1}, false},
    };
    std::vector<board::UnitRef> fallen;
    for (const Dead& d : dead) {
        fallen.push_back(Put(d.army, d.at));
        fallen.back()->Damage(10000);
    }
    // Outside the combat: an enemy beside the attacker only, an ally beside the target only,
    // and a unit far away.
    const board::UnitRef enemyBesideAttacker = Put(kRed, a + Point{-1, -1});
    const board::UnitRef allyBesideTarget = Put(kBlue, t + Point{1, 0});
    const board::UnitRef far = Put(kBlue, a + Point{-3, 0});
    // Taken after all units are placed, so that the checks below compare differences only and do
    // not depend on how placing counts.
    const std::int32_t blueUnits = rig.status.UnitCount(kBlue);
    const std::int32_t redUnits = rig.status.UnitCount(kRed);

    // Set up before the pass because the box comes up inside it; the callback sees the field as it
    // is at that moment.
    rig.ports.host.ExpectBox("勝利", board::MsgAnswer::OK, [&] {
        // The Master is out of play but still on its cell while its army is defeated.
        EXPECT_EQ(redMaster->myuuNowPosition(), -1);
        EXPECT_EQ(Board().Field().Unit(Cell(t + Point{0, 1})), redMaster);
        for (std::size_t i = 0; i < fallen.size(); ++i) {
            SCOPED_TRACE(dead[i].what);
            const bool gone = !Board().Field().Unit(Cell(dead[i].at));
            EXPECT_EQ(gone, dead[i].goneBeforeTheMaster);
        }
    });
    Board().RemoveDeadAfterCombat(Cell(a), Cell(t));

    EXPECT_EQ(Board().GameMode(), 16);
    EXPECT_EQ(Board().Field().Unit(Cell(t + Point{0, 1})), nullptr);
    for (std::size_t i = 0; i < fallen.size(); ++i) {
        SCOPED_TRACE(dead[i].what);
        EXPECT_EQ(Board().Field().Unit(Cell(dead[i].at)), nullptr);
        EXPECT_EQ(fallen[i]->myuuNowPosition(), -1);
    }
    const std::int32_t size = Board().UnitData(kKnight)->myudSize();
    // Three Knights fell for Blue. Red lost two and its Master, whose size comes from its own
    // data.
    EXPECT_EQ(rig.status.UnitCount(kBlue), blueUnits - 3 * size);
    EXPECT_EQ(rig.status.UnitCount(kRed),
              redUnits - 2 * size - Board().MasterData(kRed)->myudSize());

    // The survivors of the combat stay on their cells and lose only their attack. The three
    // bystanders keep theirs, though two of them stand on layout cells, because they are on the
    // wrong side there.
    EXPECT_FALSE(attacker->myuuAttackAbleFlag());
    EXPECT_FALSE(target->myuuAttackAbleFlag());
    EXPECT_EQ(Board().Field().Unit(Cell(a)), attacker);
    EXPECT_TRUE(enemyBesideAttacker->myuuAttackAbleFlag());
    EXPECT_TRUE(allyBesideTarget->myuuAttackAbleFlag());
    EXPECT_TRUE(far->myuuAttackAbleFlag());
}

// The Yellow unit stands where the target would be but belongs to the attacker's alliance, so it
// takes no part. The Blue unit on the shared cell does and loses its attack.
TEST_F(FormationTest, AllyOnTheTargetCellIsLeftAlone) {
    const board::UnitRef attacker = Put(kBlue, kCentre);
    const board::UnitRef ally = Put(kYellow, kCentre + Point{2, 0});
    const board::UnitRef alliedNeighbourOfBoth = Put(kBlue, kCentre + Point{1, 0});
    Board().RemoveDeadAfterCombat(Cell(kCentre), Cell(kCentre + Point{2, 0}));
    EXPECT_FALSE(attacker->myuuAttackAbleFlag());
    EXPECT_FALSE(alliedNeighbourOfBoth->myuuAttackAbleFlag());
    EXPECT_TRUE(ally->myuuAttackAbleFlag());
}

}  // namespace
}  // namespace vasq::test
