/*
 * Builds icon files in memory with EncodeIconFile and asks IconFileMask for the mask and bit depth
 * of one entry by index. Undamaged files must give back the masks that went in. Other tests patch
 * bytes at known offsets, cut the file or damage it at random, and expect either a refusal or a
 * mask of sensible size. The icons come from Patterned, whose uneven masks make a shifted or
 * flipped row show up.
 */
#include <random>

#include <gtest/gtest.h>

#include "platform/IconFile.h"

namespace vasq::platform {
namespace {

// An icon whose pixels all differ, with a mask set on a diagonal pattern.
Icon Patterned(int width, int height, std::uint32_t seed) {
    Icon icon{Raster(width, height, 0), Raster(width, height, 0)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The factor is odd, so different pixel indexes keep different products in the low 24
            // bits and no colour repeats within an icon.
            icon.image.Set(x, y, (seed + static_cast<std::uint32_t>(y * width + x) * 2654435761u) & 0xFFFFFF);
            // On a 3 x 2 icon this sets x = 0 in row 0 and x = 1 in row 1, so a reader that swaps
            // the rows fails.
            icon.mask.Set(x, y, (x + 2 * y) % 3 == 0 ? 0xFFFFFF : 0);
        }
    }
    return icon;
}

// Writes the low byte first: 0x10000 in 4 bytes becomes 00 00 01 00. The caller must keep the
// whole range inside the string, since indexing here is unchecked.
void Poke(std::string& bytes, std::size_t at, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Offsets in a file of one icon: its directory entry and its picture header.
constexpr std::size_t kEntry = 6;
constexpr std::size_t kPicture = 6 + 16;

TEST(IconFile, EveryMaskComesBackAsWrittenWhateverTheIconsSize) {
    // Widths that need row padding, a mask row of more than one 32-bit word, the largest side.
    const std::vector<Icon> icons = {Patterned(32, 32, 1), Patterned(1, 1, 2), Patterned(3, 2, 3),
                                     Patterned(33, 5, 4), Patterned(256, 2, 5)};
    // The five icons share one file, so a lookup must also follow its own directory entry to data
    // of a different size.
    const std::string file = EncodeIconFile(icons);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const auto mask = IconFileMask(file, static_cast<std::int32_t>(i));
        ASSERT_TRUE(mask) << i;
        EXPECT_EQ(mask->mask, icons[i].mask) << i;
        EXPECT_EQ(mask->bitCount, 24u) << i;
    }
}

TEST(IconFile, MaskFollowsThePictureAtEveryDepth) {
    // One 3 x 2 icon whose picture is written at another depth: the mask lies after the
    // picture's palette and rows (4 bytes a row at 1, 4 and 8 bits; 8 at 16 and 24; 12 at 32).
    const Icon icon = Patterned(3, 2, 7);
    // A colour count of 0 means the full palette of the depth: at 1 bit 2 entries of 4 bytes plus
    // 2 rows of 4 make 16 bytes, while at 8 bits the palette alone takes 1024.
    const struct {
        std::uint32_t bits;
        std::uint32_t colours;
        std::size_t pictureBytes;
    } depths[] = {{1, 0, 2 * 4 + 2 * 4}, {4, 16, 16 * 4 + 2 * 4}, {8, 0, 256 * 4 + 2 * 4},
                  {16, 0, 2 * 8}, {32, 0, 2 * 12}};
    for (const auto& depth : depths) {
        std::string file = EncodeIconFile({icon});
        const std::size_t pictureStart = kPicture + 40;
        // A 24-bit row of 3 pixels is 9 bytes padded to 12. The mask must be copied out before the
        // resize below drops it.
        const std::size_t maskStart = pictureStart + 2 * 12;  // as written at 24 bits
        const std::string mask = file.substr(maskStart);
        file.resize(pictureStart);
        file.append(depth.pictureBytes, '\x5A');
        file += mask;
        Poke(file, kPicture + 14, depth.bits, 2);
        Poke(file, kPicture + 32, depth.colours, 4);
        // The entry's length has to follow the new size. At 1 bit it is 40 for the header, 16 for
        // the picture and 8 for the mask, so 64.
        Poke(file, kEntry + 8, static_cast<std::uint32_t>(file.size() - kPicture), 4);
        const auto read = IconFileMask(file, 0);
        ASSERT_TRUE(read) << depth.bits;
        EXPECT_EQ(read->mask, icon.mask) << depth.bits;
        EXPECT_EQ(read->bitCount, depth.bits);
    }
}

TEST(IconFile, IndexesOutsideTheFileAreRefused) {
    const std::string file = EncodeIconFile({Patterned(2, 2, 1), Patterned(2, 2, 2)});
    for (std::int32_t index : {-1, 2, 3}) EXPECT_FALSE(IconFileMask(file, index)) << index;
    EXPECT_FALSE(IconFileMask(EncodeIconFile({}), 0));
}

TEST(IconFile, MalformedFilesGiveNoIconsOrRefuseTheEntry) {
    const std::string good = EncodeIconFile({Patterned(4, 4, 9)});
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        int byteCount;
        std::int32_t count;  // what the directory then says
    };
    // Two values aim at 32-bit overflow: offset 0xFFFFFFF0 plus a small length wraps to a low
    // number, and 0x40000000 colours of 4 bytes come to 0.
    const Case cases[] = {
        {"not an icon file (a cursor)", 2, 2, 2, 0},
        {"reserved field set", 0, 1, 2, 0},
        {"more entries than the file holds", 4, 0xFFFF, 2, 0},
        {"data past the end of the file", kEntry + 12, 0xFFFFFFF0, 4, 1},
        {"data longer than the file", kEntry + 8, 0x10000, 4, 1},
        {"compressed picture", kPicture, 0x474E5089, 4, 1},
        {"header size beyond the data", kPicture, 0x1000, 4, 1},
        {"header too short", kPicture, 12, 4, 1},
        {"zero width", kPicture + 4, 0, 4, 1},
        {"too wide", kPicture + 4, 257, 4, 1},
        {"negative width", kPicture + 4, 0xFFFFFFFC, 4, 1},
        {"height without the mask's half", kPicture + 8, 7, 4, 1},
        {"picture taller than its data", kPicture + 8, 16, 4, 1},
        {"top-down height", kPicture + 8, 0xFFFFFFF8, 4, 1},
        {"7 bits per pixel", kPicture + 14, 7, 2, 1},
        {"32 bits: the picture runs into where the mask was", kPicture + 14, 32, 2, 1},
        {"two planes", kPicture + 12, 2, 2, 1},
        {"compressed rows", kPicture + 16, 1, 4, 1},
        {"palette longer than the data", kPicture + 32, 200, 4, 1},
        {"palette too long", kPicture + 32, 0x40000000, 4, 1},
    };
    for (const Case& c : cases) {
        // A fresh copy per case leaves one field wrong, so a refusal has one cause.
        std::string bytes = good;
        Poke(bytes, c.at, c.value, c.byteCount);
        EXPECT_FALSE(IconFileMask(bytes, 0)) << c.what;
    }
    for (std::size_t length : {std::size_t{0}, std::size_t{5}, kPicture + 30, good.size() - 1}) {
        EXPECT_FALSE(IconFileMask(good.substr(0, length), 0)) << length;
    }
}

