// The map window on its own: place and settings, the picture it shows and repaints, scrolling,
// the close box.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>

#include "ui/MainWindowFixture.h"
#include "ui/PictureChecks.h"
#include "ui/frmMapForm.h"

namespace vasq::test {
namespace {

namespace Settings = model::Settings;

// Every region a widget painted.
class PaintRecorder : public QObject {
public:
    // Qt drops the filter when the recorder is destroyed, so a recorder on the test's stack needs
    // no removal code.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    // Regions add up over several paint events until the recorder goes. Returning false passes the
    // event on, so the widget still paints itself while it is being watched.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A picture whose every pixel differs from its neighbours.
platform::Raster Pattern(int width, int height) {
    // One step right adds 7919 and one step down 104729, so pixel (1, 0) is 7919 and pixel (0, 1)
    // is 104729. A picture drawn one pixel off therefore differs, which a plain fill would not
    // show.
    platform::Raster picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.Set(x, y, static_cast<std::uint32_t>((x * 7919 + y * 104729) & 0xFFFFFF));
    }
    return picture;
}

// The call inside needs its full qualification: an unqualified name would find this overload first
// and stop there, and this one takes a widget, not an image.
int DifferingPixels(QWidget* widget, const platform::Raster& picture) {
    return vasq::test::DifferingPixels(widget->grab().toImage(), picture);
}

// Owns the map window under test. The main window is loaded on the first Make and shared by later
// map windows of the same test.
class MapFormTest : public MainWindowTest {
protected:
    // The map window is built on the main window, so it goes before the base fixture tears down.
    void TearDown() override {
        form_.reset();
        MainWindowTest::TearDown();
    }

    // Assigning to form_ builds the new window before the old one is destroyed. Tests that make a
    // second window reset form_ first, so that the old one has written its place to the settings
    // before the new one reads them.
    ui::frmMapForm& Make() {
        if (!window_) Load();
        form_ = std::make_unique<ui::frmMapForm>(*window_, link_);
        return *form_;
    }
    // Shown inside a shown main window, with the frame at that outer size in pixels.
    ui::frmMapForm& MakeShown(int width = 300, int height = 260) {
        Make();
        window_->show();
        form_->Show();
        form_->Frame()->resize(width, height);
        // Lets the pending show and resize events run, so that callers can read the viewport's
        // size straight away.
        QApplication::processEvents();
        return *form_;
    }

