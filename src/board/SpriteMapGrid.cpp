// The hex grid: cell numbering, skewed coordinates, neighbours, hit test, passability, reach.

#include <cmath>
#include <queue>
#include <utility>

#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/MapData.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

// Tiles are 32 x 32 on a pitch of 33 pixels; odd rows sit half a tile to the right.
constexpr std::int32_t kCellPitch = 33;
constexpr std::int32_t kCellSize = 32;
constexpr std::int32_t kOddRowShift = 16;


}  // namespace

void SpriteMap::CombatCount(std::int32_t value) {
    CombatCount_ = value;
    if (value < 0) return;
    auto upper = static_cast<std::int64_t>(CombatArray_.size()) - 1;
    if (value <= upper) return;
    // Double as the log grows; a jump past the doubled end grows it to the value itself, so the
    // slot written next always exists.
    std::int64_t grown = std::max<std::int64_t>(upper * 2, value);
    CombatArray_.resize(static_cast<std::size_t>(grown) + 1);
}

std::int32_t SpriteMap::NeighbourCell(std::int32_t direction, std::int32_t cell) const {
    if (direction < 0) return SelectedCell_;
    if (cell == -2) cell = SelectedCell_;
    return Field_.Neighbour(direction, cell);
}

std::int32_t SpriteMap::HitTestCell(float X, float Y) const {
    // Far outside any picture (or not a number): no cell, and no overflow below.
    constexpr float kLimit = 1.0e7f;
    if (!(std::fabs(X) < kLimit) || !(std::fabs(Y) < kLimit)) return -1;
    std::int32_t y = model::RoundHalfEven(Y);
    if (y < 0) return -1;
    std::int32_t row = y / kCellPitch;
    std::int32_t x = model::RoundHalfEven(X - static_cast<float>((row % 2) * kOddRowShift));
    if (x < 0) return -1;
    return CellAt((row + 1) / 2 + x / kCellPitch, row);
}

PixelRect SpriteMap::CellRect(std::int32_t cell) const {
    const std::int32_t columns = Field_.Columns();
    if (columns <= 0 || cell < 0) return {};
    std::int32_t row = cell / columns;
    std::int32_t column = cell % columns;
    return {column * kCellPitch + 1 + (row % 2) * kOddRowShift, row * kCellPitch + 1, kCellSize,
            kCellSize};
}

bool SpriteMap::CanEnterCell(std::int32_t cell, const model::UnitData* unitType) const {
    if (!unitType) return true;
    const model::MapFieldDataRef& terrain = Field_.Terrain(cell);
    if (!terrain) return false;
    const std::string& name = terrain->mymdName();
    if (name == "Wall") return false;
    if (unitType->IsFlying()) return name != "Mist";
    return name != "Rock";
}

// Leaving a cell costs one point, and one more (once) when a unit of the other group stands next
// to it; each cell keeps the most points left with which some path reaches it. Worked as a
// best-first relaxation rather than by recursion, so that large point counts cannot exhaust the
// stack; the table it leaves is the same.
void SpriteMap::SpreadRange(std::int32_t cell, std::int32_t points,
                            const model::UnitData* unitType) {
    if (!Field_.InMap(cell)) return;
    if (Field_.Move(cell) < points) Field_.SetMove(cell, points);

    const std::int32_t ownGroup = model::GlobalStatus::TeamToGroup(CurrentTeam_);
    std::priority_queue<std::pair<std::int32_t, std::int32_t>> pending;
    pending.push({points, cell});
    while (!pending.empty()) {
        auto [left, from] = pending.top();
        pending.pop();
        if (left <= 0 || left < Field_.Move(from)) continue;

        std::int32_t budget = left - 1;
        std::int32_t targets[6];
        int targetCount = 0;
        bool chargePaid = false;
        for (std::int32_t d = 0; d < 6; ++d) {
            const std::int32_t next = Field_.Neighbour(d, from);
            if (next < 0 || Field_.Move(next) >= budget) continue;
            const UnitRef& unit = Field_.Unit(next);
            bool passable = !unit || !unitType ||
                            model::GlobalStatus::TeamToGroup(unit->myuuTeamNumber()) == ownGroup;
            if (passable) {
                if (CanEnterCell(next, unitType)) targets[targetCount++] = next;
            } else if (!chargePaid) {
                chargePaid = true;
                --budget;
            }
        }
        for (int i = 0; i < targetCount; ++i) {
            if (Field_.Move(targets[i]) >= budget) continue;
            Field_.SetMove(targets[i], budget);
            pending.push({budget, targets[i]});
        }
    }
}

void SpriteMap::RestoreCellColour(std::int32_t cell) {
    if (!Field_.InMap(cell)) return;
    const UnitRef& unit = Field_.Unit(cell);
    std::int32_t tile = 0;
    if (unit) {
        tile = unit->myuuAttackAbleFlag()
                   ? model::GlobalStatus::gcArrayNormal(unit->myuuTeamNumber())
                   : model::GlobalStatus::gcArrayComplete(unit->myuuTeamNumber());
    }
    Field_.SetTile(cell, tile);
}

}  // namespace vasq::board
