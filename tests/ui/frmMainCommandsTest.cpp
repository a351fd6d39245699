// The main window's commands on a real board with fake board windows: the local set-up through
// the map list and the deck dialog, starting, saving, loading and closing a game, and the
// commands that only hand over to the board.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include "model/GlobalStatus.h"
#include "platform/CodePage.h"
#include "ui/MainWindowFixture.h"
#include "ui/MapChoiceWindows.h"
#include "ui/MapFolder.h"
#include "ui/SummonForm.h"

namespace vasq::test {
namespace {

using board::MsgAnswer;
using ui::frmMain;

// A deck file is a count followed by that many records of a quoted id and name, each on its own
// line. The refused decks further down each break one part of this form.
const std::string kTwoKnights = "2\r\n\"1\",\"Knight\"\r\n\"1\",\"Knight\"\r\n";
const std::string kMapPanel = "Map: 小さな野原 （最大召喚ユニット： 3体）";
// The panel shows the file name without .dec and the number of units, here blue from blue.dec and
// 2 from kTwoKnights.
const std::string kDeckPanel = "Deck: blue （ユニット数： 2体）";

class CommandsTest : public MainWindowTest {
protected:
    // The files must exist before a command looks for them: small.ini feeds the map list, blue.dec
    // is the deck picked in the dialog, and the board refuses to start without ~COM1.deck.
    void SetUp() override {
        MainWindowTest::SetUp();
        WriteMapFile(folder_, "small.ini", SmallMap("小さな野原", 3), "練習用の野原");
        folder_.Write("~COM1.deck", kTwoKnights);
        folder_.Write("blue.dec", kTwoKnights);
    }

    void TearDown() override {
        // Each scripted dialog answer and expected message box must have been used up. A box that
        // never appeared is therefore reported here and not at the line that expected it.
        EXPECT_TRUE(ports_.host.ScriptDone());
        MainWindowTest::TearDown();
        // Closed windows are released through deferred deletion, which waits for an event loop.
        // The tests run none, so the pending deletions are delivered by hand before the next test
        // begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string PathOf(const std::string& file) const { return (folder_.Path() / file).string(); }

    // Runs a menu item as the user does: only an item that the menus offer now.
    void Trigger(const char* item) {
        // trigger() does not ask whether the item's menu is visible, so the helper checks this
        // first. A failed ASSERT leaves only this helper; the calling test goes on, with the item
        // not triggered.
        QAction* action = window_->MenuItem(item);
        ASSERT_TRUE(window_->Reachable(action)) << item;
        action->trigger();
    }

    // The map list on the screen; null when none is shown.
    static ui::MapChoiceForm* ShownMapList() {
        // Searches the application's top-level widgets and not the window's pointer, so a list
        // that the main window has lost track of is still found, and a second visible one is a
        // failure.
        ui::MapChoiceForm* shown = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<ui::MapChoiceForm*>(widget);
            if (!form || !form->isVisible()) continue;
            EXPECT_EQ(shown, nullptr) << "two map lists";
            shown = form;
        }
        return shown;
    }

    void OpenMapList() {
        Trigger("mnuOperateMap");
        ASSERT_NE(ShownMapList(), nullptr);
    }

    void DecideMap() {
        ui::MapChoiceForm* list = ShownMapList();
        ASSERT_NE(list, nullptr);
        list->comChoose()->click();
    }

    // The answer is queued before the command because the dialog is asked for while the command
    // runs. An empty path stands for a cancelled dialog.
    void OpenDeck(const std::string& path) {
        ports_.host.AnswerFileDialog(path);
        Trigger("mnuOperateDeck");
    }

    // Takes a new window to the point where the game can start: single game chosen, map decided,
    // deck opened. The first step has to come first, since the map and deck items are offered only
    // after it.
    frmMain& ReadyWindow() {
        frmMain& window = Load();
        window.show();
        Trigger("mnuFileNewSingle");
        OpenMapList();
        DecideMap();
        OpenDeck(PathOf("blue.dec"));
        return window;
    }

    // Continues from ReadyWindow through the start command, so the board waits in its idle mode on
    // turn 0, with the small map and both armies in place.
    frmMain& RunningGame() {
        frmMain& window = ReadyWindow();
        Trigger("mnuOperateStart");
        EXPECT_EQ(window.gSpriteMap()->GameMode(), board::cmIdle);
        return window;
    }

