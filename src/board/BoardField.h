#pragma once
// The field of the map in play, one record per cell: terrain, the unit standing there, the
// background tile, and the work maps of the command modes (move points left, repair and combat
// area marks, summon targets). Cells are numbered row x columns + column; every accessor checks
// its cell, reads outside the map give the empty value and writes there change nothing.
//
// Skewed coordinates serve neighbours and start positions: x = column + (row + 1) \ 2, y = row.

#include <cstdint>
#include <vector>

#include "board/BoardTypes.h"
#include "model/MapFieldData.h"

namespace vasq::board {

class BoardField {
public:
    // Lays out a field of columns x rows cells with no terrain, no units, tile 0 and cleared work
    // maps. A size below 1 gives an empty field.
    void Build(std::int32_t columns, std::int32_t rows);
    // No map: no cells.
    void Clear() { Build(0, 0); }

    std::int32_t Columns() const { return columns_; }
    std::int32_t Rows() const { return rows_; }
    // Cells 0 to CellCount() - 1 (the map's MaxIndex).
    std::int32_t CellCount() const { return static_cast<std::int32_t>(cells_.size()); }
    bool InMap(std::int32_t cell) const { return cell >= 0 && cell < CellCount(); }

    // The cell at skewed coordinates; -1 where there is none.
    std::int32_t CellAt(std::int32_t x, std::int32_t y) const;
    // Skewed x and the row of a cell; -1 outside the map.
    std::int32_t CellX(std::int32_t cell) const;
    std::int32_t CellY(std::int32_t cell) const;
    // Direction 0 right, 1 lower right, 2 lower left, 3 left, 4 upper left, 5 upper right; -1
    // beyond the edge, for a cell outside the map or a direction outside 0 to 5.
    std::int32_t Neighbour(std::int32_t direction, std::int32_t cell) const;

    // Inline, as the turn change reads every cell.
    const UnitRef& Unit(std::int32_t cell) const {
        const Cell* at = At(cell);
        return at ? at->unit : kNoUnit;
    }
    void SetUnit(std::int32_t cell, UnitRef unit);
    const model::MapFieldDataRef& Terrain(std::int32_t cell) const;
    void SetTerrain(std::int32_t cell, model::MapFieldDataRef terrain);
    // The terrain's index, -1 for a cell without terrain or outside the map.
    std::int32_t TerrainID(std::int32_t cell) const;
    // The cells whose terrain is a gate of any kind (neutral or an army's), ascending.
    const std::vector<std::int32_t>& GateCells() const { return gateCells_; }
    // Background tile code of the strip "BackColor.bmp".
    std::int32_t Tile(std::int32_t cell) const {
        const Cell* at = At(cell);
        return at ? at->tile : 0;
    }
    void SetTile(std::int32_t cell, std::int32_t tile);

    // MoveMap: move points left on arrival (move mode), 0 on the attack ring (attack mode), -1
    // unreachable; -1 outside the map.
    std::int32_t Move(std::int32_t cell) const;
    void SetMove(std::int32_t cell, std::int32_t value);
    void FillMove(std::int32_t value);
    // RepairMap: -1 on repair targets (repair mode), the combat area marks during an attack.
    std::int32_t Repair(std::int32_t cell) const;
    void SetRepair(std::int32_t cell, std::int32_t value);
    void FillRepair(std::int32_t value);
    // SummonMap: the cells a summon may go to.
    bool Summon(std::int32_t cell) const;
    void SetSummon(std::int32_t cell, bool value);

private:
    struct Cell {
        model::MapFieldDataRef terrain;
        UnitRef unit;
        std::int32_t tile = 0;
        std::int32_t move = 0;
        std::int32_t repair = 0;
        bool summon = false;
    };

    Cell* At(std::int32_t cell) { return InMap(cell) ? &cells_[static_cast<std::size_t>(cell)] : nullptr; }
    const Cell* At(std::int32_t cell) const {
        return InMap(cell) ? &cells_[static_cast<std::size_t>(cell)] : nullptr;
    }

    static const UnitRef kNoUnit;

    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::vector<Cell> cells_;
    std::vector<std::int32_t> gateCells_;
};

}  // namespace vasq::board
