#include "board/ImageLoad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <optional>

#include "board/Ports.h"
#include "platform/Bmp.h"
#include "platform/Raster.h"
#include "support/TempFolder.h"
#include "ui/QtPictureLoader.h"

namespace vasq::board {
namespace {

// The program's picture loader.
const ui::QtPictureLoader kPictures;

using platform::Raster;

constexpr int kCell = 4;
constexpr int kCells = 3;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kTarget = 0x5A3C96;  // what the picture shows before a sprite lands

std::uint32_t CellColour(int cell) { return 0x102030u * static_cast<std::uint32_t>(cell + 1); }

// A strip of three 4 x 4 cells. Row 0: cell n has its left half in CellColour(n) and its right
// half in the background colour. Row 1 masks the left half as opaque; row 2 (when present) the
// top half. On a black background the masks are inverted, as such strips are drawn.
Raster MakeStrip(int rows, std::uint32_t background) {
    const std::uint32_t opaque = background == kWhite ? kWhite : kBlack;
    const std::uint32_t clear = background == kWhite ? kBlack : kWhite;
    Raster strip(kCells * kCell, rows * kCell, background);
    for (int cell = 0; cell < kCells; ++cell) {
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                const int px = cell * kCell + x;
                const bool left = x < kCell / 2;
                strip.Set(px, y, left ? CellColour(cell) : background);
                if (rows > 1) strip.Set(px, kCell + y, left ? opaque : clear);
                if (rows > 2) strip.Set(px, 2 * kCell + y, y < kCell / 2 ? opaque : clear);
            }
        }
    }
    return strip;
}

class ImageLoadTest : public ::testing::Test {
protected:
    std::filesystem::path WriteStrip(const std::string& name, const Raster& strip) {
        return folder_.Write(name, platform::EncodeBmp24(strip));
    }
    // Loads a fresh strip into strip_; fails the test when it does not load.
    void Load(int rows, std::uint32_t background = kWhite) {
        ASSERT_EQ(strip_.Create(WriteStrip("strip.bmp", MakeStrip(rows, background)), kCell, kCell, kPictures),
                  1)
            << strip_.LoadError();
    }

    test::TempFolder folder_;
    ImageLoad strip_;
    Raster picture_{20, 20, kTarget};
};

// Expects the 4 x 4 block at (x, y) to show `left` in its left half and `right` in its right half.
void ExpectHalves(const Raster& picture, int x, int y, std::uint32_t left, std::uint32_t right,
                  int scale = 1) {
    for (int dy = 0; dy < kCell * scale; ++dy) {
        for (int dx = 0; dx < kCell * scale; ++dx) {
            const std::uint32_t want = dx < kCell * scale / 2 ? left : right;
            ASSERT_EQ(picture.At(x + dx, y + dy), want) << "at " << x + dx << "," << y + dy;
        }
    }
}

int CountPixels(const Raster& picture, std::uint32_t colour) {
    int count = 0;
    for (auto pixel : picture.Pixels()) count += pixel == colour ? 1 : 0;
    return count;
}

TEST_F(ImageLoadTest, CreateLoadsStripAndKeepsCellSize) {
    Load(2);
    EXPECT_TRUE(strip_.StripLoaded());
    EXPECT_EQ(strip_.CellWidth(), kCell);
    EXPECT_EQ(strip_.CellHeight(), kCell);
    EXPECT_EQ(strip_.StripPicture().Width(), kCells * kCell);
    EXPECT_TRUE(strip_.LoadError().empty());
}

TEST_F(ImageLoadTest, CreateFailsOnMissingUnreadableOrSizelessStrip) {
    const auto good = WriteStrip("good.bmp", MakeStrip(2, kWhite));
    const auto garbage = folder_.Write("garbage.bmp", "BM this is not a bitmap");
    const auto empty = folder_.Write("empty.bmp", "");
    struct Case {
        const char* what;
        std::filesystem::path file;
        int cell;
    } cases[] = {
        {"missing file", folder_.Path() / "AllMap.bmp", kCell},
        {"not a bitmap", garbage, kCell},
        {"empty file", empty, kCell},
        {"a folder", folder_.Path(), kCell},
        {"zero cell size", good, 0},
        {"negative cell size", good, -32},
    };
    for (const auto& c : cases) {
        ImageLoad strip;
        EXPECT_EQ(strip.Create(c.file, c.cell, c.cell, kPictures), 0) << c.what;
        EXPECT_FALSE(strip.StripLoaded()) << c.what;
        // "file: reason"
        EXPECT_EQ(strip.LoadError().rfind(c.file.string() + ": ", 0), 0u) << strip.LoadError();
        EXPECT_GT(strip.LoadError().size(), c.file.string().size() + 2) << c.what;
        EXPECT_TRUE(strip.StripPicture().Empty()) << c.what;
    }
}

