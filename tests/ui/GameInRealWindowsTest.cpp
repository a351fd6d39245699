// A game as the player meets it in the program's own windows: the set-up through the menus and
// the map list, the board's windows made by the Qt factory, the status bar, the combat window and
// the victory box; and the boxes and file dialogs of the Qt host, where they open and what a
// typed file name does.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/MapList.h"
#include "model/UnitInformation.h"
#include "support/FakePorts.h"
#include "support/TempFolder.h"
#include "ui/MapChoiceWindows.h"
#include "ui/MapFolder.h"
#include "ui/ProgramFolderScope.h"
#include "ui/QtBoardWindows.h"
#include "ui/QtHostServices.h"
#include "ui/SummonForm.h"
#include "ui/frmCombatResult.h"
#include "ui/frmMain.h"
#include "ui/frmMapForm.h"

namespace vasq::test {
namespace {

namespace fs = std::filesystem;
using board::MsgAnswer;

const std::string kTwoKnights = "2\r\n\"1\",\"Knight\"\r\n\"1\",\"Knight\"\r\n";
// The field of the deciding combat (5 columns): Blue's Master, Blue's first unit on cell 6,
// Red's Master beside it on cell 7 and Red's first unit on cell 8, the attack's target.
constexpr std::int32_t kAttackTargetCell = 8;
MapLayout DuelMap() {
    MapLayout layout = SmallMap("決戦の野原", 3);
    layout.starts = {{0, 0, 1, 1}, {0, 1, 2, 1}, {1, 0, 3, 1}, {1, 1, 4, 1}};
    return layout;
}
constexpr int kPitch = 33;

QPoint CellCentre(std::int32_t cell, std::int32_t columns) {
    const std::int32_t row = cell / columns;
    return {(cell % columns) * kPitch + (row % 2 ? 16 : 0) + 16, row * kPitch + 16};
}

// A nameless map: a whole map file whose name line is empty.
MapLayout Nameless(std::int32_t maxSummonUnit) { return SmallMap("", maxSummonUnit); }

// Where a window is on the screen: a top-level window with its frame, a child window as the
// rectangle it covers.
QRect OnScreen(const QWidget& window) {
    if (window.isWindow()) return window.frameGeometry();
    return {window.mapToGlobal(QPoint(0, 0)), window.size()};
}

// Acts once on the next modal window of type Window to open, from inside its own event loop.
// Looks every few milliseconds and gives up (failing the test) after three seconds.
template <class Window>
void WhenModal(std::function<void(Window&)> act, const QWidget* notThis = nullptr) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, act, notThis] {
        auto* modal = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (modal && modal != notThis && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(*modal);
            return;
        }
        if (++*tries > 600) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window opened";
        }
    });
    timer->start(5);
}

class RealWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path shipped = VASQ_PROGRAM_DIR;
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".bmp" || extension == ".deck") {
                fs::copy_file(entry.path(), folder_.Path() / entry.path().filename());
            }
        }
        WriteMapFile(folder_, "small.ini", SmallMap("小さな野原", 3), "練習用");
        WriteMapFile(folder_, "duel.ini", DuelMap(), "一騎討ち");
        folder_.Write("blue.dec", kTwoKnights);
    }
    void TearDown() override {
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Open(board::HostServices& host) {
        main_ = std::make_unique<ui::frmMain>(host, &windows_);
        windows_.SetMainWindow(*main_);
        main_->MDIForm_Load();
        windows_.link().board = main_->gSpriteMap();
        main_->setGeometry(20, 20, 740, 540);
        main_->show();
        QApplication::processEvents();
    }

    board::SpriteMap& Board() { return *main_->gSpriteMap(); }
    ui::frmMapForm& MapForm() { return dynamic_cast<ui::frmMapForm&>(*Board().ThisMapForm()); }
    ui::frmCombatResult& CombatWindow() {
        auto* window = main_->findChild<ui::frmCombatResult*>();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    void Trigger(const char* item) {
        QAction* action = main_->MenuItem(item);
        ASSERT_TRUE(main_->Reachable(action)) << item;
        action->trigger();
    }

    static ui::MapChoiceForm* ShownMapList() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<ui::MapChoiceForm*>(widget);
            if (form && form->isVisible()) return form;
        }
        return nullptr;
    }

    // The local set-up through the menus: the map chosen in the map list by its entry's text.
    void PrepareGame(FakeHost& host, const char* mapEntry, const std::string& deck) {
        Trigger("mnuFileNewSingle");
        Trigger("mnuOperateMap");
        ui::MapChoiceForm* list = ShownMapList();
        ASSERT_NE(list, nullptr);
        const int entry = list->cmbSelectField()->findText(QString::fromUtf8(mapEntry));
        ASSERT_GE(entry, 0) << mapEntry;
        list->cmbSelectField()->setCurrentIndex(entry);
        emit list->cmbSelectField()->activated(entry);
        list->comChoose()->click();
        host.AnswerFileDialog((folder_.Path() / deck).string());
        Trigger("mnuOperateDeck");
    }

    TempFolder folder_;
    ProgramFolderScope programFolder_{folder_.Path()};
    ui::QtBoardWindows windows_;
    std::unique_ptr<ui::frmMain> main_;
};

