// Drawing of map cells from the six strips: layers, sheets by army, missing strips.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/CellPainter.h"
#include "board/ImageLoad.h"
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
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Every strip gets its own colour family so a pixel tells which strip and cell it came from.
enum StripId : std::uint32_t { Map = 1, Master0, Master1, Unit0, Unit1, Back };
std::uint32_t Colour(StripId strip, int cell) {
    return (static_cast<std::uint32_t>(strip) << 16) | static_cast<std::uint32_t>(cell + 1);
}

// Cells of `cells` x 4 pixels. Background tiles are solid; a sprite of a masked strip covers
// rows `firstRow` to 3 of its cell (terrain the bottom half, units the bottom row only), so each
// layer shows through above the next one.
Raster MakeStrip(StripId strip, int cells, int firstRow) {
    Raster raster(cells * kCell, 2 * kCell, kWhite);
    for (int cell = 0; cell < cells; ++cell) {
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                const bool opaque = y >= firstRow;
                raster.Set(cell * kCell + x, y, opaque ? Colour(strip, cell) : kWhite);
                raster.Set(cell * kCell + x, kCell + y, opaque ? kWhite : 0);
            }
        }
    }
    return raster;
}

class CellPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Load(ilMap_, "AllMap.bmp", MakeStrip(Map, 9, 2));
        Load(ilMaster_[0], "AllMaster0.bmp", MakeStrip(Master0, 4, 3));
        Load(ilMaster_[1], "AllMaster1.bmp", MakeStrip(Master1, 4, 3));
        Load(ilUnit_[0], "AllUnit0.bmp", MakeStrip(Unit0, 69, 3));
        Load(ilUnit_[1], "AllUnit1.bmp", MakeStrip(Unit1, 69, 3));
        Load(ilBack_, "BackColor.bmp", MakeStrip(Back, 16, 0));
    }
    void Load(ImageLoad& strip, const std::string& name, const Raster& raster) {
        ASSERT_EQ(strip.Create(folder_.Write(name, platform::EncodeBmp24(raster)), kCell, kCell, kPictures), 1)
            << strip.LoadError();
    }
    CellPainter Painter() const {
        return CellPainter(ilMap_, ilMaster_[0], ilMaster_[1], ilUnit_[0], ilUnit_[1], ilBack_);
    }

    test::TempFolder folder_;
    ImageLoad ilMap_, ilMaster_[2], ilUnit_[2], ilBack_;
    Raster picture_{12, 12, 0x777777};
};

TEST_F(CellPainterTest, LayersBackgroundThenTerrainThenUnit) {
    Painter().PaintCell(picture_, 4, 4, 5, 6, CellUnitImage{26, 0, false});
    EXPECT_EQ(picture_.At(4, 4), Colour(Back, 5));    // top half: background tile
    EXPECT_EQ(picture_.At(7, 6), Colour(Map, 6));     // rows 2 and 3: terrain over it
    EXPECT_EQ(picture_.At(5, 7), Colour(Unit0, 26));  // bottom row: the unit on top
    EXPECT_EQ(picture_.At(3, 4), 0x777777u);          // outside the cell nothing changes
    EXPECT_EQ(picture_.At(8, 8), 0x777777u);
}

TEST_F(CellPainterTest, EmptyCellShowsBackgroundAndTerrainOnly) {
    Painter().PaintCell(picture_, 0, 0, 1, 7, std::nullopt);
    EXPECT_EQ(picture_.At(0, 0), Colour(Back, 1));
    EXPECT_EQ(picture_.At(0, 3), Colour(Map, 7));
}

TEST_F(CellPainterTest, ArmiesOneAndThreeUseTheSecondSheet) {
    struct Case {
        int team;
        bool master;
        int image;
        std::uint32_t want;
    } cases[] = {
        {0, false, 68, Colour(Unit0, 68)},  {1, false, 68, Colour(Unit1, 68)},
        {2, false, 1, Colour(Unit0, 1)},    {3, false, 1, Colour(Unit1, 1)},
        {0, true, 0, Colour(Master0, 0)},   {1, true, 1, Colour(Master1, 1)},
        {2, true, 2, Colour(Master0, 2)},   {3, true, 3, Colour(Master1, 3)},
    };
    for (const auto& c : cases) {
        Painter().PaintCell(picture_, 0, 0, 0, 0, CellUnitImage{c.image, c.team, c.master});
        EXPECT_EQ(picture_.At(0, 3), c.want) << "army " << c.team << " master " << c.master;
    }
}

TEST_F(CellPainterTest, MissingTerrainStripStillDrawsBackgroundAndUnit) {
    ImageLoad noMap;
    ASSERT_EQ(noMap.Create(folder_.Path() / "nothing.bmp", kCell, kCell, kPictures), 0);
    CellPainter painter(noMap, ilMaster_[0], ilMaster_[1], ilUnit_[0], ilUnit_[1], ilBack_);
    painter.PaintCell(picture_, 0, 0, 8, 6, CellUnitImage{3, 1, false});
    EXPECT_EQ(picture_.At(0, 2), Colour(Back, 8));  // where the terrain would lie
    EXPECT_EQ(picture_.At(0, 3), Colour(Unit1, 3));
}

TEST(UnitImageOfTest, NegativeIdMarksAMaster) {
    model::UnitData master;
    model::UnitData knight;
    ASSERT_TRUE(master.initUnitData(-2, "RedMaster", 0, 0, 3, -900, -900, 0, 0, 0, 0, 0, "", "",
                                    1, 0, {}));
    ASSERT_TRUE(knight.initUnitData(1, "Knight", 1, 180, 3, 75, 0, 0, 32, 1, 0, 0, "", "", 26, 0,
                                    {}));
    const auto m = UnitImageOf(master, 1);
    const auto k = UnitImageOf(knight, 2);
    EXPECT_TRUE(m.master);
    EXPECT_EQ(m.imageNumber, 1);
    EXPECT_EQ(m.team, 1);
    EXPECT_FALSE(k.master);
    EXPECT_EQ(k.imageNumber, 26);
}

}  // namespace
}  // namespace vasq::board
