// The combat picture: slots on their armies' backgrounds, images from the sheet of their side.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "CombatTestField.h"
#include "board/Ports.h"
#include "platform/Bmp.h"
#include "platform/Raster.h"
#include "support/TempFolder.h"
#include "ui/QtPictureLoader.h"

namespace vasq::board::test {
namespace {

// The program's picture loader.
const ui::QtPictureLoader kPictures;

using platform::Raster;

constexpr int kCell = 32;
constexpr std::uint32_t kWhite = 0xFFFFFF;

enum Strip : std::uint32_t { Back = 1, Master0, Master1, Unit0, Unit1 };

// A pixel's colour tells the strip and the cell it came from.
std::uint32_t Colour(Strip strip, int cell) {
    return (static_cast<std::uint32_t>(strip) << 16) | static_cast<std::uint32_t>(cell + 1);
}

// Background tiles are solid. A unit image is a block in the middle of its cell (pixels 8 to
// 23) on white, with its mask white over the block and black around it.
Raster MakeStrip(Strip strip, int cells) {
    Raster raster(cells * kCell, 2 * kCell, kWhite);
    for (int cell = 0; cell < cells; ++cell) {
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                const bool opaque = strip == Back || (x >= 8 && x < 24 && y >= 8 && y < 24);
                raster.Set(cell * kCell + x, y, opaque ? Colour(strip, cell) : kWhite);
                raster.Set(cell * kCell + x, kCell + y, opaque ? kWhite : 0);
            }
        }
    }
    return raster;
}

class CombatPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Load(f_.back, "BackColor.bmp", MakeStrip(Back, 16));
        Load(f_.master0, "AllMaster0.bmp", MakeStrip(Master0, 4));
        Load(f_.master1, "AllMaster1.bmp", MakeStrip(Master1, 4));
        Load(f_.unit0, "AllUnit0.bmp", MakeStrip(Unit0, 4));
        Load(f_.unit1, "AllUnit1.bmp", MakeStrip(Unit1, 4));
    }
    void Load(ImageLoad& strip, const std::string& name, const Raster& raster) {
        ASSERT_EQ(strip.Create(folder_.Write(name, platform::EncodeBmp24(raster)), kCell, kCell, kPictures), 1)
            << strip.LoadError();
    }
    // The drawn 64 x 64 place at (x, y): its corner shows the background tile, its middle the
    // unit image.
    static void ExpectPlace(const Raster& picture, int x, int y, std::uint32_t corner,
                            std::uint32_t middle) {
        EXPECT_EQ(picture.At(x, y), corner) << x << "," << y;
        EXPECT_EQ(picture.At(x + 63, y + 63), corner) << x << "," << y;
        EXPECT_EQ(picture.At(x + 32, y + 32), middle) << x << "," << y;
    }

    vasq::test::TempFolder folder_;
    CombatTestField f_;
};

TEST_F(CombatPictureTest, OffAxisDrawsMastersAndUnitsFromTheSheetOfTheirSide) {
    f_.Place(4, Red, {.name = "M", .id = -2, .image = 1});
    f_.Place(9, Blue, {.name = "U", .image = 2});
    f_.Run(1);
    Raster picture;
    f_.combat.DrawResult(picture);
    ASSERT_EQ(picture.Width(), 332);
    ASSERT_EQ(picture.Height(), 200);

    // The attacker's army is side 0 whatever its colour; each stands on its army's normal tile.
    ExpectPlace(picture, 68, 68, Colour(Back, 8), Colour(Master0, 1));
    ExpectPlace(picture, 200, 68, Colour(Back, 5), Colour(Unit1, 2));
    // An empty slot shows tile 0; the place of slot 0 keeps the cleared colour.
    ExpectPlace(picture, 2, 35, Colour(Back, 0), Colour(Back, 0));
    EXPECT_EQ(picture.At(10, 10), kCombatPictureBackColour);
    EXPECT_EQ(picture.At(0, 0), kCombatPictureBackColour);
}

