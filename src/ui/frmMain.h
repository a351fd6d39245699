#pragma once
// The main window: the MDI area that holds the game windows, the menu bar with the states of
// every item, the status bar with its panels "map", "deck" and "status", and the program-wide
// objects that its load step creates.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "board/Ports.h"
#include "model/MapChoiceWindow.h"
#include "qtkit/FormLifetime.h"
#include "ui/MapChoiceWindows.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace vasq::model {
class GlobalStatus;
class MapData;
class MapList;
class UnitData;
}  // namespace vasq::model

namespace vasq::board {
class ControlSaveData;
class SpriteMap;
}  // namespace vasq::board

namespace vasq::ui {

class StatusPanel;
class SummonForm;

class frmMain : public QMainWindow, public board::MainWindowPort, public model::MapChoiceOwner {
    Q_OBJECT

public:
    // host: the message boxes and the other host services of the window and of the board.
    // boardWindows: makes the board's windows; the board is created only when it is given.
    frmMain(board::HostServices& host, board::BoardWindows* boardWindows);
    ~frmMain() override;

    // The load step: creates the program-wide objects, takes the window's place from the
    // settings file and puts the menus into the no-game state. The window stays hidden.
    void MDIForm_Load();

    // --- Told by the board. ---
    void NowGameMode(std::int32_t Mode, board::ModeVerdict Verdict) override;
    void DisplayStatus(const model::UnitInformation* UnitInfo) override;
    void SetMenuVisible(board::MenuItem item, bool visible) override;
    void SetMenuEnabled(board::MenuItem item, bool enabled) override;
    void SetMousePointer(board::MousePointer pointer) override;

    // A unit type's data in the "map" and "deck" panels; Text, when not empty, replaces the
    // type's own first part.
    void DisplayData(const model::UnitData& UnitData, const std::string& Text);
    // A deck file the user chose in a deck dialog: the set-up's deck dialog starts in its folder.
    void DeckFileChosen(const std::string& file);
    // The no-game state of the menus, of the local set-up and of the status bar, whose panels
    // take their first texts again: nothing of the closed game or its set-up stays in them.
    // A map list still open closes.
    void ResetMenus();

    // The map catalogue's MapDecision: the map of the local game, while the map list is open.
    void mvarmlMapdisplay_MapDecision(const std::shared_ptr<model::MapData>& NowMap);

    // --- Program-wide objects: null before the load step; the board and the game status are
    // released again by the unload step. ---
    model::GlobalStatus* gGlobalStatus() const { return gGlobalStatus_.get(); }
    board::SpriteMap* gSpriteMap() const { return gSpriteMap_.get(); }
    board::ControlSaveData* gControlSaveData() const { return gControlSaveData_.get(); }

    // The open map list of the local set-up; dropping it closes its window.
    model::MapList* mvarmlMapdisplay() const { return mvarmlMapdisplay_.get(); }
    void mvarmlMapdisplay(std::unique_ptr<model::MapList> mapList);

    // Local set-up: -1 nothing decided, 1 the map list is open, 0 a map was decided.
    std::int32_t mapSetupState() const { return mapSetupState_; }
    void mapSetupState(std::int32_t value) { mapSetupState_ = value; }
    // -1 no deck loaded, 1 a deck file was loaded.
    std::int32_t deckSetupState() const { return deckSetupState_; }
    void deckSetupState(std::int32_t value) { deckSetupState_ = value; }

    // --- Menus. ---
    // A menu item by its name ("mnuGameSave"); for a menu, the item that opens it. nullptr for a
    // name the menu bar does not hold.
    QAction* MenuItem(std::string_view name) const;
    // The menu of a menu's name ("mnuGame"), for popups over the map; nullptr for an item name.
    QMenu* Menu(std::string_view name) const;
    // Visible and enabled of an item or menu by name, each kept on its own as the menus
    // define them (Qt reports a hidden item as disabled); unknown names are ignored.
    bool ItemVisible(std::string_view name) const;
    bool ItemEnabled(std::string_view name) const;
    void SetItemVisible(std::string_view name, bool visible);
    void SetItemEnabled(std::string_view name, bool enabled);
    // Whether the item can be reached now: it and every menu above it visible and enabled.
    // A shortcut acts only then.
    bool Reachable(const QAction* item) const;

