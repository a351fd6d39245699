#include "board/CellPainter.h"

namespace vasq::board {

CellUnitImage UnitImageOf(const model::UnitData& unitType, std::int32_t team) {
    return CellUnitImage{unitType.myudImageNumber(), team, unitType.IsMaster()};
}

CellPainter::CellPainter(const ImageLoad& ilMap, const ImageLoad& ilMaster0,
                         const ImageLoad& ilMaster1, const ImageLoad& ilUnit0,
                         const ImageLoad& ilUnit1, const ImageLoad& ilBack)
    : ilMap_(&ilMap), ilMaster_{&ilMaster0, &ilMaster1}, ilUnit_{&ilUnit0, &ilUnit1},
      ilBack_(&ilBack) {}

void CellPainter::PaintCell(platform::Raster& picture, std::int32_t x, std::int32_t y,
                            std::int32_t backTile, std::int32_t terrainImage,
                            const std::optional<CellUnitImage>& unit) const {
    // Each layer covers the one before only where its mask is white, so the order matters.
    ilBack_->ShowPicture(picture, backTile, x, y);
    ilMap_->DrawImage(picture, terrainImage, x, y);
    if (unit) {
        const auto& strips = unit->master ? ilMaster_ : ilUnit_;
        strips[ArmySheet(unit->team)]->DrawImage(picture, unit->imageNumber, x, y);
    }
}

}  // namespace vasq::board