// A loader that answers from a script, to show what Create does with each answer.
class ScriptedPictures : public PictureLoader {
public:
    std::optional<Raster> picture;
    std::string reason;
    mutable std::filesystem::path asked;

    std::optional<Raster> LoadPicture(const std::filesystem::path& file,
                                      std::string& why) const override {
        asked = file;
        why = reason;
        return picture;
    }
};

TEST(ImageLoadLoaderTest, CreateReadsThroughTheLoaderAndKeepsItsReason) {
    ScriptedPictures pictures;
    ImageLoad strip;
    pictures.reason = "画像ファイルが壊れています。";
    EXPECT_EQ(strip.Create("/p/AllMap.bmp", kCell, kCell, pictures), 0);
    EXPECT_EQ(pictures.asked, "/p/AllMap.bmp");
    EXPECT_EQ(strip.LoadError(), "/p/AllMap.bmp: 画像ファイルが壊れています。");

    pictures.reason.clear();  // a loader that gives no reason still gets the file named
    pictures.picture = Raster();
    EXPECT_EQ(strip.Create("/p/AllMap.bmp", kCell, kCell, pictures), 0) << "an empty picture";
    EXPECT_GT(strip.LoadError().size(), std::string("/p/AllMap.bmp: ").size());

    pictures.picture = MakeStrip(2, kWhite);
    EXPECT_EQ(strip.Create("/p/AllMap.bmp", kCell, kCell, pictures), 1);
    EXPECT_TRUE(strip.LoadError().empty());
    EXPECT_EQ(strip.StripPicture(), *pictures.picture);
}

TEST(ImageLoadLoaderTest, FailureBoxNamesEachStripThatDidNotLoadAndWhy) {
    ScriptedPictures pictures;
    pictures.picture = MakeStrip(2, kWhite);
    ImageLoad good;
    ASSERT_EQ(good.Create("/p/AllMap.bmp", kCell, kCell, pictures), 1);
    pictures.picture.reset();
    pictures.reason = "ファイルがありません。";
    ImageLoad missing;
    missing.Create("/p/BackColor.bmp", kCell, kCell, pictures);
    pictures.reason = "画像ファイルが壊れています。";
    ImageLoad broken;
    broken.Create("/p/AllUnit1.bmp", kCell, kCell, pictures);

    const ImageLoad* strips[] = {&good, &missing, &broken};
    EXPECT_EQ(StripsLoadFailedText(strips),
              std::string(kStripsLoadFailedText) +
                  "\r\n/p/BackColor.bmp: ファイルがありません。"
                  "\r\n/p/AllUnit1.bmp: 画像ファイルが壊れています。");
}

TEST_F(ImageLoadTest, StripThatDidNotLoadDrawsNothing) {
    const Raster before = picture_;
    ImageLoad never;  // never created
    ImageLoad failed;
    ASSERT_EQ(failed.Create(folder_.Path() / "missing.bmp", kCell, kCell, kPictures), 0);
    for (const ImageLoad* strip : {&never, &failed}) {
        EXPECT_EQ(strip->ShowPicture(picture_, 0, 0, 0), 0);
        EXPECT_EQ(strip->DrawImage(picture_, 0, 0, 0), 0);
        EXPECT_EQ(strip->DrawCombatImage(picture_, 0, 0, 0, 8, 8), 0);
    }
    EXPECT_EQ(picture_, before);
}

TEST_F(ImageLoadTest, FailedReloadDropsThePreviousPicture) {
    Load(2);
    ASSERT_EQ(strip_.Create(folder_.Path() / "gone.bmp", kCell, kCell, kPictures), 0);
    const Raster before = picture_;
    EXPECT_EQ(strip_.ShowPicture(picture_, 1, 0, 0), 0);
    EXPECT_EQ(picture_, before);
}

TEST(ImageLoadIdTest, EachStripTakesTheNextInstanceNumber) {
    ImageLoad first;
    ImageLoad second;
    EXPECT_GT(first.ClassDebugID(), 0);
    EXPECT_EQ(second.ClassDebugID(), first.ClassDebugID() + 1);
}

TEST_F(ImageLoadTest, ShowPictureCopiesOneCellAtCellSize) {
    Load(2);
    for (int width : {0, kCell}) {  // 0 means the cell size
        picture_.Fill(kTarget);
        EXPECT_EQ(strip_.ShowPicture(picture_, 1, 3, 5, width, width), 1);
        ExpectHalves(picture_, 3, 5, CellColour(1), kWhite);
        // A plain copy: the cell's white covers the target, nothing outside the cell changes.
        EXPECT_EQ(CountPixels(picture_, kTarget), 20 * 20 - kCell * kCell);
    }
}