    bool StartOffered() const {
        return window_->Reachable(window_->MenuItem("mnuOperateStart"));
    }
};

// --- Set-up ---

TEST_F(CommandsTest, MapAndDeckInEitherOrderMakeTheSetUpReady) {
    for (const bool mapFirst : {true, false}) {
        SCOPED_TRACE(mapFirst ? "map first" : "deck first");
        frmMain& window = Load();
        window.show();
        EXPECT_FALSE(window.Reachable(window.MenuItem("mnuOperateMap")));
        Trigger("mnuFileNewSingle");
        // Two lambdas have different types, so both are stored as std::function; otherwise the
        // conditional expressions that pick the order would not compile.
        const std::function<void()> map = [&] {
            OpenMapList();
            DecideMap();
        };
        const std::function<void()> deck = [&] { OpenDeck(PathOf("blue.dec")); };
        (mapFirst ? map : deck)();
        EXPECT_FALSE(StartOffered());
        EXPECT_EQ(window.PanelText("status"), "Ready");
        (mapFirst ? deck : map)();

        EXPECT_TRUE(StartOffered());
        EXPECT_EQ(window.PanelText("status"), "GO!");
        EXPECT_EQ(window.PanelText("map"), kMapPanel);
        EXPECT_EQ(window.PanelText("deck"), kDeckPanel);
        // The map state is -1 while no map is set, 1 while the list is open without one, and 0
        // once a map is decided. The deck state goes from -1 to 1.
        EXPECT_EQ(window.mapSetupState(), 0);
        EXPECT_EQ(window.deckSetupState(), 1);
        EXPECT_EQ(ShownMapList(), nullptr);
        EXPECT_EQ(window.mvarmlMapdisplay(), nullptr);
        EXPECT_EQ(window.gSpriteMap()->NowMap()->MapName(), "小さな野原");
        EXPECT_EQ(window.gGlobalStatus()->ThisGameMode(), 0);

        const auto& [kind, request] = ports_.host.fileDialogs.back();
        EXPECT_EQ(kind, board::FileDialogKind::Open);
        EXPECT_EQ(request.DialogTitle, "Deckを開く");
        EXPECT_EQ(request.Filter, "Deckファイル(*.dec)|*.dec");
        EXPECT_EQ(request.InitDir, folder_.Path().string());  // where the deck editor saves
    }
}

TEST_F(CommandsTest, DeckDialogStartsWhereADeckWasLastTakenOrSaved) {
    folder_.Write("decks/red.dec", kTwoKnights);
    Load().show();
    Trigger("mnuFileNewSingle");
    // Reads the start folder of the latest dialog, so each check needs a dialog opened just before
    // it. A cancelled one is enough and does not move the folder.
    const auto startFolder = [this] { return ports_.host.fileDialogs.back().second.InitDir; };
    ports_.host.AnswerFileDialog("");
    Trigger("mnuOperateDeck");
    EXPECT_EQ(startFolder(), folder_.Path().string());
    OpenDeck(PathOf("decks/red.dec"));
    ports_.host.AnswerFileDialog("");
    Trigger("mnuOperateDeck");
    EXPECT_EQ(startFolder(), (folder_.Path() / "decks").string());

    // A deck the editor saves elsewhere is found where it was saved.
    std::filesystem::create_directories(folder_.Path() / "saved");
    Trigger("mnuFileDeckCreate");
    auto* editor = window_->findChild<ui::SummonForm*>();
    ASSERT_NE(editor, nullptr);
    // Saves a deck through the editor itself: pick a unit in the grid, add it, then decide, which
    // asks for the file name. The main window is told nothing directly, so it must learn the
    // folder from the editor.
    editor->Select(ui::SummonForm::kUnitGrid, 1, 1);
    editor->comPlus_Click();
    ports_.host.AnswerFileDialog(PathOf("saved/mine.dec"));
    editor->comDecision_Click();
    ports_.host.AnswerFileDialog("");
    Trigger("mnuOperateDeck");
    EXPECT_EQ(startFolder(), (folder_.Path() / "saved").string());
}

TEST_F(CommandsTest, DeckFileThatCannotBeUsedShowsWhyAndChangesNothing) {
    struct Case {
        const char* what;
        const char* content;  // nullptr: no such file
    };
    // Each content breaks one rule: a count that is a number and above 0, as many records as it
    // promises (3 announced, 2 given), and a numeric id that the catalogue knows.
    const std::vector<Case> cases = {
        {"no such file", nullptr},
        {"count is no number", "zwei\r\n\"1\",\"Knight\"\r\n"},
        {"count 0", "0\r\n"},
        {"fewer records than the count", "3\r\n\"1\",\"Knight\"\r\n\"1\",\"Knight\"\r\n"},
        {"id is no number", "1\r\n\"Knight\",\"Knight\"\r\n"},
        {"id outside the catalogue", "1\r\n\"99\",\"Knight\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = PathOf("bad.dec");
        // The file of the previous case is removed first, so the case without content really finds
        // no file.
        std::filesystem::remove(file);
        if (c.content) folder_.Write("bad.dec", c.content);
        // Runs once with no deck and once with a good one already chosen, because a refused file
        // must neither count as a deck nor push out the earlier one.
        for (const bool deckBefore : {false, true}) {
            frmMain& window = Load();
            window.show();
            Trigger("mnuFileNewSingle");
            OpenMapList();
            DecideMap();
            if (deckBefore) OpenDeck(PathOf("blue.dec"));
            const std::string deckPanel = window.PanelText("deck");
            const std::string statusPanel = window.PanelText("status");

            ports_.host.ExpectBox("エラー発生");
            OpenDeck(file);

            const board::MsgBoxRequest& box = ports_.host.boxes.back();
            EXPECT_NE(box.prompt.find("このデッキは使えません。"), std::string::npos) << box.prompt;
            // The prompt must be longer than a line break plus the fixed sentence, which means
            // that a reason stands in front of it, whatever its wording.
            EXPECT_GT(box.prompt.size(), std::string("\r\nこのデッキは使えません。").size());
            EXPECT_EQ(box.icon, board::MsgIcon::Critical);
            EXPECT_EQ(box.buttons, board::MsgButtons::OKOnly);
            EXPECT_EQ(window.deckSetupState(), deckBefore ? 1 : -1);
            EXPECT_EQ(window.PanelText("deck"), deckPanel);
            EXPECT_EQ(window.PanelText("status"), statusPanel);
            EXPECT_EQ(StartOffered(), deckBefore);
        }
    }
}

TEST_F(CommandsTest, CancelledDeckDialogChangesNothing) {
    frmMain& window = Load();
    window.show();
    Trigger("mnuFileNewSingle");
    OpenDeck("");
    // Cancelling is no error here and shows no box, unlike a cancelled dialog when a saved game is
    // loaded.
    EXPECT_TRUE(ports_.host.boxes.empty());
    EXPECT_EQ(window.deckSetupState(), -1);
    EXPECT_EQ(window.PanelText("deck"), "Deck: 未設定");
}

TEST_F(CommandsTest, DeckNamedWithoutExtensionShowsItsWholeName) {
    folder_.Write("deck.v2.dec", kTwoKnights);
    folder_.Write("plain", "1\r\n\"1\",\"Knight\"\r\n");
    frmMain& window = Load();
    window.show();
    Trigger("mnuFileNewSingle");
    OpenDeck(PathOf("deck.v2.dec"));
    // Only the last extension is dropped, so deck.v2.dec becomes deck.v2; a name without a dot
    // stays whole.
    EXPECT_EQ(window.PanelText("deck"), "Deck: deck.v2 （ユニット数： 2体）");
    OpenDeck(PathOf("plain"));
    EXPECT_EQ(window.PanelText("deck"), "Deck: plain （ユニット数： 1体）");
}

TEST_F(CommandsTest, MapListOpenTwiceBeepsAndItsCloseBoxLetsItOpenAgain) {
    frmMain& window = Load();
    window.show();
    Trigger("mnuFileNewSingle");
    OpenMapList();
    ui::MapChoiceForm* first = ShownMapList();
    // The menu item stays reachable while the list is open, so the command itself has to notice
    // the open list: it beeps and leaves the first one on the screen.
    Trigger("mnuOperateMap");
    EXPECT_EQ(ports_.host.beeps, 1);
    EXPECT_EQ(ShownMapList(), first);

    first->close();
    // Closing without a decision takes the state from 1 back to -1 and clears the pointer. If the
    // pointer stayed, the next request would only beep.
    EXPECT_EQ(window.mapSetupState(), -1);
    EXPECT_EQ(window.mvarmlMapdisplay(), nullptr);
    OpenMapList();
    EXPECT_EQ(ports_.host.beeps, 1);

    // Closed again after a map was decided, the set-up keeps that map.
    DecideMap();
    OpenMapList();
    ShownMapList()->close();
    EXPECT_EQ(window.mapSetupState(), 0);
    OpenDeck(PathOf("blue.dec"));
    EXPECT_TRUE(StartOffered());
}

TEST_F(CommandsTest, MapListIsOwnedByTheMainWindowAndModeless) {
    frmMain& window = Load();
    window.show();
    Trigger("mnuFileNewSingle");
    OpenMapList();
    ui::MapChoiceForm* list = ShownMapList();
    EXPECT_EQ(list->parentWidget(), &window);
    // A parent would normally place a widget inside the main window; this checks that the list is
    // a separate window although the main window owns it.
    EXPECT_TRUE(list->isWindow());
    EXPECT_EQ(list->windowModality(), Qt::NonModal);
    // The main window's menus go on working while it is open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    OpenDeck(PathOf("blue.dec"));
    EXPECT_EQ(window.deckSetupState(), 1);
}

TEST_F(CommandsTest, DeckWhileTheMapListIsOpen) {
    // In the first round the list is opened a second time after a decision, so a map is already
    // set while it is on the screen. In the second the deck arrives before any map.
    for (const bool mapDecidedBefore : {true, false}) {
        SCOPED_TRACE(mapDecidedBefore ? "a map decided before" : "no map decided yet");
        frmMain& window = Load();
        window.show();
        Trigger("mnuFileNewSingle");
        OpenMapList();
        if (mapDecidedBefore) {
            DecideMap();
            OpenMapList();
        }
        OpenDeck(PathOf("blue.dec"));
        // With a map the list closes; without one it stays, as the only way to a map.
        EXPECT_EQ(ShownMapList() == nullptr, mapDecidedBefore);
        EXPECT_EQ(StartOffered(), mapDecidedBefore);
        EXPECT_EQ(window.mapSetupState(), mapDecidedBefore ? 0 : 1);
        if (!mapDecidedBefore) {
            DecideMap();
            EXPECT_TRUE(StartOffered());
            EXPECT_EQ(window.PanelText("status"), "GO!");
        }
    }
}

// --- Start ---

TEST_F(CommandsTest, StartRunsTheGameAndClosesTheSetUpMenu) {
    frmMain& window = RunningGame();
    EXPECT_FALSE(window.ItemVisible("mnuOperate"));
    EXPECT_FALSE(window.ItemEnabled("mnuOperate"));
    EXPECT_TRUE(window.Reachable(window.MenuItem("mnuGameSave")));
    EXPECT_TRUE(window.Reachable(window.MenuItem("mnuOpeMove")));
    // Turns count from 0, and each turn end adds 1. Later tests use this number to see whether a
    // game was kept or replaced.
    EXPECT_EQ(window.gGlobalStatus()->TrunCount(), 0);
    ASSERT_NE(ports_.windows.mapView, nullptr);
    EXPECT_TRUE(ports_.windows.mapView->visible);
    EXPECT_EQ(ports_.windows.mapView->caption, "小さな野原");
}

TEST_F(CommandsTest, StartThatTheBoardRefusesLeavesTheSetUpOpen) {
    // The set-up itself needs only small.ini and blue.dec and still gets ready; the missing file
    // is noticed when the board builds the armies, so the refusal comes after the start command.
    std::filesystem::remove(folder_.Path() / "~COM1.deck");
    frmMain& window = ReadyWindow();
    ports_.host.ExpectBox("エラー発生");
    Trigger("mnuOperateStart");
    EXPECT_EQ(window.gSpriteMap()->GameMode(), board::cmNoGame);
    // The set-up stays as it was, ready to be mended: its menu and no game menus; but its word
    // says no more that the game can go.
    EXPECT_TRUE(StartOffered());
    EXPECT_TRUE(window.Reachable(window.MenuItem("mnuOperateDeck")));
    EXPECT_EQ(window.PanelText("status"), "Ready");
    EXPECT_EQ(window.PanelText("map"), kMapPanel);
    EXPECT_EQ(window.PanelText("deck"), kDeckPanel);
    EXPECT_FALSE(window.ItemVisible("mnuGame"));
    EXPECT_FALSE(window.ItemVisible("mnuOpe"));

    // With the file back, the same set-up must start at once, without choosing the map and the
    // deck again.
    folder_.Write("~COM1.deck", kTwoKnights);
    Trigger("mnuOperateStart");
    EXPECT_EQ(window.gSpriteMap()->GameMode(), board::cmIdle);
}

// The list belongs to the set-up, so a start must close it and keep the map decided earlier,
// whatever the list had selected.
TEST_F(CommandsTest, MapListLeftOpenClosesWhenTheGameStarts) {
    frmMain& window = ReadyWindow();
    OpenMapList();
    Trigger("mnuOperateStart");
    EXPECT_EQ(ShownMapList(), nullptr);
    EXPECT_EQ(window.mvarmlMapdisplay(), nullptr);
    EXPECT_EQ(window.gSpriteMap()->NowMap()->MapName(), "小さな野原");
}

// --- Save, load, game end ---

TEST_F(CommandsTest, SavedGameLoadsBackAndGoesOnWithTheSavedTurn) {
    frmMain& window = RunningGame();
    const std::string file = PathOf("Save/first.dat");
    ports_.host.AnswerFileDialog(file);
    Trigger("mnuGameSave");
    // Taken before any turn ends, while the board is still in the state that was written. The file
    // holds the same text in the ANSI code page, with one more line break at its end.
    const std::string saved = window.gControlSaveData()->SaveData();
    EXPECT_EQ(folder_.Read("Save/first.dat"), platform::Utf8ToAnsi(saved + "\r\n"));
    EXPECT_EQ(ports_.host.fileDialogs.back().first, board::FileDialogKind::Save);

    // Two turn ends move the running game to turn 2, so the 0 after loading can only come from the
    // file.
    Trigger("mnuGameTurnEnd");
    Trigger("mnuGameTurnEnd");
    ASSERT_EQ(window.gGlobalStatus()->TrunCount(), 2);

    // A game runs: the saved one replaces it without a question.
    ports_.host.AnswerFileDialog(file);
    Trigger("mnuFileOpen");
    EXPECT_EQ(ports_.host.fileDialogs.back().first, board::FileDialogKind::Open);
    EXPECT_EQ(window.gGlobalStatus()->TrunCount(), 0);  // the saved turn goes on
    EXPECT_EQ(window.gSpriteMap()->GameMode(), board::cmIdle);
    EXPECT_TRUE(ports_.host.boxes.empty());
}

TEST_F(CommandsTest, LoadedGameShowsItsOwnMap) {
    frmMain& window = RunningGame();
    // The second map file is written before the list is opened again, so that the new list offers
    // it.
    WriteMapFile(folder_, "second.ini", SmallMap("二つ目の野原", 2), "二つ目");
    const std::string file = PathOf("Save/first.dat");
    ports_.host.AnswerFileDialog(file);
    Trigger("mnuGameSave");
    ports_.host.ExpectBox("終了確認", MsgAnswer::OK);
    Trigger("mnuGameGameEnd");

    // The next set-up shows its map; the load replaces it with the saved game's.
    Trigger("mnuFileNewSingle");
    OpenMapList();
    ui::MapChoiceForm* list = ShownMapList();
    // The entry is found by its text, as the order of the maps in the list is not part of this
    // test.
    list->cmbSelectField()->setCurrentIndex(list->cmbSelectField()->findText("二つ目の野原"));
    DecideMap();
    ASSERT_EQ(window.PanelText("map"), "Map: 二つ目の野原 （最大召喚ユニット： 2体）");
    ports_.host.AnswerFileDialog(file);
    Trigger("mnuFileOpen");
    ASSERT_EQ(window.gSpriteMap()->GameMode(), board::cmIdle);
    EXPECT_EQ(window.PanelText("map"), kMapPanel);

    // A refused load leaves the panel as it is.
    window.SetPanelText("map", "x");
    ports_.host.AnswerFileDialog("");
    ports_.host.ExpectBox("エラー発生");
    Trigger("mnuFileOpen");
    EXPECT_EQ(window.PanelText("map"), "x");
}

TEST_F(CommandsTest, LoadThatFailsSaysSoAndTheGameGoesOn) {
    struct Case {
        const char* what;
        const char* answer;  // the file chosen, relative; "" cancels
        const char* content;
    };
    const std::vector<Case> cases = {
        {"cancelled", "", nullptr},
        {"no such file", "Save/none.dat", nullptr},
        {"not a save", "Save/bad.dat", "これはセーブデータではありません\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmMain& window = RunningGame();
        Trigger("mnuGameTurnEnd");
        if (c.content) folder_.Write(c.answer, c.content);
        // PathOf("") would give the folder itself and not a cancelled dialog, so the empty answer
        // is passed on unchanged.
        ports_.host.AnswerFileDialog(*c.answer ? PathOf(c.answer) : "");
        ports_.host.ExpectBox("データのロードに失敗しました。");
        Trigger("mnuFileOpen");
        const board::MsgBoxRequest& box = ports_.host.boxes.back();
        EXPECT_EQ(box.title, "エラー発生");
        EXPECT_EQ(box.icon, board::MsgIcon::Critical);
        EXPECT_EQ(box.buttons, board::MsgButtons::OKOnly);
        // The turn was advanced to 1 before the load, so a failed load that had already reset the
        // game would show 0 here.
        EXPECT_EQ(window.gGlobalStatus()->TrunCount(), 1);
        EXPECT_EQ(window.gSpriteMap()->GameMode(), board::cmIdle);
        // Cleared so that back() in the next round can only be that round's own box.
        ports_.host.boxes.clear();
    }
}

TEST_F(CommandsTest, SaveThatCannotBePlayedHereSaysItsDataIsBadAndTheGameGoesOn) {
    // One game serves both cases, so the second also proves that the first refused load left a
    // playable board behind.
    frmMain& window = RunningGame();
    const std::string saved = window.gControlSaveData()->SaveData();
    // The first line of the saved text is the map's name. The case for an unknown map replaces
    // just that line and keeps the rest.
    const std::string mapName = saved.substr(0, saved.find("\r\n"));
    struct Case {
        const char* what;
        std::string text;
    };
    std::string offTheMap = saved;
    // The first unit line's cell (its last field) far beyond the map.
    const std::size_t firstUnit = offTheMap.find("0,-1,");
    ASSERT_NE(firstUnit, std::string::npos);
    // Finds the last comma before the end of the unit's line, so the cell is what follows it: in a
    // line ending in ",42" the two digits are replaced by 999999, and the other fields stay valid.
    const std::size_t cellStart = offTheMap.rfind(',', offTheMap.find("\r\n", firstUnit)) + 1;
    offTheMap.replace(cellStart, offTheMap.find("\r\n", firstUnit) - cellStart, "999999");
    const std::vector<Case> cases = {
        {"map not in the folder", "どこにもない地図" + saved.substr(mapName.size())},
        {"unit off the map", offTheMap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trigger("mnuGameTurnEnd");
        folder_.Write("Save/other.dat", platform::Utf8ToAnsi(c.text));
        ports_.host.AnswerFileDialog(PathOf("Save/other.dat"));
        // A file that can be read but not played gets a message different from the one for a file
        // that fails to load.
        ports_.host.ExpectBox("保存されているデータが不正です。");
        Trigger("mnuFileOpen");
        const board::MsgBoxRequest& box = ports_.host.boxes.back();
        EXPECT_EQ(box.prompt, "保存されているデータが不正です。\r\nゲームを開始できません。");
        EXPECT_EQ(box.title, "エラー発生");
        EXPECT_EQ(box.icon, board::MsgIcon::Critical);
        EXPECT_EQ(window.gSpriteMap()->GameMode(), board::cmIdle);
        ports_.host.boxes.clear();
    }
}

TEST_F(CommandsTest, GameEndAsksFirstAndThenTheSetUpStartsAgain) {
    // Cancel comes first and must leave the game running with its menus. OK then closes a game and
    // goes on to a complete new set-up.
    for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::OK}) {
        SCOPED_TRACE(answer == MsgAnswer::OK ? "OK" : "Cancel");
        frmMain& window = RunningGame();
        const int mapWindowsBefore = ports_.windows.created[FakeBoardWindows::kMapView];
        ports_.host.ExpectBox("終了確認", answer);
        Trigger("mnuGameGameEnd");
        const board::MsgBoxRequest& box = ports_.host.boxes.back();
        EXPECT_EQ(box.prompt, "ゲーム画面を閉じます。よろしいですか？");
        EXPECT_EQ(box.buttons, board::MsgButtons::OKCancel);
        EXPECT_EQ(box.icon, board::MsgIcon::Question);
        ports_.host.boxes.clear();
        if (answer != MsgAnswer::OK) {
            EXPECT_EQ(window.gSpriteMap()->GameMode(), board::cmIdle);
            EXPECT_TRUE(window.ItemVisible("mnuGame"));
            continue;
        }
        EXPECT_EQ(window.gSpriteMap()->GameMode(), board::cmNoGame);
        // Closing a game builds the map window anew, so exactly one more must have been created
        // since the count taken before the command.
        EXPECT_EQ(ports_.windows.created[FakeBoardWindows::kMapView], mapWindowsBefore + 1);
        EXPECT_FALSE(window.ItemVisible("mnuGame"));
        EXPECT_FALSE(window.ItemVisible("mnuOpe"));
        EXPECT_TRUE(window.ItemVisible("mnuOperate"));
        EXPECT_EQ(window.mapSetupState(), -1);
        EXPECT_EQ(window.deckSetupState(), -1);
        // Nothing of the closed game or its set-up stays in the status bar.
        EXPECT_EQ(window.PanelText("map"), "Map: 未設定");
        EXPECT_EQ(window.PanelText("deck"), "Deck: 未設定");
        EXPECT_EQ(window.PanelText("status"), "Ready");

        Trigger("mnuFileNewSingle");
        EXPECT_FALSE(StartOffered());
        OpenMapList();
        DecideMap();
        // A map alone is not enough again: the deck chosen for the closed game must have been
        // forgotten and not quietly reused.
        EXPECT_FALSE(StartOffered());
        OpenDeck(PathOf("blue.dec"));
        EXPECT_TRUE(StartOffered());
        Trigger("mnuOperateStart");
        EXPECT_EQ(window.gSpriteMap()->GameMode(), board::cmIdle);
        EXPECT_TRUE(window.Reachable(window.MenuItem("mnuGameSave")));
    }
}

TEST_F(CommandsTest, GameOverKeepsItsWordUntilTheGameIsClosed) {
    frmMain& window = RunningGame();
    board::SpriteMap& board = *window.gSpriteMap();
    // The deciding attack: the defeat ends the game, then the attack's return to idle is refused,
    // and so is every later request.
    board.SetMode(board::cmGameOver);
    // Requests after the end of the game must not change the mode, and must not replace the status
    // word either; both are checked below.
    board.SetMode(board::cmIdle);
    board.SetMode(board::cmTurnEnd);
    ASSERT_EQ(board.GameMode(), board::cmGameOver);
    EXPECT_EQ(window.PanelText("status"), "End Game.");
    EXPECT_FALSE(window.ItemVisible("mnuOpe"));
    // The board can still be looked at after the end, so the map window's menu item stays enabled
    // while the operation menu is gone.
    EXPECT_TRUE(window.ItemEnabled("mnuWindowMap"));

    // Closed as "ゲーム終了(&G)" or the server's game end closes it.
    window.ResetMenus();
    board.ResetBoard(true);
    EXPECT_EQ(window.PanelText("status"), "Ready");
    Trigger("mnuFileNewSingle");
    OpenMapList();
    DecideMap();
    // The word changes only when map and deck are both set, so after the map alone it must still
    // be the plain one.
    EXPECT_EQ(window.PanelText("status"), "Ready");
    OpenDeck(PathOf("blue.dec"));
    EXPECT_EQ(window.PanelText("status"), "GO!");
}

// --- Commands handed to the board ---

TEST_F(CommandsTest, GameOperationAndWindowItemsReachTheBoard) {
    using Check = std::function<bool(const frmMain&, const FakeBoardWindows&)>;
    struct Case {
        const char* item;
        Check done;
        bool ownUnitSelected = false;  // army 0's unit, in its second turn, instead of its Master
    };
    const auto mode = [](std::int32_t expected) -> Check {
        return [expected](const frmMain& w, const FakeBoardWindows&) {
            return w.gSpriteMap()->GameMode() == expected;
        };
    };
    int summonWindowsShown = 0;
    // The fake summon window is created only during the command, so the counter is attached
    // through the creation hook. Both lambdas refer to the local counter, which lives as long as
    // the test body.
    ports_.windows.onSummonChoice = [&](FakeSummonChoice& window) {
        window.onShowModal = [&](FakeSummonChoice&) { ++summonWindowsShown; };
    };
    const std::vector<Case> cases = {
        {"mnuOpeMove", mode(board::cmMove)},
        {"mnuOpeAttack", mode(board::cmAttack), true},
        {"mnuOpeRepair", mode(board::cmRepair)},
        {"mnuOpeSummon", [&](const frmMain&, const FakeBoardWindows&) { return summonWindowsShown == 1; }},
        {"mnuOpeData",
         [](const frmMain&, const FakeBoardWindows& w) { return w.unitDetail && w.unitDetail->visible; }},
        {"mnuWindowMap",
         [](const frmMain&, const FakeBoardWindows& w) { return w.mapView && !w.mapView->visible; }},
        {"mnuWindowAllStatus",
         [](const frmMain&, const FakeBoardWindows& w) { return w.allArmies && !w.allArmies->visible; }},
        {"mnuWindowCombat",
         [](const frmMain&, const FakeBoardWindows& w) { return w.combatResult && w.combatResult->visible; }},
        {"mnuGameTurnEnd",
         [](const frmMain& window, const FakeBoardWindows&) {
             return window.gGlobalStatus()->TrunCount() == 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        summonWindowsShown = 0;
        frmMain& window = RunningGame();
        // The command for this window is expected to hide it, so it has to be visible first;
        // otherwise the check would be true too early.
        ports_.windows.allArmies->visible = true;
        if (c.ownUnitSelected) {
            // Two turn ends bring the turn back to army 0, and the unit is then selected by its
            // cell through the same call the army list uses. Each game starts afresh, so the other
            // cases still act on the Master.
            Trigger("mnuGameTurnEnd");
            Trigger("mnuGameTurnEnd");
            window.gSpriteMap()->frmAllStatus_UnitShow(kSmallMapFirstUnitCell);
        }
        ASSERT_FALSE(c.done(window, ports_.windows));
        Trigger(c.item);
        EXPECT_TRUE(c.done(window, ports_.windows));
    }
}

TEST_F(CommandsTest, DeckEditorKeepsThePanelsAndOnlyTheLatestOnePutsThemBack) {
    frmMain& window = Load();
    // Opens an editor from the menu and gives the one that was not there before.
    auto openEditor = [&] {
        const auto before = window.findChildren<ui::SummonForm*>();
        Trigger("mnuFileDeckCreate");
        for (ui::SummonForm* found : window.findChildren<ui::SummonForm*>()) {
            if (!before.contains(found)) return QPointer<ui::SummonForm>(found);
        }
        return QPointer<ui::SummonForm>();
    };
    // Closing only schedules the deletion, so it is carried out at once here. The QPointers then
    // turn null, which is how the test sees that an editor was released.
    auto closeEditor = [](ui::SummonForm& editor) {
        editor.Frame()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    window.SetPanelText("map", "Map: A");
    window.SetPanelText("deck", "Deck: A");
    QPointer<ui::SummonForm> first = openEditor();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isHidden());

    // The editor writes unit data into the panels; a second editor keeps those texts.
    window.SetPanelText("map", "Map: B");
    window.SetPanelText("deck", "Deck: B");
    QPointer<ui::SummonForm> second = openEditor();
    ASSERT_TRUE(second);

    window.SetPanelText("map", "Map: C");
    // The first editor kept the A texts and the second the B texts. Closing the first while the
    // second is the latest must leave C alone; closing the second then puts B back, so the A texts
    // never return.
    closeEditor(*first);
    EXPECT_FALSE(first) << "a closed editor is released";
    EXPECT_EQ(window.PanelText("map"), "Map: C");

    closeEditor(*second);
    EXPECT_FALSE(second);
    EXPECT_EQ(window.PanelText("map"), "Map: B");
    EXPECT_EQ(window.PanelText("deck"), "Deck: B");
}

}  // namespace
}  // namespace vasq::test
