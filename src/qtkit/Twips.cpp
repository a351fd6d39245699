/*
 * Converts lengths and rectangles from twips to whole pixels.
 */
#include "qtkit/Twips.h"

#include <algorithm>

#include <QRect>

namespace vasq::qtkit {

std::int32_t TwipsToPixels(std::int32_t twips) {
    const std::int32_t half = kTwipsPerPixel / 2;
    // Division truncates toward zero, so negatives are rounded by magnitude: -23 gives -(30 / 15)
    // = -2.
    return twips >= 0 ? (twips + half) / kTwipsPerPixel : -((-twips + half) / kTwipsPerPixel);
}

QRect PixelRect(const TwipsRect& at) {
    return QRect(TwipsToPixels(at.left), TwipsToPixels(at.top), std::max(0, TwipsToPixels(at.width)),
                 std::max(0, TwipsToPixels(at.height)));
}

}  // namespace vasq::qtkit
