/*
 * Checks what the board writes into its status, detail, combat, map and all-armies windows, and
 * how far it scrolls the map to bring a unit into view. Most tests share one small field with
 * units on known cells: they select a cell, ask the board to show a window, then compare the texts
 * and pictures that the fake window recorded. Expected pictures are drawn from the board's own
 * image sheets, so a mismatch means a wrong sheet, image number or size. The scroll tests at the
 * end use a map larger than the viewport instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "GameTestField.h"
#include "board/CombatData.h"
#include "model/UnitInformation.h"

namespace vasq::test {
namespace {

using platform::Raster;
using StatusText = board::FieldStatusPort::Text;
using DetailText = board::UnitDetailPort::Text;
using Column = board::UnitDetailPort::WeaponColumn;

constexpr std::int32_t kRedDragon = 6;

// The board's picture of a unit type: the image cell of one sheet, as large as the picture box.
Raster SheetPicture(const board::ImageLoad* sheet, std::int32_t image, std::int32_t size) {
    // The picture starts out white, so whatever the sheet leaves undrawn has to match the window's
    // background too. The size is 32 for the status window and 64 for the detail window.
    Raster picture(size, size, 0xFFFFFF);
    sheet->ShowPicture(picture, image, 0, 0, size, size);
    return picture;
}

// The field "Two" (five columns, four rows; neutral gate on 6, Red's gate on 14) with Blue's
// Master on 0, Blue's Knight on 17, its RedDragon on 2, Red's Knight on 18 and Red's Master on 19.
class WindowsContentTest : public GameTest {
protected:
    WindowsContentTest() {
        rig.StartLocalGame("Two", {kKnight, kRedDragon});
        // The arguments are army, deck slot and cell. Slot 1 is the Knight and slot 2 the
        // RedDragon, following the order of the deck above.
        Place(0, 1, 17);
        Place(0, 2, 2);
        Place(1, 1, 18);
    }

    FakeFieldStatus& Status() { return *rig.ports.windows.fieldStatus; }
    FakeUnitDetail& Detail() { return *rig.ports.windows.unitDetail; }
    FakeCombatResult& Combat() { return *rig.ports.windows.combatResult; }

    void ShowStatusOf(std::int32_t cell) {
        // The selection has to come first, because the show call takes no cell and works on the
        // selected one.
        Board().SelectCell(cell);
        Board().ShowStatusForm();
    }
    void ShowDetailOf(std::int32_t cell) {
        Board().SelectCell(cell);
        Board().ShowDetailForm();
    }

    // Logs a combat of from on to under a caption, fought or (fight false) only created.
    std::shared_ptr<board::CombatData> LogCombat(std::int32_t index, const std::string& caption,
                                                 std::int32_t from, std::int32_t to, bool fight) {
        auto combat = std::make_shared<board::CombatData>();
        combat->Create(*Board().ilBack(), *Board().ilMaster(0), *Board().ilMaster(1),
                       *Board().ilUnit(0), *Board().ilUnit(1));
        if (fight) {
            // The formation is built for the shape, so the shape from attacker to target must be
            // known first, and the same value then goes into the result.
            const std::int32_t shape = Board().TargetShape(from, to);
            combat->MakeCombatResult(shape, Board().BuildCombatFormation(shape, from, to), rig.status);
        }
        // Three entries belong together: the log slot holds the combat, the dictionary leads from
        // caption to slot, and the window's list holds the caption. Tests that leave one out, or
        // point it at a bad slot, check that nothing is drawn.
        Board().CombatArray()[static_cast<std::size_t>(index)] = combat;
        Board().dicCombat()[caption] = index;
        Combat().AddCombatCaption(caption);
        return combat;
    }
};

TEST_F(WindowsContentTest, StatusOfAnEmptyCellShowsTheTerrainPartOnlyAndKeepsTheUnitTexts) {
    rig.status.SetFieldPower(30, 1);
    // A marker text: if it is still there after the call, the unit part was left alone and not
    // overwritten with blanks.
    Status().SetText(StatusText::txtUnitName, "before");
    const struct {
        // The field has five columns, so cell 11 is 2 x 5 + 1 and cell 6 is 1 x 5 + 1. Both lie in
        // the second column, in different rows.
        std::int32_t cell;
        const char* coordinates;
        const char* name;
        const char* text;
        std::int32_t tile;
    } cases[] = {
        {11, "(2,2)", "Normal", "普通の地形：特に何もなし", 0},
        {6, "(2,1)", "NeutralGate", "魔法陣：獲得すればＭＰ回復率アップ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        ShowStatusOf(c.cell);
        EXPECT_EQ(Status().TextOf(StatusText::txtIndexCoordinatePoints), std::to_string(c.cell));
        EXPECT_EQ(Status().TextOf(StatusText::labCoordinates), c.coordinates);
        EXPECT_EQ(Status().TextOf(StatusText::txtName), c.name);
        EXPECT_EQ(Status().TextOf(StatusText::txtDetail), c.text);
        EXPECT_EQ(Status().TextOf(StatusText::labFieldPower), "火: 30");
        EXPECT_EQ(Status().pictures.at(board::FieldStatusPort::Picture::picImage),
                  SheetPicture(Board().ilMap(), c.tile, 32));
        EXPECT_EQ(Status().unitPartShown, false);
        EXPECT_EQ(Status().TextOf(StatusText::txtUnitName), "before");
        EXPECT_TRUE(Status().visible);
        // Beside the map window, level with its top.
        const FakeMapView& map = *rig.ports.windows.mapView;
        EXPECT_EQ(Status().position, (std::pair{map.left + map.width, map.top}));
    }
}

TEST_F(WindowsContentTest, StatusOfAUnitPicturesItFromItsArmysSheet) {
    At(18)->myuuRestMovePoint(2);
    At(18)->myuuAttackAbleFlag(false);
    At(17)->myuuAttackAbleFlag(true);
    // Both Knights have the same image number, so the sheet alone tells Blue's from Red's.
    const std::int32_t knightImage = Board().UnitData(kKnight)->myudImageNumber();
    const std::int32_t redMasterImage = Board().MasterData(1)->myudImageNumber();
    const std::int32_t blueMasterImage = Board().MasterData(0)->myudImageNumber();
    const struct {
        std::int32_t cell;
        const board::ImageLoad* sheet;
        const board::ImageLoad* otherSheet;
        std::int32_t image;
    } cases[] = {
        {17, Board().ilUnit(0), Board().ilUnit(1), knightImage},
        {18, Board().ilUnit(1), Board().ilUnit(0), knightImage},
        {0, Board().ilMaster(0), Board().ilMaster(1), blueMasterImage},
        {19, Board().ilMaster(1), Board().ilMaster(0), redMasterImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        ShowStatusOf(c.cell);
        const Raster& shown = Status().pictures.at(board::FieldStatusPort::Picture::picUnitImage);
        EXPECT_EQ(shown, SheetPicture(c.sheet, c.image, 32));
        // Guards the check above: if the two sheets held the same picture, a match would not prove
        // that the army's own sheet was used.
        EXPECT_NE(shown, SheetPicture(c.otherSheet, c.image, 32));
        EXPECT_EQ(Status().unitPartShown, true);
    }

    ShowStatusOf(18);
    EXPECT_EQ(Status().TextOf(StatusText::txtUnitName), "Knight");
    EXPECT_EQ(Status().TextOf(StatusText::txtHitPoint), "180/180");
    EXPECT_EQ(Status().TextOf(StatusText::txtMoveCount), "2");
    EXPECT_EQ(Status().TextOf(StatusText::txtNowCondition), "（正常）");
    EXPECT_EQ(Status().TextOf(StatusText::txtAttackAble), "不可");
    ShowStatusOf(17);
    EXPECT_EQ(Status().TextOf(StatusText::txtAttackAble), "可");
}

// The turn number is the count divided by the two armies, rounded down, plus one: count 0 gives
// turn 1, and count 3 gives 3 / 2 + 1 = 2. A count of -1 means that no turn has begun, and the
// label keeps what it held.
TEST_F(WindowsContentTest, TurnLabelNamesTheTurnAndArmyAndKeepsItsTextBeforeTheFirstTurn) {
    const struct {
        std::int32_t turnCount;
        std::int32_t team;
        const char* label;
    } cases[] = {
        {0, 0, "現在1ターン目、青軍のターンです"},
        {3, 1, "現在2ターン目、赤軍のターンです"},
        {-1, 0, "Label1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The window outlives the cases, so the label is put back first; otherwise the last case
        // would find the text of the one before.
        Status().SetText(StatusText::labTurn, "Label1");
        rig.status.SetTurnCount(c.turnCount);
        Board().CurrentTeam() = c.team;
        ShowStatusOf(11);
        EXPECT_EQ(Status().TextOf(StatusText::labTurn), c.label);
    }
}

// A hidden window must not be brought up by a refresh. A visible one is rewritten through another
// show, which is why the show count rises by exactly one.
TEST_F(WindowsContentTest, RefreshStatusRewritesOnlyAVisibleStatusWindow) {
    Board().SelectCell(11);
    Status().visible = false;
    const int shown = Status().showCount;
    Board().RefreshStatus();
    EXPECT_EQ(Status().showCount, shown);
    Status().visible = true;
    Board().RefreshStatus();
    EXPECT_EQ(Status().showCount, shown + 1);
    EXPECT_EQ(Status().TextOf(StatusText::txtIndexCoordinatePoints), "11");
}

TEST_F(WindowsContentTest, DetailShowsTheUnitTypeWithOneRowPerWeapon) {
    ShowDetailOf(2);
    EXPECT_TRUE(Detail().visible);
    EXPECT_EQ(Detail().TextOf(DetailText::labTopName), "RedDragon");
    EXPECT_EQ(Detail().TextOf(DetailText::txtName), "RedDragon");
    EXPECT_EQ(Detail().TextOf(DetailText::txtHitPoint), "1000");
    EXPECT_EQ(Detail().TextOf(DetailText::txtMoveCount), "3");
    EXPECT_EQ(Detail().TextOf(DetailText::txtSpeed), "24");
    EXPECT_EQ(Detail().TextOf(DetailText::txtSize), "5");
    EXPECT_EQ(Detail().TextOf(DetailText::txtRepairCost), "1.5");
    // Twice the repair cost times the hit points: 2 x 1.5 x 1000 = 3000, the same rule that prices
    // the rows of the summon list.
    EXPECT_EQ(Detail().TextOf(DetailText::txtSummonCost), "3000");
    EXPECT_EQ(Detail().TextOf(DetailText::labText), "灼熱の炎を宿した紅き竜。");
    EXPECT_EQ(Detail().TextOf(DetailText::txtDefPower), "75");
    EXPECT_EQ(Detail().TextOf(DetailText::txtDefMagic), "0");
    EXPECT_EQ(Detail().TextOf(DetailText::txtDefField), "火");
    EXPECT_EQ(Detail().TextOf(DetailText::txtSkill), "なし\r\n糸 朦朧 無効");
    ASSERT_EQ(Detail().weaponRows, 3);
    // Keyed by weapon row and column, three rows of seven texts. Comparing the whole map also
    // catches a text written to a row or column where none belongs.
    const std::map<std::pair<std::int32_t, Column>, std::string> dragonWeapons = {
        {{0, Column::txtAttackMethod}, "広域"}, {{0, Column::txtAttackRange}, "2"},
        {{0, Column::txtAttackPower}, "0"},     {{0, Column::txtAttackMagic}, "0"},
        {{0, Column::txtAttackField}, "300"},   {{0, Column::txtAttackFieldType}, "火"},
        {{0, Column::txtAttackEffect}, "なし"}, {{1, Column::txtAttackMethod}, "近接"},
        {{1, Column::txtAttackRange}, "2"},     {{1, Column::txtAttackPower}, "300"},
        {{1, Column::txtAttackMagic}, "0"},     {{1, Column::txtAttackField}, "0"},
        {{1, Column::txtAttackFieldType}, "無"}, {{1, Column::txtAttackEffect}, "なし"},
        {{2, Column::txtAttackMethod}, "近接"}, {{2, Column::txtAttackRange}, "1"},
        {{2, Column::txtAttackPower}, "500"},   {{2, Column::txtAttackMagic}, "0"},
        {{2, Column::txtAttackField}, "0"},     {{2, Column::txtAttackFieldType}, "無"},
        {{2, Column::txtAttackEffect}, "なし"},
    };
    EXPECT_EQ(Detail().weaponTexts, dragonWeapons);

    // A one-weapon type afterwards leaves one row; the detail button shows the same window.
    Board().SelectCell(18);
    Board().comShowDetail_Click();
    // Going from three weapons to one must remove rows 1 and 2 with their texts, or the Knight
    // would appear to carry the dragon's weapons.
    EXPECT_EQ(Detail().weaponRows, 1);
    EXPECT_EQ(Detail().TextOf(DetailText::txtName), "Knight");
    EXPECT_EQ(Detail().TextOf(DetailText::txtRepairCost), "1");
    EXPECT_EQ(Detail().TextOf(DetailText::txtSkill), "なし\r\nなし");
    const std::map<std::pair<std::int32_t, Column>, std::string> knightWeapon = {
        {{0, Column::txtAttackMethod}, "近接"}, {{0, Column::txtAttackRange}, "1"},
        {{0, Column::txtAttackPower}, "80"},    {{0, Column::txtAttackMagic}, "0"},
        {{0, Column::txtAttackField}, "0"},     {{0, Column::txtAttackFieldType}, "無"},
        {{0, Column::txtAttackEffect}, "なし"},
    };
    EXPECT_EQ(Detail().weaponTexts, knightWeapon);
}

// Unlike the status window, the detail window does not follow the army: Blue's Knight on 17 and
// Blue's Master on 0 are drawn from sheet 1 as well. The even sheet is compared too, so that the
// choice of sheet really is what is tested.
TEST_F(WindowsContentTest, DetailPicturesEveryArmyFromTheOddSheetAtDoubleSize) {
    const struct {
        std::int32_t cell;
        const board::ImageLoad* sheet;
        const board::ImageLoad* evenSheet;
        std::int32_t image;
    } cases[] = {
        {17, Board().ilUnit(1), Board().ilUnit(0), Board().UnitData(kKnight)->myudImageNumber()},
        {18, Board().ilUnit(1), Board().ilUnit(0), Board().UnitData(kKnight)->myudImageNumber()},
        {0, Board().ilMaster(1), Board().ilMaster(0), Board().MasterData(0)->myudImageNumber()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        ShowDetailOf(c.cell);
        EXPECT_EQ(Detail().picture, SheetPicture(c.sheet, c.image, 64));
        EXPECT_NE(Detail().picture, SheetPicture(c.evenSheet, c.image, 64));
    }
}

TEST_F(WindowsContentTest, DetailOfACellWithoutAUnitHidesTheWindowAndWritesNothing) {
    ShowDetailOf(2);
    ASSERT_TRUE(Detail().visible);
    // A copy taken while the dragon is shown. It must still match after the calls below, so hiding
    // the window neither clears nor rewrites its texts, and the three weapon rows stay as well.
    const auto texts = Detail().texts;
    for (const std::int32_t cell : {11, -1}) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        // Set directly: selecting -1 on the map selects cell 0.
        Board().SelectedCell() = cell;
        Board().ShowDetailForm();
        EXPECT_FALSE(Detail().visible);
        EXPECT_EQ(Detail().texts, texts);
        EXPECT_EQ(Detail().weaponRows, 3);
    }
}

TEST_F(WindowsContentTest, PickingAUnitInACommandModeLeavesTheModeFirst) {
    for (const std::int32_t mode : {board::cmMove, board::cmAttack}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // Starts the second case from idle too, so that its mode is not entered from whatever the
        // first case left behind.
        Board().SetMode(board::cmIdle);
        Board().SelectCell(17);
        Board().SetMode(mode);
        // If the board refused the command mode, it would be idle already and the check after the
        // pick would pass without proving anything.
        ASSERT_EQ(Board().GameMode(), mode);
        Board().frmAllStatus_UnitShow(18);
        EXPECT_EQ(Board().GameMode(), board::cmIdle);
        EXPECT_EQ(Board().SelectedCell(), 18);
    }
}

// With no caption there is no latest combat to choose, so the window is shown and brought to the
// front, but the selection stays at -1 and no picture is drawn.
TEST_F(WindowsContentTest, CombatWindowWithAnEmptyListShowsWithoutDrawing) {
    Board().ShowCombatWindow(0);
    EXPECT_TRUE(Combat().visible);
    EXPECT_EQ(Combat().frontCount, 1);
    EXPECT_EQ(Combat().pictureChangedCount, 0);
    EXPECT_EQ(Combat().selected, -1);
}

// The mode decides what happens to the window: 0 toggles it, 1 shows it even if it is already
// visible, and -1 hides it or leaves it hidden. Whenever it ends up visible, the last caption in
// the list is selected, which is index 1 of the two, and its combat is drawn.
TEST_F(WindowsContentTest, CombatMenuTogglesAndShowsTheLatestCombat) {
    LogCombat(1, "1ターン目赤軍 1戦目", 18, 16, true);
    const auto latest = LogCombat(2, "1ターン目青軍 1戦目", 17, 19, true);
    // An empty log would equal the cleared result text, and the cases that draw could not be told
    // from those that do not.
    ASSERT_FALSE(latest->LogText().empty());

    const struct {
        std::int32_t mode;
        bool visibleBefore;
        bool visibleAfter;
        bool drawn;
    } cases[] = {
        {0, false, true, true}, {0, true, false, false}, {1, true, true, true},
        {1, false, true, true}, {-1, true, false, false}, {-1, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.visibleBefore ? " shown" : " hidden"));
        Combat().visible = c.visibleBefore;
        // Set to a value other than the expected 1 and with the text emptied, so that a change can
        // come from this call alone. The counters are compared by their growth, since they run on
        // through the cases.
        Combat().selected = 0;
        Combat().resultText.clear();
        const int drawings = Combat().pictureChangedCount;
        const int fronts = Combat().frontCount;
        Board().ShowCombatWindow(c.mode);
        EXPECT_EQ(Combat().visible, c.visibleAfter);
        EXPECT_EQ(Combat().pictureChangedCount, drawings + (c.drawn ? 1 : 0));
        EXPECT_EQ(Combat().frontCount, fronts + (c.drawn ? 1 : 0));
        EXPECT_EQ(Combat().selected, c.drawn ? 1 : 0);
        EXPECT_EQ(Combat().resultText, c.drawn ? latest->LogText() : "");
    }
}

TEST_F(WindowsContentTest, CombatWindowShowsALatestCaptionWithoutACombatUndrawn) {
    LogCombat(1, "1ターン目赤軍 1戦目", 18, 16, true);
    // This caption goes into the list alone, without a dictionary entry. It is still selected as
    // the latest one, but the lookup finds no combat and the drawing is left out, with no fall
    // back to the first combat.
    Combat().AddCombatCaption("1ターン目赤軍 2戦目");
    Board().ShowCombatWindow(0);
    EXPECT_TRUE(Combat().visible);
    EXPECT_EQ(Combat().selected, 1);
    EXPECT_EQ(Combat().pictureChangedCount, 0);
}

TEST_F(WindowsContentTest, PickingACombatFromTheListDrawsItAndUnknownNamesDrawNothing) {
    const auto first = LogCombat(1, "1ターン目赤軍 1戦目", 18, 16, true);
    const auto second = LogCombat(2, "1ターン目青軍 1戦目", 17, 19, true);
    // The two logs must differ, or the result text could not show which of the combats was picked.
    ASSERT_NE(first->LogText(), second->LogText());

    Board().frmShowCombat_ChangeResult("1ターン目赤軍 1戦目");
    EXPECT_EQ(Combat().resultText, first->LogText());
    EXPECT_EQ(Combat().pictureChangedCount, 1);

    // Three captions that are known but lead nowhere: a slot that holds no combat, an index below
    // the log and one beyond its end. Together with a caption missing from the dictionary they
    // must leave the first combat's text and picture count untouched.
    Board().dicCombat()["empty slot"] = 5;
    Board().dicCombat()["before the log"] = -1;
    Board().dicCombat()["past the log"] = 100000;
    for (const char* name : {"1ターン目黄軍 1戦目", "empty slot", "before the log", "past the log"}) {
        SCOPED_TRACE(name);
        Board().frmShowCombat_ChangeResult(name);
        EXPECT_EQ(Combat().resultText, first->LogText());
        EXPECT_EQ(Combat().pictureChangedCount, 1);
    }
}

TEST_F(WindowsContentTest, WindowMenuTogglesTheMapAndAllArmiesWindows) {
    FakeMapView& map = *rig.ports.windows.mapView;
    FakeAllArmies& armies = *rig.ports.windows.allArmies;
    // The test takes the starting state as it finds it and checks that two toggles lead back to
    // it, so it does not depend on whether the map is shown at game start.
    const bool mapShown = map.visible;
    Board().ToggleMapWindow();
    EXPECT_EQ(map.visible, !mapShown);
    Board().ToggleMapWindow();
    EXPECT_EQ(map.visible, mapShown);

    armies.visible = false;
    // Queued while the window is hidden, so the row can be written no earlier than the toggle that
    // shows it.
    armies.AddRenewData(0, 1);
    Board().ToggleAllStatusWindow();
    EXPECT_TRUE(armies.visible);
    // Showing rewrites the rows queued while hidden.
    EXPECT_TRUE(armies.queued.empty());
    EXPECT_EQ(armies.written.back(), (std::pair<std::int32_t, std::int32_t>{0, 1}));
    Board().ToggleAllStatusWindow();
    EXPECT_FALSE(armies.visible);
}

TEST_F(WindowsContentTest, SummonChoiceStoresSlotAndCostAndCancelReturnsToIdle) {
    // The summon mode is entered directly, without BeginSummon, so no window takes part and the
    // two callbacks are tested alone. The Master's cell is selected first because the summon
    // starts from it.
    Board().SelectCell(kMasterCell[0]);
    Board().SetMode(board::cmSummon);
    ASSERT_EQ(Board().GameMode(), board::cmSummon);
    Board().frmSelectSummonUnit_SummonUnit(2, 3000);
    EXPECT_EQ(Board().GameMode(), board::cmSummon);
    EXPECT_EQ(Board().SummonUnitIndex(), 2);
    EXPECT_EQ(Board().SummonCost(), 3000);

    Board().frmSelectSummonUnit_SummonCancel();
    EXPECT_EQ(Board().GameMode(), board::cmIdle);
    // A cancel has to clear the slot and the cost together with the mode, or a later summon could
    // begin with the old choice.
    EXPECT_EQ(Board().SummonUnitIndex(), 0);
    EXPECT_EQ(Board().SummonCost(), 0);
}

// Twenty by twenty cells in a 330 x 330 pixel viewport: ten cells fit across and down.
class ScrollTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kSide = 20;

    ScrollTest() {
        MapLayout layout;
        layout.name = "Wide";
        // A row of nineteen commas splits into twenty empty fields, one for each column.
        layout.rows.assign(kSide, std::string(kSide - 1, ','));
        layout.starts = {{0, 0, 0, 0}, {1, 0, 29, 19}};
        rig.WriteMap("Wide.ini", layout);
        // The deck file has to be there before the game starts, because the start names just the
        // player's own deck.
        rig.WriteDeck("~COM1.deck", {kKnight});
        rig.StartLocalGame("Wide", {kKnight});
    }

    BoardUnderTest& Board() { return *rig.board; }
    FakeMapView& Map() { return *rig.ports.windows.mapView; }

    BoardRig rig{BoardRig::Assets::StripsOnly};
};

TEST_F(ScrollTest, ShowingAUnitCentresItsCellUnlessTheMapEdgeIsNear) {
    // The map picture is 20.5 x 33 + 1 = 678 (half to even) wide and 20 x 33 + 1 = 661 high.
    ASSERT_EQ(Board().MapPicture().Width(), 678);
    ASSERT_EQ(Board().MapPicture().Height(), 661);
    // The scroll is the cell's left or top edge less (330 - 33) / 2 = 148, kept between 0 and
    // picture size less 330. Cell (2,2) gives 66 - 148, below zero, so 0. Cell (18,18) gives 594 -
    // 148 = 446, beyond both limits, so 348 and 331. Cell (10,10) gives 330 - 148 = 182 both ways.
    // Row 11 is shifted 16 pixels to the right, so (10,11) gives 198 across and 363 - 148 = 215
    // down.
    const struct {
        std::int32_t column, row;
        std::int16_t horizontal, vertical;
    } cases[] = {
        {2, 2, 0, 0},
        {18, 18, 678 - 330, 661 - 330},
        {10, 10, 10 * 33 - (330 - 33) / 2, 10 * 33 - (330 - 33) / 2},
        {10, 11, 10 * 33 + 16 - (330 - 33) / 2, 11 * 33 - (330 - 33) / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + " row " + std::to_string(c.row));
        const std::int32_t cell = c.row * kSide + c.column;
        Board().frmAllStatus_UnitShow(cell);
        EXPECT_EQ(Board().SelectedCell(), cell);
        EXPECT_EQ(Map().horizontalScroll, c.horizontal);
        EXPECT_EQ(Map().verticalScroll, c.vertical);
    }
}

TEST_F(ScrollTest, ShowingACellOutsideTheMapChangesNothing) {
    // Moves to cell 64 first, so the checks compare against a real earlier pick and not just the
    // state at game start.
    Board().frmAllStatus_UnitShow(3 * kSide + 4);
    const auto horizontal = Map().horizontalScroll;
    const auto vertical = Map().verticalScroll;
    // The cells just outside either end, where 400 follows the last cell 399, and one far beyond.
    // The range has to be checked before the selection or a scroll bar is touched.
    for (const std::int32_t cell : {-1, kSide * kSide, 1 << 30}) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        Board().frmAllStatus_UnitShow(cell);
        EXPECT_EQ(Board().SelectedCell(), 3 * kSide + 4);
        EXPECT_EQ(Map().horizontalScroll, horizontal);
        EXPECT_EQ(Map().verticalScroll, vertical);
    }
}

}  // namespace
}  // namespace vasq::test
