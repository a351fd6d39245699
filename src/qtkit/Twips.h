#pragma once
// Lengths of the game's windows and controls are twips, at a fixed 15 twips per pixel, so that
// the settings file and the layouts hold the same numbers on every screen.

#include <cstdint>

class QRect;

namespace vasq::qtkit {

inline constexpr std::int32_t kTwipsPerPixel = 15;

// Whole pixels, rounded to the nearest (a half away from zero).
std::int32_t TwipsToPixels(std::int32_t twips);
inline std::int32_t PixelsToTwips(std::int32_t pixels) { return pixels * kTwipsPerPixel; }

// A control's place in twips: left, top, width, height.
struct TwipsRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The place in pixels, each measure rounded on its own; a negative size becomes 0.
QRect PixelRect(const TwipsRect& at);

}  // namespace vasq::qtkit
