// Drawing the map picture from the bitmap strips: background tile, terrain sprite, unit sprite.

#include <algorithm>
#include <vector>

#include "board/SpriteMap.h"
#include "model/MapData.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

// The one-pixel gaps between the tiles show the picture's own background.
constexpr std::uint32_t kMapPictureBackColour = 0xF0F0F0;
constexpr double kCellPitch = 33.0;

}  // namespace

void SpriteMap::RedrawCells(const std::vector<std::int32_t>& cells) {
    if (!NowMap_ || !frmControlMap_) return;
    frmControlMap_->SetMousePointer(MousePointer::Hourglass);
    if (cells.empty()) {
        const std::int32_t width = model::RoundHalfEven((NowMap_->MaxColumn() + 0.5) * kCellPitch + 1);
        const std::int32_t height = NowMap_->MaxRow() * static_cast<std::int32_t>(kCellPitch) + 1;
        // A picture of the same size is drawn over: the gaps between the tiles still show the
        // background, as no cell reaches them. A new size lets go of the old picture first, so
        // that two whole-map pictures are never held at once.
        if (picMapDisplay_.Width() != width || picMapDisplay_.Height() != height) {
            picMapDisplay_ = platform::Raster();
            picMapDisplay_ = platform::Raster(width, height, kMapPictureBackColour);
        }
        PaintAllCells();
        frmControlMap_->PictureResized(picMapDisplay_);
    } else {
        for (std::int32_t cell : cells) {
            if (cell != -1) DrawCell(cell);
        }
    }
    frmControlMap_->SetMousePointer(MousePointer::Default);
}

void SpriteMap::DrawCell(std::int32_t cell) {
    if (PaintCell(cell, Field_.Unit(cell).get()) && frmControlMap_) {
        frmControlMap_->PictureChanged(picMapDisplay_, CellRect(cell));
    }
}

void SpriteMap::DrawCellWithUnit(std::int32_t cell, const model::UnitInformation& unit) {
    if (PaintCell(cell, &unit) && frmControlMap_) {
        frmControlMap_->PictureChanged(picMapDisplay_, CellRect(cell));
    }
}

void SpriteMap::PaintAllCells() {
    const std::int32_t columns = Field_.Columns();
    std::vector<const platform::Raster*> pictures(static_cast<std::size_t>(std::max(columns, 0)));
    for (std::int32_t row = 0; row < Field_.Rows(); ++row) {
        const std::int32_t first = row * columns;
        bool composed = true;
        for (std::int32_t column = 0; column < columns && composed; ++column) {
            const std::int32_t cell = first + column;
            const CellLayers layers = LayersOf(cell, Field_.Unit(cell).get());
            pictures[static_cast<std::size_t>(column)] =
                painter_->Composed(Field_.Tile(cell), layers.terrainImage, layers.unitImage);
            composed = pictures[static_cast<std::size_t>(column)] != nullptr;
        }
        const PixelRect at = CellRect(first);
        const std::int32_t width = composed && columns > 0 ? pictures[0]->Width() : 0;
        const std::int32_t height = composed && columns > 0 ? pictures[0]->Height() : 0;
        const std::int32_t pitch = columns > 1 ? CellRect(first + 1).x - at.x : 0;
        const bool fits = at.x >= 0 && at.y >= 0 && at.y + height <= picMapDisplay_.Height() &&
                          at.x + (columns - 1) * pitch + width <= picMapDisplay_.Width();
        if (!composed || !fits) {
            // Layer by layer where a cell cannot be composed apart, or would reach past the picture.
            for (std::int32_t cell = first; cell < first + columns; ++cell) PaintCell(cell, Field_.Unit(cell).get());
            continue;
        }
        // Line by line across the row of cells: the picture is written in the order it is stored.
        for (std::int32_t line = 0; line < height; ++line) {
            std::uint32_t* out = picMapDisplay_.Row(at.y + line) + at.x;
            for (std::int32_t column = 0; column < columns; ++column, out += pitch) {
                const platform::Raster& picture = *pictures[static_cast<std::size_t>(column)];
                const std::uint32_t* in = picture.Pixels().data() + static_cast<std::size_t>(line) * static_cast<std::size_t>(picture.Width());
                std::copy(in, in + std::min(width, picture.Width()), out);
            }
        }
    }
}

bool SpriteMap::PaintCell(std::int32_t cell, const model::UnitInformation* unit) {
    // Before the first whole redraw there is no picture to draw into.
    if (picMapDisplay_.Empty() || !Field_.InMap(cell)) return false;
    const PixelRect at = CellRect(cell);
    const CellLayers layers = LayersOf(cell, unit);
    painter_->PaintCell(picMapDisplay_, at.x, at.y, Field_.Tile(cell), layers.terrainImage, layers.unitImage);
    return true;
}

SpriteMap::CellLayers SpriteMap::LayersOf(std::int32_t cell, const model::UnitInformation* unit) const {
    CellLayers layers;
    if (const auto& terrain = Field_.Terrain(cell)) layers.terrainImage = terrain->mymdImageNumber();
    if (const model::UnitData* type = unit ? unit->myuuUnitConstantData() : nullptr) {
        layers.unitImage = UnitImageOf(*type, unit->myuuTeamNumber());
    }
    return layers;
}

}  // namespace vasq::board