    // Declared before form_ and so destroyed after the window that was made with it.
    ui::BoardLink link_;
    std::unique_ptr<ui::frmMapForm> form_;
};

TEST_F(MapFormTest, LoadPlacesAtTheTopFromTheSettingsWithDefaultsForMissingOrZero) {
    struct Case {
        std::optional<std::string> left, width, height;
        std::int32_t wantLeft, wantWidth, wantHeight;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, 1000, 3600, 3600},
        {"0", "0", "0", 1000, 3600, 3600},
        {"3000", "4500", "6000", 3000, 4500, 6000},
    };
    for (const Case& c : cases) {
        // Only the first pair spells out its type; the braced ones after it take theirs from it.
        // The keys are pointers, so the settings themselves are not copied.
        for (auto [key, value] : {std::pair{&Settings::MapLeft, c.left}, {&Settings::MapWidth, c.width},
                                  {&Settings::MapHeight, c.height}}) {
            Settings::Write(*key, value.value_or(""));
        }
        ui::frmMapForm& form = Make();
        EXPECT_EQ(form.Left(), c.wantLeft);
        EXPECT_EQ(form.Top(), 0);
        EXPECT_EQ(form.Width(), c.wantWidth);
        EXPECT_EQ(form.Height(), c.wantHeight);
        EXPECT_EQ(form.Frame()->y(), 0);
        EXPECT_FALSE(form.Visible()) << "a new map window stays hidden";
        // Destroyed before the next case writes its settings, so that a place written back on
        // destruction cannot land on top of them.
        form_.reset();
    }
}

TEST_F(MapFormTest, UnloadWritesThePlaceBackUnlessMinimised) {
    Settings::Write(Settings::MapLeft, "3000");
    ui::frmMapForm& form = MakeShown();
    // Settings count 15 units to a pixel: x 100 becomes 1500, width 320 becomes 4800 and height
    // 200 becomes 3000. The 3000 stored as the left at the start must be replaced.
    form.Frame()->setGeometry(100, 50, 320, 200);
    form_.reset();
    EXPECT_EQ(StoredSetting(Settings::MapLeft), "1500");
    EXPECT_EQ(StoredSetting(Settings::MapWidth), "4800");
    EXPECT_EQ(StoredSetting(Settings::MapHeight), "3000");

    MakeShown();
    // Written back, this place would read 150 for the left and 7500 for the width, so the old
    // values 1500 and 4800 prove that nothing was stored.
    form_->Frame()->setGeometry(10, 10, 500, 500);
    form_->Frame()->showMinimized();
    ASSERT_TRUE(form_->Minimized());
    form_.reset();
    EXPECT_EQ(StoredSetting(Settings::MapLeft), "1500");
    EXPECT_EQ(StoredSetting(Settings::MapWidth), "4800");
}

TEST_F(MapFormTest, ShowsExactlyTheBoardsPictureAndRepaintsOnlyTheChangedArea) {
    ui::frmMapForm& form = MakeShown(600, 500);
    platform::Raster picture = Pattern(120, 90);
    form.PictureResized(picture);
    EXPECT_EQ(form.picMapBackground()->size(), QSize(120, 90));
    EXPECT_EQ(DifferingPixels(form.picMapBackground(), picture), 0);
    // Flushes the repaints still pending from the new picture; otherwise the recorder would count
    // them as part of the cell's repaint.
    QApplication::processEvents();

    PaintRecorder recorder(form.picMapBackground());
    const board::PixelRect cell{33, 33, 33, 33};
    // This changes only the raster. The window learns of it from PictureChanged, whose rectangle
    // limits the repaint to pixels 33 to 65 each way.
    picture.FillRect(cell.x, cell.y, cell.width, cell.height, 0x123456);
    form.PictureChanged(picture, cell);
    QApplication::processEvents();
    EXPECT_FALSE(recorder.painted.isEmpty());
    EXPECT_TRUE(QRect(33, 33, 33, 33).contains(recorder.painted.boundingRect()))
        << "painted " << recorder.painted.boundingRect().x() << "," << recorder.painted.boundingRect().y()
        << " " << recorder.painted.boundingRect().width() << "x" << recorder.painted.boundingRect().height();
    EXPECT_EQ(DifferingPixels(form.picMapBackground(), picture), 0);

    // A new field of another size replaces the whole picture.
    const platform::Raster next = Pattern(200, 40);
    form.PictureResized(next);
    EXPECT_EQ(DifferingPixels(form.picMapBackground(), next), 0);
}

TEST_F(MapFormTest, ScrollBarsShowOnlyForAPictureLargerThanTheViewportAndRangeOverTheRest) {
    ui::frmMapForm& form = MakeShown();
    const int vw = form.ViewportWidth();
    const int vh = form.ViewportHeight();
    ASSERT_GT(vw, 100);
    ASSERT_GT(vh, 100);
    EXPECT_EQ(form.hscMapScroll()->y(), vh) << "the bars sit along the viewport";
    EXPECT_EQ(form.vscMapScroll()->x(), vw);
    struct Case {
        int width, height;
        bool horizontal, vertical;
    };
    // A picture of exactly the viewport's size needs no bar and one pixel more does. The
    // single-bar cases also show that one bar does not take room from the viewport and so bring up
    // the other.
    const Case cases[] = {
        {vw, vh, false, false},
        {vw + 1, vh, true, false},
        {vw, vh + 1, false, true},
        {3 * vw + 1, 2 * vh + 1, true, true},
        {vw / 2, vh / 2, false, false},
    };
    platform::Raster picture;
    for (const Case& c : cases) {
        picture = platform::Raster(c.width, c.height);
        form.PictureResized(picture);
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(form.hscMapScroll()->isVisibleTo(&form), c.horizontal) << at;
        EXPECT_EQ(form.vscMapScroll()->isVisibleTo(&form), c.vertical) << at;
        EXPECT_EQ(form.ViewportWidth(), vw) << "the viewport keeps the bars' room, " << at;
        EXPECT_EQ(form.ViewportHeight(), vh) << at;
        EXPECT_EQ(form.hscMapScroll()->maximum(), std::max(0, c.width - vw)) << at;
        EXPECT_EQ(form.vscMapScroll()->maximum(), std::max(0, c.height - vh)) << at;
        // Half of the picture, a half going to the even neighbour.
        EXPECT_EQ(form.hscMapScroll()->pageStep(), model::RoundHalfEven(c.width / 2.0)) << at;
        // Dividing by 2.0 keeps the half for the rounding: a height of 101 gives 50.5 and a page
        // of 50, while 103 gives 51.5 and a page of 52.
        EXPECT_EQ(form.vscMapScroll()->pageStep(), model::RoundHalfEven(c.height / 2.0)) << at;
        EXPECT_EQ(form.hscMapScroll()->singleStep(), 33);
        EXPECT_EQ(form.vscMapScroll()->singleStep(), 33);
    }
}

TEST_F(MapFormTest, ScrollingMovesThePictureAndOnePageOfATwiceWiderPictureReachesTheEnd) {
    ui::frmMapForm& form = MakeShown();
    // With a picture twice the viewport's width, the range (2w - w) and the page (2w / 2) are both
    // w, so one page step goes from start to end. Three times the height leaves a vertical range
    // of two viewports.
    const platform::Raster picture(2 * form.ViewportWidth(), 3 * form.ViewportHeight());
    form.PictureResized(picture);
    form.SetHorizontalScroll(40);
    form.SetVerticalScroll(70);
    EXPECT_EQ(form.picMapBackground()->pos(), QPoint(-40, -70));

    // Starts from 0 because from 40 a page step would be cut off at the end of the range, and a
    // page that is too long would go unnoticed.
    form.SetHorizontalScroll(0);
    form.hscMapScroll()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(form.hscMapScroll()->value(), form.ViewportWidth());
    EXPECT_EQ(form.picMapBackground()->x(), -form.ViewportWidth());

    // Beyond the range the value stops at its end.
    form.SetVerticalScroll(32000);
    EXPECT_EQ(form.vscMapScroll()->value(), 2 * form.ViewportHeight());
}

TEST_F(MapFormTest, ResizingPutsThePictureBackAtItsTopLeftCorner) {
    ui::frmMapForm& form = MakeShown();
    const platform::Raster picture(1000, 1000);
    form.PictureResized(picture);
    form.SetHorizontalScroll(99);
    form.SetVerticalScroll(66);
    // Even in the larger frame the ranges stay far above 99 and 66, so the zeros below come from a
    // reset and not from the values being cut to a smaller range.
    form.Frame()->resize(form.Frame()->width() + 40, form.Frame()->height() + 30);
    QApplication::processEvents();
    EXPECT_EQ(form.picMapBackground()->pos(), QPoint(0, 0));
    EXPECT_EQ(form.hscMapScroll()->value(), 0);
    EXPECT_EQ(form.vscMapScroll()->value(), 0);
    EXPECT_EQ(form.hscMapScroll()->maximum(), 1000 - form.ViewportWidth());
}

TEST_F(MapFormTest, CloseBoxHidesAndTheWindowComesBackWhereItWas) {
    ui::frmMapForm& form = MakeShown();
    const platform::Raster picture(1000, 1000);
    form.PictureResized(picture);
    form.Frame()->move(45, 30);
    form.SetHorizontalScroll(120);
    int hidden = 0;
    QObject::connect(&form, &ui::frmMapForm::FormHide, [&] { ++hidden; });
    // Read after the move, so the comparison below is with the place the user left the window in,
    // not the one it loaded with.
    const std::int32_t left = form.Left();
    const std::int32_t width = form.Width();

    form.Frame()->close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(hidden, 1);

    form.Show();
    QApplication::processEvents();
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.isVisible()) << "the picture's window shows with its frame";
    EXPECT_EQ(form.Left(), left);
    EXPECT_EQ(form.Width(), width);
    // Showing the window again must not put the picture back at its corner as resizing does.
    EXPECT_EQ(form.hscMapScroll()->value(), 120);
    EXPECT_EQ(form.picMapBackground()->x(), -120);
}

