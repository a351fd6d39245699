/*
 * Drives the main window through its public calls, menu actions and close requests, and compares
 * what it shows and stores with literal expectations. Most tests are tables: a row gets a window
 * from Load(), runs its steps and checks the result, so rows must not depend on what an earlier
 * row left in the window or in the settings file. PhaseStates() turns menu state into a string,
 * and the Step helpers replay mode changes, which lets the phase, mode and shortcut tests share
 * one vocabulary. Files are written before Load() and read back after close(), because those are
 * the moments the window reads and writes its settings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "qtkit/Twips.h"
#include "model/GlobalStatus.h"
#include "model/MapList.h"
#include "model/UnitData.h"
#include "model/UnitInformation.h"
#include "model/UnitWeapon.h"
#include "ui/MainWindowFixture.h"
#include "ui/OfferedItems.h"
#include "ui/StatusPanel.h"

namespace vasq::test {
namespace {

using board::MsgAnswer;
using ui::frmMain;

// --- Menu bar ---

void DescribeMenu(const QList<QAction*>& actions, const std::string& indent, std::string& out) {
    // Visibility is not consulted here, so menus hidden at start still appear in the tree. With no
    // game running, mnuGame is hidden, yet its title and items are part of the expected text.
    for (const QAction* action : actions) {
        if (action->isSeparator()) {
            // A separator is written as a dash and skipped early, so it contributes neither a text
            // nor a shortcut.
            out += indent + "-\n";
            continue;
        }
        out += indent + action->text().toStdString();
        if (!action->shortcut().isEmpty()) {
            // PortableText spells shortcuts the same way on all platforms and locales, which keeps
            // the literal "[Ctrl+N]" valid everywhere.
            out +=
                " [" + action->shortcut().toString(QKeySequence::PortableText).toStdString() + "]";
        }
        out += "\n";
        // A submenu's title is written before its items, and the items go two spaces deeper.
        // SinglePlay sits two levels below the menu bar, so it gets four spaces.
        if (action->menu()) DescribeMenu(action->menu()->actions(), indent + "  ", out);
    }
}

TEST_F(MainWindowTest, MenuBarHoldsEveryMenuAndItemWithAccessKeyAndShortcut) {
    frmMain& window = Load();
    std::string tree;
    DescribeMenu(window.menuBar()->actions(), "", tree);
    EXPECT_EQ(tree,
              "ファイル(&F)\n"
              "  新規ゲーム(&N)\n"
              "    SinglePlay [Ctrl+N]\n"
              "    MultiPlay [Ctrl+M]\n"
              "  保存されたゲーム(&O)...\n"
              "  Deck作成(&D) [Ctrl+D]\n"
              "  -\n"
              "  終了(&X) [Ctrl+Q]\n"
              "ゲーム(&G)\n"
              "  セーブ(&S) [Ctrl+S]\n"
              "  ターン終了(&E) [Ctrl+E]\n"
              "  ゲーム終了(&G)\n"
              "ゲーム開始処理(&C)\n"
              "  Game開始(&S) [F4]\n"
              "  Map設定(&M) [F1]\n"
              "  Deckを開く(&D) [F2]\n"
              "操作(&O)\n"
              "  移動(&M)\n"
              "  攻撃(&A)\n"
              "  召喚(&S)\n"
              "  回復(&R)\n"
              "  -\n"
              "  詳細情報(&D)\n"
              "ウィンドウ(&W)\n"
              "  マップ表示切換(&M) [Ctrl+B]\n"
              "  情報ウィンドウ表示切換(&A) [Ctrl+A]\n"
              "  戦闘結果表示切換(&C) [Ctrl+R]\n"
              "ヘルプ(&H)\n"
              "  バージョン情報(&A)\n");
    // These are the texts of a freshly loaded window. The same three panel texts must come back
    // after ResetMenus().
    EXPECT_EQ(window.windowTitle().toStdString(), "Vasq");
    EXPECT_EQ(window.PanelText("map"), "Map: 未設定");
    EXPECT_EQ(window.PanelText("deck"), "Deck: 未設定");
    EXPECT_EQ(window.PanelText("status"), "Ready");
}

// --- Menu phases ---

// Visible (V or H) and enabled (E or D) of the items that change with the phases, in the
// order: mnuOperate mnuOperateStart mnuGame mnuGameSave mnuGameTurnEnd mnuGameGameEnd mnuOpe
// mnuWindowMap mnuWindowAllStatus mnuWindowCombat.
std::string PhaseStates(const frmMain& window) {
    std::string states;
    for (const char* name :
         {"mnuOperate", "mnuOperateStart", "mnuGame", "mnuGameSave", "mnuGameTurnEnd",
          "mnuGameGameEnd", "mnuOpe", "mnuWindowMap", "mnuWindowAllStatus", "mnuWindowCombat"}) {
        // The space goes before a pair unless it is the first, so the string has no trailing blank
        // and can be compared with the table literals directly.
        if (!states.empty()) states += ' ';
        // The two letters are the item's own flags, not the effect of its parents. With no game,
        // mnuGame reads HD while mnuGameSave below it still reads VE.
        states += window.ItemVisible(name) ? 'V' : 'H';
        states += window.ItemEnabled(name) ? 'E' : 'D';
    }
    return states;
}

using Step = std::function<void(frmMain&)>;

Step Mode(std::int32_t mode) {
    // The mode is captured by value because the step runs long after this call has returned. The
    // verdict is fixed to Taken, so a step stands for a request the board accepted; refusals have
    // their own test.
    return [mode](frmMain& window) { window.NowGameMode(mode, board::ModeVerdict::Taken); };
}

Step Disable(const char* name) {
    // Only the pointer is captured, so the name must outlive the step. String literals do.
    return [name](frmMain& window) { window.SetItemEnabled(name, false); };
}

// What the local set-up leaves when map and deck are chosen.
const Step kSetUpReady = [](frmMain& window) {
    // Both the menu and its start item are disabled at load, and the item can be reached only when
    // the menu is enabled too.
    window.SetItemEnabled("mnuOperate", true);
    window.SetItemEnabled("mnuOperateStart", true);
};
// What the board does to the game menu when the game is over.
const Step kBoardGameOverMenus = [](frmMain& window) {
    window.SetMenuEnabled(board::MenuItem::mnuGameSave, false);
    window.SetMenuEnabled(board::MenuItem::mnuGameTurnEnd, false);
};
const Step kCloseGame = [](frmMain& window) { window.ResetMenus(); };

// One row: steps run in order on a newly loaded window, then the expected PhaseStates() string,
// whose ten pairs follow the order given above that function.
struct PhaseCase {
    const char* phase;
    std::vector<Step> steps;
    const char* states;
};

// The last two rows belong together. ResetMenus() leaves save and turn end disabled when the board
// had disabled them (VD VD, where a first load shows VE VE), and the next start must enable them
// again. Game over hides mnuGame and mnuOpe but leaves them enabled, hence HE.
TEST_F(MainWindowTest, MenuStatesFollowTheGamePhases) {
    const std::vector<PhaseCase> cases = {
        {"no game", {}, "VD VD HD VE VE VD HD VD VD VD"},
        {"set-up ready", {kSetUpReady}, "VE VE HD VE VE VD HD VD VD VD"},
        {"started from the set-up",
         {kSetUpReady, Mode(1), Mode(8)},
         "HE VE VE VE VE VE VE VE VE VE"},
        {"game running", {Mode(1), Mode(8)}, "HD VD VE VE VE VE VE VE VE VE"},
        {"move", {Mode(1), Mode(8), Mode(10)}, "HD VD VE VE VE VE VE VE VE VE"},
        {"attack", {Mode(1), Mode(8), Mode(11)}, "HD VD VE VE VE VE VE VE VE VE"},
        {"summon", {Mode(1), Mode(8), Mode(12)}, "HD VD VE VE VE VE VE VE VE VE"},
        {"repair", {Mode(1), Mode(8), Mode(13)}, "HD VD VE VE VE VE VE VE VE VE"},
        {"turn change", {Mode(1), Mode(8), Mode(14), Mode(15)}, "HD VD VE VE VE VE VE VE VE VE"},
        {"another army's turn", {Mode(1), Mode(9)}, "HD VD VE VE VE VE VE VE VE VE"},
        {"game over", {Mode(1), Mode(8), Mode(16)}, "HD VD HE VE VE VE HE VE VE VE"},
        {"game over, board menus",
         {Mode(1), Mode(16), kBoardGameOverMenus},
         "HD VD HE VD VD VE HE VE VE VE"},
        {"game closed",
         {Mode(1), Mode(16), kBoardGameOverMenus, kCloseGame},
         "VD VD HD VD VD VD HD VD VD VD"},
        {"second game",
         {Mode(1), Mode(16), kBoardGameOverMenus, kCloseGame, Mode(1), Mode(8)},
         "HD VD VE VE VE VE VE VE VE VE"},
    };
    for (const PhaseCase& c : cases) {
        frmMain& window = Load();
        for (const Step& step : c.steps) step(window);
        EXPECT_EQ(PhaseStates(window), c.states) << c.phase;
    }
}

TEST_F(MainWindowTest, NoGameResetClearsTheLocalSetUpAndThePanels) {
    // What a game leaves in the panels (a network game's set-up, a hovered unit, its mode word)
    // does not outlive it.
    frmMain& window = Load();
    // Both set-up states get values other than -1, so that the -1 expected below can come only
    // from the reset.
    window.mapSetupState(0);
    window.deckSetupState(1);
    window.SetPanelText("map", "Map: 草原 （最大召喚ユニット： 3体）");
    window.SetPanelText("deck", "Deck: 設定完了");
    // Puts a mode word into the status panel, so the return to "Ready" is a visible change.
    window.NowGameMode(board::cmOtherTurn, board::ModeVerdict::Taken);
    window.ResetMenus();
    EXPECT_EQ(window.mapSetupState(), -1);
    EXPECT_EQ(window.deckSetupState(), -1);
    EXPECT_EQ(window.PanelText("map"), "Map: 未設定");
    EXPECT_EQ(window.PanelText("deck"), "Deck: 未設定");
    EXPECT_EQ(window.PanelText("status"), "Ready");
}

TEST_F(MainWindowTest, EveryModeWritesItsWordAndOnlyStartAndGameOverChangeTheMenus) {
    struct ModeCase {
        std::int32_t mode;
        const char* word;
        bool menusChange;
    };
    // Modes without a word of their own, such as 0, 7, 17 and -1, must still write the panel: they
    // blank it instead of leaving the previous word.
    const std::vector<ModeCase> cases = {
        {0, "", false},
        {1, "Game Start", true},
        {2, "", false},
        {7, "", false},
        {8, "GO!", false},
        {9, "View", false},
        {10, "Move", false},
        {11, "Attack", false},
        {12, "Summon", false},
        {13, "Repair", false},
        {14, "Turn Change", false},
        {15, "Turn Change", false},
        {16, "End Game.", true},
        {17, "", false},
        {-1, "", false},
    };
    for (const ModeCase& c : cases) {
        frmMain& window = Load();
        // A game on the board, so game over shows.
        if (c.mode != 1) window.NowGameMode(1, board::ModeVerdict::Taken);
        // Taken after the preparing start, so a row measures its own mode alone. For mode 16 the
        // string goes from VE to HE at mnuGame; for mode 1 the comparison is with the loaded
        // window.
        const std::string before = PhaseStates(window);
        window.NowGameMode(c.mode, board::ModeVerdict::Taken);
        EXPECT_EQ(window.PanelText("status"), c.word) << c.mode;
        EXPECT_EQ(PhaseStates(window) != before, c.menusChange) << c.mode;
    }
}

TEST_F(MainWindowTest, RefusedRequestLeavesTheWordAndTheMenusWhateverTheBoardHolds) {
    // The board passes its verdict with the request; the window does not ask the board, which
    // holds no game here.
    frmMain& window = Load();
    ASSERT_EQ(window.gSpriteMap()->GameMode(), board::cmNoGame);
    window.NowGameMode(1, board::ModeVerdict::Taken);
    window.NowGameMode(8, board::ModeVerdict::Taken);
    // State after two accepted requests, which the refused ones below must leave as it is.
    const std::string menus = PhaseStates(window);
    // Each of these would show if it were applied: 16 hides the game menu, 10 and 14 write another
    // word, and 0 blanks the panel.
    for (std::int32_t mode : {16, 10, 14, 0}) {
        SCOPED_TRACE(mode);
        window.NowGameMode(mode, board::ModeVerdict::Refused);
        EXPECT_EQ(window.PanelText("status"), "GO!");
        EXPECT_EQ(PhaseStates(window), menus);
    }
    // Control step: the same request with the other verdict does take effect, so the loop above
    // held because of the verdict and not because mode 16 does nothing here.
    window.NowGameMode(16, board::ModeVerdict::Taken);
    EXPECT_EQ(window.PanelText("status"), "End Game.");
    EXPECT_FALSE(window.ItemVisible("mnuGame"));
}

// --- Board menu items ---

TEST_F(MainWindowTest, BoardDrivesTheItemsItNamesAndThePointer) {
    frmMain& window = Load();
    // The board names items by enum value while the window looks them up by string, so these
    // checks also cover the mapping between the two.
    window.SetMenuVisible(board::MenuItem::mnuOpeHr1, false);
    window.SetMenuEnabled(board::MenuItem::mnuOpeAttack, false);
    window.SetMenuVisible(board::MenuItem::mnuGame, true);
    EXPECT_FALSE(window.ItemVisible("mnuOpeHr1"));
    // Checked on the QAction as well as through the window's own query, so the two cannot drift
    // apart.
    EXPECT_FALSE(window.MenuItem("mnuOpeHr1")->isVisible());
    EXPECT_FALSE(window.ItemEnabled("mnuOpeAttack"));
    EXPECT_FALSE(window.MenuItem("mnuOpeAttack")->isEnabled());
    EXPECT_TRUE(window.ItemVisible("mnuGame"));
    EXPECT_FALSE(window.ItemEnabled("mnuGame"));  // the board shows it; the reset disabled it
    // A menu and the item of the same name are one action. A plain item such as mnuGameSave has no
    // menu, and asking for one gives null.
    EXPECT_EQ(window.Menu("mnuGame")->menuAction(), window.MenuItem("mnuGame"));
    EXPECT_EQ(window.Menu("mnuGameSave"), nullptr);

    window.SetMousePointer(board::MousePointer::Hourglass);
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    window.SetMousePointer(board::MousePointer::Default);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

// --- Shortcuts ---

TEST_F(MainWindowTest, ShortcutActsOnlyWhenItsItemAndEveryMenuAboveAreVisibleAndEnabled) {
    // One row: what is set up, the item whose shortcut is pressed, and whether its action must
    // trigger.
    struct ShortcutCase {
        const char* what;
        std::vector<Step> steps;
        const char* item;
        bool acts;
    };
    // Several rows have an item that is itself visible and enabled under a menu that is not. After
    // set-up and start, mnuOperateStart reads VE but mnuOperate is hidden, so F4 must do nothing.
    // The "single play" and "deck editor" rows disable a menu one level and, for the deck editor,
    // the top level above the item. The save row prepares a file dialog answer because its
    // shortcut really runs the save.
    const std::vector<ShortcutCase> cases = {
        {"save without a game (game menu hidden)", {}, "mnuGameSave", false},
        {"save in a game",
         {Mode(1), [this](frmMain&) { ports_.host.AnswerFileDialog(""); }},
         "mnuGameSave",
         true},
        {"turn end after game over", {Mode(1), Mode(16)}, "mnuGameTurnEnd", false},
        {"map list with the set-up menu disabled", {}, "mnuOperateMap", false},
        {"map list in the set-up", {kSetUpReady}, "mnuOperateMap", true},
        {"start under a running game", {kSetUpReady, Mode(1)}, "mnuOperateStart", false},
        {"map window toggle without a game", {}, "mnuWindowMap", false},
        {"map window toggle in a game", {Mode(1)}, "mnuWindowMap", true},
        {"single play from a nested menu", {}, "mnuFileNewSingle", true},
        {"single play with the new-game menu disabled", {Disable("mnuFileNew")}, "mnuFileNewSingle",
         false},
        {"deck editor with the file menu disabled", {Disable("mnuFile")}, "mnuFileDeckCreate", false},
    };
    for (const ShortcutCase& c : cases) {
        frmMain& window = Load();
        // Qt matches window shortcuts against the active window, so the window has to be shown and
        // activated before the key press.
        window.show();
        QApplication::setActiveWindow(&window);
        for (const Step& step : c.steps) step(window);
        int triggered = 0;
        QObject::connect(window.MenuItem(c.item), &QAction::triggered, [&] { ++triggered; });
        // The key is sent through the shortcut path. Calling trigger() instead would bypass the
        // menus above the item, which are what this test is about.
        PressShortcut(window, c.item);
        EXPECT_EQ(triggered, c.acts ? 1 : 0) << c.what;
    }
}

// --- Closing ---

TEST_F(MainWindowTest, ClosingAsksOnlyWhileAGameRunsAndCancelKeepsEverything) {
    // One row: the board's mode at the close request, whether the question appears, the answer
    // given to it, and whether the window closes. Where nothing is asked, the answer is a filler.
    struct CloseCase {
        std::int32_t mode;
        bool asks;
        MsgAnswer answer;
        bool closes;
    };
    const std::vector<CloseCase> cases = {
        {board::cmNoGame, false, MsgAnswer::OK, true},
        {board::cmIdle, true, MsgAnswer::Cancel, false},
        {board::cmIdle, true, MsgAnswer::OK, true},
        {board::cmOtherTurn, true, MsgAnswer::Cancel, false},
        {board::cmOtherTurn, true, MsgAnswer::OK, true},
        {board::cmGameOver, false, MsgAnswer::OK, true},
    };
    for (const CloseCase& c : cases) {
        // An earlier row that closed has stored MainLeft. Without this removal, a cancelled row
        // would find "1000" where it expects nothing.
        std::filesystem::remove(folder_.Path() / "Vasq.ini");
        frmMain& window = Load();
        window.show();
        // The mode is set on the board and not through NowGameMode(), since the question depends
        // on the board's game. The check after it makes sure the board took the mode before the
        // close is judged.
        window.gSpriteMap()->SetMode(c.mode);
        ASSERT_EQ(window.gSpriteMap()->GameMode(), c.mode);
        // Counting from here makes boxes recorded before this close request irrelevant.
        const std::size_t boxesBefore = ports_.host.boxes.size();
        if (c.asks) ports_.host.ExpectBox("終了確認", c.answer);
        int unloaded = 0;
        QObject::connect(&window, &frmMain::Unloaded, [&] { ++unloaded; });

        // QWidget::close() returns false when the close event was ignored, which is how a
        // cancelled question reaches the caller.
        EXPECT_EQ(window.close(), c.closes) << c.mode;

        // This must be an ASSERT: back() below would be undefined on an empty list.
        ASSERT_EQ(ports_.host.boxes.size(), boxesBefore + (c.asks ? 1 : 0)) << c.mode;
        if (c.asks) {
            const board::MsgBoxRequest& box = ports_.host.boxes.back();
            EXPECT_EQ(box.prompt, "ゲームを終了します。よろしいですか？");
            EXPECT_EQ(box.buttons, board::MsgButtons::OKCancel);
            EXPECT_EQ(box.icon, board::MsgIcon::Question);
        }
        EXPECT_EQ(unloaded, c.closes ? 1 : 0) << c.mode;
        EXPECT_EQ(window.isVisible(), !c.closes) << c.mode;
        // Closing releases the board and the global status, while the save data object outlives
        // the close. After Cancel all three are still there.
        EXPECT_EQ(window.gSpriteMap() != nullptr, !c.closes) << c.mode;
        EXPECT_EQ(window.gGlobalStatus() != nullptr, !c.closes) << c.mode;
        EXPECT_NE(window.gControlSaveData(), nullptr) << c.mode;
        // The place is written only by a close that goes through. 1000 is the default left edge,
        // since the row began without a settings file.
        EXPECT_EQ(StoredSetting(model::Settings::MainLeft), c.closes ? "1000" : "") << c.mode;
    }
}

TEST_F(MainWindowTest, ExitItemClosesTheWindow) {
    frmMain& window = Load();
    window.show();
    window.MenuItem("mnuFileExit")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.gSpriteMap(), nullptr);
}

// A child window that counts its close requests and can turn them down.
class RefusingChild : public QWidget {
public:
    bool refuse = false;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeRequests;
        // A QCloseEvent arrives accepted, so doing nothing lets the close proceed, and ignore() is
        // what stops it.
        if (refuse) event->ignore();
    }
};

TEST_F(MainWindowTest, ChildWindowsCloseFirstAndOneThatRefusesKeepsTheProgramRunning) {
    for (const bool refuse : {false, true}) {
        frmMain& window = Load();
        window.show();
        auto* child = new RefusingChild;
        child->refuse = refuse;
        window.AddChildForm(child)->show();
        bool closingSeen = false;
        // Reads Closing() while Unloaded is being emitted: the flag must already be set when
        // listeners run, not merely after close() has returned.
        QObject::connect(&window, &frmMain::Unloaded, [&] { closingSeen = window.Closing(); });

        EXPECT_EQ(window.close(), !refuse);
        // One request in both rounds: an agreeing child is not asked again later in the close, and
        // a refusing one is not asked a second time.
        EXPECT_EQ(child->closeRequests, 1);
        EXPECT_EQ(closingSeen, !refuse);
        EXPECT_EQ(window.Closing(), !refuse);
        EXPECT_EQ(window.gSpriteMap() == nullptr, !refuse);
    }
}

// A map choice window that reports when it is closed.
class RecordingChoiceWindow : public model::MapChoiceWindow {
public:
    // The flag belongs to the factory and is held by reference, so the factory must outlive the
    // windows it makes.
    explicit RecordingChoiceWindow(bool& open) : open_(open) { open_ = true; }
    // Destruction is what counts as closed here. Hide() does not touch the flag, so a window that
    // is merely hidden still reads as open.
    ~RecordingChoiceWindow() override { open_ = false; }
    void ClearMapNames() override {}
    void AddMapName(const std::string&) override {}
    void SelectFirstMapName() override {}
    void SetMapDetail(const std::string&) override {}
    void Show(const model::MapChoiceOwner*) override {}
    void Hide() override {}

private:
    bool& open_;
};

class RecordingChoiceFactory : public model::MapChoiceWindowFactory {
public:
    bool open = false;
    // Both kinds of form give the same recording window, so the test does not depend on which one
    // the list asks for.
    std::unique_ptr<model::MapChoiceWindow> CreateSetForm(model::MapChoiceEvents&) override {
        return std::make_unique<RecordingChoiceWindow>(open);
    }
    std::unique_ptr<model::MapChoiceWindow> CreateSetModalForm(model::MapChoiceEvents&) override {
        return std::make_unique<RecordingChoiceWindow>(open);
    }
};

TEST_F(MainWindowTest, ClosingTheMainWindowClosesAnOpenMapList) {
    frmMain& window = Load();
    window.show();
    RecordingChoiceFactory choices;
    auto mapList = std::make_unique<model::MapList>();
    mapList->ShowList(choices, &window);
    // The main window takes over the list, and through it the open choice window. The local
    // pointer is empty afterwards.
    window.mvarmlMapdisplay(std::move(mapList));
    // Without a window that is open beforehand, the closed check below would pass for nothing.
    ASSERT_TRUE(choices.open);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(choices.open);
    EXPECT_EQ(window.mvarmlMapdisplay(), nullptr);
}

TEST_F(MainWindowTest, WindowMenuListsTheShownChildWindows) {
    frmMain& window = Load();
    window.show();
    auto* shown = new QWidget;
    shown->setWindowTitle(QStringLiteral("戦闘結果"));
    window.AddChildForm(shown)->show();
    // Added but not shown, so it must be missing from the menu although the main window holds it.
    auto* hidden = new QWidget;
    hidden->setWindowTitle(QStringLiteral("MapForm"));
    QMdiSubWindow* hiddenFrame = window.AddChildForm(hidden);
    EXPECT_FALSE(hiddenFrame->isVisible());

    QMenu* menu = window.Menu("mnuWindow");
    for (int opening = 0; opening < 2; ++opening) {  // rebuilt, not appended, at every opening
        // The signal is emitted by hand, which rebuilds the list without opening a menu on the
        // screen.
        emit menu->aboutToShow();
        std::vector<std::string> entries;
        for (const QAction* action : menu->actions()) {
            entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        }
        // The fixed items come first, then a separator and the numbered children. The second round
        // expects the same five entries; appending would give more.
        EXPECT_EQ(entries,
                  (std::vector<std::string>{"マップ表示切換(&M)", "情報ウィンドウ表示切換(&A)",
                                            "戦闘結果表示切換(&C)", "-", "&1 戦闘結果"}));
    }
}

// --- Geometry ---

struct GeometryCase {
    const char* what;
    const char* storedBefore;  // the [Settings] lines, or nullptr for no file
    QRect placedAt;            // frame position and inner size in pixels after the load step
    // Runs between placing and closing, in the role of the user moving the window.
    std::function<void(frmMain&)> userAction;
    std::vector<const char*> storedAfter;  // MainLeft, MainTop, MainWidth, MainHeight
};

// There are 15 twips to a pixel, so the default 1000 becomes 66.67 and is placed at 67. An
// untouched window writes its stored value back with the fraction dropped: 1234.5 is placed at 82
// but stored as 1234, not as 82 * 15 = 1230. Reopening therefore does not make the place creep.
TEST_F(MainWindowTest, GeometryIsReadAtLoadAndWrittenAtCloseInTwips) {
    const auto none = [](frmMain&) {};
    const std::vector<GeometryCase> cases = {
        {"missing file", nullptr, QRect(67, 67, 667, 500), none, {"1000", "1000", "10000", "7500"}},
        {"stored 0",
         "MainLeft=0\r\nMainTop=0\r\nMainWidth=0\r\nMainHeight=0\r\n",
         QRect(67, 67, 667, 500),
         none,
         {"1000", "1000", "10000", "7500"}},
        {"stored fraction",
         "MainLeft=1234.5\r\nMainTop=300\r\nMainWidth=9000.75\r\nMainHeight=6000\r\n",
         QRect(82, 20, 600, 400),
         none,
         {"1234", "300", "9000", "6000"}},
        // A place out of sight comes back inside the screen and is kept so.
        {"negative place",
         "MainLeft=-1500\r\nMainTop=-30\r\n",
         QRect(0, 0, 667, 500),
         none,
         {"0", "0", "10000", "7500"}},
        {"moved and resized",
         nullptr,
         QRect(67, 67, 667, 500),
         [](frmMain& w) {
             // After a user change the pixels count: 100 * 15 = 1500 and 50 * 15 = 750 for the
             // place, 700 * 15 = 10500 and 520 * 15 = 7800 for the size.
             w.move(100, 50);
             w.resize(700, 520);
         },
         {"1500", "750", "10500", "7800"}},
    };
    for (const GeometryCase& c : cases) {
        // Each closed row leaves a file behind, and a row with a null storedBefore needs to start
        // without one.
        std::filesystem::remove(folder_.Path() / "Vasq.ini");
        if (c.storedBefore) {
            folder_.Write("Vasq.ini", std::string("[Settings]\r\n") + c.storedBefore);
        }
        frmMain& window = Load();
        window.show();
        // This compares before the user action, so a wrong place at load is not hidden by the
        // later move.
        EXPECT_EQ(QRect(window.pos(), window.size()), c.placedAt) << c.what;
        c.userAction(window);
        ASSERT_TRUE(window.close()) << c.what;
        const std::vector<std::string> stored = {
            StoredSetting(model::Settings::MainLeft), StoredSetting(model::Settings::MainTop),
            StoredSetting(model::Settings::MainWidth), StoredSetting(model::Settings::MainHeight)};
        EXPECT_EQ(stored, std::vector<std::string>(c.storedAfter.begin(), c.storedAfter.end()))
            << c.what;
    }
}

TEST_F(MainWindowTest, PlaceStoredOnALargerScreenComesBackInsideThisOne) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // One and a half screens wide and high, starting in the middle of the screen.
    const int storedWidth = screen.width() * 3 / 2;
    // Half a screen high fits, so the height must survive; the width of one and a half screens
    // cannot.
    const int height = screen.height() / 2;
    // The left edge starts in mid-screen and the top edge at the last line, so the stored window
    // sticks out on the right and at the bottom.
    folder_.Write("Vasq.ini", "[Settings]\r\nMainLeft=" + std::to_string(qtkit::PixelsToTwips(screen.center().x())) +
                                  "\r\nMainTop=" + std::to_string(qtkit::PixelsToTwips(screen.bottom())) +
                                  "\r\nMainWidth=" + std::to_string(qtkit::PixelsToTwips(storedWidth)) +
                                  "\r\nMainHeight=" + std::to_string(qtkit::PixelsToTwips(height)) + "\r\n");
    frmMain& window = Load();
    window.show();
    // The whole window, frame included, is on the screen: moved to its left edge, and narrowed
    // by the frame.
    EXPECT_TRUE(screen.contains(window.frameGeometry()));
    EXPECT_EQ(window.x(), screen.left());
    EXPECT_LT(window.width(), screen.width());
    // The window was moved up, not shortened.
    EXPECT_EQ(window.height(), height);
    // Read before closing, to compare the stored width with what was on the screen.
    const int width = window.width();
    ASSERT_TRUE(window.close());
    // The corrected place is what gets stored, not the one read from the file.
    EXPECT_EQ(StoredSetting(model::Settings::MainLeft), std::to_string(qtkit::PixelsToTwips(screen.left())));
    EXPECT_EQ(StoredSetting(model::Settings::MainWidth), std::to_string(qtkit::PixelsToTwips(width)));
    EXPECT_EQ(StoredSetting(model::Settings::MainHeight), std::to_string(qtkit::PixelsToTwips(height)));
}

TEST_F(MainWindowTest, ClosingWhileMinimisedKeepsTheStoredPlace) {
    const std::string before =
        "[Settings]\r\nMainLeft=3000\r\nMainTop=1500\r\nMainWidth=12000\r\nMainHeight=9000\r\n";
    folder_.Write("Vasq.ini", before);
    frmMain& window = Load();
    window.showMinimized();
    // A move while minimised must not count. If it were stored, MainLeft and MainTop would read
    // 150, which is 10 * 15.
    window.move(10, 10);
    ASSERT_TRUE(window.close());
    window_.reset();  // the board's end writes its own keys; the main window's must be untouched
    EXPECT_EQ(StoredSetting(model::Settings::MainLeft), "3000");
    EXPECT_EQ(StoredSetting(model::Settings::MainTop), "1500");
    EXPECT_EQ(StoredSetting(model::Settings::MainWidth), "12000");
    EXPECT_EQ(StoredSetting(model::Settings::MainHeight), "9000");
}

// --- Status bar panels ---

TEST(StatusPanelTest, LongTextIsCutBeforeItsBracketedEnd) {
    // Widths are measured with the current font and not written as pixel numbers, so the test
    // holds whichever font the machine has.
    const QFontMetrics metrics(QApplication::font());
    const QString count = QStringLiteral(" （ユニット数： 12体）");
    const QString name = QStringLiteral("Deck: とてもとても長い名前のデッキファイル");
    const int whole = metrics.horizontalAdvance(name + count);
    // Room enough: the whole text.
    EXPECT_EQ(ui::StatusPanel::FittedText(name + count, metrics, whole), name + count);
    // Less room: the name is cut, the count stays whole.
    const QString cut = ui::StatusPanel::FittedText(name + count, metrics, whole * 2 / 3);
    // At two thirds of the width the bracketed count still fits, so the cut has to fall inside the
    // name, after its "Deck: " prefix.
    EXPECT_TRUE(cut.endsWith(count)) << cut.toStdString();
    EXPECT_TRUE(cut.startsWith(QStringLiteral("Deck: ")));
    EXPECT_LE(metrics.horizontalAdvance(cut), whole * 2 / 3);
    // No room even for the count, or no bracketed end: cut on the right.
    const QString tiny = ui::StatusPanel::FittedText(name + count, metrics, metrics.horizontalAdvance(count) / 2);
    // Half the width of the count cannot hold the count, so keeping it whole is no longer
    // possible. Staying within the width comes first.
    EXPECT_FALSE(tiny.endsWith(count));
    EXPECT_LE(metrics.horizontalAdvance(tiny), metrics.horizontalAdvance(count) / 2);
    EXPECT_TRUE(ui::StatusPanel::FittedText(name, metrics, whole / 2).endsWith(QStringLiteral("…")));
}

TEST_F(MainWindowTest, LongDeckNameKeepsTheUnitCountInSightAndThePanelKeepsTheWholeText) {
    frmMain& window = Load();
    // Small enough that the long deck text cannot fit its panel.
    window.resize(600, 400);
    window.show();
    // Lets the layout settle, since the text is fitted to the panel's real width.
    QApplication::processEvents();
    const std::string text = "Deck: とてもとても長い名前のデッキファイルですよ本当に長いのです （ユニット数： 12体）";
    window.SetPanelText("deck", text);
    QApplication::processEvents();
    // Callers get back what they set; the shortening affects the display alone.
    EXPECT_EQ(window.PanelText("deck"), text);
    const ui::StatusPanel* deck = nullptr;
    for (const ui::StatusPanel* panel : window.statusBar()->findChildren<ui::StatusPanel*>()) {
        // The panel is recognised by its full text, because its displayed text is the shortened
        // one.
        if (panel->FullText().toStdString() == text) deck = panel;
    }
    ASSERT_NE(deck, nullptr);
    EXPECT_TRUE(deck->text().endsWith(QStringLiteral("（ユニット数： 12体）"))) << deck->text().toStdString();
    // Proves that a cut took place. Otherwise the ending check above would pass on the uncut text.
    EXPECT_NE(deck->text().toStdString(), text);
    EXPECT_LE(deck->fontMetrics().horizontalAdvance(deck->text()), deck->contentsRect().width());
    // The panel itself must stay inside the bar: a long text may not widen it past the right edge.
    EXPECT_LT(deck->geometry().right(), window.statusBar()->width());
}

// --- Status bar texts ---

class StatusTextTest : public MainWindowTest {
protected:
    // Builds a weapon from the values that the panel texts depend on; the first and last arguments
    // of initWeaponData() are fixed at 1.
    static model::UnitWeaponRef Weapon(std::int16_t type, std::int16_t range, std::int32_t attack,
                                       std::int32_t magic, std::int32_t field,
                                       std::int16_t fieldType, std::int16_t effect) {
        auto weapon = std::make_shared<model::UnitWeapon>();
        weapon->initWeaponData(1, type, range, attack, magic, field, fieldType, effect, 1);
        return weapon;
    }

    static model::UnitDataRef Type(const std::string& name, std::int32_t defence,
                                   std::int32_t magicResist, std::int16_t fieldDefence,
                                   std::int16_t offensive, std::int16_t defensive,
                                   const std::vector<model::UnitWeaponRef>& weapons) {
        auto type = std::make_shared<model::UnitData>();
        // The fixed values return in the expected texts: 40 as HP, 3 as 移, 6 as 速 and 2 as Size.
        // EXPECT is used because ASSERT needs a function returning void. The weapon count passed
        // must match the list.
        EXPECT_TRUE(type->initUnitData(7, name, 1.5f, 40, 3, defence, magicResist, fieldDefence, 6,
                                       2, offensive, defensive, "", "", 0,
                                       static_cast<std::int16_t>(weapons.size()), weapons));
        return type;
    }
};

TEST_F(StatusTextTest, DisplayDataWritesTheTypeAndItsWeaponsIntoMapAndDeckPanels) {
    struct DataCase {
        const char* what;
        model::UnitDataRef type;
        std::string text;
        const char* mapPanel;
        const char* deckPanel;
    };
    // Values of zero leave their part out, so スライム shows no defence. A single weapon has no
    // number, several are numbered from 1. Effect 1 gives 毒 and effect 3 gives 毒、糸, so effects
    // combine as bits. A given text replaces name, Size, HP and 移, after which 速 and the defences
    // follow as usual.
    const std::vector<DataCase> cases = {
        {"one plain weapon", Type("スライム", 0, 0, 0, 0, 0, {Weapon(1, 1, 10, 0, 0, 0, 0)}), "",
         "スライム Size:2 HP:40 移:3 速:6", "近接 射:1 物攻:10"},
        {"every part",
         Type("ドラゴン", 4, 2, 1, 1, 8,
              {Weapon(2, 3, 0, 8, 0, 0, 0), Weapon(1, 1, 12, 0, 5, 2, 1),
               Weapon(3, 2, 6, 0, 0, 0, 3)}),
         "", "ドラゴン Size:2 HP:40 移:3 速:6 物防:4 魔防:2 属防:火",
         "1.遠距離 射:3 魔攻:8 2.近接 射:1 物攻:12 風攻:5 毒 3.広域 射:2 物攻:6 毒、糸 ２回攻撃 "
         "飛行"},
        {"given first part", Type("ゴーレム", 0, 3, 0, 16, 0, {Weapon(1, 1, 0, 0, 7, 4, 0)}),
         "ゴーレム HP:10/40", "ゴーレム HP:10/40 速:6 魔防:3", "近接 射:1 地攻:7 防御力無視"},
        {"no weapons", Type("壁", 0, 0, 0, 0, 0, {}), "", "壁 Size:2 HP:40 移:3 速:6", ""},
    };
    // One window serves all rows, so a row must overwrite what the row before it wrote. The last
    // row, with no weapons, shows that old weapon text is cleared.
    frmMain& window = Load();
    for (const DataCase& c : cases) {
        window.DisplayData(*c.type, c.text);
        EXPECT_EQ(window.PanelText("map"), c.mapPanel) << c.what;
        EXPECT_EQ(window.PanelText("deck"), c.deckPanel) << c.what;
    }
}

TEST_F(StatusTextTest, DisplayStatusShowsTheUnitsStateOrClearsBothPanels) {
    const model::UnitDataRef type = Type("ナイト", 3, 0, 0, 0, 0, {Weapon(1, 1, 9, 0, 0, 0, 0)});
    frmMain& window = Load();

    // The panels hold their start texts at this point, so clearing them is a real change.
    window.DisplayStatus(nullptr);
    EXPECT_EQ(window.PanelText("map"), "");
    EXPECT_EQ(window.PanelText("deck"), "");

    model::UnitInformation unit;
    unit.CreateUnitInfo(1, 0, type.get(), -1);
    unit.Reset(5);
    // One move point is left of the type's 3, and 15 damage takes HP from 40 to 25, giving
    // "HP:25/40 移:1/3" below.
    unit.myuuRestMovePoint(1);
    unit.Damage(15);
    window.DisplayStatus(&unit);
    EXPECT_EQ(window.PanelText("map"), "ナイト Size:2 HP:25/40 移:1/3 速:6 物防:3");
    EXPECT_EQ(window.PanelText("deck"), "近接 射:1 物攻:9");

    // The condition adds its part between 移 and 速 and leaves the rest of the line alone. A healthy
    // unit shows no 状 part.
    unit.myuuCondition(model::ucPoisoned);
    window.DisplayStatus(&unit);
    EXPECT_EQ(window.PanelText("map"), "ナイト Size:2 HP:25/40 移:1/3 状:毒 速:6 物防:3");

    // Clearing is repeated after a unit was shown, as when the pointer leaves it.
    window.DisplayStatus(nullptr);
    EXPECT_EQ(window.PanelText("map"), "");
    EXPECT_EQ(window.PanelText("deck"), "");
}

}  // namespace
}  // namespace vasq::test
