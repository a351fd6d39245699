/*
 * Draws a map cell from up to three layers and caches the result. PaintCell asks Composed for the
 * finished picture and copies it; Composed paints a missing one with PaintLayers at (0, 0) and
 * stores it under a key of the values that decide the drawing. Cells that cannot be composed on
 * their own are painted layer by layer straight onto the target. Cached pictures are not
 * refreshed, so the strips have to keep their content.
 */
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

std::size_t CellPainter::KeyHash::operator()(const Key& k) const {
    // The casts to unsigned keep the -1 of a missing layer from being sign-extended over the upper
    // 32 bits.
    std::uint64_t h = static_cast<std::uint32_t>(k.backTile);
    h = h * 1000003u ^ static_cast<std::uint32_t>(k.terrainImage);
    h = h * 1000003u ^ static_cast<std::uint32_t>(k.unitImage);
    h = h * 1000003u ^ static_cast<std::uint32_t>(k.strip);
    // Folds high bits down so that they still count where size_t is narrower or only low bits
    // choose the bucket.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

const ImageLoad* CellPainter::UnitStrip(const CellUnitImage& unit) const {
    // Both arrays are indexed by sheet: a Master of team 3 takes ilMaster_[1], and the strip
    // number in its cache key is 2 + 1 = 3.
    const auto& strips = unit.master ? ilMaster_ : ilUnit_;
    return strips[ArmySheet(unit.team)];
}

void CellPainter::PaintLayers(platform::Raster& picture, std::int32_t x, std::int32_t y,
                              std::int32_t backTile, std::optional<std::int32_t> terrainImage,
                              const std::optional<CellUnitImage>& unit) const {
    // Each layer covers the one before only where its mask is white, so the order matters.
    ilBack_->ShowPicture(picture, backTile, x, y);
    if (terrainImage) ilMap_->DrawImage(picture, *terrainImage, x, y);
    if (unit) UnitStrip(*unit)->DrawImage(picture, unit->imageNumber, x, y);
}

const platform::Raster* CellPainter::Composed(std::int32_t backTile,
                                              std::optional<std::int32_t> terrainImage,
                                              const std::optional<CellUnitImage>& unit) const {
    const std::int32_t width = ilBack_->CellWidth();
    const std::int32_t height = ilBack_->CellHeight();
    const platform::Raster& backStrip = ilBack_->StripPicture();
    // The tile number is widened before the arithmetic so that a large one cannot overflow. Tile 3
    // at width 40 needs a strip at least 160 wide.
    const bool backDrawn = ilBack_->StripLoaded() && backTile >= 0 &&
                           (static_cast<std::int64_t>(backTile) + 1) * width <= backStrip.Width() &&
                           height <= backStrip.Height();
    if (!backDrawn) return nullptr;
    // A sprite of another cell size would reach past the tile.
    auto sameSize = [width, height](const ImageLoad* strip) {
        return strip->CellWidth() == width && strip->CellHeight() == height;
    };
    const ImageLoad* unitStrip = unit ? UnitStrip(*unit) : nullptr;
    if ((terrainImage && !sameSize(ilMap_)) || (unitStrip && !sameSize(unitStrip))) return nullptr;

    // A negative image number draws nothing, just as no image does, so the two may share a key.
    const Key key{backTile, terrainImage.value_or(-1), unit ? unit->imageNumber : -1,
                  unit ? (unit->master ? 2 : 0) + ArmySheet(unit->team) : -1};
    auto found = composed_.find(key);
    if (found == composed_.end()) {
        platform::Raster cell(width, height, 0);
        PaintLayers(cell, 0, 0, backTile, terrainImage, unit);
        found = composed_.emplace(key, std::move(cell)).first;
    }
    // References to unordered_map elements survive rehashing, so a returned picture stays valid
    // while other cells are added.
    return &found->second;
}

void CellPainter::PaintCell(platform::Raster& picture, std::int32_t x, std::int32_t y,
                            std::int32_t backTile, std::optional<std::int32_t> terrainImage,
                            const std::optional<CellUnitImage>& unit) const {
    if (const platform::Raster* cell = Composed(backTile, terrainImage, unit)) {
        picture.Blit(x, y, cell->Width(), cell->Height(), *cell, 0, 0, platform::RasterOp::Copy);
        return;
    }
    PaintLayers(picture, x, y, backTile, terrainImage, unit);
}

}  // namespace vasq::board
