// The keep-on-screen rule with the window frame, and top-level windows placed from the settings
// file with their frame on the screen.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "qtkit/FormLifetime.h"
#include "qtkit/OnScreen.h"
#include "qtkit/Twips.h"
#include "support/TempFolder.h"
#include "ui/ProgramFolderScope.h"

namespace vasq::test {
namespace {

namespace Settings = model::Settings;

TEST(OnScreenTest, TheWholeWindowFrameIncludedIsKeptOnTheScreen) {
    const QRect screen(0, 0, 1000, 800);
    const QMargins frame(4, 30, 4, 4);
    const struct {
        const char* what;
        QRect client, kept;
    } cases[] = {
        {"inside with its frame: unchanged", {100, 100, 400, 300}, {100, 100, 400, 300}},
        // Closed while maximised: the client filled the screen's area inside the frame.
        {"as left maximised: unchanged", {4, 30, 992, 766}, {4, 30, 992, 766}},
        {"as left maximised, a title bar lower: moved up", {4, 60, 992, 766}, {4, 30, 992, 766}},
        {"the whole screen as client: shrunk by the frame", {0, 0, 1000, 800}, {4, 30, 992, 766}},
        {"client flush with the bottom right: moved in by the frame", {600, 500, 400, 300},
         {596, 496, 400, 300}},
        {"title bar above the screen: moved down", {100, 10, 400, 300}, {100, 30, 400, 300}},
        {"left border off the screen: moved right", {0, 100, 400, 300}, {4, 100, 400, 300}},
        {"larger than the screen and off it", {-500, 900, 3000, 2000}, {4, 30, 992, 766}},
    };
    for (const auto& c : cases) EXPECT_EQ(qtkit::KeepOnScreen(screen, c.client, frame), c.kept) << c.what;
    // Without a frame the rule is the plain rectangle's.
    EXPECT_EQ(qtkit::KeepOnScreen(screen, {600, 500, 400, 300}, {}), QRect(600, 500, 400, 300));
}

class TopLevelPlaceTest : public ::testing::Test {
protected:
    TempFolder folder_;
    ProgramFolderScope programFolder_{folder_.Path()};
    const QRect area_ = QGuiApplication::primaryScreen()->availableGeometry();
    static constexpr qtkit::GeometryKeys kKeys{&Settings::FormLeft, &Settings::FormTop,
                                               &Settings::FormWidth, &Settings::FormHeight};

    void Store(const QRect& place) {
        folder_.Write("Vasq.ini", "[chat]\r\nFormLeft=" + std::to_string(qtkit::PixelsToTwips(place.x())) +
                                      "\r\nFormTop=" + std::to_string(qtkit::PixelsToTwips(place.y())) +
                                      "\r\nFormWidth=" + std::to_string(qtkit::PixelsToTwips(place.width())) +
                                      "\r\nFormHeight=" + std::to_string(qtkit::PixelsToTwips(place.height())) +
                                      "\r\n");
    }
};

// A window not shown yet takes the frame of the last window shown, the main window's as a
// rule, and comes back with that frame on the screen.
TEST_F(TopLevelPlaceTest, AWindowNotYetShownCountsTheFrameOfAShownOne) {
    QWidget main;
    main.resize(200, 100);
    main.show();
    ASSERT_TRUE(qtkit::FrameKnown(main));
    const QMargins frame = qtkit::WindowFrame(main);
    ASSERT_FALSE(frame.isNull());

    const struct {
        const char* what;
        QRect stored;  // frame corner and client size, as a window writes its place
    } cases[] = {
        {"closed while maximised, 40 pixels lower",
         QRect(area_.topLeft() + QPoint(0, 40), area_.size().shrunkBy(frame))},
        {"saved near the bottom right, its client flush with the corner",
         QRect(area_.right() + 1 - 300, area_.bottom() + 1 - 200, 300, 200)},
        {"the whole screen as client", area_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store(c.stored);
        QWidget window;
        qtkit::FormLifetime lifetime(window, kKeys, kKeys);
        lifetime.Load();
        EXPECT_EQ(qtkit::WindowFrame(window), frame);
        const QRect withFrame(window.pos(), window.size().grownBy(frame));
        EXPECT_TRUE(area_.contains(withFrame)) << withFrame.x() << "," << withFrame.y() << " "
                                               << withFrame.width() << "x" << withFrame.height();
        // Once shown, its own frame is on the screen too.
        lifetime.Show();
        EXPECT_TRUE(area_.contains(window.frameGeometry()));
        lifetime.Unload();
    }
}

}  // namespace
}  // namespace vasq::test
