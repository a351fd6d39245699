/*
 * Checks the 24-bit BMP codec from both sides: hand-built files go through DecodeBmp24 and are
 * compared pixel by pixel, and rasters go through EncodeBmp24 and back. MakeBmp turns a BmpLayout
 * into file bytes, so a test describes a file by its header fields. A refused file shows up as a
 * result that tests false, which is why successful decodes are asserted before being dereferenced.
 */
#include "platform/Bmp.h"

#include <functional>

#include <gtest/gtest.h>

#include "BmpTestSupport.h"

namespace vasq::platform {
namespace {

using test::BmpLayout;
using test::MakeBmp;

TEST(Bmp, TopDownTwentyFourBitWithALargerInfoHeader) {
    for (std::uint32_t infoSize : {40u, 108u, 124u}) {
        SCOPED_TRACE(infoSize);
        BmpLayout layout;
        layout.bitCount = 24;
        // A negative height stores the top row first, so the six pixels read in order as row 0,
        // then row 1.
        layout.height = -2;
        layout.infoSize = infoSize;
        layout.coloursUsed = 0;
        layout.palette.clear();
        layout.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000, 0xFFFFFF};
        auto raster = DecodeBmp24(MakeBmp(layout));
        ASSERT_TRUE(raster);
        EXPECT_EQ(raster->At(0, 0), 0xFF0000u);
        EXPECT_EQ(raster->At(2, 0), 0x0000FFu);
        EXPECT_EQ(raster->At(0, 1), 0x123456u);
        EXPECT_EQ(raster->At(2, 1), 0xFFFFFFu);
    }
}

TEST(Bmp, EncodedFileReadsBackIdentically) {
    // These widths cover every row padding: 3, 6, 9 and 12 colour bytes need 1, 2, 3 and 0 more to
    // reach a multiple of four.
    for (int width : {1, 2, 3, 4, 5}) {
        Raster picture(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) picture.Set(x, y, 0x010203u * (y * 7 + x + 1) ^ 0x805A00u);
        std::string bytes = EncodeBmp24(picture);
        // The 54 bytes are the 14-byte file header plus the 40-byte info header; at width 5 each
        // row grows from 15 to 16 bytes.
        EXPECT_EQ(bytes.size(), 54u + 3 * ((width * 3 + 3) / 4 * 4));
        auto decoded = DecodeBmp24(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, picture);
    }
}

// Everything but the plain 24-bit layout is left to the platform's picture reader, and so is
// anything malformed.
TEST(Bmp, OtherLayoutsAndMalformedFilesAreLeftAlone) {
    const std::string good = MakeBmp([] {
        BmpLayout layout;
        layout.bitCount = 24;
        layout.coloursUsed = 0;
        layout.palette.clear();
        layout.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000, 0xFFFFFF};
        return layout;
    }());
    // Without this check, the refusals below could come from a broken base file rather than from
    // the change under test.
    ASSERT_TRUE(DecodeBmp24(good));
    auto changed = [](std::function<void(BmpLayout&)> change) {
        BmpLayout layout;
        layout.bitCount = 24;
        layout.coloursUsed = 0;
        layout.palette.clear();
        layout.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000, 0xFFFFFF};
        change(layout);
        return MakeBmp(layout);
    };
    // Writes a little-endian 32-bit value over a copy of the good file; at + 3 must stay inside
    // it.
    auto patched = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    // Several values probe arithmetic: INT32_MIN has no positive int32 counterpart, and 0xFFFFFFF0
    // plus 24 pixel bytes wraps to 8 in 32 bits. Cutting 5 bytes goes past the last row's 3
    // padding bytes into colour data.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"short file", good.substr(0, 10)},
        {"header cut off", good.substr(0, 40)},
        {"bad magic", "BX" + good.substr(2)},
        {"zero width", changed([](BmpLayout& s) { s.width = 0; })},
        {"zero height", changed([](BmpLayout& s) { s.height = 0; })},
        {"negative width", changed([](BmpLayout& s) { s.width = -3; })},
        {"most negative height", changed([](BmpLayout& s) { s.height = INT32_MIN; })},
        {"huge width", changed([](BmpLayout& s) { s.width = 20000; })},
        {"huge but short", changed([](BmpLayout& s) { s.width = 16384; s.height = 16384; })},
        {"core header", changed([](BmpLayout& s) { s.infoSize = 12; })},
        {"info header past the end", patched(14, 0x7FFFFFFF)},
        {"data offset past the end", patched(10, 0xFFFFFFF0)},
        {"data offset inside the header", patched(10, 50)},
        {"pixel data cut short", good.substr(0, good.size() - 5)},
        {"8 bits", MakeBmp(BmpLayout{})},
        {"16 bits", changed([](BmpLayout& s) { s.bitCount = 16; })},
        {"32 bits", changed([](BmpLayout& s) { s.bitCount = 32; })},
        {"4 bits", changed([](BmpLayout& s) { s.bitCount = 4; })},
        {"run-length compressed", changed([](BmpLayout& s) { s.compression = 1; })},
        {"bit fields", changed([](BmpLayout& s) { s.compression = 3; })},
        {"two planes", changed([](BmpLayout& s) { s.planes = 2; })},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(DecodeBmp24(bytes));
    }
}

}  // namespace
}  // namespace vasq::platform