// --- With the recording host: the game's own boxes are answered from a script. ---

class GameTest : public RealWindowsTest {
protected:
    void SetUp() override {
        RealWindowsTest::SetUp();
        Open(host_);
    }
    void TearDown() override {
        EXPECT_TRUE(host_.ScriptDone());
        RealWindowsTest::TearDown();
    }

    // Blue's Lancer starts between its Master and Red's.
    void StartLancerGame() {
        folder_.Write("lancer.dec", "1\r\n\"2\",\"Lancer\"\r\n");
        PrepareGame(host_, "決戦の野原", "lancer.dec");
        Trigger("mnuOperateStart");
        ASSERT_EQ(Board().GameMode(), board::cmIdle);
        ASSERT_NE(Board().uiAllUnit(0, 1), nullptr);
        ASSERT_EQ(Board().uiAllUnit(0, 1)->myuuNowPosition(), kSmallMapFirstUnitCell);
        // Units attack from their army's second turn on.
        Trigger("mnuGameTurnEnd");
        Trigger("mnuGameTurnEnd");
        ASSERT_NE(Board().uiAllUnit(0, 1), nullptr);
        ASSERT_TRUE(Board().uiAllUnit(0, 1)->myuuAttackAbleFlag());
    }

    // The Lancer strikes across Red's Master, left with 1 HP: the box of the combat range is
    // answered, and what happens at the victory box is up to atVictory.
    void LancerAttacks(std::function<void()> atVictory) {
        ASSERT_NE(Board().uiAllUnit(1, 0), nullptr);
        Board().uiAllUnit(1, 0)->myuuHitPoint(1);
        Click(kSmallMapFirstUnitCell);  // selects the Lancer
        Board().SetMode(board::cmAttack);
        host_.ExpectBox("戦闘範囲確認", MsgAnswer::OK);
        if (atVictory) host_.ExpectBox("勝利", MsgAnswer::OK, std::move(atVictory));
        Click(kAttackTargetCell);
        QApplication::processEvents();
    }

    void Click(std::int32_t cell) {
        const QPoint at = CellCentre(cell, 5);
        Board().picMapDisplay_MouseUp(1, 0, static_cast<float>(at.x()), static_cast<float>(at.y()));
    }

    FakeHost host_;
};

TEST_F(GameTest, MapsWithoutANameAreChosenAndShownByTheirFileNames) {
    WriteMapFile(folder_, "north.ini", Nameless(3), "北");
    WriteMapFile(folder_, "south.ini", Nameless(5), "南");
    Trigger("mnuFileNewSingle");
    Trigger("mnuOperateMap");
    ui::MapChoiceForm* list = ShownMapList();
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->cmbSelectField()->findText(QStringLiteral("north.ini")), 0);
    EXPECT_GE(list->cmbSelectField()->findText(QStringLiteral("south.ini")), 0);
    list->close();

    PrepareGame(host_, "south.ini", "blue.dec");
    EXPECT_EQ(main_->PanelText("map"), "Map: south.ini （最大召喚ユニット： 5体）");
    ASSERT_TRUE(Board().NowMap());
    EXPECT_EQ(Board().NowMap()->IniFileName(), "MAP\\south.ini");
    Trigger("mnuOperateStart");
    ASSERT_EQ(Board().GameMode(), board::cmIdle);
    EXPECT_EQ(MapForm().Frame()->windowTitle(), QStringLiteral("south.ini"));
}

TEST_F(GameTest, VictoryBoxComesOnceTheCombatWindowShowsTheDecidingCombat) {
    ASSERT_NO_FATAL_FAILURE(StartLancerGame());
    bool sawBox = false;
    ASSERT_NO_FATAL_FAILURE(LancerAttacks([&] {
        sawBox = true;
        ui::frmCombatResult& combat = CombatWindow();
        EXPECT_TRUE(combat.Visible());
        EXPECT_EQ(combat.cmbSelectCombat()->currentIndex(), combat.cmbSelectCombat()->count() - 1);
        EXPECT_TRUE(combat.rtbResultMsg()->toPlainText().contains(QStringLiteral("赤軍のRedMasterは倒れた。")))
            << combat.rtbResultMsg()->toPlainText().toStdString();
    }));
    EXPECT_TRUE(sawBox);
    EXPECT_EQ(Board().GameMode(), board::cmGameOver);
}

