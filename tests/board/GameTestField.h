#pragma once
// Small fields for the command, turn change and whole-game tests, and helpers that set up a
// position directly (as a test's "given"), without going through a command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/CombatData.h"
#include "board/ControlSaveData.h"
#include "model/GlobalStatus.h"
#include "model/UnitInformation.h"
#include "support/BoardRig.h"

namespace vasq::test {

inline constexpr std::int32_t kKnight = 1;
inline constexpr std::int32_t kLancer = 2;
inline constexpr std::int32_t kArcher = 4;
inline constexpr std::int32_t kScorpion = 9;

// Five columns, four rows, cell = row x 5 + column; a neutral gate at cell 6 and Red's gate at
// cell 14. The Masters start on Blue 0, Red 19, Yellow 4, Green 15 (as many as the map has
// armies); MaxSummonUnit 3, MP recovery 50.
inline MapLayout FieldMap(const std::string& name, std::size_t armies) {
    MapLayout layout;
    layout.name = name;
    layout.rows = {",,,,", ",N,,,", ",,,,R", ",,,,"};
    layout.teamMP = std::vector<std::int32_t>{500, 400, 300, 200};
    layout.teamMP.resize(armies);
    const std::vector<std::array<std::int32_t, 4>> masters = {
        {0, 0, 0, 0}, {1, 0, 6, 3}, {2, 0, 4, 0}, {3, 0, 2, 3}};
    layout.starts.assign(masters.begin(), masters.begin() + static_cast<std::ptrdiff_t>(armies));
    return layout;
}

inline constexpr std::int32_t kMasterCell[4] = {0, 19, 4, 15};

// A rig with only the strips, the maps "Two", "Three" and "Four" and the computer decks: Red
// Knight, Archer, Scorpion; Yellow Knight, Archer; Green Knight (decks shorter than MaxSummonUnit
// leave slots empty). With the shipped assets instead, the shipped maps and decks.
class GameTest : public ::testing::Test {
protected:
    explicit GameTest(BoardRig::Assets assets = BoardRig::Assets::StripsOnly) : rig(assets) {
        if (assets != BoardRig::Assets::StripsOnly) return;
        rig.WriteMap("Two.ini", FieldMap("Two", 2));
        rig.WriteMap("Three.ini", FieldMap("Three", 3));
        rig.WriteMap("Four.ini", FieldMap("Four", 4));
        rig.WriteDeck("~COM1.deck", {kKnight, kArcher, kScorpion});
        rig.WriteDeck("~COM2.deck", {kKnight, kArcher});
        rig.WriteDeck("~COM3.deck", {kKnight});
    }

    BoardUnderTest& Board() { return *rig.board; }
    board::UnitRef Slot(std::int32_t army, std::int32_t slot) { return rig.board->uiAllUnit(army, slot); }
    board::UnitRef At(std::int32_t cell) { return rig.board->Field().Unit(cell); }
    std::int32_t Tile(std::int32_t cell) { return rig.board->Field().Tile(cell); }

    // Puts a unit of an army's deck on a cell as a summon would, without paying.
    board::UnitRef Place(std::int32_t army, std::int32_t slot, std::int32_t cell) {
        board::UnitRef unit = Slot(army, slot);
        EXPECT_TRUE(unit) << "army " << army << " has no unit in slot " << slot;
        if (!unit) return unit;
        unit->Reset(cell);
        Board().Field().SetUnit(cell, unit);
        Board().Field().SetTile(cell, model::GlobalStatus::gcArrayNormal(army));
        rig.status.SummonUnit(army, unit->myuuUnitConstantData()->myudSize());
        return unit;
    }

    // What the click on an attack target does before its question: the combat area, a new
    // combat in the log's next slot and its dry run, whose count of attacks it returns.
    std::int32_t PreviewAttack(std::int32_t from, std::int32_t to) { return Board().PreviewAttack(from, to); }
    const board::CombatData& Combat(std::int32_t slot) {
        return *Board().CombatArray()[static_cast<std::size_t>(slot)];
    }

    // The save text of the game as it stands now.
    std::string SaveTextNow() {
        Board().RefreshSaveText();
        return rig.saveData.SaveData();
    }

    BoardRig rig;
};

}  // namespace vasq::test
