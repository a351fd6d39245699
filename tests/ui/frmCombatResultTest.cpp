/*
 * Exercises the combat result window inside a real main window: the picture and log a combat draws
 * into it, the list of past combats, and how it is shown, hidden and resized. The fixture records
 * each caption the window reports through ChangeResult. A chosen list entry travels from the list
 * through DataRefresh or the show button to that signal, and from there to the board, which looks
 * the caption up among its logged combats. The board itself draws into a separate fake window, so
 * drawing by the board and drawing into the tested window can be told apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "board/CombatData.h"
#include "ui/GameWindowFixture.h"
#include "ui/frmCombatResult.h"

namespace vasq::test {
namespace {

using ui::frmCombatResult;

class CombatResultTest : public GameWindowTest {
protected:
    CombatResultTest() {
        window = std::make_unique<frmCombatResult>(*main, link);
        QObject::connect(window.get(), &frmCombatResult::ChangeResult,
                         [this](const std::string& name) { reported.push_back(name); });
    }

    // Logs a combat on the board under a caption, as an executed attack does.
    void LogCombat(const std::string& caption) {
        // Slots count from 1: with no combat logged yet the new one gets slot 1, and the count is
        // raised to 1 before the array is written at that index.
        const std::int32_t slot = Board().CombatCount() + 1;
        Board().CombatCount(slot);
        auto combat = std::make_shared<board::CombatData>();
        combat->Create(*Board().ilBack(), *Board().ilMaster(0), *Board().ilMaster(1),
                       *Board().ilUnit(0), *Board().ilUnit(1));
        Board().CombatArray()[static_cast<std::size_t>(slot)] = combat;
        // The caption is the only key from a list entry to its combat, so it must match the text
        // given to AddCombatCaption exactly.
        Board().dicCombat()[caption] = slot;
    }

    // Reads what the label displays, not the raster behind it; the two differ until
    // CombatPictureChanged is called.
    QImage Shown() const { return window->picCombatField()->pixmap().toImage(); }

    std::unique_ptr<frmCombatResult> window;
    std::vector<std::string> reported;
};

TEST_F(CombatResultTest, PictureShowsTheRasterTheCombatDrawsInto) {
    platform::Raster& picture = window->CombatPicture();
    ASSERT_EQ(picture.Width(), 332);
    ASSERT_EQ(picture.Height(), 200);
    EXPECT_EQ(window->picCombatField()->size(), QSize(332, 200));

    picture.Fill(0x102030);
    // Pixel (331, 199) is the last one of a 332 by 200 picture, so a copy that is one row or
    // column short would show here.
    picture.Set(331, 199, 0xFF0000);
    EXPECT_NE(Shown().pixel(0, 0), qRgb(0x10, 0x20, 0x30)) << "shown only when told";
    window->CombatPictureChanged();
    const QImage shown = Shown();
    ASSERT_EQ(shown.size(), QSize(332, 200));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(shown.pixel(331, 199), qRgb(0xFF, 0, 0));

    // A combat draws itself straight into the window: picture and log.
    board::CombatData combat;
    combat.Create(*Board().ilBack(), *Board().ilMaster(0), *Board().ilMaster(1),
                  *Board().ilUnit(0), *Board().ilUnit(1));
    combat.DrawResult(*window);
    platform::Raster expected;
    // The same combat drawn into a plain raster serves as the reference, so the test need not know
    // what the picture looks like.
    combat.DrawResult(expected);
    EXPECT_EQ(window->CombatPicture(), expected);
    // The test does not call CombatPictureChanged this time, so the new colour on the label proves
    // that DrawResult announces its drawing by itself.
    EXPECT_EQ(Shown().pixel(0, 0), qRgb(0xF0, 0xF0, 0xF0));
}

TEST_F(CombatResultTest, NewLogIsReadOnlyAndShownFromItsStartWithNothingSelected) {
    window->Show();
    window->Frame()->resize(window->Frame()->width(), 400);
    std::string log;
    // Eighty lines are more than a frame 400 pixels high can hold, which gives the scroll bar the
    // range that the next assertion demands.
    for (int line = 1; line <= 80; ++line) log += "第" + std::to_string(line) + "行の記録\r\n";
    window->SetResultText(log);
    QTextEdit* text = window->rtbResultMsg();
    ASSERT_GT(text->verticalScrollBar()->maximum(), 0);
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    QTextCursor selection = text->textCursor();
    // Moving to the end while keeping the anchor selects from the cursor onwards. With the view
    // also scrolled down, the next log has both a selection and a scroll position to reset.
    selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    text->setTextCursor(selection);
    ASSERT_TRUE(text->textCursor().hasSelection()) << "the user can still select";

    window->SetResultText("一行目\r\n二行目\r\n");
    EXPECT_EQ(text->toPlainText().toStdString(), "一行目\n二行目\n");
    EXPECT_FALSE(text->textCursor().hasSelection());
    EXPECT_EQ(text->textCursor().position(), 0);
    EXPECT_EQ(text->verticalScrollBar()->value(), 0);

    window->SetResultText(log);
    EXPECT_EQ(text->verticalScrollBar()->value(), 0);
    for (const int key : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? "a" : "");
        QApplication::sendEvent(text, &press);
    }
    EXPECT_EQ(text->toPlainText().toStdString(), QString::fromStdString(log)
                                                     .replace(QStringLiteral("\r\n"), "\n")
                                                     .toStdString());
}

TEST_F(CombatResultTest, ShowButtonReportsAListEntryOnceUntilAnotherIsChosen) {
    struct Step {
        // -1 is a real step that clears the selection, so "select nothing new" needs a value of
        // its own, -2.
        int select;  // entry the board or the user selects first; -2 for none
        int expectedResult;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> reported;
    };
    const std::vector<std::string> captions = {"1ターン目青軍 1戦目", "1ターン目赤軍 1戦目",
                                               "2ターン目青軍 1戦目"};
    // Only the entry reported last is remembered: 0, 1, 0 reports three times, while 0 pressed
    // twice gives 1 and then 0. Selecting 7 in a list of three leaves entry 0 chosen, which has
    // been reported already, so the result is 0.
    const Case cases[] = {
        {"pressing twice on one entry", {{0, 1}, {-2, 0}}, {captions[0]}},
        {"the newest entry selected by the board", {{2, 1}}, {captions[2]}},
        {"another entry, then back", {{0, 1}, {1, 1}, {0, 1}}, {captions[0], captions[1], captions[0]}},
        {"nothing selected", {{-1, 0}}, {}},
        {"an entry outside the list changes nothing", {{0, 1}, {7, 0}}, {captions[0]}},
    };
    for (const Case& c : cases) {
        // The window remembers what it reported, so each case needs a fresh one. The fixture's
        // connection belonged to the replaced window and has to be made again.
        window = std::make_unique<frmCombatResult>(*main, link);
        reported.clear();
        QObject::connect(window.get(), &frmCombatResult::ChangeResult,
                         [this](const std::string& name) { reported.push_back(name); });
        for (const std::string& caption : captions) window->AddCombatCaption(caption);
        // A combo box selects its first item by itself when it is filled, so the selection is
        // cleared to give each case the same start.
        window->SelectCombatCaption(-1);
        for (const Step& step : c.steps) {
            if (step.select != -2) window->SelectCombatCaption(step.select);
            EXPECT_EQ(window->DataRefresh(), step.expectedResult) << c.what;
        }
        EXPECT_EQ(reported, c.reported) << c.what;
    }
    // The window of the last case is still here with its three captions, so valid indexes are 0 to
    // 2, and both -1 and 3 must give an empty text.
    EXPECT_EQ(window->CombatCaptionCount(), 3);
    EXPECT_EQ(window->CombatCaption(1), captions[1]);
    EXPECT_EQ(window->CombatCaption(3), "");
    EXPECT_EQ(window->CombatCaption(-1), "");
}

TEST_F(CombatResultTest, ShowButtonHasTheBoardDrawTheChosenCombat) {
    LogCombat("1ターン目青軍 1戦目");
    window->AddCombatCaption("1ターン目青軍 1戦目");
    window->AddCombatCaption("1ターン目赤軍 1戦目");  // listed but not logged
    FakeCombatResult& boardsWindow = *rig.ports.windows.combatResult;
    // Counted relative to the value before the clicks, so drawing done while the fixture was set
    // up does not matter.
    const int drawnBefore = boardsWindow.pictureChangedCount;

    window->SelectCombatCaption(0);
    window->cmdChange()->click();
    EXPECT_EQ(boardsWindow.pictureChangedCount, drawnBefore + 1);
    window->SelectCombatCaption(1);
    window->cmdChange()->click();
    // The second caption is reported like the first, but the board has no combat under it and must
    // draw nothing, so the count stays where it was.
    EXPECT_EQ(boardsWindow.pictureChangedCount, drawnBefore + 1);
    EXPECT_EQ(reported, (std::vector<std::string>{"1ターン目青軍 1戦目", "1ターン目赤軍 1戦目"}));
}

TEST_F(CombatResultTest, CloseBoxAndCloseButtonHideAndShowingBringsItToFront) {
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->windowTitle().toStdString(), "戦闘結果表示");
    EXPECT_EQ(window->Frame()->pos(), QPoint(0, 0));
    EXPECT_EQ(window->cmbSelectCombat()->toolTip().toStdString(), "過去の戦闘を選択できます");
    EXPECT_EQ(window->cmdChange()->text().toStdString(), "表示");
    EXPECT_EQ(window->cmdClose()->text().toStdString(), "閉じる");

    window->Show();
    window->BringToFront();
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), window->Frame());
    // Closing the frame must hide and not destroy: the same window object is shown again right
    // after.
    window->Frame()->close();
    EXPECT_FALSE(window->Visible());
    window->Show();
    window->cmdClose()->click();
    EXPECT_FALSE(window->Visible());
    window->Show();
    // The main window has to accept its own close while this window is open, and must take it off
    // the screen too.
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(window->Visible());
}

TEST_F(CombatResultTest, WindowSnapsBackToThePictureWidthAndKeepsRoomBelowIt) {
    window->Show();
    QMdiSubWindow* frame = window->Frame();
    const QMargins border = frame->contentsMargins();
    // The limits apply to the content, 332 wide and at least 260 high, so the frame's borders are
    // added before frame sizes are compared. A request 200 or 700 wide ends at the same width, and
    // a height of 100 is raised to the lowest.
    const int width = 332 + border.left() + border.right();
    const int lowest = 260 + border.top() + border.bottom();
    struct Case {
        QSize asked;
        QSize kept;
    };
    const Case cases[] = {
        {{200, 500}, {width, 500}},
        {{700, 500}, {width, 500}},
        {{width, 100}, {width, lowest}},
        {{width, 600}, {width, 600}},
    };
    for (const Case& c : cases) {
        frame->resize(c.asked);
        EXPECT_EQ(frame->size(), c.kept) << c.asked.width() << "x" << c.asked.height();
        EXPECT_EQ(window->width(), 332);
        // The list and the buttons stay at the bottom, below the log.
        EXPECT_LE(window->rtbResultMsg()->geometry().bottom(), window->cmdClose()->y());
        // QRect::bottom() is the last row inside the rectangle. The window's last row is height -
        // 1, so height - 2 leaves exactly one free row under the button.
        EXPECT_EQ(window->cmdClose()->geometry().bottom(), window->height() - 2);
        EXPECT_LT(window->cmdChange()->geometry().right(), window->cmdClose()->x());
    }
}

}  // namespace
}  // namespace vasq::test
