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
        picMapDisplay_ = platform::Raster(width, height, kMapPictureBackColour);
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
    ilBack_->ShowPicture(picMapDisplay_, Field_.Tile(cell), at.x, at.y);
    if (const auto& terrain = Field_.Terrain(cell)) {
        ilMap_->DrawImage(picMapDisplay_, terrain->mymdImageNumber(), at.x, at.y);
    }
    const model::UnitData* type = unit ? unit->myuuUnitConstantData() : nullptr;
    if (type) {
        // Armies 0 and 2 are drawn from sheet 0, armies 1 and 3 from sheet 1.
        const std::size_t sheet = unit->myuuTeamNumber() % 2 != 0 ? 1 : 0;
        const ImageLoad& strip = type->IsMaster() ? *ilMaster_[sheet] : *ilUnit_[sheet];
        strip.DrawImage(picMapDisplay_, type->myudImageNumber(), at.x, at.y);
    }
    return true;
}

}  // namespace vasq::board
