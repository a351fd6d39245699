#include "platform/Raster.h"

#include <algorithm>

namespace vasq::platform {

namespace {

constexpr std::uint32_t kColourMask = 0xFFFFFF;

std::uint32_t Combine(std::uint32_t destination, std::uint32_t source, RasterOp op) {
    switch (op) {
    case RasterOp::And:
        return (destination & source) & kColourMask;
    case RasterOp::Or:
        return (destination | source) & kColourMask;
    case RasterOp::Copy:
        break;
    }
    return source & kColourMask;
}

// Shrinks a span [start, start + length) so that it lies in [0, limit), moving the paired
// coordinate along by the same amount times scale. Works in 64 bits so no sum can overflow.
void ClipSpan(long long& start, long long& paired, long long& length, long long limit, long long scale) {
    if (start < 0) {
        paired -= start * scale;
        length += start;
        start = 0;
    }
    if (start + length > limit) length = limit - start;
}

}  // namespace

Raster::Raster(int width, int height, std::uint32_t fill) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill & kColourMask);
}

std::uint32_t Raster::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Raster::Set(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = rgb & kColourMask;
}

void Raster::Fill(std::uint32_t rgb) { std::fill(pixels_.begin(), pixels_.end(), rgb & kColourMask); }

void Raster::FillRect(int x, int y, int w, int h, std::uint32_t rgb) {
    long long x0 = x, y0 = y, width = w, height = h, unused = 0;
    ClipSpan(x0, unused, width, width_, 0);
    ClipSpan(y0, unused, height, height_, 0);
    if (width <= 0 || height <= 0) return;
    for (long long row = y0; row < y0 + height; ++row) {
        auto begin = pixels_.begin() + static_cast<std::ptrdiff_t>(row * width_ + x0);
        std::fill(begin, begin + static_cast<std::ptrdiff_t>(width), rgb & kColourMask);
    }
}

void Raster::Blit(int dx, int dy, int w, int h, const Raster& src, int sx, int sy, RasterOp op) {
    Draw(dx, dy, w, h, src, sx, sy, op, 1);
}

void Raster::Blit2x(int dx, int dy, int w, int h, const Raster& src, int sx, int sy, RasterOp op) {
    Draw(dx, dy, w, h, src, sx, sy, op, 2);
}

void Raster::Draw(int dx, int dy, int w, int h, const Raster& src, int sx, int sy, RasterOp op, int scale) {
    if (&src == this) {  // overlapping rectangles must read the pixels as they were
        Raster copy = src;
        Draw(dx, dy, w, h, copy, sx, sy, op, scale);
        return;
    }
    // Clip the source rectangle first (each source pixel moves the destination by scale), then
    // walk the scaled destination rectangle clipped to this raster.
    long long dstX = dx, dstY = dy, srcX = sx, srcY = sy, width = w, height = h;
    ClipSpan(srcX, dstX, width, src.width_, scale);
    ClipSpan(srcY, dstY, height, src.height_, scale);
    if (width <= 0 || height <= 0) return;
    long long x0 = std::max(0LL, -dstX), x1 = std::min(scale * width, width_ - dstX);
    long long y0 = std::max(0LL, -dstY), y1 = std::min(scale * height, height_ - dstY);
    if (x0 >= x1 || y0 >= y1) return;
    if (scale == 1) {
        // Unscaled: the operation is chosen once for the rectangle and each row is a plain run.
        // Stored pixels never carry bits above the colour, so a copy needs no mask.
        const auto count = static_cast<std::size_t>(x1 - x0);
        for (long long j = y0; j < y1; ++j) {
            std::uint32_t* out = pixels_.data() + (dstY + j) * width_ + dstX + x0;
            const std::uint32_t* in = src.pixels_.data() + (srcY + j) * src.width_ + srcX + x0;
            switch (op) {
            case RasterOp::Copy:
                std::copy(in, in + count, out);
                break;
            case RasterOp::And:
                for (std::size_t i = 0; i < count; ++i) out[i] &= in[i];
                break;
            case RasterOp::Or:
                for (std::size_t i = 0; i < count; ++i) out[i] |= in[i];
                break;
            }
        }
        return;
    }
    for (long long j = y0; j < y1; ++j) {
        long long outRow = (dstY + j) * width_ + dstX;
        long long inRow = (srcY + j / scale) * src.width_ + srcX;
        for (long long i = x0; i < x1; ++i) {
            std::uint32_t& out = pixels_[static_cast<std::size_t>(outRow + i)];
            out = Combine(out, src.pixels_[static_cast<std::size_t>(inRow + i / scale)], op);
        }
    }
}

}  // namespace vasq::platform