TEST_F(ImageLoadTest, ShowPictureStretchesToTheGivenSize) {
    Load(2);
    EXPECT_EQ(strip_.ShowPicture(picture_, 2, 1, 2, 2 * kCell, 2 * kCell), 1);
    ExpectHalves(picture_, 1, 2, CellColour(2), kWhite, 2);
    EXPECT_EQ(CountPixels(picture_, kTarget), 20 * 20 - 4 * kCell * kCell);

    // An uneven size covers exactly its rectangle, left part in the cell's colour.
    picture_.Fill(kTarget);
    EXPECT_EQ(strip_.ShowPicture(picture_, 0, 0, 0, 6, 10), 1);
    EXPECT_EQ(CountPixels(picture_, kTarget), 20 * 20 - 6 * 10);
    EXPECT_EQ(CountPixels(picture_, CellColour(0)), 3 * 10);
}

TEST_F(ImageLoadTest, SpriteShowsImageWhereMaskIsWhiteAndTargetElsewhere) {
    Load(2);
    EXPECT_EQ(strip_.DrawImage(picture_, 1, 6, 6), 1);
    ExpectHalves(picture_, 6, 6, CellColour(1), kTarget);
    EXPECT_EQ(CountPixels(picture_, kTarget), 20 * 20 - kCell * kCell / 2);
}

TEST_F(ImageLoadTest, SpriteKeepsWhiteInsideTheOpaqueArea) {
    Raster strip = MakeStrip(2, kWhite);
    strip.Set(kCell + 0, 1, kWhite);  // a white eye inside cell 1's opaque half
    ASSERT_EQ(strip_.Create(WriteStrip("eye.bmp", strip), kCell, kCell, kPictures), 1);
    strip_.DrawImage(picture_, 1, 0, 0);
    EXPECT_EQ(picture_.At(0, 1), kWhite);
    EXPECT_EQ(picture_.At(1, 1), CellColour(1));
}

TEST_F(ImageLoadTest, SpriteOnBlackBackgroundUsesAndThenOr) {
    Load(2, kBlack);
    EXPECT_EQ(strip_.DrawImage(picture_, 2, 0, 0, false, false), 1);
    ExpectHalves(picture_, 0, 0, CellColour(2), kTarget);
}

TEST_F(ImageLoadTest, TransmitFlagDrawsWithTheSecondMask) {
    Load(3);
    EXPECT_EQ(strip_.DrawImage(picture_, 0, 0, 0, true), 1);
    // Opaque where the second mask is white (top half): the image there, its white included.
    EXPECT_EQ(picture_.At(0, 0), CellColour(0));
    EXPECT_EQ(picture_.At(3, 1), kWhite);
    EXPECT_EQ(picture_.At(3, 3), kTarget);
    // Below, the image is ANDed in unmasked: images meant for that mask are white there.
    EXPECT_EQ(picture_.At(0, 3), kTarget & CellColour(0));

    // A strip without that row draws nothing rather than a half sprite.
    Load(2);
    picture_.Fill(kTarget);
    const Raster before = picture_;
    EXPECT_EQ(strip_.DrawImage(picture_, 0, 0, 0, true), 0);
    EXPECT_EQ(picture_, before);
}

TEST_F(ImageLoadTest, CombatImageIsTheSpriteDoubled) {
    Load(2);
    EXPECT_EQ(strip_.DrawCombatImage(picture_, 1, 2, 2, 2 * kCell, 2 * kCell), 1);
    ExpectHalves(picture_, 2, 2, CellColour(1), kTarget, 2);
    EXPECT_EQ(CountPixels(picture_, CellColour(1)), 2 * kCell * kCell);
}

TEST_F(ImageLoadTest, CellOutsideTheStripDrawsNothing) {
    Load(2);
    const Raster before = picture_;
    for (int cell : {-1, kCells, 1000000}) {
        EXPECT_EQ(strip_.ShowPicture(picture_, cell, 0, 0), 0) << cell;
        EXPECT_EQ(strip_.DrawImage(picture_, cell, 0, 0), 0) << cell;
        EXPECT_EQ(strip_.DrawCombatImage(picture_, cell, 0, 0, 8, 8), 0) << cell;
    }
    EXPECT_EQ(picture_, before);
}

TEST_F(ImageLoadTest, DrawingIsClippedAtThePictureEdge) {
    Load(2);
    EXPECT_EQ(strip_.ShowPicture(picture_, 0, 18, -2, 0, 0), 1);
    EXPECT_EQ(picture_.At(18, 0), CellColour(0));
    EXPECT_EQ(picture_.At(19, 1), CellColour(0));
    EXPECT_EQ(strip_.ShowPicture(picture_, 1, -3, 17, 7, 7), 1);  // stretched, partly outside
    EXPECT_EQ(picture_.At(0, 19), CellColour(1));
}

}  // namespace
}  // namespace vasq::board
