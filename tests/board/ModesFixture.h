#pragma once
// A small running game for the command modes: six columns, five rows, a rock, and units of both
// armies close together. Cells are row x 6 + column; (x, y) below are skewed coordinates.
//
//   Blue Master  cell 29 (7, 4)     Red Master  cell 5  (5, 0)
//   Blue slot 1  cell 14 (3, 2)     Red slot 1  cell 21 (5, 3)
//   Blue slot 2  cell 13 (2, 2)     Red slot 2  cell 22 (6, 3)
//   Blue slot 3  in reserve; slot 4 empty.   Rock at cell 8 (3, 1).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GlobalStatus.h"
#include "model/UnitInformation.h"
#include "support/BoardRig.h"

namespace vasq::test {

class ModesFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t kKnight = 1;
    static constexpr std::int32_t kColumns = 6;
    static constexpr std::int32_t kBlueMasterCell = 29;
    static constexpr std::int32_t kMoverCell = 14;
    static constexpr std::int32_t kAllyCell = 13;
    static constexpr std::int32_t kRedMasterCell = 5;
    static constexpr std::int32_t kRedCell = 21;
    static constexpr std::int32_t kRedNeighbourOfMasterCell = 22;

    ModesFixture() {
        MapLayout layout;
        layout.name = "Modes";
        layout.maxSummonUnit = 4;
        layout.rows = {",,,,,", ",,r,,,", ",,,,,", ",,,,,", ",,,,,"};
        layout.starts = {{0, 0, 7, 4}, {0, 1, 3, 2}, {0, 2, 2, 2},
                       {1, 0, 5, 0}, {1, 1, 5, 3}, {1, 2, 6, 3}};
        rig.WriteMap("Modes.ini", layout);
        rig.WriteDeck("~COM1.deck", {kKnight, kKnight});
    }

    // Blue's first turn with its Master selected; every unit on the field may attack.
    void StartLocal() {
        if (rig.board) rig.board->ResetBoard(true);
        rig.StartLocalGame("Modes", {kKnight, kKnight, kKnight});
        ReadyUnits();
    }
    void StartNetwork(std::int32_t myTeam) {
        rig.ConnectNetwork();
        rig.StartNetworkGame("Modes", {{kKnight, kKnight, kKnight}, {kKnight, kKnight}}, myTeam);
        ReadyUnits();
    }
    void ReadyUnits() {
        for (const board::UnitRef& unit : Board().Units()) {
            if (unit) unit->myuuAttackAbleFlag(true);
        }
    }

    BoardUnderTest& Board() { return *rig.board; }
    board::UnitRef Unit(std::int32_t army, std::int32_t slot) { return Board().uiAllUnit(army, slot); }
    std::vector<std::int32_t>& Told() { return rig.ports.mainWindow.modes; }
    FakeMapView& MapView() { return *rig.ports.windows.mapView; }

    // One string per row, one character per cell.
    static std::vector<std::string> Picture(const std::vector<std::int32_t>& values,
                                            char (*glyph)(std::int32_t)) {
        std::vector<std::string> rows;
        for (std::size_t cell = 0; cell + kColumns <= values.size(); cell += kColumns) {
            std::string row;
            for (std::size_t c = cell; c < cell + kColumns; ++c) row += glyph(values[c]);
            rows.push_back(row);
        }
        return rows;
    }
    // Background tiles as hex digits: 0 none, 1 selected empty cell, Blue 4 complete, 5 normal,
    // 6 selected, Red 7, 8 and 9 likewise.
    std::vector<std::string> Tiles() {
        const std::vector<std::int32_t> tiles = Board().Tiles();
        return Picture(tiles, [](std::int32_t v) { return "0123456789ABCDEF"[v & 15]; });
    }
    // Work table values as digits, '-' for -1.
    static std::vector<std::string> Marks(const std::vector<std::int32_t>& values) {
        return Picture(values, [](std::int32_t v) { return v < 0 ? '-' : static_cast<char>('0' + v); });
    }

    // Every cell but the selected one shows its own tile: no highlight is left.
    void ExpectNoHighlight() {
        for (std::int32_t cell = 0; cell < Board().Field().CellCount(); ++cell) {
            if (cell == Board().SelectedCell()) continue;
            const board::UnitRef& unit = Board().Field().Unit(cell);
            const std::int32_t own = !unit ? 0
                                     : unit->myuuAttackAbleFlag()
                                         ? model::GlobalStatus::gcArrayNormal(unit->myuuTeamNumber())
                                         : model::GlobalStatus::gcArrayComplete(unit->myuuTeamNumber());
            EXPECT_EQ(Board().Field().Tile(cell), own) << "cell " << cell;
        }
    }

    BoardRig rig{BoardRig::Assets::StripsOnly};
};

}  // namespace vasq::test