TEST_F(MapFormTest, TheMainWindowClosingClosesTheMapWindowForGood) {
    ui::frmMapForm& form = MakeShown();
    int hidden = 0;
    QObject::connect(&form, &ui::frmMapForm::FormHide, [&] { ++hidden; });
    // Closing the main window takes a different path from the close box: the map window disappears
    // without FormHide, which is emitted when the user closes it alone.
    EXPECT_TRUE(window_->close()) << "the map window does not hold the program open";
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(hidden, 0);
}

TEST_F(MapFormTest, TakesTheCaptionTheHourglassAndComesToTheFront) {
    ui::frmMapForm& form = MakeShown();
    form.SetCaption("はじまりの草原");
    EXPECT_EQ(form.Frame()->windowTitle(), QStringLiteral("はじまりの草原"));
    form.SetMousePointer(board::MousePointer::Hourglass);
    EXPECT_EQ(form.picMapBackground()->cursor().shape(), Qt::WaitCursor);
    form.SetMousePointer(board::MousePointer::Default);
    EXPECT_EQ(form.picMapBackground()->cursor().shape(), Qt::ArrowCursor);

    // A second map window, shown last, gives BringToFront something to overcome. It has its own
    // link, declared first so that it outlives that window.
    ui::BoardLink other;
    ui::frmMapForm second(*window_, other);
    second.Show();
    form.BringToFront();
    EXPECT_EQ(window_->MdiArea()->activeSubWindow(), form.Frame());
}

TEST_F(MapFormTest, PopsTheMainWindowsMenuUp) {
    ui::frmMapForm& form = MakeShown();
    for (auto [item, name] : {std::pair{board::MenuItem::mnuGame, "mnuGame"}, {board::MenuItem::mnuOpe, "mnuOpe"}}) {
        QWidget* popped = nullptr;
        // Queued before the popup, because the timer fires only once events are processed, which
        // happens while PopupMenu has the menu open. Closing the menu there lets the call return;
        // if no menu came up, popped stays null and the check fails.
        QTimer::singleShot(0, [&] {
            popped = QApplication::activePopupWidget();
            if (popped) popped->close();
        });
        form.PopupMenu(item);
        EXPECT_EQ(popped, window_->Menu(name)) << name;
    }
}

}  // namespace
}  // namespace vasq::test
