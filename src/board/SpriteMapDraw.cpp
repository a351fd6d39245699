// Drawing the map picture from the bitmap strips: background tile, terrain sprite, unit sprite.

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
        for (std::int32_t cell = 0; cell < Field_.CellCount(); ++cell) PaintCell(cell, Field_.Unit(cell).get());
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

bool SpriteMap::PaintCell(std::int32_t cell, const model::UnitInformation* unit) {
    // Before the first whole redraw there is no picture to draw into.
    if (picMapDisplay_.Empty() || !Field_.InMap(cell)) return false;
    const PixelRect at = CellRect(cell);
    std::optional<std::int32_t> terrainImage;
    if (const auto& terrain = Field_.Terrain(cell)) terrainImage = terrain->mymdImageNumber();
    std::optional<CellUnitImage> unitImage;
    if (const model::UnitData* type = unit ? unit->myuuUnitConstantData() : nullptr) {
        unitImage = UnitImageOf(*type, unit->myuuTeamNumber());
    }
    painter_->PaintCell(picMapDisplay_, at.x, at.y, Field_.Tile(cell), terrainImage, unitImage);
    return true;
}

}  // namespace vasq::board
