// The highlights that the command modes paint on the map: move range, attack ring, summon
// targets and repair targets, in the current army's tiles.

#include <algorithm>

#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

constexpr std::int32_t kDirections = 6;
constexpr std::int32_t kAttackReach = 2;
constexpr std::int32_t kRepairTarget = -1;

}  // namespace

void SpriteMap::ShowMoveRange(bool show) {
    if (show) {
        std::fill(MoveMap_.begin(), MoveMap_.end(), -1);
        const bool selected = SelectedCell_ >= 0 && static_cast<std::size_t>(SelectedCell_) < MoveMap_.size();
        const model::UnitInformation* unit =
            selected ? CellUnit_[static_cast<std::size_t>(SelectedCell_)].get() : nullptr;
        // Without a unit nothing is reachable, so a click in the move mode finds no target.
        if (unit) SpreadRange(SelectedCell_, unit->myuuRestMovePoint(), unit->myuuUnitConstantData());
    }
    std::vector<std::int32_t> changed;
    for (std::size_t cell = 0; cell < MoveMap_.size(); ++cell) {
        const std::int32_t left = MoveMap_[cell];
        if (left < 0) continue;
        if (show) {
            CellColour_[cell] = left > 0 ? model::GlobalStatus::gcArrayNormal(CurrentTeam_)
                                         : model::GlobalStatus::gcArrayComplete(CurrentTeam_);
        } else {
            RestoreCellColour(static_cast<std::int32_t>(cell));
        }
        changed.push_back(static_cast<std::int32_t>(cell));
    }
    if (!changed.empty()) RedrawCells(changed);
}

void SpriteMap::ShowAttackTargets(bool show) {
    if (show) {
        std::fill(MoveMap_.begin(), MoveMap_.end(), -1);
        // A pure distance fill: the cells exactly two steps away are left with 0.
        SpreadRange(SelectedCell_, kAttackReach, nullptr);
    }
    std::vector<std::int32_t> changed;
    for (std::size_t cell = 0; cell < MoveMap_.size(); ++cell) {
        const std::int32_t left = MoveMap_[cell];
        if (show && left == 0) {
            CellColour_[cell] = model::GlobalStatus::gcArrayNormal(CurrentTeam_);
        } else if (!show && left >= 0) {
            RestoreCellColour(static_cast<std::int32_t>(cell));
        } else {
            continue;
        }
        changed.push_back(static_cast<std::int32_t>(cell));
    }
    if (!changed.empty()) RedrawCells(changed);
}

void SpriteMap::ShowSummonTargets(bool show) {
    std::vector<std::int32_t> changed;
    for (std::int32_t d = 0; d < kDirections; ++d) {
        const std::int32_t cell = NeighbourCell(d, SelectedCell_);
        if (cell < 0 || static_cast<std::size_t>(cell) + 1 >= SummonMap_.size()) continue;
        const auto index = static_cast<std::size_t>(cell);
        const bool empty = !CellUnit_[index];
        if (!show) {
            RestoreCellColour(cell);
        } else if (CellColour_[index] == 0) {
            CellColour_[index] = model::GlobalStatus::gcArrayNormal(CurrentTeam_);
        }
        SummonMap_[index + 1] = show && empty;
        changed.push_back(cell);
    }
    if (!changed.empty()) RedrawCells(changed);
}

void SpriteMap::ShowHealTargets(bool show) {
    if (show) std::fill(RepairMap_.begin(), RepairMap_.end(), 0);
    if (CurrentTeam_ < 0 || static_cast<std::size_t>(CurrentTeam_) >= uiAllUnit_.size()) return;

    std::vector<std::int32_t> changed;
    const std::vector<UnitRef>& slots = uiAllUnit_[static_cast<std::size_t>(CurrentTeam_)];
    // The Master in slot 0 is no target.
    for (std::size_t slot = 1; slot < slots.size(); ++slot) {
        const UnitRef& unit = slots[slot];
        if (!unit) continue;
        const std::int32_t cell = unit->myuuNowPosition();
        if (cell < 0 || static_cast<std::size_t>(cell) >= RepairMap_.size()) continue;
        RepairMap_[static_cast<std::size_t>(cell)] = show ? kRepairTarget : 0;
        if (show) {
            CellColour_[static_cast<std::size_t>(cell)] = model::GlobalStatus::gcArrayNormal(CurrentTeam_);
        } else {
            RestoreCellColour(cell);
        }
        changed.push_back(cell);
    }
    if (!changed.empty()) RedrawCells(changed);
}

}  // namespace vasq::board
