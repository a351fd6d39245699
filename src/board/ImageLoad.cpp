/*
 * Loads a strip of picture cells and draws single cells from it. Create stores the picture and the
 * cell size, and the drawing methods only read them, returning 0 until a load has succeeded. Each
 * drawing settles its size, checks its cells with CellInStrip and then paints through PaintCell:
 * once for a plain picture, twice for a sprite with its mask. A failed load leaves its reason in
 * the object, from where StripsLoadFailedText collects it for the message.
 */
#include "board/ImageLoad.h"

#include <algorithm>

#include "board/Ports.h"
#include "model/modClassIDGenerator.h"

namespace vasq::board {

using platform::Raster;
using platform::RasterOp;

ImageLoad::ImageLoad() : classDebugId_(model::modClassIDGenerator::NextClassID()) {}

std::string StripsLoadFailedText(std::span<const ImageLoad* const> strips) {
    std::string text = kStripsLoadFailedText;
    for (const ImageLoad* strip : strips) {
        // Null entries are skipped and add no line.
        if (strip && !strip->StripLoaded()) text += "\r\n" + strip->LoadError();
    }
    return text;
}

std::int16_t ImageLoad::Create(const std::filesystem::path& FileName, std::int32_t Width,
                               std::int32_t Height, const PictureLoader& pictures) {
    // The old picture is dropped before anything can fail, so a failed reload cannot leave the
    // previous strip on show with the new cell size.
    stripLoaded_ = false;
    stripPicture_ = Raster();
    cellWidth_ = Width;
    cellHeight_ = Height;
    loadError_.clear();

    std::string reason;
    std::optional<Raster> picture;
    // With a cell size of 0 the right and bottom edges in CellInStrip would be 0, and every
    // non-negative cell would pass as inside.
    if (Width < 1 || Height < 1) {
        reason = "セルの大きさが1×1に足りません。";
    } else {
        picture = pictures.LoadPicture(FileName, reason);
        // An empty picture counts as a failed load; the general reason below is used only when the
        // loader gave none.
        if (picture && picture->Empty()) picture.reset();
        if (!picture && reason.empty()) reason = "画像がありません。";
    }
    if (!picture) {
        loadError_ = FileName.string() + ": " + reason;
        return 0;
    }
    stripPicture_ = std::move(*picture);
    stripLoaded_ = true;
    return 1;
}

// A cell outside the strip would copy part of a neighbour or nothing at all; such a request
// draws nothing instead.
bool ImageLoad::CellInStrip(std::int32_t cell, std::int32_t row) const {
    if (cell < 0 || row < 0) return false;
    // The edges are computed in 64 bits so a huge cell number cannot overflow. In a strip 320 wide
    // with cells of 32, cell 9 ends at 320 and fits, while cell 10 ends at 352 and is refused.
    const auto right = (static_cast<std::int64_t>(cell) + 1) * cellWidth_;
    const auto bottom = (static_cast<std::int64_t>(row) + 1) * cellHeight_;
    return right <= stripPicture_.Width() && bottom <= stripPicture_.Height();
}

// Callers must have passed the cell through CellInStrip, which also keeps the 32-bit products
// below within the picture's size.
void ImageLoad::PaintCell(Raster& target, std::int32_t cell, std::int32_t row, std::int32_t x,
                          std::int32_t y, std::int32_t width, std::int32_t height,
                          RasterOp op) const {
    const std::int32_t sx = cell * cellWidth_;
    const std::int32_t sy = row * cellHeight_;
    if (width == cellWidth_ && height == cellHeight_) {
        target.Blit(x, y, width, height, stripPicture_, sx, sy, op);
    } else if (width == 2 * cellWidth_ && height == 2 * cellHeight_) {
        target.Blit2x(x, y, cellWidth_, cellHeight_, stripPicture_, sx, sy, op);
    } else {
        // Any other size: nearest source pixel, as a stretch without smoothing. Only the part
        // that lands inside the target is built, so a huge size costs nothing.
        const auto left = std::max<std::int64_t>(x, 0);
        const auto top = std::max<std::int64_t>(y, 0);
        const auto right = std::min<std::int64_t>(std::int64_t{x} + width, target.Width());
        const auto bottom = std::min<std::int64_t>(std::int64_t{y} + height, target.Height());
        // Nothing of the cell lands inside the target.
        if (left >= right || top >= bottom) return;
        Raster scaled(static_cast<int>(right - left), static_cast<int>(bottom - top));
        for (auto ty = top; ty < bottom; ++ty) {
            // The offset counts from y, not from the clipped top, so a cut cell keeps its scale
            // and position. With a cell height of 32 drawn 48 high at y = -3, target row 0 reads
            // source row 3 * 32 / 48 = 2, and the last row reads 47 * 32 / 48 = 31, still inside
            // the cell.
            const auto srcY = sy + static_cast<std::int32_t>((ty - y) * cellHeight_ / height);
            for (auto tx = left; tx < right; ++tx) {
                const auto srcX = sx + static_cast<std::int32_t>((tx - x) * cellWidth_ / width);
                scaled.Set(static_cast<int>(tx - left), static_cast<int>(ty - top),
                           stripPicture_.At(srcX, srcY));
            }
        }
        // The scaled copy holds plain source pixels; op combines them with the target only here.
        target.Blit(static_cast<int>(left), static_cast<int>(top), scaled.Width(),
                    scaled.Height(), scaled, 0, 0, op);
    }
}

std::int32_t ImageLoad::ShowPicture(Raster& picResult, std::int32_t imageNumber, std::int32_t x,
                                    std::int32_t y, std::int32_t width,
                                    std::int32_t height) const {
    if (!stripLoaded_) return 0;
    if (width == 0) width = cellWidth_;
    if (height == 0) height = cellHeight_;
    // Zero sizes have already become the cell size, so only negative ones are refused.
    if (width < 0 || height < 0 || !CellInStrip(imageNumber, 0)) return 0;
    PaintCell(picResult, imageNumber, 0, x, y, width, height, RasterOp::Copy);
    return 1;
}

std::int32_t ImageLoad::DrawMasked(Raster& target, std::int32_t cell, std::int32_t maskRow,
                                   std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, bool mainBackWhite) const {
    if (!stripLoaded_) return 0;
    // Both rows are checked before either is painted; otherwise a strip without the mask row could
    // leave a half-drawn sprite.
    if (width < 0 || height < 0 || !CellInStrip(cell, 0) || !CellInStrip(cell, maskRow)) return 0;
    // On white: OR with the mask turns the opaque area white, AND with the image then leaves the
    // image there and the target elsewhere. On black the roles of AND and OR swap.
    const RasterOp maskOp = mainBackWhite ? RasterOp::Or : RasterOp::And;
    const RasterOp imageOp = mainBackWhite ? RasterOp::And : RasterOp::Or;
    // The mask has to go first. On white, a target pixel 0x123456 under the opaque area becomes
    // 0xFFFFFF and then takes the image's colour; in the reverse order the OR would leave it
    // white.
    PaintCell(target, cell, maskRow, x, y, width, height, maskOp);
    PaintCell(target, cell, 0, x, y, width, height, imageOp);
    return 1;
}

std::int32_t ImageLoad::DrawImage(Raster& picResult, std::int32_t imageNumber, std::int32_t x,
                                  std::int32_t y, bool transmitFlag, bool mainBackWhite) const {
    // With transmitFlag, a strip that has no row 2 fails the cell check and nothing is drawn.
    return DrawMasked(picResult, imageNumber, transmitFlag ? 2 : 1, x, y, cellWidth_, cellHeight_,
                      mainBackWhite);
}

std::int32_t ImageLoad::DrawCombatImage(Raster& picResult, std::int32_t unitNumber,
                                        std::int32_t x, std::int32_t y, std::int32_t width,
                                        std::int32_t height, bool mainBackWhite) const {
    // DrawMasked does not replace a zero size: it would paint nothing and still return 1.
    if (width == 0) width = cellWidth_;
    if (height == 0) height = cellHeight_;
    return DrawMasked(picResult, unitNumber, 1, x, y, width, height, mainBackWhite);
}

}  // namespace vasq::board