TEST_F(CombatPictureTest, StraightDrawsAlliesOnSideZeroAndEnemiesOnSideOne) {
    f_.Place(5, Blue, {.name = "A", .image = 0});
    f_.Place(6, Yellow, {.name = "Y", .image = 3});
    f_.Place(7, Red, {.name = "M", .id = -2, .image = 0});
    f_.Run(0);
    Raster picture(332, 200, 0x123456);
    f_.combat.DrawResult(picture);

    ExpectPlace(picture, 68, 68, Colour(Back, 5), Colour(Unit0, 0));
    ExpectPlace(picture, 134, 68, Colour(Back, 11), Colour(Unit0, 3));
    ExpectPlace(picture, 200, 68, Colour(Back, 8), Colour(Master1, 0));
    ExpectPlace(picture, 35, 2, Colour(Back, 0), Colour(Back, 0));
    ExpectPlace(picture, 233, 134, Colour(Back, 0), Colour(Back, 0));
    EXPECT_EQ(picture.At(0, 0), kCombatPictureBackColour);
}

TEST_F(CombatPictureTest, ShowsTheUnitsAsTheyAreNow) {
    auto& enemy = f_.Place(7, Red, {.name = "E", .image = 1});
    f_.Place(5, Blue, {.name = "A", .image = 0});
    f_.Run(0);
    // Taken off the map later, the unit still stands in its slot.
    enemy.Damage(5000);
    enemy.myuuNowPosition(-1);
    Raster picture;
    f_.combat.DrawResult(picture);
    ExpectPlace(picture, 200, 68, Colour(Back, 8), Colour(Unit1, 1));
}

TEST_F(CombatPictureTest, KeepsTheUnitsOfTheBoardsFormationForItsPicture) {
    model::UnitData type;
    ASSERT_TRUE(type.initUnitData(3, "E", 1.0f, 100, 3, 0, 0, 0, 0, 1, 0, 0, "", "", 2, 0, {}));
    CombatFormation formation{};
    for (int slot : {5, 7}) {
        formation[slot] = std::make_shared<model::UnitInformation>();
        formation[slot]->CreateUnitInfo(slot, slot == 5 ? Blue : Red, &type, slot);
        formation[slot]->Reset(slot);
    }
    ASSERT_EQ(f_.combat.MakeCombatResult(0, formation, f_.status), 0);
    // The board lets go of the units (a new game); the combat still shows them.
    formation = {};
    Raster picture;
    f_.combat.DrawResult(picture);
    ExpectPlace(picture, 68, 68, Colour(Back, 5), Colour(Unit0, 2));
    ExpectPlace(picture, 200, 68, Colour(Back, 8), Colour(Unit1, 2));
}

TEST(CombatPicture, BeforeCreateOnlyClears) {
    CombatData combat;
    Raster picture(332, 200, 0x123456);
    combat.DrawResult(picture);
    EXPECT_EQ(picture, Raster(332, 200, kCombatPictureBackColour));
}

// Records what a combat hands to the combat result window.
class RecordingCombatWindow : public CombatResultPort {
public:
    platform::Raster& CombatPicture() override { return picture; }
    void CombatPictureChanged() override { ++changes; }
    void SetResultText(const std::string& value) override { text = value; }
    void AddCombatCaption(const std::string&) override {}
    std::int32_t CombatCaptionCount() const override { return 0; }
    std::string CombatCaption(std::int32_t) const override { return {}; }
    void SelectCombatCaption(std::int32_t) override {}
    void Show() override {}
    void Hide() override {}
    bool Visible() const override { return true; }
    void BringToFront() override {}

    Raster picture{332, 200, 0};
    std::string text = "old";
    int changes = 0;
};

TEST_F(CombatPictureTest, DrawsIntoTheCombatWindowAndPutsTheLogThere) {
    f_.Place(5, Blue, {.name = "A", .speed = 10, .weapons = {{.type = 2, .range = 2, .atp = 10}}});
    f_.Place(7, Red, {.name = "T"});
    f_.Run(0);
    RecordingCombatWindow window;
    f_.combat.DrawResult(window);

    Raster expected;
    f_.combat.DrawResult(expected);
    EXPECT_EQ(window.picture, expected);
    EXPECT_EQ(window.changes, 1);
    EXPECT_EQ(window.text, Lines({"青軍のAの攻撃！", "赤軍のTは 10のダメージ。"}));
}

}  // namespace
}  // namespace vasq::board::test
