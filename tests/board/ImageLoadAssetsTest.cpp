// The six strips shipped beside the program: they load, they are large enough for every picture
// number the game uses, and every sprite in them is drawable.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/ImageLoad.h"
#include "ui/QtPictureLoader.h"

namespace vasq::board {
namespace {

// The program's picture loader.
const ui::QtPictureLoader kPictures;

constexpr int kCell = 32;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Highest picture numbers of the catalogue: terrain tiles, Masters (army number), unit types,
// background tiles.
constexpr int kMaxTerrainTile = 8;
constexpr int kMaxMasterImage = 3;
constexpr int kMaxUnitImage = 68;
constexpr int kMaxBackTile = 15;
// Picture numbers that no unit type uses (0 is the placeholder row's).
const std::set<int> kUnusedUnitImages = {0, 27, 35, 48};

struct ShippedStrip {
    const char* file;
    int maxCell;
    bool masked;
};

const ShippedStrip kStrips[] = {
    {"AllMap.bmp", kMaxTerrainTile, true},     {"AllMaster0.bmp", kMaxMasterImage, true},
    {"AllMaster1.bmp", kMaxMasterImage, true}, {"AllUnit0.bmp", kMaxUnitImage, true},
    {"AllUnit1.bmp", kMaxUnitImage, true},     {"BackColor.bmp", kMaxBackTile, false},
};

std::filesystem::path Shipped(const char* file) {
    return std::filesystem::path(VASQ_SOURCE_DIR) / "assets" / file;
}

TEST(ShippedStripsTest, LoadLargeEnoughForEveryPictureNumber) {
    for (const auto& s : kStrips) {
        ImageLoad strip;
        ASSERT_EQ(strip.Create(Shipped(s.file), kCell, kCell, kPictures), 1) << strip.LoadError();
        EXPECT_GE(strip.StripPicture().Width(), (s.maxCell + 1) * kCell) << s.file;
        EXPECT_GE(strip.StripPicture().Height(), (s.masked ? 2 : 1) * kCell) << s.file;
    }
}

// A sprite whose mask is black everywhere never shows; one whose image is not white where the
// mask is black darkens whatever lies beneath it.
TEST(ShippedStripsTest, EverySpriteShowsAndIsWhiteWhereTransparent) {
    for (const auto& s : kStrips) {
        if (!s.masked) continue;
        ImageLoad strip;
        ASSERT_EQ(strip.Create(Shipped(s.file), kCell, kCell, kPictures), 1) << strip.LoadError();
        const auto& picture = strip.StripPicture();
        const bool units = std::string(s.file).starts_with("AllUnit");
        for (int cell = 0; cell <= s.maxCell; ++cell) {
            int opaque = 0;
            int darkened = 0;
            for (int y = 0; y < kCell; ++y) {
                for (int x = cell * kCell; x < (cell + 1) * kCell; ++x) {
                    const auto mask = picture.At(x, kCell + y);
                    ASSERT_TRUE(mask == kWhite || mask == 0) << s.file << " cell " << cell;
                    if (mask == kWhite) ++opaque;
                    else if (picture.At(x, y) != kWhite) ++darkened;
                }
            }
            EXPECT_EQ(darkened, 0) << s.file << " cell " << cell;
            const bool used = !units || !kUnusedUnitImages.contains(cell);
            // Plain ground (terrain 0) may be wholly transparent; every other used picture shows.
            if (used && !(std::string(s.file) == "AllMap.bmp" && cell == 0)) {
                EXPECT_GT(opaque, kCell * kCell / 8) << s.file << " cell " << cell;
            }
        }
    }
}

}  // namespace
}  // namespace vasq::board