TEST_F(GameTest, CombatWindowOpensBesideTheMapKeepsItsPlaceAndIsNotMaximised) {
    ASSERT_NO_FATAL_FAILURE(StartLancerGame());
    ASSERT_NO_FATAL_FAILURE(LancerAttacks([] {}));
    ui::frmCombatResult* combat = &CombatWindow();
    ASSERT_TRUE(combat->Visible());
    EXPECT_FALSE(combat->Frame()->geometry().intersects(MapForm().Frame()->geometry()))
        << "the combat window covers the map";
    EXPECT_TRUE(main_->MdiArea()->viewport()->rect().contains(combat->Frame()->geometry()));

    // Not maximised, whichever way it is asked.
    EXPECT_FALSE(combat->Frame()->windowFlags() & Qt::WindowMaximizeButtonHint);
    combat->Frame()->showMaximized();
    QApplication::processEvents();
    EXPECT_FALSE(combat->Frame()->isMaximized());

    // Moved by the user, it comes back there in the next game.
    combat->Frame()->move(60, 30);
    const QRect moved = combat->Frame()->geometry();
    host_.ExpectBox("終了確認", MsgAnswer::OK);
    Trigger("mnuGameGameEnd");
    PrepareGame(host_, "小さな野原", "blue.dec");
    Trigger("mnuOperateStart");
    Trigger("mnuWindowCombat");
    combat = &CombatWindow();
    ASSERT_TRUE(combat->Visible());
    EXPECT_EQ(combat->Frame()->geometry(), moved);
}

TEST_F(GameTest, StatusPanelsHoldNothingOfAGameThatIsOver) {
    PrepareGame(host_, "小さな野原", "blue.dec");
    Trigger("mnuOperateStart");
    const board::UnitRef master = Board().uiAllUnit(0, 0);
    ASSERT_TRUE(master);
    // The mouse on Blue's Master writes the unit into the panels.
    const QPoint at = CellCentre(master->myuuNowPosition(), 5);
    Board().picMapDisplay_MouseMove(0, 0, static_cast<float>(at.x()), static_cast<float>(at.y()));
    ASSERT_EQ(main_->PanelText("map").rfind(master->myuuName(), 0), 0u) << main_->PanelText("map");
    const std::string save = (folder_.Path() / "Save" / "one.dat").string();
    host_.AnswerFileDialog(save);
    Trigger("mnuGameSave");

    host_.ExpectBox("終了確認", MsgAnswer::OK);
    Trigger("mnuGameGameEnd");
    EXPECT_EQ(main_->PanelText("map"), "Map: 未設定");
    EXPECT_EQ(main_->PanelText("deck"), "Deck: 未設定");
    EXPECT_EQ(main_->PanelText("status"), "Ready");
    Trigger("mnuFileNewSingle");
    EXPECT_EQ(main_->PanelText("map"), "Map: 未設定");

    // A loaded game shows its own map and decks, not those of the set-up before it.
    PrepareGame(host_, "小さな野原", "blue.dec");
    ASSERT_EQ(main_->PanelText("deck"), "Deck: blue （ユニット数： 2体）");
    host_.AnswerFileDialog(save);
    Trigger("mnuFileOpen");
    ASSERT_EQ(Board().GameMode(), board::cmIdle);
    EXPECT_EQ(main_->PanelText("map"), "Map: 小さな野原 （最大召喚ユニット： 3体）");
    EXPECT_EQ(main_->PanelText("deck"), "Deck: 設定完了");
}

// --- With the program's own host: real boxes and file dialogs. ---

class HostTest : public RealWindowsTest {
protected:
    void SetUp() override {
        RealWindowsTest::SetUp();
        Open(host_);
        host_.SetOwner(main_.get());
    }

    ui::QtHostServices host_;
};

TEST_F(HostTest, DeckNameTypedWithoutItsExtensionOpensTheDeckTheEditorSaved) {
    folder_.Write("MyDeck.dec", kTwoKnights);
    Trigger("mnuFileNewSingle");
    std::string offered;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        offered = dialog.directory().absolutePath().toStdString();
        dialog.selectFile(QStringLiteral("MyDeck"));
        static_cast<QDialog&>(dialog).accept();
    });
    Trigger("mnuOperateDeck");
    EXPECT_EQ(fs::path(offered), fs::path(folder_.Path()));
    EXPECT_EQ(main_->PanelText("deck"), "Deck: MyDeck （ユニット数： 2体）");
    EXPECT_EQ(main_->deckSetupState(), 1);
}

