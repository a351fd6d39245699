#include <gtest/gtest.h>

#include <filesystem>

#include "model/UnitInformation.h"
#include "support/BoardRig.h"

namespace vasq::test {
namespace {

using model::GlobalStatus;
using platform::Raster;

constexpr std::int32_t kKnight = 1;
constexpr std::int32_t kArcher = 4;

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

// Every cell drawn layer by layer, straight from the strips, into a fresh picture: what a
// whole-map redraw must give, whatever shortcuts the board takes.
Raster PlainPicture(BoardUnderTest& board) {
    const Raster& shown = board.MapPicture();
    Raster picture(shown.Width(), shown.Height(), 0xF0F0F0);
    const board::BoardField& field = board.Field();
    for (std::int32_t cell = 0; cell < field.CellCount(); ++cell) {
        const board::PixelRect at = board.CellRect(cell);
        board.ilBack()->ShowPicture(picture, field.Tile(cell), at.x, at.y);
        if (field.Terrain(cell)) board.ilMap()->DrawImage(picture, field.Terrain(cell)->mymdImageNumber(), at.x, at.y);
        if (const board::UnitRef& unit = field.Unit(cell)) {
            const model::UnitData* type = unit->myuuUnitConstantData();
            const int sheet = unit->myuuTeamNumber() % 2;
            const board::ImageLoad* strip = type->IsMaster() ? board.ilMaster(sheet) : board.ilUnit(sheet);
            strip->DrawImage(picture, type->myudImageNumber(), at.x, at.y);
        }
    }
    return picture;
}

// Seven by four cells with every terrain; Blue's Archer (cell 8) can attack Red's Knight
// (cell 10), with Yellow and Green standing by.
MapLayout BattleMap() {
    MapLayout layout;
    layout.name = "Battle";
    layout.rows = {"N,r,m,w,B,R,Y", ",,,,,,G", ",,,,,,", "m,,,,,,"};
    layout.teamMP = {500, 500, 500, 500};
    // army, slot, skewed x, row: column + (row + 1) \ 2
    layout.starts = {{0, 0, 1, 2}, {0, 1, 2, 1}, {1, 0, 8, 3}, {1, 1, 4, 1},
                     {2, 0, 4, 2}, {2, 1, 7, 3}, {3, 0, 7, 2}, {3, 1, 4, 3}};
    return layout;
}

TEST(DrawShortcutsTest, EveryRedrawLeavesThePictureAWholePlainRedrawGives) {
    BoardRig rig{BoardRig::Assets::StripsOnly};
    rig.WriteMap("Battle.ini", BattleMap());
    for (const char* deck : {"~COM1.deck", "~COM2.deck", "~COM3.deck"}) rig.WriteDeck(deck, {kKnight});
    rig.StartLocalGame("Battle", {kArcher});
    BoardUnderTest& board = *rig.board;
    ASSERT_EQ(board.Field().Unit(8), board.uiAllUnit(0, 1));
    ASSERT_EQ(board.Field().Unit(10), board.uiAllUnit(1, 1));
    EXPECT_TRUE(board.MapPicture() == PlainPicture(board)) << "game start";

    // Single cells, a selection and the move range, then a whole redraw over the kept picture.
    board.SelectCell(8);
    EXPECT_TRUE(board.MapPicture() == PlainPicture(board)) << "selection";
    board.SetMode(10);
    EXPECT_TRUE(board.MapPicture() == PlainPicture(board)) << "move range";
    board.SetMode(8);
    board.RedrawCells({});
    EXPECT_TRUE(board.MapPicture() == PlainPicture(board)) << "whole redraw of the kept picture";

    // An attack that kills its target redraws only the combat area; the fallen unit is gone.
    board.Field().Unit(8)->myuuAttackAbleFlag(true);
    board.Field().Unit(10)->myuuHitPoint(1);
    ASSERT_TRUE(board.ExecuteAttack(8, 10, false));
    EXPECT_EQ(board.Field().Unit(10), nullptr);
    EXPECT_TRUE(board.MapPicture() == PlainPicture(board)) << "after the attack";

    board.NextTurn(false, false);
    EXPECT_TRUE(board.MapPicture() == PlainPicture(board)) << "turn change";

    // The next game on a map of the same size draws over the picture the last one left.
    board.ResetBoard(true);
    rig.StartLocalGame("Battle", {kArcher});
    EXPECT_TRUE(board.MapPicture() == PlainPicture(board)) << "next game";
}

TEST(DrawShortcutsTest, WithoutTheBackgroundStripCellsAreStillLayeredAsThePlainRedraw) {
    BoardRig rig{BoardRig::Assets::StripsOnly};
    std::filesystem::remove(rig.folder.Path() / "BackColor.bmp");
    rig.WriteMap("Battle.ini", BattleMap());
    for (const char* deck : {"~COM1.deck", "~COM2.deck", "~COM3.deck"}) rig.WriteDeck(deck, {kKnight});
    rig.ports.host.ExpectBox(board::kStripsLoadFailedTitle);
    rig.MakeBoard();
    // The board refuses to start without its strips; its drawing still runs on a laid-out field.
    board::MapDataRef map = rig.FindMap("Battle");
    ASSERT_TRUE(map);
    rig.board->SetMapData(map);
    rig.status.Create(map->TeamCount(), 0);
    rig.board->BuildField();
    rig.board->RedrawCells({});
    EXPECT_TRUE(rig.board->MapPicture() == PlainPicture(*rig.board));
}

}  // namespace
}  // namespace vasq::test
