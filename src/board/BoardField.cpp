/*
 * Stores the map in play as one flat array of cells and translates between cell numbers and the
 * skewed coordinates, in which the six neighbours lie at fixed offsets. Build must size the field
 * first; after that, single-cell reads and writes go through At, which turns a bad cell number
 * into an empty value or no change. SetTerrain also keeps the sorted gate list in step with the
 * cells.
 */
#include "board/BoardField.h"

#include <algorithm>

#include <utility>

namespace vasq::board {

namespace {

struct Offset {
    std::int32_t dx;
    std::int32_t dy;
};
// Skewing makes these offsets the same for even and odd rows. The index is the direction, and
// directions d and (d + 3) % 6 are opposite: 1 is {1, 1}, 4 is {-1, -1}.
constexpr Offset kNeighbourOffset[6] = {{1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}, {0, -1}};

// Terrain returns a reference, so the empty value needs static storage to outlive the call.
const model::MapFieldDataRef kNoTerrain;

}  // namespace

const UnitRef BoardField::kNoUnit;

void BoardField::Build(std::int32_t columns, std::int32_t rows) {
    if (columns < 1 || rows < 1) columns = rows = 0;
    columns_ = columns;
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), Cell{});
    gateCells_.clear();
}

std::int32_t BoardField::CellAt(std::int32_t x, std::int32_t y) const {
    if (y < 0 || y >= rows_) return -1;
    // Widened to 64 bits so that an extreme x cannot overflow. With 10 columns, (4, 3) gives
    // column 4 - 2 = 2 and cell 32; CellX(32) returns 2 + 2 = 4.
    const std::int64_t column = static_cast<std::int64_t>(x) - (y + 1) / 2;
    if (column < 0 || column >= columns_) return -1;
    return y * columns_ + static_cast<std::int32_t>(column);
}

std::int32_t BoardField::CellX(std::int32_t cell) const {
    if (!InMap(cell)) return -1;
    const std::int32_t row = cell / columns_;
    return cell % columns_ + (row + 1) / 2;
}

std::int32_t BoardField::CellY(std::int32_t cell) const { return InMap(cell) ? cell / columns_ : -1; }

std::int32_t BoardField::Neighbour(std::int32_t direction, std::int32_t cell) const {
    if (direction < 0 || direction > 5 || !InMap(cell)) return -1;
    const Offset& offset = kNeighbourOffset[direction];
    // CellAt checks the column, so a step off the right edge does not wrap: with 10 columns, cell
    // 9 in direction 0 gives column 10 and so -1, not cell 10.
    return CellAt(CellX(cell) + offset.dx, CellY(cell) + offset.dy);
}

void BoardField::SetUnit(std::int32_t cell, UnitRef unit) {
    if (Cell* at = At(cell)) at->unit = std::move(unit);
}

const model::MapFieldDataRef& BoardField::Terrain(std::int32_t cell) const {
    const Cell* at = At(cell);
    return at ? at->terrain : kNoTerrain;
}

void BoardField::SetTerrain(std::int32_t cell, model::MapFieldDataRef terrain) {
    Cell* at = At(cell);
    if (!at) return;
    at->terrain = std::move(terrain);
    // Read from the cell, since the parameter has been moved from.
    const bool gate = at->terrain && model::IsGateTerrain(at->terrain->mymdID());
    // The insertion point keeps the list ascending. Replacing one gate by another finds the cell
    // listed and leaves the list alone.
    auto place = std::lower_bound(gateCells_.begin(), gateCells_.end(), cell);
    const bool listed = place != gateCells_.end() && *place == cell;
    if (gate && !listed) gateCells_.insert(place, cell);
    if (!gate && listed) gateCells_.erase(place);
}

std::int32_t BoardField::TerrainID(std::int32_t cell) const {
    const model::MapFieldDataRef& terrain = Terrain(cell);
    return terrain ? terrain->mymdID() : -1;
}

void BoardField::SetTile(std::int32_t cell, std::int32_t tile) {
    if (Cell* at = At(cell)) at->tile = tile;
}

std::int32_t BoardField::Move(std::int32_t cell) const {
    const Cell* at = At(cell);
    return at ? at->move : -1;
}

void BoardField::SetMove(std::int32_t cell, std::int32_t value) {
    if (Cell* at = At(cell)) at->move = value;
}

void BoardField::FillMove(std::int32_t value) {
    for (Cell& cell : cells_) cell.move = value;
}

std::int32_t BoardField::Repair(std::int32_t cell) const {
    const Cell* at = At(cell);
    return at ? at->repair : 0;
}

void BoardField::SetRepair(std::int32_t cell, std::int32_t value) {
    if (Cell* at = At(cell)) at->repair = value;
}

void BoardField::FillRepair(std::int32_t value) {
    for (Cell& cell : cells_) cell.repair = value;
}

bool BoardField::Summon(std::int32_t cell) const {
    const Cell* at = At(cell);
    return at && at->summon;
}

void BoardField::SetSummon(std::int32_t cell, bool value) {
    if (Cell* at = At(cell)) at->summon = value;
}

}  // namespace vasq::board
