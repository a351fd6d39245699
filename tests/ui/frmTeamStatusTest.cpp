/*
 * Checks the window that lists the units of the four armies, one grid per tab, against the game's
 * own unit objects. The fixture's Window() creates it on first use, hands over the armies with
 * DataSet and shows it, so a test that needs other names, flags or stored settings at loading
 * changes them before that first call. Unit changes reach the grids through a queue of single rows
 * or a full refresh, and both wait while the window is hidden. Clicks are raised as table signals,
 * and the map cells the window reports collect in unitShown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "model/UnitInformation.h"
#include "ui/GameWindowFixture.h"
#include "ui/ProgramFolderScope.h"
#include "ui/frmTeamStatus.h"

namespace vasq::test {
namespace {

using ui::frmTeamStatus;
namespace Settings = model::Settings;

class TeamStatusTest : public GameWindowTest {
protected:
    // A window that was given the game's armies and is shown.
    frmTeamStatus& Window() {
        if (!window_) {
            window_ = std::make_unique<frmTeamStatus>(*main, link);
            QObject::connect(window_.get(), &frmTeamStatus::UnitShow,
                             [this](std::int32_t cell) { unitShown.push_back(cell); });
            window_->DataSet(Board().Armies());
            window_->ShowData();
        }
        return *window_;
    }
    // Every cell's item of every grid, row by row.
    std::vector<std::vector<const QTableWidgetItem*>> Items(int army) {
        // The addresses serve as identity: a kept row has the same items, a changed one may have
        // new ones. They are compared and not dereferenced, since a rewrite may have deleted the
        // items.
        std::vector<std::vector<const QTableWidgetItem*>> rows;
        QTableWidget* grid = Window().msfgTeamStatus(army);
        for (int row = 0; row < grid->rowCount(); ++row) {
            rows.emplace_back();
            for (int col = 0; col < grid->columnCount(); ++col) rows.back().push_back(grid->item(row, col));
        }
        return rows;
    }
    std::string Cell(int army, int row, int col) {
        const QTableWidgetItem* item = Window().msfgTeamStatus(army)->item(row - 1, col);
        return item ? item->text().toStdString() : std::string();
    }
    void Click(int army, int row) {
        // Raising the signal directly also allows a row the grid does not have, which a mouse
        // could not reach.
        emit Window().msfgTeamStatus(army)->cellClicked(row - 1, 1);
    }

    std::unique_ptr<frmTeamStatus> window_;
    std::vector<std::int32_t> unitShown;
};

TEST_F(TeamStatusTest, TabsAndGridsAreTheFourArmies) {
    QTabWidget* tabs = Window().tabTeamView();
    ASSERT_EQ(tabs->count(), 4);
    const char* expected[4][3] = {{"Blue", "blue", "青軍のユニット情報"},
                                  {"Red", "red", "赤軍のユニット情報"},
                                  {"Yellow", "yellow", "黄軍のユニット情報"},
                                  {"Green", "green", "緑軍のユニット情報"}};
    for (int tab = 0; tab < 4; ++tab) {
        EXPECT_EQ(tabs->tabText(tab).toStdString(), expected[tab][0]);
        EXPECT_EQ(tabs->tabBar()->tabData(tab).toString().toStdString(), expected[tab][1]);
        EXPECT_EQ(tabs->tabToolTip(tab).toStdString(), expected[tab][2]);
        EXPECT_EQ(tabs->widget(tab), Window().msfgTeamStatus(tab));
    }
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(Window().windowTitle().toStdString(), "全軍の情報");

    QTableWidget* grid = Window().msfgTeamStatus(2);
    std::vector<std::string> headers;
    for (int col = 0; col < 6; ++col) {
        headers.push_back(grid->horizontalHeaderItem(col)->text().toStdString());
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"番号", "名前", "HP/MHP", "残移", "攻撃", "状態"}));
    // Column 6 carries the unit's map cell, the number that a click reports.
    EXPECT_TRUE(grid->isColumnHidden(6));
    EXPECT_FALSE(grid->isColumnHidden(5));
    // Seven columns count, the hidden one included: 3 * 7 + 2 = 23.
    EXPECT_EQ(Window().faIndex(3, 2), 23);
}

TEST_F(TeamStatusTest, DataSetShowsARowPerUnitInSlotOrder) {
    // Set before Window() is first called, because DataSet turns the flags into cell text.
    Board().uiAllUnit(0, 0)->myuuAttackAbleFlag(false);
    Board().uiAllUnit(0, 1)->myuuAttackAbleFlag(true);
    frmTeamStatus& window = Window();

    // Blue: Master and two deck units (the map allows three; the third slot is empty).
    ASSERT_EQ(window.msfgTeamStatus(0)->rowCount(), 3);
    ASSERT_EQ(window.msfgTeamStatus(1)->rowCount(), 4);
    EXPECT_EQ(window.msfgTeamStatus(2)->rowCount(), 0);
    EXPECT_EQ(window.msfgTeamStatus(3)->rowCount(), 0);
    for (int army = 0; army < 2; ++army) {
        for (int row = 1; row <= window.msfgTeamStatus(army)->rowCount(); ++row) {
            const board::UnitRef unit = Board().uiAllUnit(army, row - 1);
            std::string cells;
            for (int col = 0; col < 7; ++col) cells += (col ? "\t" : "") + Cell(army, row, col);
            EXPECT_EQ(cells, frmTeamStatus::MakeRowText(unit.get())) << army << " " << row;
        }
    }
    const model::UnitInformation& knight = *Board().uiAllUnit(0, 1);
    EXPECT_EQ(Cell(0, 2, 0), "1");
    EXPECT_EQ(Cell(0, 2, 1), knight.myuuName());
    EXPECT_EQ(Cell(0, 2, 2), knight.DisplayHitPoint());
    EXPECT_EQ(Cell(0, 2, 3), std::to_string(knight.myuuRestMovePoint()));
    EXPECT_EQ(Cell(0, 2, 4), "可");
    EXPECT_EQ(Cell(0, 2, 5), knight.DisplaySimpleCondition());
    // -1 marks a unit that is not on the map; the 0 below is a real cell, the one Blue's Master
    // stands on.
    EXPECT_EQ(Cell(0, 2, 6), "-1");
    EXPECT_EQ(Cell(0, 1, 4), "不可");
    EXPECT_EQ(Cell(0, 1, 6), "0");
    EXPECT_EQ(Cell(1, 1, 6), "19");
    EXPECT_EQ(frmTeamStatus::MakeRowText(nullptr), "");
}

TEST_F(TeamStatusTest, NameColumnFitsTheLongestNamesOfTheCatalogue) {
    // Blue's units carry the widest names there are, in the grid's font.
    const QFontMetrics metrics(ui::frmTeamStatus(*main, link).msfgTeamStatus(0)->font());
    std::vector<std::string> names;
    for (std::int32_t id = 0; id <= Board().UnitDataMaxIndex(); ++id) names.push_back(Board().UnitData(id)->myudName());
    for (std::int32_t army = 0; army < 4; ++army) names.push_back(Board().MasterData(army)->myudName());
    // Widest first by pixels in this font, not by number of characters.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return metrics.horizontalAdvance(QString::fromStdString(a)) > metrics.horizontalAdvance(QString::fromStdString(b));
    });
    for (std::int32_t slot = 0; slot < 3; ++slot) Board().uiAllUnit(0, slot)->myuuName(names[static_cast<std::size_t>(slot)]);

    QTableWidget* grid = Window().msfgTeamStatus(0);
    grid->resize(600, 300);
    // Qt's item delegate leaves the focus frame margin plus one pixel free on both sides of the
    // text; a column without that room would cut the name short.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    for (int row = 0; row < 3; ++row) {
        const QString name = grid->item(row, 1)->text();
        EXPECT_GE(grid->columnWidth(1), metrics.horizontalAdvance(name) + margins) << name.toStdString();
    }
    // A rewritten row keeps fitting.
    Board().uiAllUnit(0, 1)->myuuName(names[0] + names[1]);
    // Two names joined are wider than the widest single one, so the column may have to grow.
    Window().DataAllRefresh();
    EXPECT_GE(grid->columnWidth(1), metrics.horizontalAdvance(grid->item(1, 1)->text()) + margins);
}

TEST_F(TeamStatusTest, RefreshesOfAHiddenWindowWaitUntilItIsShown) {
    frmTeamStatus& window = Window();
    window.Hide();
    model::UnitInformation& archer = *Board().uiAllUnit(0, 2);
    model::UnitInformation& redMaster = *Board().uiAllUnit(1, 0);
    const std::string archerBefore = Cell(0, 3, 3);

    // The return value is the new entry's place in the queue. Entries outside the table take a
    // place too and are skipped when the queue is written.
    EXPECT_EQ(window.AddRenewData(0, 2), 0);
    EXPECT_EQ(window.AddRenewData(1, 0), 1);
    // Entries outside the table are passed over.
    EXPECT_EQ(window.AddRenewData(7, 0), 2);
    EXPECT_EQ(window.AddRenewData(0, 99), 3);
    EXPECT_EQ(window.AddRenewData(-1, -1), 4);
    archer.myuuRestMovePoint(archer.myuuRestMovePoint() + 5);
    redMaster.myuuHitPoint(123);

    window.DataRefresh();  // hidden: the queue stays
    EXPECT_EQ(Cell(0, 3, 3), archerBefore);

    window.ShowData();
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(Cell(0, 3, 3), std::to_string(archer.myuuRestMovePoint()));
    EXPECT_EQ(Cell(1, 1, 2), redMaster.DisplayHitPoint());
    EXPECT_EQ(window.msfgTeamStatus(0)->rowCount(), 3);
    // This call leaves one entry behind, so the 0 expected after the full refresh below shows that
    // the refresh emptied the queue although the window was hidden.
    EXPECT_EQ(window.AddRenewData(0, 1), 0) << "the queue starts again after a refresh";

    // A full refresh of the hidden window is written when it is shown, whichever way it comes
    // into view; it empties the queue at once.
    window.Hide();
    redMaster.myuuHitPoint(77);
    archer.myuuAttackAbleFlag(false);
    window.DataAllRefresh();
    EXPECT_EQ(window.AddRenewData(0, 1), 0) << "a full refresh empties the queue";
    EXPECT_NE(Cell(1, 1, 2), redMaster.DisplayHitPoint()) << "nothing written while hidden";
    // Shows the frame without ShowData, so the pending refresh has to depend on the window
    // becoming visible.
    window.Frame()->show();
    EXPECT_EQ(Cell(1, 1, 2), redMaster.DisplayHitPoint());
    EXPECT_EQ(Cell(0, 3, 4), "不可");

    // The armies of a new game given to the hidden window, shown through ShowData.
    window.Hide();
    const std::string nameBefore = Cell(1, 2, 1);
    Board().uiAllUnit(1, 1)->myuuName("Renamed");
    window.DataSet(Board().Armies());
    // DataSet on a hidden window takes the armies but leaves the cells as they were.
    EXPECT_EQ(Cell(1, 2, 1), nameBefore);
    window.ShowData();
    EXPECT_EQ(Cell(1, 2, 1), "Renamed");
    EXPECT_EQ(window.msfgTeamStatus(1)->rowCount(), 4);
    for (int row = 1; row <= 4; ++row) {
        std::string cells;
        for (int col = 0; col < 7; ++col) cells += (col ? "\t" : "") + Cell(1, row, col);
        EXPECT_EQ(cells, frmTeamStatus::MakeRowText(Board().uiAllUnit(1, row - 1).get())) << row;
    }
}

TEST_F(TeamStatusTest, ARewriteChangesTheRowsOfChangedUnitsAndKeepsTheOthersItems) {
    frmTeamStatus& window = Window();
    const auto blueBefore = Items(0);
    const auto redBefore = Items(1);
    model::UnitInformation& knight = *Board().uiAllUnit(0, 1);
    knight.myuuRestMovePoint(knight.myuuRestMovePoint() + 3);

    // The refresh covers all the armies, yet just the Knight's row may be rewritten; the item
    // addresses in the other rows have to survive.
    window.DataAllRefresh();
    EXPECT_EQ(Cell(0, 2, 3), std::to_string(knight.myuuRestMovePoint()));
    const auto blueAfter = Items(0);
    ASSERT_EQ(blueAfter.size(), blueBefore.size());
    EXPECT_EQ(blueAfter[0], blueBefore[0]) << "the Master's row is unchanged";
    EXPECT_EQ(blueAfter[2], blueBefore[2]) << "the Archer's row is unchanged";
    EXPECT_EQ(Items(1), redBefore) << "no Red unit changed";
    // The Knight's row shows the unit as it is now, every cell of it.
    std::string cells;
    for (int col = 0; col < 7; ++col) cells += (col ? "\t" : "") + Cell(0, 2, col);
    EXPECT_EQ(cells, frmTeamStatus::MakeRowText(&knight));

    // The same through the queue of single rows.
    Board().uiAllUnit(1, 2)->myuuHitPoint(1);
    // One changed and one unchanged unit are queued: a place in the queue alone does not give a
    // row new items.
    window.AddRenewData(1, 2);
    window.AddRenewData(1, 0);
    window.DataRefresh();
    const auto redAfter = Items(1);
    ASSERT_EQ(redAfter.size(), redBefore.size());
    EXPECT_EQ(redAfter[0], redBefore[0]);
    EXPECT_EQ(redAfter[1], redBefore[1]);
    EXPECT_EQ(Cell(1, 3, 2), Board().uiAllUnit(1, 2)->DisplayHitPoint());
}

TEST_F(TeamStatusTest, RefreshesDoNothingBeforeTheArmiesAreGiven) {
    // Not from Window(), which would hand over the armies.
    frmTeamStatus window(*main, link);
    window.AddRenewData(0, 0);
    window.ShowData();
    window.DataAllRefresh();
    // Before DataSet the grid has one row without items, unlike the zero rows of an army that has
    // no units.
    EXPECT_EQ(window.msfgTeamStatus(0)->rowCount(), 1);
    EXPECT_EQ(window.msfgTeamStatus(0)->item(0, 0), nullptr);
}

TEST_F(TeamStatusTest, SecondClickOnARowOfAUnitOnTheMapShowsIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> clicks;  // army, row
        std::vector<std::int32_t> shown;
    };
    // The remembered row number is shared between the grids: a click on Blue's row 1 followed by
    // Red's row 1 counts as the second click and reports 19, the cell of Red's Master. The clicks
    // on rows 1, 2, 1 do not repeat the number last remembered. A reserve unit has cell -1, so its
    // repeated clicks report nothing.
    const Case cases[] = {
        {"one click only remembers the row", {{0, 1}}, {}},
        {"second click on the Master's row", {{0, 1}, {0, 1}}, {0}},
        {"every further click shows it again", {{0, 1}, {0, 1}, {0, 1}}, {0, 0}},
        {"a unit in reserve is never shown", {{0, 2}, {0, 2}, {0, 2}}, {}},
        {"the same row number in another army's grid counts", {{0, 1}, {1, 1}}, {19}},
        {"another row starts again", {{0, 1}, {0, 2}, {0, 1}}, {}},
        {"a row past the grid's last is ignored", {{0, 9}, {0, 9}}, {}},
    };
    for (const Case& c : cases) {
        window_.reset();
        unitShown.clear();
        Window();
        // Cell 7 is neither of the cells reported in the cases, so an untouched selection can be
        // told from a changed one.
        Board().SelectCell(7);
        for (const auto& [army, row] : c.clicks) Click(army, row);
        EXPECT_EQ(unitShown, c.shown) << c.what;
        // A reported cell also becomes the board's selected cell; with several reports the last
        // one counts.
        EXPECT_EQ(Board().SelectedCell(), c.shown.empty() ? 7 : c.shown.back()) << c.what;
    }
}

TEST_F(TeamStatusTest, WithoutABoardTheClickOnlyRaisesTheEvent) {
    // Cleared before the first Click builds the window. The rows are still filled through Board(),
    // so the second click finds cell 19 and raises the signal, with no linked board to select it
    // on.
    link.board = nullptr;
    Click(1, 1);
    Click(1, 1);
    EXPECT_EQ(unitShown, std::vector<std::int32_t>{19});
}

TEST_F(TeamStatusTest, CloseBoxHidesTheWindowAndKeepsItsRows) {
    frmTeamStatus& window = Window();
    window.ShowData();
    // Closing the frame hides it instead of destroying the window, so the grids can still be read
    // and the window shown again.
    window.Frame()->close();
    EXPECT_FALSE(window.Visible());
    EXPECT_EQ(window.msfgTeamStatus(1)->rowCount(), 4);
    window.ShowData();
    EXPECT_TRUE(window.Visible());
}

TEST_F(TeamStatusTest, LoadsTopLeftAtItsWidthAndStoredHeightAndWritesItsSizeAtUnload) {
    struct Case {
        const char* what;
        const char* stored;  // the [Settings] lines
        bool minimise;
        std::int32_t height;
        const char* widthAfter;
        const char* heightAfter;
    };
    // Sizes are stored in units of 15 to the pixel, so 4800 is 320 pixels. The window loads at
    // that width whatever is stored and writes it back, which is why a stored 9000 becomes 4800
    // unless the window is minimised.
    const Case cases[] = {
        {"nothing stored", "", false, 5000, "4800", "5000"},
        {"a stored width is not read back", "StatusWidth=9000\r\nStatusHeight=6000\r\n", false,
         6000, "4800", "6000"},
        {"minimised writes nothing", "StatusWidth=9000\r\nStatusHeight=6000\r\n", true, 6000,
         "9000", "6000"},
    };
    for (const Case& c : cases) {
        rig.folder.Write("Vasq.ini", std::string("[Settings]\r\n") + c.stored);
        auto window = std::make_unique<frmTeamStatus>(*main, link);
        EXPECT_EQ(window->Frame()->pos(), QPoint(0, 0)) << c.what;
        EXPECT_EQ(window->Width(), 4800) << c.what;
        EXPECT_EQ(window->Height(), c.height) << c.what;
        EXPECT_FALSE(window->Visible()) << c.what;
        window->ShowData();
        if (c.minimise) window->Frame()->showMinimized();
        EXPECT_EQ(window->Minimized(), c.minimise) << c.what;
        // Destroying the window writes the settings, so they are read after it; a minimised window
        // leaves the stored values as they were.
        window.reset();
        EXPECT_EQ(StoredSetting(Settings::StatusWidth), c.widthAfter) << c.what;
        EXPECT_EQ(StoredSetting(Settings::StatusHeight), c.heightAfter) << c.what;
    }
}

TEST_F(TeamStatusTest, WindowKeepsRoomForItsTabsAndSomeGrid) {
    frmTeamStatus& window = Window();
    window.ShowData();
    QMdiSubWindow* frame = window.Frame();
    const int tabHeader = window.tabTeamView()->tabBar()->sizeHint().height();
    const QMargins border = frame->contentsMargins();
    // The smallest height leaves 20 pixels for the grid below the tab header, inside the frame's
    // borders.
    const int lowest = border.top() + border.bottom() + tabHeader + 20;

    frame->resize(frame->width(), 10);
    EXPECT_GE(frame->height(), lowest);
    // The upper bound keeps the minimum from being much larger than needed: a request for 10
    // pixels ends less than 20 above lowest.
    EXPECT_LT(frame->height(), lowest + 20);
    frame->resize(frame->width(), 500);
    EXPECT_EQ(frame->height(), 500);
}

TEST_F(TeamStatusTest, MainWindowCloseClosesTheWindowForGoodAndWritesItsSize) {
    rig.folder.Write("Vasq.ini", "[Settings]\r\nStatusHeight=6000\r\n");
    frmTeamStatus& window = Window();
    window.ShowData();
    window.Frame()->resize(window.Frame()->width(), 300);
    // Unlike the window's own close box, closing the main window ends this one: its size is
    // written without waiting for the fixture to destroy it.
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(window.Visible());
    // 300 pixels times 15 gives 4500, which replaces the 6000 stored at the start.
    EXPECT_EQ(StoredSetting(Settings::StatusHeight), "4500");
    EXPECT_EQ(StoredSetting(Settings::StatusWidth), "4800");
}

}  // namespace
}  // namespace vasq::test
