// The board's windows as the program makes them: a main window whose board creates its windows
// through the Qt factory, a game on the shipped meadow, and the mouse on the map window.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/MapData.h"
#include "model/MapList.h"
#include "support/FakePorts.h"
#include "support/TempFolder.h"
#include "ui/PictureChecks.h"
#include "ui/ProgramFolderScope.h"
#include "ui/QtBoardWindows.h"
#include "ui/frmCombatResult.h"
#include "ui/frmDetailDataForm.h"
#include "ui/frmFieldStatusForm.h"
#include "ui/frmMain.h"
#include "ui/frmMapForm.h"
#include "ui/frmTeamStatus.h"

namespace vasq::test {
namespace {

namespace fs = std::filesystem;
namespace Settings = model::Settings;
using FieldText = board::FieldStatusPort::Text;

constexpr char kMeadow[] = "はじまりの草原";
constexpr std::int32_t kMeadowColumns = 9;
constexpr int kPitch = 33;

// The middle of a cell's tile in the map picture.
QPoint CellCentre(std::int32_t cell) {
    const std::int32_t row = cell / kMeadowColumns;
    const std::int32_t column = cell % kMeadowColumns;
    return {column * kPitch + (row % 2 ? 16 : 0) + 16, row * kPitch + 16};
}

class QtBoardWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path shipped = VASQ_PROGRAM_DIR;
        fs::create_directories(folder_.Path() / "MAP");
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".bmp" || extension == ".deck") {
                fs::copy_file(entry.path(), folder_.Path() / entry.path().filename());
            }
        }
        for (const auto& entry : fs::directory_iterator(shipped / "MAP")) {
            fs::copy_file(entry.path(), folder_.Path() / "MAP" / entry.path().filename());
        }
        main_ = std::make_unique<ui::frmMain>(host_, &windows_);
        windows_.SetMainWindow(*main_);
        main_->MDIForm_Load();
        windows_.link().board = main_->gSpriteMap();
        main_->show();
    }
    void TearDown() override { main_.reset(); }

    board::SpriteMap& Board() { return *main_->gSpriteMap(); }
    template <class Window>
    Window& Find() {
        Window* window = main_->findChild<Window*>();
        // A window that is not there fails the test (GoogleTest reports the exception) instead
        // of ending the program.
        if (window == nullptr) throw std::runtime_error("no such window in the main window");
        return *window;
    }
    ui::frmMapForm& MapForm() { return dynamic_cast<ui::frmMapForm&>(*Board().ThisMapForm()); }

    void StartMeadow() {
        const model::MapList maps;
        const board::MapDataRef map = maps.GetMapData(kMeadow);
        ASSERT_TRUE(map);
        main_->gGlobalStatus()->ResetPlayers();
        Board().SetMapData(map);
        main_->gGlobalStatus()->Create(map->TeamCount(), 0);
        Board().SetDeckData({1, 4}, 0);
        Board().StartGame();
        QApplication::processEvents();
    }

    std::int32_t ShownCell() {
        return std::stoi(Find<ui::frmFieldStatusForm>().TextOf(FieldText::txtIndexCoordinatePoints));
    }

    // A mouse event at a point of the map picture, delivered to the widget under it in the
    // viewport as the window system would.
    void Mouse(QEvent::Type type, QPoint inPicture, Qt::MouseButton button = Qt::LeftButton) {
        ui::frmMapForm& form = MapForm();
        const QPoint inViewport = form.picMapBackground()->mapTo(form.picAllImage(), inPicture);
        ASSERT_TRUE(form.picAllImage()->rect().contains(inViewport)) << "not in view";
        QWidget* target = form.picAllImage()->childAt(inViewport);
        ASSERT_EQ(target, form.picMapBackground());
        const QPointF local = target->mapFrom(form.picAllImage(), QPointF(inViewport));
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                          ? Qt::MouseButtons()
                                          : Qt::MouseButtons(button);
        QMouseEvent event(type, local, target->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // The menu that a right click at the point pops up (closed again at once).
    QWidget* RightClickPopup(QPoint inPicture) {
        QWidget* popped = nullptr;
        QTimer::singleShot(0, [&] {
            popped = QApplication::activePopupWidget();
            if (popped) popped->close();
        });
        Mouse(QEvent::MouseButtonRelease, inPicture, Qt::RightButton);
        QApplication::processEvents();
        return popped;
    }

    TempFolder folder_;
    ProgramFolderScope programFolder_{folder_.Path()};
    FakeHost host_;
    ui::QtBoardWindows windows_;
    std::unique_ptr<ui::frmMain> main_;
};

TEST_F(QtBoardWindowsTest, AStartedGameShowsTheBoardsPictureWithTheFieldStatusBesideIt) {
    for (QMdiSubWindow* child : main_->MdiArea()->subWindowList()) {
        EXPECT_FALSE(child->isVisible()) << child->widget()->objectName().toStdString()
                                         << " shows before a game";
    }
    StartMeadow();
    ui::frmMapForm& map = MapForm();
    EXPECT_TRUE(map.Visible());
    EXPECT_EQ(map.Frame()->windowTitle(), QString::fromUtf8(kMeadow));
    const platform::Raster& picture = Board().MapPicture();
    EXPECT_EQ(map.picMapBackground()->size(), QSize(picture.Width(), picture.Height()));
    EXPECT_EQ(DifferingPixels(map.picMapBackground()->grab().toImage(), picture), 0);

    ui::frmFieldStatusForm& status = Find<ui::frmFieldStatusForm>();
    EXPECT_TRUE(status.Visible());
    EXPECT_EQ(status.Frame()->pos(), QPoint(map.Frame()->geometry().right() + 1, map.Frame()->y()));
    EXPECT_GE(ShownCell(), 0) << "the Master's cell";
}

TEST_F(QtBoardWindowsTest, ClicksReachTheBoardAtThePixelUnderTheMouseWithTheirButton) {
    StartMeadow();
    ui::frmMapForm& map = MapForm();
    map.Frame()->resize(220, 180);
    QApplication::processEvents();
    ASSERT_TRUE(map.hscMapScroll()->isVisible());
    map.SetHorizontalScroll(2 * kPitch);
    const std::int32_t master = ShownCell();

    // Row 2, column 5: its tile lies in view only after scrolling right.
    const std::int32_t target = 2 * kMeadowColumns + 5;
    Mouse(QEvent::MouseButtonRelease, CellCentre(target));
    EXPECT_EQ(ShownCell(), target);
    EXPECT_EQ(RightClickPopup(CellCentre(target)), main_->Menu("mnuGame")) << "an empty cell";

    map.SetHorizontalScroll(0);
    EXPECT_EQ(RightClickPopup(CellCentre(master)), main_->Menu("mnuOpe")) << "the Master's cell";
    EXPECT_EQ(ShownCell(), master);

    Mouse(QEvent::MouseMove, CellCentre(master));
    EXPECT_NE(main_->PanelText("map"), "");
    Mouse(QEvent::MouseMove, CellCentre(master + 1));
    EXPECT_EQ(main_->PanelText("map"), "");

    Mouse(QEvent::MouseButtonDblClick, CellCentre(master), Qt::RightButton);
    const auto* notShown = main_->findChild<ui::frmDetailDataForm*>();
    EXPECT_TRUE(!notShown || !notShown->Visible()) << "the right button does not double-click";
    Mouse(QEvent::MouseButtonDblClick, CellCentre(master));
    ui::frmDetailDataForm& detail = Find<ui::frmDetailDataForm>();
    EXPECT_TRUE(detail.Visible());
    EXPECT_NE(detail.TextOf(board::UnitDetailPort::Text::txtName), "");

    // The redrawn selection reached the view.
    EXPECT_EQ(DifferingPixels(map.picMapBackground()->grab().toImage(), Board().MapPicture()), 0);
}

TEST_F(QtBoardWindowsTest, DetailButtonShowsTheSelectedUnitsDetail) {
    StartMeadow();
    EXPECT_EQ(main_->findChild<ui::frmDetailDataForm*>(), nullptr) << "loaded only at first use";
    Find<ui::frmFieldStatusForm>().comDetail()->click();
    ui::frmDetailDataForm& detail = Find<ui::frmDetailDataForm>();
    EXPECT_TRUE(detail.Visible());
    EXPECT_EQ(detail.TextOf(board::UnitDetailPort::Text::labTopName),
              detail.TextOf(board::UnitDetailPort::Text::txtName));
    EXPECT_NE(detail.TextOf(board::UnitDetailPort::Text::txtName), "");
}

TEST_F(QtBoardWindowsTest, MainWindowShortcutsActWhileAChildWindowsReadOnlyBoxHasTheFocus) {
    StartMeadow();
    QApplication::setActiveWindow(main_.get());
    Find<ui::frmFieldStatusForm>().Show();
    Board().ShowCombatWindow(1);
    Board().ToggleAllStatusWindow();
    QApplication::processEvents();
    const std::pair<const char*, QWidget*> boxes[] = {
        {"field status", Find<ui::frmFieldStatusForm>().findChild<QLineEdit*>(QStringLiteral("txtName"))},
        {"combat result", Find<ui::frmCombatResult>().rtbResultMsg()},
        {"all armies", Find<ui::frmTeamStatus>().msfgTeamStatus(0)},
    };
    for (const auto& [windowName, box] : boxes) {
        ASSERT_NE(box, nullptr) << windowName;
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box) << windowName;
        int triggered = 0;
        const auto counting = QObject::connect(main_->MenuItem("mnuWindowAllStatus"), &QAction::triggered,
                                               [&] { ++triggered; });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(box, &release);
        EXPECT_EQ(triggered, 1) << windowName;
        QObject::disconnect(counting);
    }
}

TEST_F(QtBoardWindowsTest, TheMapWindowsPlaceIsKeptForTheNextRun) {
    StartMeadow();
    MapForm().Frame()->setGeometry(30, 0, 360, 280);
    host_.ExpectBox("終了確認", board::MsgAnswer::OK);
    ASSERT_TRUE(main_->close());
    EXPECT_EQ(StoredSetting(Settings::MapLeft), "450");
    EXPECT_EQ(StoredSetting(Settings::MapWidth), "5400");
    EXPECT_EQ(StoredSetting(Settings::MapHeight), "4200");
}

}  // namespace
}  // namespace vasq::test
