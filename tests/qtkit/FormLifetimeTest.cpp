/*
 * Checks the conversion between twips and pixels, the rule that fits a rectangle into an area, and
 * how a child window's place travels to and from the settings. In the child tests, Load takes the
 * place from Vasq.ini, Show brings the window up inside its area, and Unload writes the place
 * back. Settings are in twips while the Qt frame is in pixels, so expected values differ by a
 * factor of 15.
 */
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "support/TempFolder.h"
#include "qtkit/FormLifetime.h"
#include "qtkit/OnScreen.h"
#include "qtkit/Twips.h"
#include "ui/ProgramFolderScope.h"

namespace vasq::test {
namespace {

namespace Settings = model::Settings;

TEST(FormLifetimeTest, TwipsBecomeWholePixelsAtFifteenPerPixel) {
    // Rounding goes to the nearest pixel on both sides of zero: 7 / 15 is below a half and gives
    // 0, 8 / 15 is above it and gives 1.
    const std::pair<int, int> cases[] = {{0, 0},        {7, 0},      {8, 1},  {15, 1},
                                         {1000, 67},    {1234, 82},  {-7, 0}, {-8, -1},
                                         {-1500, -100}, {10000, 667}};
    for (const auto& [twips, pixels] : cases) EXPECT_EQ(qtkit::TwipsToPixels(twips), pixels) << twips;
    // The way back is not exact: 1000 twips become 67 pixels, which are 1005 twips.
    EXPECT_EQ(qtkit::PixelsToTwips(67), 1005);
}

TEST(FormLifetimeTest, KeepInsideMovesAWindowIntoTheAreaAndShrinksItOnlyWhereItIsLarger) {
    const QRect area(10, 20, 800, 600);
    const struct {
        QRect window, kept;
    } cases[] = {
        {{50, 60, 300, 200}, {50, 60, 300, 200}},     // inside: unchanged
        {{-500, -40, 300, 200}, {10, 20, 300, 200}},  // above and left
        {{700, 500, 300, 200}, {510, 420, 300, 200}}, // past the right and bottom edges
        {{100, 30, 1000, 200}, {10, 30, 800, 200}},   // too wide
        {{-5, 900, 2000, 900}, {10, 20, 800, 600}},   // too large and below
    };
    // In the third case the right edge of the area is 10 + 800, so a 300-pixel window ends up at x
    // = 510.
    for (const auto& c : cases) EXPECT_EQ(qtkit::KeepInside(c.window, area), c.kept) << c.window.x();
}

class ChildLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        area_.resize(800, 600);
        area_.show();
        frame_ = area_.addSubWindow(new QWidget);
    }

    TempFolder folder_;
    // Needs folder_ to be built first, so the declaration order matters.
    ProgramFolderScope programFolder_{folder_.Path()};
    QMdiArea area_;
    QMdiSubWindow* frame_ = nullptr;
};

// A window that keeps a measure it never reads back: placed with a fixed width, it stores its
// width and height but reads only the height.
TEST_F(ChildLifetimeTest, ReadAndWrittenKeysMayDiffer) {
    folder_.Write("Vasq.ini", "[Settings]\r\nStatusWidth=9000\r\nStatusHeight=3000\r\n");
    frame_->resize(qtkit::TwipsToPixels(4800), 10);
    // The keys stand for left, top, width and height, first those to read and then those to write;
    // a null key leaves that measure out.
    qtkit::FormLifetime lifetime(*frame_, {nullptr, nullptr, nullptr, &Settings::StatusHeight},
                              {nullptr, nullptr, &Settings::StatusWidth, &Settings::StatusHeight});
    lifetime.Load();
    EXPECT_EQ(lifetime.Width(), 4800);
    EXPECT_EQ(lifetime.Height(), 3000);
    EXPECT_FALSE(lifetime.Visible());
    lifetime.Show();
    EXPECT_TRUE(lifetime.Visible());
    lifetime.Unload();
    // The stored 9000 was never read, so the 320 pixels set by resize are written over it as 4800.
    EXPECT_EQ(StoredSetting(Settings::StatusWidth), "4800");
    EXPECT_EQ(StoredSetting(Settings::StatusHeight), "3000");
}

TEST_F(ChildLifetimeTest, ShownChildIsKeptInsideItsArea) {
    // Stored on a larger main window: past the right edge and taller than the area.
    folder_.Write("Vasq.ini", "[Settings]\r\nMapLeft=9000\r\nMapWidth=4500\r\nMapHeight=12000\r\n");
    qtkit::FormLifetime lifetime(
        *frame_, {&Settings::MapLeft, nullptr, &Settings::MapWidth, &Settings::MapHeight},
        {&Settings::MapLeft, nullptr, &Settings::MapWidth, &Settings::MapHeight});
    // The top has no key, so the test sets it.
    frame_->move(0, 0);
    lifetime.Load();
    lifetime.Show();
    const QRect inside = area_.viewport()->rect();
    EXPECT_TRUE(inside.contains(frame_->geometry())) << frame_->geometry().x() << " " << frame_->geometry().height();
    EXPECT_EQ(frame_->width(), 300);
    EXPECT_EQ(frame_->height(), inside.height());
    lifetime.Unload();
    // 9000 twips put the left edge at 600 pixels and the 300-pixel width would reach 900; the
    // moved position is what gets stored.
    EXPECT_EQ(StoredSetting(Settings::MapLeft), std::to_string(qtkit::PixelsToTwips(inside.width() - 300)));
    EXPECT_EQ(StoredSetting(Settings::MapWidth), "4500");
}

TEST_F(ChildLifetimeTest, UnloadWritesOnceAndNothingWhileMinimised) {
    qtkit::FormLifetime lifetime(
        *frame_, {&Settings::MapLeft, nullptr, &Settings::MapWidth, &Settings::MapHeight},
        {&Settings::MapLeft, nullptr, &Settings::MapWidth, &Settings::MapHeight});
    lifetime.Load();
    lifetime.Show();
    lifetime.Move(3000, 0);
    lifetime.Unload();
    EXPECT_EQ(StoredSetting(Settings::MapLeft), "3000");
    EXPECT_EQ(StoredSetting(Settings::MapWidth), "3600");

    frame_->move(10, 0);
    lifetime.Unload();  // not loaded again: nothing more is written
    EXPECT_EQ(StoredSetting(Settings::MapLeft), "3000");

    // A new Load makes Unload write again, so only the minimised state can explain the unchanged
    // value below.
    lifetime.Load();
    frame_->showMinimized();
    frame_->move(20, 0);
    lifetime.Unload();
    EXPECT_EQ(StoredSetting(Settings::MapLeft), "3000");
}

}  // namespace
}  // namespace vasq::test
