/*
 * Checks pixel access, block copies, doubled copies and fills on small rasters. Sources come from
 * Numbered, whose distinct pixels show exactly which one was copied. The clipping tests pass a
 * table of ClipCase rows to ExpectClipped, which works out each destination pixel independently of
 * the drawing code and compares the whole raster, so a stray write fails as surely as a missing
 * one.
 */
#include "platform/Raster.h"

#include <gtest/gtest.h>

namespace vasq::platform {
namespace {

// A raster whose every pixel differs: 0x0000yx as a number, plus a colour offset.
Raster Numbered(int w, int h, std::uint32_t base = 0x100000) {
    // Pixel (3, 2) becomes 0x100023. Values stay distinct only up to 16 columns, and the base
    // keeps them apart from the black and white backgrounds.
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) r.Set(x, y, base + static_cast<std::uint32_t>(y * 16 + x));
    return r;
}

struct ClipCase {
    const char* what;
    // The destination corner, the size in source pixels and the source corner; Blit2x covers twice
    // w and h on the destination.
    int dx, dy, w, h, sx, sy;
};

// Draws src into a white 5 x 6 raster and checks every pixel: a pixel whose source pixel
// (sourceOf gives its offset in the source rectangle, or -1) lies in both rectangles shows it.
template <class Draw, class SourceOf>
void ExpectClipped(const ClipCase& c, const Raster& src, Draw draw, SourceOf sourceOf) {
    SCOPED_TRACE(c.what);
    Raster dst(5, 6, 0xFFFFFF);
    draw(dst, c);
    for (int y = 0; y < dst.Height(); ++y) {
        for (int x = 0; x < dst.Width(); ++x) {
            int i = sourceOf(x - c.dx), j = sourceOf(y - c.dy);
            int u = c.sx + i, v = c.sy + j;
            // With destination (-2, -1) and source (0, 0), pixel (0, 0) has offsets 2 and 1 and
            // must show source pixel (2, 1), which is 0x100012.
            bool covered = i >= 0 && j >= 0 && i < c.w && j < c.h && u >= 0 && v >= 0 && u < src.Width() &&
                           v < src.Height();
            ASSERT_EQ(dst.At(x, y), covered ? src.At(u, v) : 0xFFFFFFu) << x << "," << y;
        }
    }
}

TEST(Raster, PixelAccessOutsideIsHarmlessAndColourIs24Bit) {
    // The top byte is dropped on construction as well as in Set.
    Raster r(2, 2, 0xFF123456);
    EXPECT_EQ(r.At(1, 1), 0x123456u);
    EXPECT_EQ(r.At(-1, 0), 0u);
    EXPECT_EQ(r.At(0, 2), 0u);
    r.Set(2, 0, 1);
    r.Set(0, -1, 1);
    r.Set(0, 0, 0xFFABCDEF);
    EXPECT_EQ(r.At(0, 0), 0xABCDEFu);
    EXPECT_TRUE(Raster(0, 5).Empty());
    EXPECT_TRUE(Raster(-3, 5).Empty());
}

TEST(Raster, BlitCombinesBitwise) {
    const std::uint32_t destination = 0xF0F00F, source = 0x3C3CC3;
    const std::pair<RasterOp, std::uint32_t> cases[] = {
        {RasterOp::Copy, 0x3C3CC3}, {RasterOp::And, 0x303003}, {RasterOp::Or, 0xFCFCCF}};
    // Worked on the first byte, 0xF0 and 0x3C give 0x30 with And and 0xFC with Or.
    for (const auto& [op, expected] : cases) {
        Raster dst(3, 3, destination);
        dst.Blit(1, 1, 1, 1, Raster(1, 1, source), 0, 0, op);
        EXPECT_EQ(dst.At(1, 1), expected);
        EXPECT_EQ(dst.At(0, 0), destination);
        EXPECT_EQ(dst.At(2, 2), destination);
    }
}

TEST(Raster, BlitClipsOnBothSides) {
    const Raster src = Numbered(4, 4);
    const ClipCase cases[] = {
        {"negative destination", -2, -1, 4, 4, 0, 0},
        {"destination past the far edge", 3, 4, 4, 4, 0, 0},
        {"source partly before its start", 1, 1, 4, 4, -2, -1},
        {"source partly past its end", 0, 0, 4, 4, 2, 3},
        {"both clipped at once", -1, 2, 5, 5, -1, -2},
        {"wholly outside", 10, 10, 4, 4, 0, 0},
        {"negative size", 0, 0, -2, 3, 0, 0},
    };
    for (const ClipCase& c : cases) {
        ExpectClipped(
            c, src, [&](Raster& dst, const ClipCase& k) { dst.Blit(k.dx, k.dy, k.w, k.h, src, k.sx, k.sy, RasterOp::Copy); },
            [](int offset) { return offset; });
    }
}

TEST(Raster, Blit2xDoublesEachPixelIntoABlock) {
    const Raster src = Numbered(3, 3);
    Raster dst(6, 4, 0);
    dst.Blit2x(0, 0, 2, 2, src, 1, 1, RasterOp::Copy);
    // Halving the offset gives the source pixel: destination (3, 2) shows source (2, 2), as the
    // copy starts at (1, 1).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, y), src.At(1 + x / 2, 1 + y / 2)) << x << "," << y;
    EXPECT_EQ(dst.At(4, 0), 0u);

    Raster masked(2, 2, 0xFF00FF);
    masked.Blit2x(0, 0, 1, 1, Raster(1, 1, 0x0F0F0F), 0, 0, RasterOp::And);
    EXPECT_EQ(masked, Raster(2, 2, 0x0F000F));
}

TEST(Raster, Blit2xClipsHalfBlocksAndOutsideSource) {
    const Raster src = Numbered(3, 3);
    const ClipCase cases[] = {
        {"odd negative destination cuts blocks in half", -1, -3, 3, 3, 0, 0},
        {"source partly before its start", 0, 1, 3, 3, -1, -1},
        {"source and destination past the far edges", 3, 2, 3, 3, 1, 2},
    };
    // From x = -1, column 0 has offset 1 and shows the right half of source column 0. Negative
    // offsets need their own branch, because -1 / 2 is 0 in C++ and would count as covered.
    for (const ClipCase& c : cases) {
        ExpectClipped(
            c, src, [&](Raster& dst, const ClipCase& k) { dst.Blit2x(k.dx, k.dy, k.w, k.h, src, k.sx, k.sy, RasterOp::Copy); },
            [](int offset) { return offset >= 0 ? offset / 2 : -1; });  // pixel -1 of the doubled rectangle is source -1
    }
}

TEST(Raster, BlitWithinOneRasterReadsTheOldPixels) {
    Raster r = Numbered(4, 1);
    const Raster before = r;
    // Source and destination overlap by two pixels; a plain left-to-right copy would read pixels
    // it had just overwritten and spread the first one along the row.
    r.Blit(1, 0, 3, 1, r, 0, 0, RasterOp::Copy);
    for (int x = 1; x < 4; ++x) EXPECT_EQ(r.At(x, 0), before.At(x - 1, 0));
}

TEST(Raster, FillRectIsClipped) {
    Raster r(3, 3, 0);
    // Columns -1 to 1 and rows 1 to 5 are asked for; columns 0 to 1 and rows 1 to 2 remain.
    r.FillRect(-1, 1, 3, 5, 0xABCDEF);
    EXPECT_EQ(r.At(0, 1), 0xABCDEFu);
    EXPECT_EQ(r.At(1, 2), 0xABCDEFu);
    EXPECT_EQ(r.At(2, 2), 0u);
    EXPECT_EQ(r.At(0, 0), 0u);
}

}  // namespace
}  // namespace vasq::platform
