// The highlights that the command modes paint on the map: move range, attack ring, summon
// targets and repair targets, in the current army's tiles.

#include <algorithm>

#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

constexpr std::int32_t kDirections = 6;
// Points handed to the range fill: each step costs one, so the selected cell keeps 2, its
// neighbours 1 and the ring beyond them 0.
constexpr std::int32_t kAttackReach = 2;
constexpr std::int32_t kRepairTarget = -1;

}  // namespace

// Showing fills the move table and paints from it; hiding reads the table that the show left
// behind, so it must not be refilled in between.
void SpriteMap::ShowMoveRange(bool show) {
    if (show) {
        // The fill only ever raises a cell's value, so points left over from an earlier range
        // would stay and block the new one.
        Field_.FillMove(-1);
        // Without a unit nothing is reachable, so a click in the move mode finds no target.
        if (const UnitRef& unit = Field_.Unit(SelectedCell_)) {
            SpreadRange(SelectedCell_, unit->myuuRestMovePoint(), unit->myuuUnitConstantData());
        }
    }
    std::vector<std::int32_t> changed;
    for (std::int32_t cell = 0; cell < Field_.CellCount(); ++cell) {
        const std::int32_t left = Field_.Move(cell);
        if (left < 0) continue;
        if (show) {
            // With 3 points and no hostile unit near, cells one and two steps away keep 2 and 1
            // and get the normal tile; those three steps away keep 0 and get the other one.
            Field_.SetTile(cell, left > 0 ? model::GlobalStatus::gcArrayNormal(CurrentTeam_)
                                          : model::GlobalStatus::gcArrayComplete(CurrentTeam_));
        } else {
            RestoreCellColour(cell);
        }
        changed.push_back(cell);
    }
    if (!changed.empty()) RedrawCells(changed);
}

void SpriteMap::ShowAttackTargets(bool show) {
    if (show) {
        Field_.FillMove(-1);
        // A pure distance fill: the cells exactly two steps away are left with 0.
        SpreadRange(SelectedCell_, kAttackReach, nullptr);
    }
    std::vector<std::int32_t> changed;
    for (std::int32_t cell = 0; cell < Field_.CellCount(); ++cell) {
        const std::int32_t left = Field_.Move(cell);
        if (show && left == 0) {
            Field_.SetTile(cell, model::GlobalStatus::gcArrayNormal(CurrentTeam_));
        } else if (!show && left >= 0) {
            // Wider than what was painted: the selected cell and its neighbours, holding 2 and 1,
            // are reset too.
            RestoreCellColour(cell);
        } else {
            continue;
        }
        changed.push_back(cell);
    }
    if (!changed.empty()) RedrawCells(changed);
}

// Hiding walks the neighbours of the selected cell again, so the selection must not change before
// the mode is left.
void SpriteMap::ShowSummonTargets(bool show) {
    std::vector<std::int32_t> changed;
    for (std::int32_t d = 0; d < kDirections; ++d) {
        const std::int32_t cell = NeighbourCell(d, SelectedCell_);
        if (!Field_.InMap(cell)) continue;
        const bool empty = !Field_.Unit(cell);
        if (!show) {
            RestoreCellColour(cell);
        } else if (Field_.Tile(cell) == 0) {
            // Only tile 0 is painted over, so a neighbour that holds a unit keeps its army's tile;
            // the summon mark below depends on emptiness alone.
            Field_.SetTile(cell, model::GlobalStatus::gcArrayNormal(CurrentTeam_));
        }
        Field_.SetSummon(cell, show && empty);
        changed.push_back(cell);
    }
    if (!changed.empty()) RedrawCells(changed);
}

void SpriteMap::ShowHealTargets(bool show) {
    if (show) Field_.FillRepair(0);
    if (CurrentTeam_ < 0 || static_cast<std::size_t>(CurrentTeam_) >= uiAllUnit_.size()) return;

    std::vector<std::int32_t> changed;
    const std::vector<UnitRef>& slots = uiAllUnit_[static_cast<std::size_t>(CurrentTeam_)];
    // The Master in slot 0 is no target.
    for (std::size_t slot = 1; slot < slots.size(); ++slot) {
        const UnitRef& unit = slots[slot];
        if (!unit) continue;
        const std::int32_t cell = unit->myuuNowPosition();
        // A unit off the field can still carry a position, so it counts only if that cell holds
        // this very unit.
        if (Field_.Unit(cell) != unit) continue;
        Field_.SetRepair(cell, show ? kRepairTarget : 0);
        if (show) {
            Field_.SetTile(cell, model::GlobalStatus::gcArrayNormal(CurrentTeam_));
        } else {
            RestoreCellColour(cell);
        }
        changed.push_back(cell);
    }
    if (!changed.empty()) RedrawCells(changed);
}

}  // namespace vasq::board