TEST_F(HostTest, DeckNameThatNamesNoFileIsReportedAsMissing) {
    Trigger("mnuFileNewSingle");
    std::string said;
    QFileDialog* fileDialog = nullptr;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        fileDialog = &dialog;
        WhenModal<QMessageBox>(
            [&](QMessageBox& box) {
                said = box.text().toStdString();
                box.accept();
            },
            &dialog);
        dialog.selectFile(QStringLiteral("NoSuchDeck"));
        static_cast<QDialog&>(dialog).accept();
    });
    Trigger("mnuOperateDeck");
    EXPECT_NE(said.find("指定されたファイルは存在しません。"), std::string::npos) << said;
    EXPECT_NE(said.find("NoSuchDeck.dec"), std::string::npos) << said;
    EXPECT_EQ(said.find("読み込めません"), std::string::npos) << said;
    EXPECT_EQ(main_->deckSetupState(), -1);
    EXPECT_EQ(main_->PanelText("deck"), "Deck: 未設定");
}

TEST_F(HostTest, OpenDialogThatNeedsAnExistingFileSaysSoAndStaysOpen) {
    folder_.Write("there.dat", "x");
    board::FileDialogRequest request;
    request.InitDir = folder_.Path().string();
    request.Flags = board::kFileMustExistFlag;
    std::string said;
    bool stayedOpen = false;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        WhenModal<QMessageBox>(
            [&](QMessageBox& box) {
                said = box.text().toStdString();
                box.accept();
                QTimer::singleShot(0, &dialog, [&] {
                    stayedOpen = dialog.isVisible();
                    dialog.selectFile(QStringLiteral("there.dat"));
                    static_cast<QDialog&>(dialog).accept();
                });
            },
            &dialog);
        dialog.selectFile(QStringLiteral("gone.dat"));
        static_cast<QDialog&>(dialog).accept();
    });
    const std::string chosen = host_.ShowFileDialog(board::FileDialogKind::Open, request);
    EXPECT_NE(said.find("指定されたファイルは存在しません。"), std::string::npos) << said;
    EXPECT_NE(said.find("gone.dat"), std::string::npos) << said;
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(fs::path(chosen), folder_.Path() / "there.dat");
}

TEST_F(HostTest, BoxesAndDialogsOpenOverTheWindowThatAskedForThem) {
    // The deck editor at the lower right of the main window asks: its boxes and its open
    // dialog come up over it, not over the middle of the main window or of the screen.
    Trigger("mnuFileDeckCreate");
    auto* editor = main_->findChild<ui::SummonForm*>();
    ASSERT_NE(editor, nullptr);
    QMdiSubWindow* frame = editor->Frame();
    const QRect area = main_->MdiArea()->viewport()->rect();
    frame->resize(area.width() / 2, area.height() / 2);
    frame->move(area.width() - frame->width(), area.height() - frame->height());
    const QRect editorOnScreen = OnScreen(*frame);
    ASSERT_FALSE(editorOnScreen.contains(OnScreen(*main_).center()));

    // The main window's own question, meanwhile, comes up over the main window.
    QPoint boxCentre, dialogCentre;
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        boxCentre = box.frameGeometry().center();
        box.accept();
    });
    board::MsgBoxRequest question;
    question.prompt = "ゲームを終了します。よろしいですか？";
    host_.MsgBox(question);
    EXPECT_LE((boxCentre - OnScreen(*main_).center()).manhattanLength(), 2);
    EXPECT_FALSE(editorOnScreen.contains(boxCentre));

    WhenModal<QMessageBox>([&](QMessageBox& box) {
        boxCentre = box.frameGeometry().center();
        box.accept();
    });
    editor->comDecision()->click();  // an empty deck is not saved: the box says so
    EXPECT_TRUE(editorOnScreen.contains(boxCentre)) << boxCentre.x() << "," << boxCentre.y();

    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        dialogCentre = dialog.frameGeometry().center();
        dialog.reject();
    });
    editor->comOpen()->click();
    EXPECT_TRUE(editorOnScreen.contains(dialogCentre)) << dialogCentre.x() << "," << dialogCentre.y();

    // Another window of the program, such as the lobby, has its own host: its boxes open over
    // it, wherever the main window is.
    QWidget lobby;
    lobby.setGeometry(500, 300, 280, 260);
    lobby.show();
    ui::QtHostServices lobbyHost(&lobby);
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        boxCentre = box.frameGeometry().center();
        EXPECT_EQ(box.parentWidget(), &lobby);
        box.accept();
    });
    board::MsgBoxRequest request;
    request.prompt = "接続できません。";
    lobbyHost.MsgBox(request);
    EXPECT_TRUE(OnScreen(lobby).contains(boxCentre)) << boxCentre.x() << "," << boxCentre.y();
}

}  // namespace
}  // namespace vasq::test
