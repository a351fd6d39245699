#include "ui/frmMain.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "board/ControlSaveData.h"
#include "board/SpriteMap.h"
#include "model/DeckFile.h"
#include "model/GlobalStatus.h"
#include "model/InitializeData.h"
#include "model/MapData.h"
#include "model/MapList.h"
#include "model/UnitInformation.h"
#include "platform/ProgramFolder.h"
#include "qtkit/FormLifetime.h"
#include "qtkit/QtText.h"
#include "ui/IconLoad.h"
#include "ui/QtHostServices.h"
#include "ui/QtPictureLoader.h"
#include "ui/StatusPanel.h"
#include "ui/SummonForm.h"
#include "ui/UnitStatusText.h"
#include "ui/frmAbout.h"
#include "ui/frmMainTexts.h"

namespace vasq::ui {

using qtkit::GeometryKeys;
using qtkit::ToQt;

namespace Texts = frmMainTexts;
namespace Settings = model::Settings;

namespace {

const GeometryKeys kMainGeometry{&Settings::MainLeft, &Settings::MainTop, &Settings::MainWidth,
                                 &Settings::MainHeight};

// The board's names for the menu items it drives.
std::string_view NameOf(board::MenuItem item) {
    switch (item) {
        case board::MenuItem::mnuGame: return "mnuGame";
        case board::MenuItem::mnuGameSave: return "mnuGameSave";
        case board::MenuItem::mnuGameTurnEnd: return "mnuGameTurnEnd";
        case board::MenuItem::mnuGameGameEnd: return "mnuGameGameEnd";
        case board::MenuItem::mnuOpe: return "mnuOpe";
        case board::MenuItem::mnuOpeMove: return "mnuOpeMove";
        case board::MenuItem::mnuOpeAttack: return "mnuOpeAttack";
        case board::MenuItem::mnuOpeSummon: return "mnuOpeSummon";
        case board::MenuItem::mnuOpeRepair: return "mnuOpeRepair";
        case board::MenuItem::mnuOpeHr1: return "mnuOpeHr1";
        case board::MenuItem::mnuOpeData: return "mnuOpeData";
    }
    return {};
}

std::string InitialPanelText(std::string_view key) {
    for (const Texts::PanelEntry& entry : Texts::kPanels) {
        if (entry.key == key) return std::string(entry.initialText);
    }
    return {};
}

}  // namespace

frmMain::frmMain(board::HostServices& host, board::BoardWindows* boardWindows)
    : host_(host), boardWindows_(boardWindows), lifetime_(*this, kMainGeometry, kMainGeometry) {
    setWindowTitle(ToQt(Texts::kCaption));
    setWindowIcon(MainWindowIcon());
    mdiArea_ = new QMdiArea(this);
    setCentralWidget(mdiArea_);
    BuildMenus();
    ConnectCommands();
    BuildStatusBar();
}

frmMain::~frmMain() = default;

void frmMain::BuildMenus() {
    for (const Texts::MenuEntry& entry : Texts::kMenus) {
        Item item;
        item.parent = entry.parent;
        const bool hasItems =
            std::any_of(Texts::kMenus.begin(), Texts::kMenus.end(),
                        [&](const Texts::MenuEntry& other) { return other.parent == entry.name; });
        QMenu* parentMenu = entry.parent.empty() ? nullptr : items_.at(entry.parent).menu;
        if (hasItems) {
            item.menu = new QMenu(ToQt(entry.caption), this);
            item.action = item.menu->menuAction();
            if (parentMenu) {
                parentMenu->addMenu(item.menu);
            } else {
                menuBar()->addMenu(item.menu);
            }
        } else if (entry.caption == "-") {
            item.action = parentMenu->addSeparator();
        } else {
            item.action = parentMenu->addAction(ToQt(entry.caption));
        }
        if (!entry.shortcut.empty()) {
            item.action->setShortcut(QKeySequence(ToQt(entry.shortcut)));
            item.action->installEventFilter(this);
        }
        items_.emplace(entry.name, item);
        itemNames_.emplace(item.action, entry.name);
    }
    connect(Menu("mnuWindow"), &QMenu::aboutToShow, this, &frmMain::RefreshWindowList);
}

void frmMain::ConnectCommands() {
    const auto on = [this](std::string_view item, auto command) {
        connect(MenuItem(item), &QAction::triggered, this, command);
    };
    on("mnuFileNewSingle", [this] { mnuFileNewSingle_Click(); });
    on("mnuFileNewMulti", [this] { mnuFileNewMulti_Click(); });
    on("mnuFileOpen", [this] { mnuFileOpen_Click(); });
    on("mnuFileDeckCreate", [this] { mnuFileDeckCreate_Click(); });
    on("mnuFileExit", [this] { close(); });
    on("mnuHelpAbout", [this] { frmAbout::ShowModal(*this); });
    on("mnuGameSave", [this] { mnuGameSave_Click(); });
    on("mnuGameTurnEnd", [this] { SetBoardMode(board::cmTurnEnd); });
    // A held Ctrl+E ends one turn, not one for every repeat of the key.
    MenuItem("mnuGameTurnEnd")->setAutoRepeat(false);
    on("mnuGameGameEnd", [this] { mnuGameGameEnd_Click(); });
    on("mnuOperateStart", [this] { mnuOperateStart_Click(); });
    on("mnuOperateMap", [this] { ShowMapList(); });
    on("mnuOperateDeck", [this] { OpenDeckFile(); });
    on("mnuOpeMove", [this] { SetBoardMode(board::cmMove); });
    on("mnuOpeAttack", [this] { SetBoardMode(board::cmAttack); });
    on("mnuOpeSummon", [this] { OnBoard(&board::SpriteMap::BeginSummon); });
    on("mnuOpeRepair", [this] { SetBoardMode(board::cmRepair); });
    on("mnuOpeData", [this] { OnBoard(&board::SpriteMap::ShowDetailForm); });
    on("mnuWindowMap", [this] { OnBoard(&board::SpriteMap::ToggleMapWindow); });
    on("mnuWindowAllStatus", [this] { OnBoard(&board::SpriteMap::ToggleAllStatusWindow); });
    on("mnuWindowCombat", [this] {
        if (gSpriteMap_) gSpriteMap_->ShowCombatWindow(0);
    });
}

void frmMain::BuildStatusBar() {
    // The map and deck panels share the width: the set-up and the hovered unit fill both.
    static constexpr int kStretch[] = {1, 1, 0};
    int index = 0;
    for (const Texts::PanelEntry& entry : Texts::kPanels) {
        auto* panel = new StatusPanel(ToQt(entry.initialText), this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(80);
        // A shared panel takes its share of the bar, however long its text; the text is fitted.
        if (kStretch[index] > 0) panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        statusBar()->addWidget(panel, kStretch[index++]);
        panels_.emplace(entry.key, panel);
    }
}

void frmMain::MDIForm_Load() {
    lower();
    CreateProgramObjects();
    lifetime_.Load();
    ResetMenus();
}

void frmMain::CreateProgramObjects() {
    gGlobalStatus_ = std::make_unique<model::GlobalStatus>();
    // The save data refers to the catalogue's records and is needed by the board's constructor,
    // so it comes before the board.
    const model::InitializeData catalogue;
    board::SaveDataContext context;
    context.Catalogue = board::SaveCatalogue::From(catalogue);
    context.FindMap = board::MapFolderFinder(catalogue.GetdicName2Index());
    context.Host = &host_;
    gControlSaveData_ = std::make_unique<board::ControlSaveData>(std::move(context));
    if (boardWindows_) {
        gSpriteMap_ = std::make_unique<board::SpriteMap>(*gGlobalStatus_, *gControlSaveData_,
                                                         *boardWindows_, *this, host_,
                                                         QtPictureLoader());
    }
}

void frmMain::ResetMenus() {
    SetItemVisible("mnuOperate", true);
    SetItemEnabled("mnuOperate", false);
    SetItemEnabled("mnuOperateStart", false);
    SetItemVisible("mnuGame", false);
    SetItemEnabled("mnuGame", false);
    SetItemEnabled("mnuGameGameEnd", false);
    SetItemVisible("mnuOpe", false);
    SetItemEnabled("mnuOpe", false);
    SetItemEnabled("mnuWindowMap", false);
    SetItemEnabled("mnuWindowAllStatus", false);
    SetItemEnabled("mnuWindowCombat", false);
    mvarmlMapdisplay_.reset();
    mapSetupState_ = -1;
    deckSetupState_ = -1;
    mapDecided_ = false;
    ShowInitialPanels();
}

void frmMain::ShowInitialPanels() {
    for (const Texts::PanelEntry& entry : Texts::kPanels) {
        SetPanelText(entry.key, std::string(entry.initialText));
    }
    // An open deck editor puts these back when it closes, not those of the closed game.
    savedMapPanelText_ = PanelText("map");
    savedDeckPanelText_ = PanelText("deck");
}

void frmMain::NowGameMode(std::int32_t Mode, board::ModeVerdict Verdict) {
    // A request the board refused leaves the word and the menus of the mode it stays in (the
    // deciding attack's return to idle after the game ended, a turn end on another army's turn).
    if (Verdict == board::ModeVerdict::Refused) return;
    if (Mode == board::cmStartGame) {
        // A map decided in a list left open would replace the map of the running game.
        CloseMapList();
        SetItemEnabled("mnuWindowMap", true);
        SetItemEnabled("mnuWindowAllStatus", true);
        SetItemEnabled("mnuWindowCombat", true);
        SetItemVisible("mnuOperate", false);
        SetItemVisible("mnuGame", true);
        SetItemEnabled("mnuGame", true);
        SetItemVisible("mnuOpe", true);
        SetItemEnabled("mnuOpe", true);
        // A game on the board can always be closed, and every new game can be saved and its
        // turns ended, also after an earlier game of this run ended.
        SetItemEnabled("mnuGameGameEnd", true);
        SetItemEnabled("mnuGameSave", true);
        SetItemEnabled("mnuGameTurnEnd", true);
    } else if (Mode == board::cmGameOver) {
        SetItemVisible("mnuGame", false);
        SetItemVisible("mnuOpe", false);
    }
    std::string_view word;
    for (const Texts::ModeWord& entry : Texts::kModeWords) {
        if (entry.mode == Mode) word = entry.word;
    }
    SetPanelText("status", std::string(word));
}

void frmMain::DisplayStatus(const model::UnitInformation* UnitInfo) {
    if (!UnitInfo || !UnitInfo->myuuUnitConstantData()) {
        SetPanelText("map", "");
        SetPanelText("deck", "");
        return;
    }
    DisplayData(*UnitInfo->myuuUnitConstantData(), UnitStateLine(*UnitInfo));
}

void frmMain::DisplayData(const model::UnitData& UnitData, const std::string& Text) {
    if (!gGlobalStatus_) return;
    const UnitStatusLines lines = UnitDataLines(UnitData, Text, *gGlobalStatus_);
    SetPanelText("map", lines.first);
    SetPanelText("deck", lines.second);
}

void frmMain::SetMenuVisible(board::MenuItem item, bool visible) {
    SetItemVisible(NameOf(item), visible);
}

void frmMain::SetMenuEnabled(board::MenuItem item, bool enabled) {
    SetItemEnabled(NameOf(item), enabled);
}

void frmMain::SetMousePointer(board::MousePointer pointer) {
    if (pointer == board::MousePointer::Hourglass) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

void frmMain::mvarmlMapdisplay(std::unique_ptr<model::MapList> mapList) {
    mvarmlMapdisplay_ = std::move(mapList);
}

// --- Menu commands ---

void frmMain::OnBoard(void (board::SpriteMap::*operation)()) {
    if (gSpriteMap_) (gSpriteMap_.get()->*operation)();
}

void frmMain::SetBoardMode(std::int32_t request) {
    if (gSpriteMap_) gSpriteMap_->SetMode(request);
}

void frmMain::mnuFileNewSingle_Click() { SetItemEnabled("mnuOperate", true); }

void frmMain::mnuFileNewMulti_Click() {
    // A network game is built on the board when the server starts it: a game still on the board
    // goes first, with the player's consent, and no local set-up stays open meanwhile.
    if (gSpriteMap_ && gSpriteMap_->GameMode() != board::cmNoGame && !CloseGame()) return;
    ResetMenus();
    SetItemEnabled("mnuFileNew", false);
    SetItemEnabled("mnuFileOpen", false);
    if (networkPlayStarter_) networkPlayStarter_();
}

void frmMain::ShowMapInPanel(const model::MapData& map) {
    // A map without a name is shown by its file's name, as the map list shows it.
    SetPanelText("map", std::string(Texts::kMapPanelStart) + model::MapList::ListedName(map) +
                            std::string(Texts::kMapPanelMiddle) + std::to_string(map.MaxSummonUnit()) +
                            std::string(Texts::kPanelUnitEnd));
}

void frmMain::CCC_Connect() { SetPanelText("status", "Connect"); }

void frmMain::CCC_ConnectClose() { SetPanelText("status", "Close"); }

void frmMain::CCC_Unloaded() {
    SetItemEnabled("mnuFileNew", true);
    SetItemEnabled("mnuFileOpen", true);
}

void frmMain::mnuFileOpen_Click() {
    if (!gSpriteMap_ || !gControlSaveData_) return;
    board::ControlSaveData loaded(gControlSaveData_->Context());
    if (loaded.LoadSaveData()) {
        // A refused restart (the board says why) leaves the running game and its panels.
        const bool restarts = gSpriteMap_->CanRestartFrom(loaded);
        gSpriteMap_->StartGame(&loaded);
        const board::MapDataRef& now = gSpriteMap_->NowMap();
        if (restarts && now) {
            // The loaded game's map and decks, not those of the set-up or of the game it replaced.
            ShowMapInPanel(*now);
            SetPanelText("deck", std::string(Texts::kDeckPanelReady));
        }
        return;
    }
    // A save text whose map is not here, or that does not fit it, cannot start a game.
    board::MsgBoxRequest box;
    box.prompt = loaded.RefusedByMap() ? std::string(board::kBadSaveText) : std::string(Texts::kLoadFailed);
    box.title = loaded.RefusedByMap() ? std::string(board::kBadSaveTitle) : std::string(Texts::kErrorTitle);
    box.icon = board::MsgIcon::Critical;
    host_.MsgBox(box);
}

void frmMain::mnuFileDeckCreate_Click() {
    // The editor lists the catalogue, which the board holds.
    if (!gSpriteMap_) return;
    savedMapPanelText_ = PanelText("map");
    savedDeckPanelText_ = PanelText("deck");
    auto* editor = new SummonForm(*this, *gSpriteMap_, host_);
    mvarfrmDeckCreate_ = editor;
    connect(editor, &SummonForm::CloseWindow, this,
            [this, editor] { mvarfrmDeckCreate_CloseWindow(editor); });
    editor->Show();
}

void frmMain::mvarfrmDeckCreate_CloseWindow(SummonForm* editor) {
    // Only the latest editor puts the panel texts back; an older one is only released.
    if (editor == mvarfrmDeckCreate_) {
        SetPanelText("map", savedMapPanelText_);
        SetPanelText("deck", savedDeckPanelText_);
        mvarfrmDeckCreate_ = nullptr;
    }
    // The event comes from inside the editor's own close.
    editor->deleteLater();
}

void frmMain::mnuGameSave_Click() {
    if (gControlSaveData_) gControlSaveData_->OutputSaveData();
}

void frmMain::mnuGameGameEnd_Click() { CloseGame(); }

bool frmMain::CloseGame() {
    if (!gSpriteMap_) return false;
    board::MsgBoxRequest box;
    box.prompt = std::string(Texts::kGameEndQuestion);
    box.title = std::string(Texts::kCloseTitle);
    box.buttons = board::MsgButtons::OKCancel;
    box.icon = board::MsgIcon::Question;
    if (host_.MsgBox(box) != board::MsgAnswer::OK) return false;
    ResetMenus();
    gSpriteMap_->ResetBoard(true);
    return true;
}

void frmMain::mnuOperateStart_Click() {
    if (!gSpriteMap_) return;
    gSpriteMap_->StartGame();
    // A start the board refused (it said why) leaves the set-up open for another map or deck,
    // rather than closing it until "SinglePlay" is chosen again: the set-up menu is disabled
    // only once a game runs. The word of a ready set-up does not stay on after the refusal.
    if (gSpriteMap_->GameMode() != board::cmNoGame) {
        SetItemEnabled("mnuOperate", false);
    } else {
        SetPanelText("status", InitialPanelText("status"));
    }
}

// --- Local set-up ---

void frmMain::ShowMapList() {
    if (mapSetupState_ == 1) {
        host_.Beep();
        return;
    }
    mapSetupState_ = 1;
    const bool hadCursor = testAttribute(Qt::WA_SetCursor);
    const QCursor noted = cursor();
    setCursor(Qt::WaitCursor);
    mvarmlMapdisplay_ = std::make_unique<model::MapList>();
    if (hadCursor) {
        setCursor(noted);
    } else {
        unsetCursor();
    }
    mvarmlMapdisplay_->MapDecision = [this](const std::shared_ptr<model::MapData>& NowMap) {
        mvarmlMapdisplay_MapDecision(NowMap);
    };
    // Owned by the main window, so that it stays above it when the main window is clicked.
    mvarmlMapdisplay_->ShowList(mapChoiceWindows_, this);
}

void frmMain::mvarmlMapdisplay_MapDecision(const std::shared_ptr<model::MapData>& NowMap) {
    if (mapSetupState_ == 1 && NowMap && gSpriteMap_ && gGlobalStatus_) {
        gSpriteMap_->SetMapData(NowMap);
        gGlobalStatus_->ResetPlayers();
        gGlobalStatus_->Create(NowMap->TeamCount(), 0);
        mapSetupState_ = 0;
        mapDecided_ = true;
        // The catalogue is raising this event; it and its window outlive their release.
        mvarmlMapdisplay_.reset();
        ShowMapInPanel(*NowMap);
    }
    CheckSetupReady();
}

void frmMain::MapListClosed() {
    if (mapSetupState_ == 1) CloseMapList();
}

void frmMain::CloseMapList() {
    mvarmlMapdisplay_.reset();
    if (mapSetupState_ == 1) mapSetupState_ = mapDecided_ ? 0 : -1;
}

void frmMain::OpenDeckFile() {
    if (!gSpriteMap_) return;
    board::FileDialogRequest request;
    request.DialogTitle = std::string(Texts::kDeckDialogTitle);
    // A name typed without its extension is the deck file the editor saved under that name.
    request.DefaultExt = std::string(Texts::kDeckExtension);
    request.Filter = std::string(Texts::kDeckFilter);
    // Where the deck editor saves: the program folder, or the folder of the deck file last
    // chosen here or in the editor.
    request.InitDir = deckFolder_.empty() ? platform::ProgramFolder().string() : deckFolder_;
    const std::string file = host_.ShowFileDialog(board::FileDialogKind::Open, request);
    if (file.empty()) return;

    const std::filesystem::path path(file);
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) {
        DeckRefused(std::string(kFileMissingText) + "\r\n" + path.filename().string());
        return;
    }
    DeckFileChosen(file);
    const model::DeckReadResult read = model::DeckFile::Read(path);
    if (!read.Deck) {
        DeckRefused(read.Reason);
        return;
    }
    if (read.Deck->empty()) {
        DeckRefused(std::string(Texts::kDeckEmpty));
        return;
    }
    std::vector<std::int32_t> ids;
    ids.reserve(read.Deck->size());
    for (const model::DeckEntry& entry : *read.Deck) ids.push_back(entry.UnitID);
    gSpriteMap_->SetDeckData(ids, 0);

    std::string name = path.filename().string();
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    SetPanelText("deck", std::string(Texts::kDeckPanelStart) + name +
                             std::string(Texts::kDeckPanelMiddle) + std::to_string(ids.size()) +
                             std::string(Texts::kPanelUnitEnd));
    deckSetupState_ = 1;
    CheckSetupReady();
}

void frmMain::DeckFileChosen(const std::string& file) {
    deckFolder_ = std::filesystem::path(file).parent_path().string();
}

void frmMain::DeckRefused(const std::string& reason) {
    board::MsgBoxRequest box;
    box.prompt = reason + "\r\n" + std::string(Texts::kDeckRefused);
    box.title = std::string(Texts::kErrorTitle);
    box.icon = board::MsgIcon::Critical;
    host_.MsgBox(box);
}

void frmMain::CheckSetupReady() {
    if (mapSetupState_ < 0 || deckSetupState_ < 0) return;
    if (mapSetupState_ > 0) {
        // With no map decided yet the open list is the way to one, so it stays.
        if (!mapDecided_) return;
        mapSetupState_ = 0;
        mvarmlMapdisplay_.reset();
    }
    SetItemEnabled("mnuOperateStart", true);
    SetPanelText("status", std::string(Texts::kSetupReady));
}

QAction* frmMain::MenuItem(std::string_view name) const {
    const auto found = items_.find(name);
    return found == items_.end() ? nullptr : found->second.action;
}

QMenu* frmMain::Menu(std::string_view name) const {
    const auto found = items_.find(name);
    return found == items_.end() ? nullptr : found->second.menu;
}

bool frmMain::ItemVisible(std::string_view name) const {
    const auto found = items_.find(name);
    return found != items_.end() && found->second.visible;
}

bool frmMain::ItemEnabled(std::string_view name) const {
    const auto found = items_.find(name);
    return found != items_.end() && found->second.enabled;
}

void frmMain::SetItemVisible(std::string_view name, bool visible) {
    const auto found = items_.find(name);
    if (found == items_.end()) return;
    found->second.visible = visible;
    found->second.action->setVisible(visible);
}

void frmMain::SetItemEnabled(std::string_view name, bool enabled) {
    const auto found = items_.find(name);
    if (found == items_.end()) return;
    found->second.enabled = enabled;
    found->second.action->setEnabled(enabled);
}

bool frmMain::Reachable(const QAction* item) const {
    const auto name = itemNames_.find(item);
    if (name == itemNames_.end()) return false;
    for (auto found = items_.find(name->second); found != items_.end();
         found = items_.find(found->second.parent)) {
        if (!found->second.visible || !found->second.enabled) return false;
    }
    return true;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // An item's key acts only while the menus offer the item. Qt's own shortcut context check
    // has differed on hidden and disabled parent menus between versions, so it is not relied on.
    if (event->type() == QEvent::Shortcut) {
        if (const auto* action = qobject_cast<const QAction*>(watched);
            action && !Reachable(action)) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

std::string frmMain::PanelText(std::string_view key) const {
    const auto found = panels_.find(key);
    return found == panels_.end() ? std::string() : found->second->FullText().toStdString();
}

void frmMain::SetPanelText(std::string_view key, const std::string& text) {
    const auto found = panels_.find(key);
    if (found != panels_.end()) found->second->SetFullText(QString::fromStdString(text));
}

QMdiSubWindow* frmMain::AddChildForm(QWidget* form) {
    QMdiSubWindow* frame = mdiArea_->addSubWindow(form);
    // The frame shows the window's own icon, not the main window's, which it would inherit.
    if (form->testAttribute(Qt::WA_SetWindowIcon)) frame->setWindowIcon(form->windowIcon());
    // The window's owner decides when it is destroyed; closing only hides it.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->hide();
    return frame;
}

void frmMain::RefreshWindowList() {
    for (QAction* action : windowListActions_) delete action;
    windowListActions_.clear();
    QMenu* menu = Menu("mnuWindow");
    int number = 0;
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        if (!child->isVisible()) continue;
        if (number == 0) windowListActions_.push_back(menu->addSeparator());
        ++number;
        QAction* entry =
            menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(child->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(child == mdiArea_->activeSubWindow());
        connect(entry, &QAction::triggered, this,
                [this, child] { mdiArea_->setActiveSubWindow(child); });
        windowListActions_.push_back(entry);
    }
}

bool frmMain::MDIForm_QueryUnload() {
    const std::int32_t mode = gSpriteMap_ ? gSpriteMap_->GameMode() : board::cmNoGame;
    if (mode < board::cmIdle || mode > board::cmTurnEndFromNetwork) return true;
    board::MsgBoxRequest box;
    box.prompt = std::string(Texts::kCloseQuestion);
    box.title = std::string(Texts::kCloseTitle);
    box.buttons = board::MsgButtons::OKCancel;
    box.icon = board::MsgIcon::Question;
    return host_.MsgBox(box) == board::MsgAnswer::OK;
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    if (!MDIForm_QueryUnload()) {
        event->ignore();
        return;
    }
    // The child windows close first and keep their own places; one that refuses keeps the
    // program running.
    closing_ = true;
    mdiArea_->closeAllSubWindows();
    for (const QMdiSubWindow* child : mdiArea_->subWindowList()) {
        if (child->isVisible()) {
            closing_ = false;
            event->ignore();
            return;
        }
    }
    MDIForm_Unload();
    event->accept();
}

void frmMain::MDIForm_Unload() {
    unloaded_ = true;
    lifetime_.Unload();
    mvarmlMapdisplay_.reset();
    gSpriteMap_.reset();
    gGlobalStatus_.reset();
    emit Unloaded();
}

}  // namespace vasq::ui
