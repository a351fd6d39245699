/*
 * Checks the About window on real widgets: its texts and layout, the icon taken from the program
 * folder, the web link, and its modal life over an owner. A fixture gives each test a temporary
 * program folder and routes https addresses into a list, so that a click on the link can be
 * followed to its end without a browser. Files the window needs have to be in that folder before
 * the window is created. Mouse input goes directly to the control, while the modal test acts from
 * a timer that fires inside the window's own event loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include "support/TempFolder.h"
#include "ui/PictureBox.h"
#include "ui/ProgramFolderScope.h"
#include "ui/frmAbout.h"

namespace vasq::test {
namespace {

using ui::frmAbout;

std::string Text(const QLabel* label) { return label->text().toStdString(); }

class AboutTest : public ::testing::Test {
protected:
    AboutTest() {
        // The desktop's handler of web addresses is replaced by one that only records them.
        QObject::connect(&urlRelay, &QTextBrowser::anchorClicked,
                         [this](const QUrl& url) { opened.push_back(url.toString().toStdString()); });
        // Qt calls the handler by its method name. anchorClicked is a signal, which can be invoked
        // like a slot, so opening an address makes the relay emit it and the lambda connected
        // above stores the text.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urlRelay, "anchorClicked");
    }
    // URL handlers are registered for the whole process, so one left behind would outlast the
    // relay and affect later tests.
    ~AboutTest() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    // Sends a press and then a release at the same point, given in the control's own coordinates.
    // The release names its button but reports none as still held, as Qt does for a real one.
    void Release(QWidget* control, Qt::MouseButton button, QPointF at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(control, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &release);
    }

    TempFolder folder;
    // Declared after folder because it is built from that folder's path; members are destroyed in
    // reverse order, so the scope ends while the folder still exists.
    ProgramFolderScope programFolder{folder.Path()};
    QWidget owner;
    QTextBrowser urlRelay;
    std::vector<std::string> opened;
};

TEST(AboutVersion, MinorAndRevisionTakeTwoDigitsEach) {
    struct Case {
        std::int32_t major, minor, revision;
        const char* text;
    };
    // Two digits are a minimum, not a limit: 0, 6, 2 gives 0.0602, while a revision of 345 stays
    // whole and gives 1.12345.
    const Case cases[] = {{0, 6, 2, "バージョン 0.0602"}, {0, 1, 0, "バージョン 0.0100"},
                          {2, 0, 7, "バージョン 2.0007"}, {1, 12, 345, "バージョン 1.12345"},
                          {10, 99, 99, "バージョン 10.9999"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ui::AboutVersionText(c.major, c.minor, c.revision), c.text) << c.text;
    }
}

TEST_F(AboutTest, LoadedWindowShowsTitleVersionAndContacts) {
    frmAbout about(owner);
    EXPECT_EQ(about.windowTitle().toStdString(), "バージョン情報 (Vasq)");
    EXPECT_EQ(Text(about.lblTitle()), "Vasq");
    EXPECT_EQ(Text(about.lblVersion()), "バージョン 0.0100");
    EXPECT_EQ(about.Frame1()->title().toStdString(), "連絡先");
    EXPECT_EQ(Text(about.lblHPtitle()), "HomePage:");
    EXPECT_EQ(Text(about.lblHPaddress()), "https://vasq.example.org/");
    EXPECT_EQ(Text(about.Label1()), "E-mail:");
    EXPECT_EQ(Text(about.Label2()), "vasq@example.org");
    EXPECT_EQ(about.cmdOK()->text().toStdString(), "OK");
    EXPECT_EQ(about.size(), QSize(368, 174));
    EXPECT_FALSE(about.windowIcon().isNull());
    EXPECT_EQ(about.lblHPaddress()->size(), about.lblHPaddress()->sizeHint())
        << "the link is as large as its text";
    for (const QLabel* caption : {about.lblHPtitle(), about.Label1(), about.Label2()}) {
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << Text(caption) << " is cut";
    }
    EXPECT_TRUE(about.picIcon()->Picture().isNull()) << "no icon library in the program folder";
    // Each caption is followed by a gap before its value, and the values stay in the frame.
    const int space = about.lblHPtitle()->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    for (const auto& [caption, value] : {std::pair{about.lblHPtitle(), about.lblHPaddress()},
                                          std::pair{about.Label1(), about.Label2()}}) {
        // A label can be wider than its text, so the end of the caption is measured from the font
        // and not from the label's right edge.
        const int captionEnd =
            caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
        EXPECT_GE(value->x() - captionEnd, space) << Text(caption);
        EXPECT_LE(value->geometry().right(), about.Frame1()->contentsRect().right()) << Text(value);
    }
}

TEST_F(AboutTest, IconOfTheLibraryIsDrawnWhenTheLibraryIsThere) {
    // The copy comes before the window is created, because the picture is expected as soon as the
    // constructor returns.
    std::filesystem::copy_file(std::filesystem::path(VASQ_PROGRAM_DIR) / "Vasq_Unit.icl",
                               folder.Path() / "Vasq_Unit.icl");
    frmAbout about(owner);
    EXPECT_EQ(about.picIcon()->Picture().size(), QSize(32, 32));
}

TEST_F(AboutTest, LeftClickOnTheAddressOpensTheWebPage) {
    frmAbout about(owner);
    QLabel* link = about.lblHPaddress();
    Release(link, Qt::RightButton, QPointF(2, 2));
    // Five pixels past the right edge, so the control gets the left button's events with a
    // position outside itself.
    Release(link, Qt::LeftButton, QPointF(link->width() + 5, 2));
    EXPECT_TRUE(opened.empty()) << "neither another button nor a release off the link";
    Release(link, Qt::LeftButton, QPointF(2, 2));
    EXPECT_EQ(opened, std::vector<std::string>{"https://vasq.example.org/"});
}

TEST_F(AboutTest, OpensModallyOverItsOwnerAndOkUnloadsIt) {
    for (int opening = 0; opening < 2; ++opening) {
        bool modal = false;
        bool owned = false;
        // ShowModal blocks until the window closes, so the checks are queued first and run from
        // the event loop it starts. The results go into the two flags and are judged after it
        // returns.
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
            if (!about) {
                // Never leave the window waiting, whatever went wrong.
                for (auto* stray : owner.findChildren<frmAbout*>()) stray->close();
                return;
            }
            modal = about->isModal() && about->isVisible();
            owned = about->parentWidget() == &owner;
            about->cmdOK()->click();
        });
        frmAbout::ShowModal(owner);
        EXPECT_TRUE(modal) << opening;
        EXPECT_TRUE(owned) << opening;
        EXPECT_TRUE(owner.findChildren<frmAbout*>().isEmpty()) << "unloaded after OK";
    }
}

}  // namespace
}  // namespace vasq::test