TEST(IconFile, RandomDamageNeverReadsOutsideTheFile) {
    // A directory of two entries and one picture header come to 6 + 32 + 40 = 78 bytes, just under
    // the bound of 80 used for byte hits below.
    const std::string seed = EncodeIconFile({Patterned(5, 3, 1), Patterned(32, 32, 2)});
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = seed;
        for (int hits = 1 + static_cast<int>(rng() % 4); hits > 0; --hits) {
            if (rng() % 5 == 0) {
                // The new length may be 0, which is why the other branch checks for an empty
                // string before taking a remainder by its size.
                bytes.resize(rng() % (bytes.size() + 1));
            } else if (!bytes.empty()) {
                // Mostly the headers, where a wrong value matters.
                bytes[rng() % std::min<std::size_t>(bytes.size(), rng() % 2 ? 80 : 8000)] =
                    static_cast<char>(rng());
            }
        }
        // Index 2 lies past the two icons written, but damage to the directory may change the
        // count.
        for (std::int32_t index = 0; index <= 2; ++index) {
            const auto mask = IconFileMask(bytes, index);
            if (!mask) continue;
            EXPECT_GE(mask->mask.Width(), 1);
            EXPECT_LE(mask->mask.Width(), 256);
            EXPECT_LE(mask->mask.Height(), 256);
        }
    }
}

}  // namespace
}  // namespace vasq::platform
