#include <gtest/gtest.h>

#include "model/UnitInformation.h"
#include "support/BoardRig.h"

namespace vasq::test {
namespace {

using model::GlobalStatus;
using platform::Raster;

constexpr std::int32_t kKnight = 1;

// Three by two cells: a neutral gate at cell 1, Red's gate at cell 5 (row 1, column 2). Blue's
// Master on cell 0, its Knight on cell 3, Red's Master on cell 4.
MapLayout DrawMap() {
    MapLayout layout;
    layout.name = "Draw";
    layout.rows = {",N,", ",,R"};
    layout.starts = {{0, 0, 0, 0}, {0, 1, 1, 1}, {1, 0, 2, 1}};
    return layout;
}

Raster Crop(const Raster& picture, const board::PixelRect& rect) {
    Raster out(rect.width, rect.height, 0);
    out.Blit(0, 0, rect.width, rect.height, picture, rect.x, rect.y, platform::RasterOp::Copy);
    return out;
}

class DrawTest : public ::testing::Test {
protected:
    DrawTest() {
        rig.WriteMap("Draw.ini", DrawMap());
        rig.WriteDeck("~COM1.deck", {kKnight});
        rig.StartLocalGame("Draw", {kKnight});
    }

    // The tile as it must look: background tile, then terrain sprite, then the unit's sprite.
    Raster Expected(std::int32_t backTile, std::int32_t terrainImage, const board::ImageLoad* sheet,
                    std::int32_t unitImage) const {
        Raster tile(32, 32, 0);
        rig.board->ilBack()->ShowPicture(tile, backTile, 0, 0);
        rig.board->ilMap()->DrawImage(tile, terrainImage, 0, 0);
        if (sheet) sheet->DrawImage(tile, unitImage, 0, 0);
        return tile;
    }

    BoardRig rig{BoardRig::Assets::StripsOnly};
};

TEST_F(DrawTest, WholeRedrawSizesThePictureAndLayersEachCell) {
    BoardUnderTest& board = *rig.board;
    const Raster& picture = board.MapPicture();
    EXPECT_EQ(picture.Width(), 116);  // (3 + 0.5) x 33 + 1 = 116.5, half to even
    EXPECT_EQ(picture.Height(), 2 * 33 + 1);
    EXPECT_EQ(rig.ports.windows.mapView->pictureWidth, picture.Width());

    const std::int32_t knightImage = board.UnitData(kKnight)->myudImageNumber();
    struct Case {
        const char* what;
        std::int32_t cell;
        Raster expected;
    } cases[] = {
        {"Blue's Master, selected", 0, Expected(GlobalStatus::gcArraySelected(0), 0, board.ilMaster(0), 0)},
        {"neutral gate", 1, Expected(0, 1, nullptr, 0)},
        {"plain", 2, Expected(0, 0, nullptr, 0)},
        {"Blue's Knight", 3, Expected(GlobalStatus::gcArrayNormal(0), 0, board.ilUnit(0), knightImage)},
        {"Red's Master from the odd sheet", 4, Expected(GlobalStatus::gcArrayNormal(1), 0, board.ilMaster(1), 1)},
        {"Red's gate", 5, Expected(0, 3, nullptr, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Crop(picture, board.CellRect(c.cell)) == c.expected) << c.what;
    }
    // The odd row sits half a tile to the right; the gaps keep the picture's background.
    EXPECT_EQ(board.CellRect(3).x, 17);
    EXPECT_EQ(picture.At(0, 0), picture.At(33, 0));
    EXPECT_EQ(picture.At(0, 0), picture.At(1, 33));
}

TEST_F(DrawTest, RedrawOfAListDrawsOnlyItsCellsAndSkipsMinusOne) {
    BoardUnderTest& board = *rig.board;
    FakeMapView& view = *rig.ports.windows.mapView;
    view.changedAreas.clear();
    const int resized = view.resizedCount;
    board.Field().SetTile(2, GlobalStatus::gcArrayComplete(0));
    board.Field().SetTile(5, GlobalStatus::gcArrayComplete(0));
    board.RedrawCells({-1, 2, -1});
    EXPECT_EQ(view.changedAreas, (std::vector<board::PixelRect>{board.CellRect(2)}));
    EXPECT_EQ(view.resizedCount, resized);
    EXPECT_TRUE(Crop(board.MapPicture(), board.CellRect(2)) == Expected(GlobalStatus::gcArrayComplete(0), 0, nullptr, 0));
    EXPECT_TRUE(Crop(board.MapPicture(), board.CellRect(5)) == Expected(0, 3, nullptr, 0));  // not redrawn
    EXPECT_EQ(view.pointer, board::MousePointer::Default);
    EXPECT_EQ(view.pointerHistory.back(), board::MousePointer::Default);
}

TEST_F(DrawTest, PreviewDrawsTheGivenUnitWithoutMovingIt) {
    BoardUnderTest& board = *rig.board;
    board::UnitRef knight = board.uiAllUnit(0, 1);
    board.DrawCellWithUnit(2, *knight);
    EXPECT_TRUE(Crop(board.MapPicture(), board.CellRect(2)) ==
                Expected(0, 0, board.ilUnit(0), knight->myuuUnitConstantData()->myudImageNumber()));
    EXPECT_EQ(board.Field().Unit(2), nullptr);
    board.RedrawCells({2});
    EXPECT_TRUE(Crop(board.MapPicture(), board.CellRect(2)) == Expected(0, 0, nullptr, 0));
}

}  // namespace
}  // namespace vasq::test
