/*
 * Checks how windows and a picture box get their icons, by comparing rendered pixels rather than
 * icon objects. One group of tests takes numbered window icons, sets them by number or at random,
 * and looks for them on windows and their frames. The other writes icon files into a temporary
 * folder, draws one entry into a box and reads the picture back. There a fraction from 0 up to but
 * not including 1 picks the entry, so a test can aim at a chosen icon without relying on chance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "platform/IconFile.h"
#include "ui/BitmapFiles.h"
#include "platform/ProgramFolder.h"
#include "support/TempFolder.h"
#include "ui/GameWindowFixture.h"
#include "ui/IconLoad.h"
#include "ui/MapChoiceWindows.h"
#include "ui/PictureBox.h"
#include "ui/ProgramFolderScope.h"
#include "ui/frmCombatResult.h"
#include "ui/frmDetailDataForm.h"
#include "ui/frmFieldStatusForm.h"
#include "ui/frmMapForm.h"
#include "ui/frmOpeSummon.h"
#include "ui/frmSplash.h"
#include "ui/frmTeamStatus.h"

namespace vasq::test {
namespace {

using ui::DrawLibraryIcon;
using ui::DrawRandomLibraryIcon;
using ui::SetFormIcon;
using ui::WindowIcon;

// The largest double under 1, the top end of a random fraction. Times 64 it is still just below
// 64, so the index must come out as 63 and never as 64.
const double kJustBelowOne = std::nextafter(1.0, 0.0);

// Renders at one size and in one pixel format so that equal pictures give equal bytes. ARGB32 rows
// have no padding, and the QByteArray copies the data, so the key outlives the local image.
QByteArray Pixels(const QIcon& icon) {
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// A 2 x 2 icon of one colour whose top-right pixel lets the background through.
platform::Icon Plain(std::uint32_t rgb) {
    platform::Icon icon{platform::Raster(2, 2, rgb), platform::Raster(2, 2, 0)};
    // The mask decides: white there with black in the image keeps the background, while a black
    // mask pixel shows the image colour.
    icon.image.Set(1, 0, 0);
    icon.mask.Set(1, 0, 0xFFFFFF);
    return icon;
}

// qRgb sets full alpha, so this compares directly with a pixel read from the picture.
constexpr QRgb kBoxColour = qRgb(0x40, 0x50, 0x60);

class LibraryIconTest : public ::testing::Test {
protected:
    // Each call replaces the same library file, but the box lives for the whole test, so a later
    // call can show whether an earlier picture survived. The result is 1 for a drawn icon and 0
    // for none.
    std::int16_t Draw(const std::string& bytes, double r) {
        return DrawLibraryIcon(box, folder.Write("Vasq_Unit.icl", bytes), r);
    }
    // Needs a picture in the box, so call it only after a successful Draw.
    QRgb Shown(int x, int y) const { return box.Picture().pixel(x, y); }

    TempFolder folder;
    ui::PictureBox box{nullptr, QColor(kBoxColour)};
};

TEST(IconLoad, WindowIconsAreSixtyFourDistinctPicturesBesideTheMainWindowsOwn) {
    // Starting with the main window's icon makes a window icon that repeats it fail the insertion
    // too.
    std::set<QByteArray> seen{Pixels(ui::MainWindowIcon())};
    for (int number = 101; number <= 164; ++number) {
        ASSERT_FALSE(WindowIcon(number).isNull()) << number;
        EXPECT_TRUE(seen.insert(Pixels(WindowIcon(number))).second) << number;
    }
    EXPECT_TRUE(WindowIcon(100).isNull());
    EXPECT_TRUE(WindowIcon(165).isNull());
}

TEST(IconLoad, GivenNumberSetsThatWindowIconAndOthersChangeNothing) {
    QWidget window;
    struct Case {
        std::int16_t number;
        std::int16_t result;
        int shownIcon;  // window icon expected afterwards
    };
    // The cases share one window and depend on their order: a refused number returns -1 and must
    // leave the icon of the last accepted one. So 63 sets icon 164, and 64 and -2 still show 164.
    // The number -1 is left out because it asks for a random icon.
    const Case cases[] = {{0, 0, 101}, {63, 63, 164}, {64, -1, 164}, {-2, -1, 164},
                          {17, 17, 118}, {100, -1, 118}};
    for (const Case& c : cases) {
        EXPECT_EQ(SetFormIcon(window, c.number), c.result) << c.number;
        EXPECT_EQ(Pixels(window.windowIcon()), Pixels(WindowIcon(c.shownIcon))) << c.number;
    }
}

TEST(IconLoad, RandomIconsAreWindowIconsZeroToSixtyThreeAllOfThemReached) {
    QWidget window;
    std::set<int> used;
    // With even draws, the chance that 2000 of them miss a given icon is (63/64)^2000, about 2 in
    // 10^14, so a missing number points to the index calculation and not to bad luck.
    for (int draw = 0; draw < 2000; ++draw) {
        const std::int16_t number = SetFormIcon(window, -1);
        ASSERT_GE(number, 0);
        ASSERT_LE(number, 63);
        used.insert(number);
        if (draw < 20) {
            EXPECT_EQ(Pixels(window.windowIcon()), Pixels(WindowIcon(101 + number)));
        }
    }
    EXPECT_EQ(used.size(), 64u);
    EXPECT_EQ(ui::RandomIndex(kJustBelowOne, 64), 63);
    EXPECT_EQ(ui::RandomIndex(0.0, 64), 0);
}

TEST(IconLoad, ChildWindowAlreadyInTheMainWindowShowsTheNewIconOnItsFrame) {
    QMdiArea area;
    // Created without a parent because addSubWindow takes the widget over, and the area then
    // deletes it along with its frame.
    auto* child = new QWidget;
    QMdiSubWindow* frame = area.addSubWindow(child);
    SetFormIcon(*child, 5);
    EXPECT_EQ(Pixels(frame->windowIcon()), Pixels(WindowIcon(106)));
}

using WindowIconsTest = GameWindowTest;

TEST_F(WindowIconsTest, EveryWindowTakesAWindowIconAsItLoads) {
    // Each window may pick any of the icons, so the test can only ask whether the shown one
    // belongs to this set.
    std::set<QByteArray> windowIcons;
    for (int number = 101; number <= 164; ++number) windowIcons.insert(Pixels(WindowIcon(number)));
    ui::frmMapForm map(*main, link);
    ui::frmFieldStatusForm field(*main, link);
    ui::frmDetailDataForm detail(*main, link);
    ui::frmTeamStatus team(*main, link);
    ui::frmCombatResult combat(*main, link);
    ui::frmOpeSummon summon(*main, link, host);
    ui::frmSplash splash;
    ui::MapChoiceForm mapChoice(false);
    const std::pair<const char*, QIcon> shown[] = {
        {"map", map.Frame()->windowIcon()},       {"field status", field.Frame()->windowIcon()},
        {"detail", detail.Frame()->windowIcon()}, {"all armies", team.Frame()->windowIcon()},
        {"combat", combat.Frame()->windowIcon()}, {"summon", summon.windowIcon()},
        {"splash", splash.windowIcon()}, {"map choice", mapChoice.windowIcon()}};
    for (const auto& [window, icon] : shown) EXPECT_EQ(windowIcons.count(Pixels(icon)), 1u) << window;
}

TEST_F(LibraryIconTest, EveryIndexOfTheLibraryIsReachedAndNoneBeyondIt) {
    const std::string library = platform::EncodeIconFile(
        {Plain(0xFF0000), Plain(0x00FF00), Plain(0x0000FF)});
    struct Case {
        double r;
        QRgb colour;
    };
    // The values sit on both sides of each third: 0.3333 x 3 = 0.9999 gives entry 0, 1/3 x 3 gives
    // entry 1, 0.6666 x 3 = 1.9998 still gives entry 1.
    const Case cases[] = {{0.0, qRgb(255, 0, 0)},          {0.3333, qRgb(255, 0, 0)},
                          {1.0 / 3.0, qRgb(0, 255, 0)},    {0.6666, qRgb(0, 255, 0)},
                          {2.0 / 3.0, qRgb(0, 0, 255)},    {kJustBelowOne, qRgb(0, 0, 255)}};
    for (const Case& c : cases) {
        ASSERT_EQ(Draw(library, c.r), 1) << c.r;
        EXPECT_EQ(box.Picture().size(), QSize(2, 2));
        EXPECT_EQ(Shown(0, 0), c.colour) << c.r;
        EXPECT_EQ(Shown(1, 0), kBoxColour) << "the mask lets the box's colour through";
    }
}

TEST_F(LibraryIconTest, MissingOrDamagedLibraryLeavesThePictureAlone) {
    const std::string good = platform::EncodeIconFile({Plain(0xFF0000)});
    std::string refusedEntry = good;
    // The file header takes 6 bytes and the single directory entry 16, so the image header starts
    // at 22 and its bit depth is 14 bytes further on.
    refusedEntry[6 + 16 + 14] = 7;  // a bit depth that no reader takes
    // In turn: an empty file, plain text, a file cut in half, the refused depth and a library
    // without entries. Nothing has been drawn yet, so the picture must stay null throughout.
    for (const std::string& bytes : {std::string(), std::string("not an icon file"),
                                     good.substr(0, good.size() / 2), refusedEntry,
                                     platform::EncodeIconFile({})}) {
        EXPECT_EQ(Draw(bytes, 0.5), 0) << bytes.size();
        EXPECT_TRUE(box.Picture().isNull()) << bytes.size();
    }
    EXPECT_EQ(DrawLibraryIcon(box, folder.Path() / "missing.icl", 0.5), 0);
    EXPECT_EQ(DrawLibraryIcon(box, folder.Path(), 0.5), 0) << "a folder, not a file";
    EXPECT_TRUE(box.Picture().isNull());

    // The failures above started from an empty box; this one starts from a drawn picture, which
    // must remain.
    ASSERT_EQ(Draw(good, 0.5), 1);
    EXPECT_EQ(Draw("", 0.5), 0);
    EXPECT_EQ(Shown(0, 0), qRgb(255, 0, 0)) << "a failed drawing keeps the last picture";
}

TEST_F(LibraryIconTest, RandomIconComesFromTheProgramFoldersLibrary) {
    // The folder holds no library at first, so the first draw must fail; copying the shipped file
    // in makes the same call succeed.
    ProgramFolderScope programFolder(folder.Path());
    EXPECT_EQ(DrawRandomLibraryIcon(box), 0);
    EXPECT_TRUE(box.Picture().isNull());

    std::filesystem::copy_file(std::filesystem::path(VASQ_PROGRAM_DIR) / "Vasq_Unit.icl",
                               folder.Path() / "Vasq_Unit.icl");
    EXPECT_EQ(DrawRandomLibraryIcon(box), 1);
    EXPECT_EQ(box.Picture().size(), QSize(32, 32));
}

TEST_F(LibraryIconTest, IconsOfEveryDepthAreDrawnThroughTheirMask) {
    const std::vector<BitmapLayout> layouts = {
        {1, BitmapLayout::Plain, 40, false, {}},  {4, BitmapLayout::Plain, 40, false, {}},
        {8, BitmapLayout::Plain, 40, false, {}},  {24, BitmapLayout::Plain, 40, false, {}},
        {32, BitmapLayout::Plain, 40, false, {}}};
    const std::string library = MakeIconFile(layouts);
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const int bits = layouts[i].bits;
        SCOPED_TRACE(bits);
        // Aims at the middle of entry i's share, away from rounding at the edges: for i = 2 of 5
        // the fraction is 0.5, and 0.5 x 5 = 2.5 selects entry 2.
        ASSERT_EQ(Draw(library, (static_cast<double>(i) + 0.5) / static_cast<double>(layouts.size())), 1);
        ASSERT_EQ(box.Picture().size(), QSize(kBitmapWidth, kBitmapHeight));
        for (int y = 0; y < kBitmapHeight; ++y) {
            for (int x = 0; x < kBitmapWidth; ++x) {
                // Only the top-right pixel is expected to be transparent; the others get full
                // alpha so that they match the opaque pixels read back.
                const bool through = x == kBitmapWidth - 1 && y == 0;
                const QRgb want = through ? kBoxColour : 0xFF000000u | BitmapColour(bits, x, y);
                EXPECT_EQ(Shown(x, y), want) << x << "," << y << std::hex << " " << Shown(x, y) << " for " << want;
            }
        }
    }
}

TEST_F(LibraryIconTest, ShippedLibraryHoldsOnlyDrawableUnitIcons) {
    const auto library = std::filesystem::path(VASQ_PROGRAM_DIR) / "Vasq_Unit.icl";
    const auto bytes = platform::ReadWholeFile(library);
    ASSERT_TRUE(bytes);
    // Counts by probing: the first index without a readable mask ends the loop, so an unreadable
    // entry in the middle would also cut the count short.
    std::int32_t count = 0;
    while (platform::IconFileMask(*bytes, count)) ++count;
    EXPECT_GE(count, 64);
    for (std::int32_t index = 0; index < count; ++index) {
        ASSERT_EQ(DrawLibraryIcon(box, library, (index + 0.5) / count), 1) << index;
        EXPECT_EQ(box.Picture().size(), QSize(32, 32));
        // The unit stands on the box's colour.
        int through = 0;
        // At least one pixel must show the box's colour, or the mask has no opening, and fewer
        // than all 1024, or nothing of the unit is visible.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) through += Shown(x, y) == kBoxColour ? 1 : 0;
        }
        EXPECT_GT(through, 0) << index;
        EXPECT_LT(through, 32 * 32) << index;
    }
}

}  // namespace
}  // namespace vasq::test