    // --- Status bar. ---
    // The text of the panel with that key; empty for an unknown key.
    std::string PanelText(std::string_view key) const;
    void SetPanelText(std::string_view key, const std::string& text);
    // The panel "map" shows a map with its summon limit, for the local set-up and a network game.
    void ShowMapInPanel(const model::MapData& map);

    // --- Network play. ---
    // Called by "MultiPlay" after it disabled "新規ゲーム(&N)" and "保存されたゲーム(&O)...": the
    // start-up code creates the network client there. A game still on the board has been closed
    // before, with the game end question; when the player keeps it, network play does not open.
    void SetNetworkPlayStarter(std::function<void()> start) { networkPlayStarter_ = std::move(start); }
    // The network client's events: logged on, connection closed, lobby window gone (network
    // play is over; the two items are enabled again).
    void CCC_Connect();
    void CCC_ConnectClose();
    void CCC_Unloaded();

    // --- Child windows. ---
    QMdiArea* MdiArea() const { return mdiArea_; }
    // Puts a window into the MDI area, hidden, and returns its frame; the window menu lists it
    // while it is shown. Closing the frame hides it: the caller owns the window and destroys it.
    QMdiSubWindow* AddChildForm(QWidget* form);
    // True from the moment the main window has decided to close: child windows that hide when
    // the user closes them close for good then.
    bool Closing() const { return closing_; }

signals:
    // The unload step has run; the program ends.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QAction* action = nullptr;
        QMenu* menu = nullptr;  // for a menu
        std::string_view parent;
        bool visible = true;
        bool enabled = true;
    };

    void BuildMenus();
    void ConnectCommands();
    void BuildStatusBar();
    void RefreshWindowList();
    void CreateProgramObjects();
    // The close question; true when the window may close.
    bool MDIForm_QueryUnload();
    void MDIForm_Unload();

    // Menu commands.
    void mnuFileNewSingle_Click();
    void mnuFileNewMulti_Click();
    void mnuFileOpen_Click();
    void mnuFileDeckCreate_Click();
    void mvarfrmDeckCreate_CloseWindow(SummonForm* editor);
    void mnuGameSave_Click();
    void mnuGameGameEnd_Click();
    // The game end command's question; on OK the game closes. True when it closed.
    bool CloseGame();
    void mnuOperateStart_Click();
    // Runs a board operation; nothing without a board.
    void OnBoard(void (board::SpriteMap::*operation)());
    void SetBoardMode(std::int32_t request);

    // The local set-up.
    void ShowMapList();
    void OpenDeckFile();
    void CheckSetupReady();
    // The user closed the map list without a decision.
    void MapListClosed();
    // Lets an open map list go; the set-up keeps the map decided before it was opened.
    void CloseMapList();
    void DeckRefused(const std::string& reason);
    // The panels' texts as the program starts.
    void ShowInitialPanels();

    board::HostServices& host_;
    board::BoardWindows* boardWindows_;
    std::function<void()> networkPlayStarter_;
    qtkit::FormLifetime lifetime_;

    std::unique_ptr<model::GlobalStatus> gGlobalStatus_;
    std::unique_ptr<board::ControlSaveData> gControlSaveData_;
    std::unique_ptr<board::SpriteMap> gSpriteMap_;
    std::unique_ptr<model::MapList> mvarmlMapdisplay_;
    // The open deck editor. It belongs to its frame in the MDI area, which may destroy it first.
    QPointer<SummonForm> mvarfrmDeckCreate_;
    // The "map" and "deck" panel texts while the deck editor is open.
    std::string savedMapPanelText_;
    std::string savedDeckPanelText_;

    // The folder of the deck file last chosen in a deck dialog; empty before the first.
    std::string deckFolder_;
    std::int32_t mapSetupState_ = -1;
    std::int32_t deckSetupState_ = -1;
    // A map was decided since the last no-game reset: a game cannot start without one.
    bool mapDecided_ = false;
    MapChoiceWindows mapChoiceWindows_{[this] { MapListClosed(); }};

    QMdiArea* mdiArea_ = nullptr;
    std::map<std::string_view, Item, std::less<>> items_;
    std::map<const QAction*, std::string_view> itemNames_;
    std::vector<QAction*> windowListActions_;
    std::map<std::string_view, StatusPanel*, std::less<>> panels_;
    bool closing_ = false;
    bool unloaded_ = false;
};

}  // namespace vasq::ui
