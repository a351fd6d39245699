#pragma once
// Comparing what a window shows with the board's picture.

#include <QImage>

#include "platform/Raster.h"

namespace vasq::test {

// How many pixels of the image differ from the picture; -1 when the sizes differ.
inline int DifferingPixels(const QImage& shown, const platform::Raster& picture) {
    if (shown.width() != picture.Width() || shown.height() != picture.Height()) return -1;
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if ((shown.pixel(x, y) & 0xFFFFFFu) != picture.At(x, y)) ++differing;
        }
    }
    return differing;
}

}  // namespace vasq::test
