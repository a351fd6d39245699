#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/MapData.h"
#include "model/UnitInformation.h"
#include "support/BoardRig.h"

namespace vasq::test {
namespace {

constexpr std::int32_t kKnight = 1;  // walks, moves 3

// Four columns, five rows: row 0 holds plain, neutral gate, rock, plain; row 1 mist, plain,
// wall, plain; the rest is plain.
MapLayout GridMap() {
    MapLayout layout;
    layout.rows = {",N,r,", "m,,w,", ",,,", ",,,", ",,,"};
    return layout;
}

// Six by five plain cells for the reach tests.
MapLayout OpenMap() {
    MapLayout layout;
    layout.name = "Open";
    layout.rows = {",,,,,", ",,,,,", ",,,,,", ",,,,,", ",,,,,"};
    return layout;
}

class GridTest : public ::testing::Test {
protected:
    BoardUnderTest& BuildField(const MapLayout& layout) {
        rig.WriteMap(layout.name + ".ini", layout);
        BoardUnderTest& board = rig.MakeBoard();
        board::MapDataRef map = rig.FindMap(layout.name);  // a missing map fails the test there
        board.SetMapData(map);
        rig.status.Create(map ? map->TeamCount() : 0, 0);
        board.BuildField();
        return board;
    }

    // A unit of the given army and type standing on the cell.
    void Place(std::int32_t team, std::int32_t typeId, std::int32_t cell) {
        auto unit = std::make_shared<model::UnitInformation>();
        unit->CreateUnitInfo(1, team, rig.board->UnitData(typeId).get(), -1);
        unit->Reset(cell);
        rig.board->Field().SetUnit(cell, unit);
    }

    std::vector<std::int32_t> Reach(std::int32_t cell, std::int32_t points, const model::UnitData* type) {
        rig.board->Field().FillMove(-1);
        rig.board->SpreadRange(cell, points, type);
        return rig.board->MoveMarks();
    }

    BoardRig rig{BoardRig::Assets::StripsOnly};
};

TEST_F(GridTest, CellAtAnswersMapCellsAndMinusOneEverywhereElse) {
    BoardUnderTest& board = BuildField(GridMap());
    struct Case {
        std::int32_t x, y, cell;
    } cases[] = {
        {0, 0, 0},  {3, 0, 3},  {1, 1, 4},   {4, 1, 7},   {2, 3, 12},  {5, 4, 19},
        {-1, -1, -1},  // border ring
        {0, 1, -1},    // border: column -1 of an odd row
        {4, 0, -1},    // border: column MaxColumn
        {2, 5, -1},    // border: row MaxRow
        {9, 0, -1},    // inside the grid's bounds, no cell
        {10, 0, -1}, {-2, 0, -1}, {0, 6, -1}, {0, -2, -1},  // outside the bounds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board.CellAt(c.x, c.y), c.cell) << "(" << c.x << ", " << c.y << ")";
    }
    EXPECT_EQ(board.CellX(12), 2);  // column 0 of row 3
    EXPECT_EQ(board.CellY(12), 3);
    EXPECT_EQ(board.CellX(-1), -1);
    EXPECT_EQ(board.CellX(20), -1);
}

TEST_F(GridTest, NeighboursFollowTheSkewedOffsets) {
    BoardUnderTest& board = BuildField(GridMap());
    struct Case {
        std::int32_t cell;
        std::array<std::int32_t, 6> neighbours;
    } cases[] = {
        {0, {1, 4, -1, -1, -1, -1}},   // first cell: nothing left or above
        {3, {-1, 7, 6, 2, -1, -1}},    // last cell of the first row
        {7, {-1, -1, 11, 6, 3, -1}},   // last cell of an odd row
        {8, {9, 12, -1, -1, -1, 4}},   // first cell of an even row
        {5, {6, 10, 9, 4, 1, 2}},      // inside
        {12, {13, 17, 16, -1, 8, 9}},  // column 0 of row 3: upper left is row 2 column 0
        {19, {-1, -1, -1, 18, 14, 15}},
    };
    for (const Case& c : cases) {
        for (std::int32_t d = 0; d < 6; ++d) {
            EXPECT_EQ(board.NeighbourCell(d, c.cell), c.neighbours[d]) << "cell " << c.cell << " direction " << d;
            // Direction d + 3 leads back.
            if (c.neighbours[d] >= 0) {
                EXPECT_EQ(board.NeighbourCell((d + 3) % 6, c.neighbours[d]), c.cell);
            }
        }
    }
}

TEST_F(GridTest, NeighbourOfNoCellIsNoCellAndMinusTwoIsTheSelection) {
    BoardUnderTest& board = BuildField(GridMap());
    board.SelectedCell() = 5;
    for (std::int32_t d = 0; d < 6; ++d) {
        EXPECT_EQ(board.NeighbourCell(d, -1), -1);
        EXPECT_EQ(board.NeighbourCell(d, -3), -1);
        EXPECT_EQ(board.NeighbourCell(d, 20), -1);
        EXPECT_EQ(board.NeighbourCell(d, -2), board.NeighbourCell(d, 5));
    }
    EXPECT_EQ(board.NeighbourCell(-1, 0), 5);
    EXPECT_EQ(board.NeighbourCell(6, 5), -1);
}

TEST_F(GridTest, HitTestFindsTheCellUnderTheMouseOrNone) {
    BoardUnderTest& board = BuildField(GridMap());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y;
        std::int32_t cell;
    } cases[] = {
        {0, 0, 0},     {32.5f, 10, 0},  // 32.5 rounds to the even 32: still the first tile
        {33, 10, 1},   {131, 0, 3},
        {10, 40, -1},  // odd row: the 16 pixels left of its first tile
        {20, 40, 4},   {16, 33, 4},     {48.6f, 40, 5},
        {132, 10, -1},  // right of the last column
        {148, 40, -1},  // right of the last column of an odd row
        {20, 165, -1},  // below the last row
        {5, -1, -1},    {-3, 5, -1},    {1.0e9f, 5, -1}, {5, -1.0e9f, -1}, {nan, 5, -1}, {5, nan, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board.HitTestCell(c.x, c.y), c.cell) << "(" << c.x << ", " << c.y << ")";
    }
    // Every pixel of a tile hits that tile.
    for (std::int32_t cell : {0, 7, 12, 19}) {
        board::PixelRect rect = board.CellRect(cell);
        EXPECT_EQ(board.HitTestCell(rect.x, rect.y), cell);
        EXPECT_EQ(board.HitTestCell(rect.x + 31, rect.y + 31), cell);
    }
}

TEST_F(GridTest, PassabilityDependsOnTerrainAndFlying) {
    BoardUnderTest& board = BuildField(GridMap());
    const model::UnitData* walker = board.UnitData(kKnight).get();
    const model::UnitData* flyer = nullptr;
    for (std::int32_t id = 0; id <= board.UnitDataMaxIndex() && !flyer; ++id) {
        if (board.UnitData(id)->myudDefensiveSkill() & 8) flyer = board.UnitData(id).get();
    }
    ASSERT_TRUE(flyer);
    ASSERT_FALSE(walker->myudDefensiveSkill() & 8);
    struct Case {
        std::int32_t cell;
        const char* terrain;
        bool walks, flies;
    } cases[] = {
        {0, "plain", true, true}, {1, "neutral gate", true, true}, {2, "rock", false, true},
        {4, "mist", true, false}, {6, "wall", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board.CanEnterCell(c.cell, walker), c.walks) << c.terrain;
        EXPECT_EQ(board.CanEnterCell(c.cell, flyer), c.flies) << c.terrain;
        EXPECT_TRUE(board.CanEnterCell(c.cell, nullptr)) << c.terrain;
    }
    EXPECT_FALSE(board.CanEnterCell(20, walker));
}

TEST_F(GridTest, EnemyNextToACellCostsOneExtraPointOnce) {
    BuildField(OpenMap());
    const model::UnitData* walker = rig.board->UnitData(kKnight).get();
    rig.board->CurrentTeam() = 0;
    // Cell 14 (row 2, column 2); its neighbours are 15, 20, 19, 13, 7, 8.
    Place(0, kKnight, 14);
    Place(1, kKnight, 15);
    const auto reach = Reach(14, 3, walker);
    EXPECT_EQ(reach[14], 3);
    for (std::int32_t n : {20, 19, 13, 7, 8}) EXPECT_EQ(reach[n], 1) << n;
    EXPECT_EQ(reach[15], -1);  // the enemy's cell is never entered

    Place(1, kKnight, 8);  // a second enemy next to the same cell
    const auto again = Reach(14, 3, walker);
    for (std::int32_t n : {20, 19, 13, 7}) EXPECT_EQ(again[n], 1) << n;

    const auto one = Reach(14, 1, walker);
    for (std::size_t c = 0; c < one.size(); ++c) {
        EXPECT_EQ(one[c], c == 14 ? 1 : -1) << c;
    }
}

TEST_F(GridTest, ReachPassesAlliesButNotWallsAndKeepsTheBestPath) {
    MapLayout layout = OpenMap();
    layout.rows[1] = ",,w,,,";  // cell 8 is a wall
    BuildField(layout);
    const model::UnitData* walker = rig.board->UnitData(kKnight).get();
    rig.board->CurrentTeam() = 0;
    Place(0, kKnight, 14);
    Place(2, kKnight, 13);  // Yellow is Blue's ally
    const auto reach = Reach(14, 3, walker);
    EXPECT_EQ(reach[13], 2);  // an ally's cell is reached (the move command refuses it)
    EXPECT_EQ(reach[12], 1);  // and passed through
    EXPECT_EQ(reach[8], -1);  // the wall
    EXPECT_EQ(reach[3], 0);   // around the wall: 14 -> 15 -> 9 -> 3, not 14 -> 8 -> 3
    EXPECT_EQ(reach[29], -1);  // four steps away
}

TEST_F(GridTest, DistanceFillWithoutUnitTypeGivesTheAttackRing) {
    BuildField(OpenMap());
    Place(1, kKnight, 15);  // units and terrain do not matter
    const auto reach = Reach(14, 2, nullptr);
    int ring = 0, near = 0;
    for (std::int32_t value : reach) {
        ring += value == 0;
        near += value == 1;
    }
    EXPECT_EQ(reach[14], 2);
    EXPECT_EQ(near, 6);
    EXPECT_EQ(ring, 12);
    EXPECT_EQ(reach[16], 0);
    EXPECT_EQ(reach[15], 1);
}

TEST_F(GridTest, RestoredTileShowsEmptyAttackableOrSpentUnit) {
    BuildField(OpenMap());
    auto& board = *rig.board;
    Place(1, kKnight, 3);
    board.Field().Unit(3)->myuuAttackAbleFlag(true);
    Place(2, kKnight, 4);
    board.Field().Unit(4)->myuuAttackAbleFlag(false);
    board.Field().SetTile(5, 9);
    for (std::int32_t cell : {3, 4, 5}) board.RestoreCellColour(cell);
    EXPECT_EQ(board.Field().Tile(3), model::GlobalStatus::gcArrayNormal(1));
    EXPECT_EQ(board.Field().Tile(4), model::GlobalStatus::gcArrayComplete(2));
    EXPECT_EQ(board.Field().Tile(5), 0);
}

TEST_F(GridTest, CombatCounterGrowsTheLogSoTheNextSlotExists) {
    BoardUnderTest& board = rig.MakeBoard();
    EXPECT_EQ(board.CombatArray().size(), 256u);
    board.CombatCount(255);
    EXPECT_EQ(board.CombatArray().size(), 256u);
    board.CombatCount(256);
    EXPECT_EQ(board.CombatArray().size(), 511u);  // bounds 0 to 510
    board.CombatCount(3);
    EXPECT_EQ(board.CombatArray().size(), 511u);  // never shrinks
    board.CombatCount(5000);
    EXPECT_GT(board.CombatArray().size(), 5000u);
    EXPECT_EQ(board.CombatCount(), 5000);
}

TEST_F(GridTest, UnknownMapCodeIsPlainGround) {
    BoardUnderTest& board = rig.MakeBoard();
    EXPECT_EQ(board.MapFieldDataS("x")->mymdID(), 0);
    EXPECT_EQ(board.MapFieldDataS("r")->mymdID(), 10);
    EXPECT_EQ(board.MapFieldData(15), nullptr);
}

}  // namespace
}  // namespace vasq::test
