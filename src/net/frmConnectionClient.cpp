/*
 * Runs the lobby and chat window of a network game: menu choices and typed text become lines
 * handed to the client port, and the display methods show what the client reports. The mode kept
 * by ChangeMode decides which menus, popup and grid are up and which commands are sent. One table
 * serves as game list and as room view, and roomView_ tells the display methods which of the two
 * they write to. Grid rows count the header as row 0, so table row r is grid row r + 1.
 * LayoutControls places the panes in twips from three splitter distances. Closing is put off to
 * Unload, after which the window may be gone.
 */
#include "net/frmConnectionClient.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTableWidget>
#include <QTextCursor>

#include "model/MapList.h"
#include "net/ChatProtocol.h"
#include "model/PrivateProfile.h"
#include "qtkit/QtText.h"
#include "qtkit/Twips.h"

namespace vasq::net {

using qtkit::FromQt;
using qtkit::PixelsToTwips;
using qtkit::ToQt;
using qtkit::TwipsToPixels;

namespace {

namespace Settings = model::Settings;

// The window's own texts.
namespace Text {
constexpr char kCaption[] = "Chat";
constexpr char kProgramTitle[] = "Vasq";
constexpr char kWarningTitle[] = "Vasq 注意";
constexpr char kBadName[] = "名前が不適切です";
constexpr char kBadGameName[] = "ゲーム名が不適切です";
constexpr char kBadMapInfo[] = "マップ情報が不適切です";
constexpr char kCancelled[] = "処理はキャンセルされました";
constexpr char kCreatePrompt[] =
    "新しく作るゲーム名を入力してください。\r\n\r\n半角スペース，タブ，改行 は使えません。\r\n\r\n"
    "すでに存在しているゲームと同じ名前にするとエラーが返ってきます。";
constexpr char kResumePrompt[] =
    "再開するゲーム名を入力してください。\r\n\r\n半角スペース，タブ，改行 は使えません。\r\n\r\n"
    "すでに存在しているゲームと同じ名前にするとエラーが返ってきます。";
constexpr char kCreateTitle[] = "Vasq_Client - Create Game";
constexpr char kGameNameDefault[] = "GameName";
constexpr char kLeavePrompt[] =
    "切断するときのメッセージを入力してください。\r\n\r\nここで設定したものは自分では見えませんが\r\n"
    "切断するとき他の人たちへ送られます。";
constexpr char kLeaveTitle[] = "Vasq_Client - Set Left Message";
constexpr char kLeaveDefault[] = "Good-bye";
constexpr char kClosePrompt[] = "現在ゲーム中です。\r\n回線を切断しますか？";
constexpr char kCloseTitle[] = "切断確認";
constexpr char kDeckOK[] = "Deck OK";
// The room's map that this machine lacks, or has but cannot play.
constexpr char kMapMissing[] = "このゲームのマップがありません。";
constexpr char kMapUnusable[] = "このゲームのマップは使えません。";
constexpr char kMapName[] = "マップ名: ";
constexpr char kMapVersion[] = "バージョン: ";
constexpr char kMapAuthor[] = "作者: ";
}  // namespace Text

// The resume's file dialog: a name that names no file is refused there, and the dialog stays
// open for another, rather than closing with nothing sent and nothing said.
class ExistingSaveFileHost : public board::HostServices {
public:
    // The wrapped host is held by reference, so it must outlive this object.
    explicit ExistingSaveFileHost(board::HostServices& host) : host_(host) {}

    board::MsgAnswer MsgBox(const board::MsgBoxRequest& box) override { return host_.MsgBox(box); }
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override {
        return host_.InputBox(prompt, title, defaultAnswer);
    }
    std::string ShowFileDialog(board::FileDialogKind kind, const board::FileDialogRequest& request) override {
        // The request is const, so the flag goes on a copy; a dialog of another kind than Open
        // passes with its flags unchanged.
        board::FileDialogRequest existing = request;
        if (kind == board::FileDialogKind::Open) existing.Flags |= board::kFileMustExistFlag;
        return host_.ShowFileDialog(kind, existing);
    }
    void Beep() override { host_.Beep(); }
    void DoEvents() override { host_.DoEvents(); }

private:
    board::HostServices& host_;
};

// The caption is shown on the tab and put before lines in the all-log; the key is what ties a tab
// to a channel.
struct TabDef {
    const char* caption;
    const char* key;
};
constexpr TabDef kTabs[frmConnectionClient::kTabCount] = {
    {"#manual", "man"}, {"command", "com"}, {"system", "sys"},
    {"Chat", "chat"},   {"Game", "game"},   {"Team", "team"},
};
// The position is the channel number plus 2, as WriteChat looks it up. "man" is not among the
// keys, so no channel writes to the manual page.
constexpr const char* kChannelKeys[5] = {"com", "sys", "chat", "game", "team"};
constexpr const char* kListHeader[3] = {"GameName", "Status", "MapName"};
constexpr const char* kRoomHeader[4] = {"MapName", "Version", "Author", "TeamCount"};
constexpr const char* kTeamColours[4] = {"Blue", "Red", "Yellow", "Green"};
// The position is the index handed to mnuPopupGTeam_Click: 0 for no team, 1 to 4 for a team, 5 for
// the item that sends a seat number without a player.
constexpr const char* kTeamCaptions[6] = {"&Teamなし", "Team &1", "Team &2",
                                          "Team &3", "Team &4", "Team &?"};

void Place(QWidget* control, std::int32_t left, std::int32_t top, std::int32_t width,
           std::int32_t height) {
    control->setGeometry(qtkit::PixelRect({left, top, width, height}));
}

constexpr qtkit::GeometryKeys kGeometry{&Settings::FormLeft, &Settings::FormTop, &Settings::FormWidth,
                                        &Settings::FormHeight};

// Appends CR LF and the line as plain text and scrolls to it.
void AppendLine(QPlainTextEdit* page, const std::string& line) {
    // The text goes in through a cursor of its own, so it lands at the end wherever the reader's
    // caret stands. Moving the page's cursor afterwards drops a selection the reader had made.
    QTextCursor cursor(page->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(ToQt("\r\n" + line));
    page->moveCursor(QTextCursor::End);
    page->ensureCursorVisible();
}

// The leading whole number of a cell, as the team count is read; nullopt when there is none.
std::optional<std::int32_t> WholeNumber(const std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return std::nullopt;
    std::int32_t value = 0;
    const char* first = text.data() + start;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || end == first) return std::nullopt;
    return value;
}

// n tabs give n + 1 parts, empty ones included: "a\t\tb" gives "a", "" and "b". An empty text
// gives one empty part, so the result has at least one element.
std::vector<std::string> SplitAtTabs(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        parts.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return parts;
        start = tab + 1;
    }
}

}  // namespace

// Writes minor and revision with two digits each and reads the text back as a decimal: 1, 2, 3
// gives "1.0203" and so 1.0203. Both must stay below 100, as 1, 2, 100 gives "1.02100", the same
// number as 1, 2, 10. from_chars takes the point whatever the locale is.
float ClientVersionNumber(std::int32_t major, std::int32_t minor, std::int32_t revision) {
    char text[48];
    std::snprintf(text, sizeof text, "%d.%02d%02d", major, minor, revision);
    float value = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

// An empty text passes. AskName relies on that to let an empty answer end its loop, so a caller
// that needs a text has to test for empty itself.
bool IsValidToken(std::string_view s) {
    return s.find('\t') == std::string_view::npos && s.find("\r\n") == std::string_view::npos &&
           s.find(' ') == std::string_view::npos;
}

// The order of the steps matters: BuildControls must run before RightPaneLeastTwips, which
// measures the grid's header, and both build steps before Init, whose ChangeMode looks up menu
// items by name and fills the grid. The client is kept by reference and must outlive the window.
frmConnectionClient::frmConnectionClient(LobbyClientPort& client, LobbyWindowServices services)
    : client_(client), services_(std::move(services)), lifetime_(*this, kGeometry, kGeometry) {
    setObjectName(QStringLiteral("frmConnectionClient"));
    setWindowTitle(ToQt(Text::kCaption));
    ClientVersion_ = ClientVersionNumber(services_.VersionMajor, services_.VersionMinor,
                                         services_.VersionRevision);
    SplitterLeft_ = qtkit::ReadTwips(Settings::SplitterLeft);
    SplitterTop0_ = qtkit::ReadTwips(Settings::SplitterTop0);
    SplitterTop1_ = qtkit::ReadTwips(Settings::SplitterTop1);

    // Loading.
    if (services_.GiveWindowIcon) services_.GiveWindowIcon(*this);
    BuildMenus();
    BuildControls();
    // The stored width can be too narrow for the grid's headers in this font; the window then
    // opens wider by the difference, so that the left pane keeps its width.
    const std::int32_t widen = std::max(0, RightPaneLeastTwips() - SplitterLeft_);
    SplitterLeft_ += widen;
    // Turns each channel key into a tab number counted from 1: "com" is the second entry of kTabs
    // and gets 2, "team" the sixth and gets 6.
    for (int c = 0; c < 5; ++c) {
        ChannelTabKey_[c] = kChannelKeys[c];
        for (int i = 0; i < kTabCount; ++i) {
            if (ChannelTabKey_[c] == kTabs[i].key) ChannelTabIndex_[c] = i + 1;
        }
    }
    SelectTab(4);  // "chat"

    LoadGeometry(widen);
    Init();
}

frmConnectionClient::~frmConnectionClient() = default;

// The name goes on the menu and on its action, so Menu finds the one and Item the other. Without a
// parent menu the window owns the new menu, which stays out of sight until it is added to the menu
// bar or opened as a popup.
QMenu* frmConnectionClient::AddMenu(QMenu* parent, const char* name, const char* caption) {
    QMenu* menu = parent ? parent->addMenu(ToQt(caption)) : new QMenu(ToQt(caption), this);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* frmConnectionClient::AddItem(QMenu* menu, const char* name, const char* caption,
                                      void (frmConnectionClient::*handler)()) {
    QAction* action = menu->addAction(ToQt(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

// The object names given here are the keys for Menu and Item. ChangeMode and the popup methods use
// what they find at once, so a name changed here has to be changed there too.
void frmConnectionClient::BuildMenus() {
    using F = frmConnectionClient;
    QMenu* file = AddMenu(nullptr, "mnuFile", "回線(&N)");
    AddItem(file, "mnuFileConnect", "接続(&C)", &F::mnuFileConnect_Click);
    AddItem(file, "mnuFileDisConnect", "切断(&D)", &F::mnuFileDisConnect_Click);
    menuBar()->addMenu(file);

    QMenu* command = AddMenu(nullptr, "mnuCommand", "コマンド(&C)");
    AddItem(command, "mnuCommandDisconnect", "切断メッセージ(&D)", &F::mnuCommandDisconnect_Click);
    AddItem(command, "mnuCommandList", "ゲームリスト取得(&L)", &F::mnuCommandList_Click);
    AddItem(command, "mnuCommandCreate", "ゲーム作成(&C)", &F::mnuCommandCreate_Click);
    AddItem(command, "mnuCommandResume", "ゲーム再開(&R)", &F::mnuCommandResume_Click);
    menuBar()->addMenu(command);

    QMenu* room = AddMenu(nullptr, "mnuCommandG", "ゲームコマンド(&G)");
    AddItem(room, "mnuCommandGExit", "ゲームを抜ける(&E)", &F::mnuCommandGExit_Click);
    AddItem(room, "mnuCommandStatusMode", "Game情報(&S)", &F::mnuCommandStatusMode_Click);
    AddItem(room, "mnuCommandStatusMap", "Map情報(&S)", &F::mnuCommandStatusMap_Click);
    AddItem(room, "mnuCommandGMember", "メンバー取得(&M)", &F::mnuCommandGMember_Click);
    QMenu* visibility = AddMenu(room, "mnuCommandGV", "ゲーム表示(&V)");
    AddItem(visibility, "mnuCommandGVisible", "表示(&V)", &F::mnuCommandGVisible_Click);
    AddItem(visibility, "mnuCommandGUnvisible", "非表示(&U)", &F::mnuCommandGUnvisible_Click);
    AddItem(room, "mnuCommandGMap", "マップ設定(&G)", &F::mnuCommandGMap_Click);
    AddItem(room, "mnuCommandGStart", "ゲーム開始(&S)", &F::mnuCommandGStart_Click);
    menuBar()->addMenu(room);

    // The two popups are never in the menu bar.
    QMenu* popup = AddMenu(nullptr, "mnuPopup", "Popup");
    AddItem(popup, "mnuPopupMember", "メンバー取得(&M)", &F::mnuPopupMember_Click);
    AddItem(popup, "mnuPopupStatusMode", "Gmae情報(&S)", &F::mnuPopupStatusMode_Click);
    AddItem(popup, "mnuPopupStatusMap", "Map情報(&S)", &F::mnuPopupStatusMap_Click);
    AddItem(popup, "mnuPopupJoin", "ゲームに参加(&J)", &F::mnuPopupJoin_Click);

    QMenu* team = AddMenu(nullptr, "mnuPopupG", "PopupG");
    // The names end in 0 to 5, which GridPopup and MemberListPopup put together again to switch
    // the items on and off.
    for (int i = 0; i < 6; ++i) {
        QAction* action = team->addAction(ToQt(kTeamCaptions[i]));
        action->setObjectName(QStringLiteral("mnuPopupGTeam%1").arg(i));
        connect(action, &QAction::triggered, this, [this, i] { mnuPopupGTeam_Click(i); });
    }
}

void frmConnectionClient::BuildControls() {
    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(clientArea_);
    // The filter on the client area brings both its resizing, which drives the layout, and right
    // clicks on the bare background.
    clientArea_->installEventFilter(this);

    tabChatView_ = new QTabBar(clientArea_);
    tabChatView_->setObjectName(QStringLiteral("tabChatView"));
    tabChatView_->setExpanding(false);
    tabChatView_->setDrawBase(true);
    tabChatView_->setUsesScrollButtons(true);
    tabChatView_->blockSignals(true);
    for (const TabDef& tab : kTabs) tabChatView_->addTab(ToQt(tab.caption));
    tabChatView_->blockSignals(false);
    // Connected only after the tabs are in: the first tab added becomes the current one, and
    // TabClick would then reach for pages that are not built yet.
    connect(tabChatView_, &QTabBar::currentChanged, this,
            [this](int index) { TabClick(index + 1); });
    tabChatView_->installEventFilter(this);

    // Pages and the all-log are read-only: what is typed into them is discarded.
    auto makeLog = [this](const QString& name) {
        auto* page = new QPlainTextEdit(clientArea_);
        page->setObjectName(name);
        page->setReadOnly(true);
        page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        page->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        page->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Also ends the undo history, which would keep every line a second time.
        page->setMaximumBlockCount(kPageLines);
        return page;
    };
    // Tab numbers start at 1, so pages 1 to 6 belong to the tabs and page 0 to none of them. All
    // start hidden, and TabClick brings one up.
    for (int i = 0; i <= kTabCount; ++i) {
        txtOutputMsg_[i] = makeLog(QStringLiteral("txtOutputMsg%1").arg(i));
        txtOutputMsg_[i]->hide();
    }
    txtAllLog_ = makeLog(QStringLiteral("txtAllLog"));

    txtInputMsg_ = new QLineEdit(clientArea_);
    txtInputMsg_->setObjectName(QStringLiteral("txtInputMsg"));
    connect(txtInputMsg_, &QLineEdit::returnPressed, this, [this] { txtInputMsg_Enter(); });

    msfgGameList_ = new QTableWidget(clientArea_);
    msfgGameList_->setObjectName(QStringLiteral("msfgGameList"));
    msfgGameList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msfgGameList_->setSelectionMode(QAbstractItemView::SingleSelection);
    msfgGameList_->verticalHeader()->hide();
    // Rows as high as a line of text, so that the room view fits its pane.
    msfgGameList_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    msfgGameList_->verticalHeader()->setDefaultSectionSize(msfgGameList_->fontMetrics().height() + 4);
    msfgGameList_->horizontalHeader()->setHighlightSections(false);
    msfgGameList_->setWordWrap(false);
    // Mouse events over the cells go to the table's viewport, not to the table, so a filter on the
    // table alone would miss the right clicks. The member list needs the same.
    msfgGameList_->viewport()->installEventFilter(this);
    msfgGameList_->horizontalHeader()->installEventFilter(this);
    // Keeps gridRow_ and gridCol_ in step when the user moves by mouse or keyboard. When the table
    // is left without a current cell, the row or column is -1 and the last cell is kept.
    connect(msfgGameList_, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) {
                if (row >= 0 && col >= 0) {
                    gridRow_ = row + 1;
                    gridCol_ = col;
                }
            });

    lstNameList_ = new QListWidget(clientArea_);
    lstNameList_->setObjectName(QStringLiteral("lstNameList"));
    lstNameList_->viewport()->installEventFilter(this);
    // The list itself is filtered besides its viewport, because the focus events arrive at the
    // list.
    lstNameList_->installEventFilter(this);

    auto makeSplitter = [this](const QString& name, Qt::CursorShape shape) {
        auto* splitter = new QLabel(clientArea_);
        splitter->setObjectName(name);
        splitter->setAutoFillBackground(true);
        splitter->setBackgroundRole(QPalette::Button);
        splitter->setCursor(shape);
        // A label has no dragging of its own; the filter passes its mouse events to SplitterMouse.
        splitter->installEventFilter(this);
        return splitter;
    };
    labSplitter_ = makeSplitter(QStringLiteral("labSplitter"), Qt::SplitHCursor);
    labHrSplitter_[0] = makeSplitter(QStringLiteral("labHrSplitter0"), Qt::SplitVCursor);
    labHrSplitter_[1] = makeSplitter(QStringLiteral("labHrSplitter1"), Qt::SplitVCursor);
}

// Page 0, which belongs to no tab, can be asked for as well; an index outside 0 to 6 gives null.
QPlainTextEdit* frmConnectionClient::txtOutputMsg(int index) const {
    return index >= 0 && index <= kTabCount ? txtOutputMsg_[index] : nullptr;
}

QMenu* frmConnectionClient::Menu(std::string_view name) const {
    return findChild<QMenu*>(ToQt(name));
}

// Null when nothing bears the name. As AddMenu names the menu actions too, a menu's name finds its
// action here.
QAction* frmConnectionClient::Item(std::string_view name) const {
    const QString wanted = ToQt(name);
    for (QAction* action : findChildren<QAction*>()) {
        if (action->objectName() == wanted) return action;
    }
    for (QMenu* menu : findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (action->objectName() == wanted) return action;
        }
    }
    return nullptr;
}

// ---- Geometry ----

void frmConnectionClient::LoadGeometry(std::int32_t widen) {
    // A place stored on a larger screen, or while maximised, comes back inside the screen.
    lifetime_.Load();
    // Done after the stored place is loaded, by the same twips that the constructor added to
    // SplitterLeft_, so the left pane keeps its width. The growth can carry the right edge off the
    // screen, hence the second step.
    if (widen > 0) {
        lifetime_.Resize(lifetime_.Width() + widen, lifetime_.Height());
        lifetime_.KeepVisible();
    }
}

void frmConnectionClient::SaveGeometry() {
    // A minimised window saves nothing, the splitters included, so the values stored before stay.
    if (isMinimized()) return;
    lifetime_.Unload();
    // Saved with the widening in it, so the next start with the same font finds the right pane
    // wide enough and adds nothing.
    Settings::Write(Settings::SplitterLeft, std::to_string(SplitterLeft_));
    Settings::Write(Settings::SplitterTop0, std::to_string(SplitterTop0_));
    Settings::Write(Settings::SplitterTop1, std::to_string(SplitterTop1_));
}

// ---- Modes and displays ----

void frmConnectionClient::Init() { ChangeMode(LobbyOffline); }

// A case sets only some of the items, and the rest keep the state of the mode before: mode 1
// leaves mnuFileConnect alone, and modes 3 to 7 leave the grid and the visible menus. Another
// number is stored but changes no item, and BackgroundPopup then has no menu for it.
void frmConnectionClient::ChangeMode(std::int32_t Mode, const std::string& /*Caption*/) {
    myChatGameMode_ = Mode;
    QAction* connectItem = Item("mnuFileConnect");
    QAction* disconnectItem = Item("mnuFileDisConnect");
    QAction* lobbyMenu = Menu("mnuCommand")->menuAction();
    QAction* roomMenu = Menu("mnuCommandG")->menuAction();
    QAction* start = Item("mnuCommandGStart");
    switch (Mode) {
        case 0:
            connectItem->setEnabled(true);
            disconnectItem->setEnabled(false);
            lobbyMenu->setVisible(true);
            lobbyMenu->setEnabled(false);
            roomMenu->setVisible(false);
            roomMenu->setEnabled(false);
            start->setEnabled(false);
            SetMemberList(0, "");
            ShowGameListGrid();
            break;
        case 1:
            disconnectItem->setEnabled(true);
            lobbyMenu->setVisible(true);
            lobbyMenu->setEnabled(true);
            roomMenu->setVisible(false);
            SetMemberList(0, "");
            ShowGameListGrid();
            break;
        // Mode 8 has the menus and the grid of mode 2, yet handlers such as those for start, map
        // and team send in mode 2 alone.
        case 2:
        case 8:
            connectItem->setEnabled(true);
            disconnectItem->setEnabled(true);
            lobbyMenu->setVisible(false);
            lobbyMenu->setEnabled(false);
            roomMenu->setVisible(true);
            roomMenu->setEnabled(true);
            // Builds the room view anew, so map, seats and deck marks are empty until
            // SetGameListMap, SetGameListTeam and SetGameListDeck fill them. The start item keeps
            // its state until UpdateStartEnabled runs.
            ShowGameRoomGrid();
            break;
        // In these modes both connection items are off, and closeEvent asks before it lets the
        // connection go.
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            connectItem->setEnabled(false);
            disconnectItem->setEnabled(false);
            roomMenu->setEnabled(false);
            break;
        default:
            break;
    }
}

// System overrides the channel number, so a system line lands on the "sys" page whatever lChannel
// holds.
void frmConnectionClient::WriteChat(std::int32_t lChannel, const std::string& Msg, bool System) {
    const std::int32_t channel = System ? ChannelSystem : lChannel;
    // A channel the window has no page for is not shown.
    if (channel < ChannelCommand || channel > ChannelTeam) return;
    const std::int32_t tab = ChannelTabIndex_[channel + 2];
    AppendLine(txtOutputMsg_[tab], Msg);
    // A line for a page that is not in front is repeated in the all-log below, led by the tab's
    // caption: "hello" for the team channel while Chat is in front reads "Team hello".
    if (tab != CurrentTabIndex_) {
        AppendLine(txtAllLog_, std::string(kTabs[tab - 1].caption) + " " + Msg);
    }
}

// Goes to the command page alone; unlike WriteChat it leaves no copy in the all-log when another
// tab is in front.
void frmConnectionClient::WriteCommand(const std::string& Msg) {
    AppendLine(txtOutputMsg_[ChannelTabIndex_[0]], Msg);
}

// Takes grid rows from 1 up; the header row and cells outside the table are ignored. A cell of the
// table has no item until its first write, so one is made then.
void frmConnectionClient::SetCell(std::int32_t row, std::int32_t col, const std::string& text) {
    if (row < 1 || row >= GridRows() || col < 0 || col >= GridCols()) return;
    QTableWidgetItem* item = msfgGameList_->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        msfgGameList_->setItem(row - 1, col, item);
    }
    item->setText(ToQt(text));
}

void frmConnectionClient::FitColumnsLater() {
    // A long game list arrives one row at a time: the columns are fitted once it is in.
    if (columnFitPending_) return;
    // One queued call serves all changes made before the event loop runs again: a hundred rows
    // added in one go cause one fit. The flag falls inside the call, so a later change queues a
    // new one.
    columnFitPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            columnFitPending_ = false;
            msfgGameList_->resizeColumnsToContents();
        },
        Qt::QueuedConnection);
}

std::int32_t frmConnectionClient::GridRows() const { return msfgGameList_->rowCount() + 1; }
std::int32_t frmConnectionClient::GridCols() const { return msfgGameList_->columnCount(); }

// Row 0 reads the header captions. A cell outside the table, or one without an item, reads as
// empty, so callers need no range check.
std::string frmConnectionClient::TextMatrix(std::int32_t row, std::int32_t col) const {
    if (col < 0 || col >= GridCols()) return {};
    if (row == 0) {
        const QTableWidgetItem* header = msfgGameList_->horizontalHeaderItem(col);
        return header ? FromQt(header->text()) : std::string();
    }
    if (row < 0 || row >= GridRows()) return {};
    const QTableWidgetItem* item = msfgGameList_->item(row - 1, col);
    return item ? FromQt(item->text()) : std::string();
}

// The position is stored even when it names no table cell, as (0, 0) does for a freshly cleared
// list; in that case just the selection is dropped.
void frmConnectionClient::SetGridCurrent(std::int32_t row, std::int32_t col) {
    gridRow_ = row;
    gridCol_ = col;
    if (row >= 1 && row < GridRows() && col >= 0 && col < GridCols()) {
        msfgGameList_->setCurrentCell(row - 1, col);
    } else {
        msfgGameList_->clearSelection();
    }
}

void frmConnectionClient::ShowGameListGrid() {
    roomView_ = false;
    msfgGameList_->hide();
    // This removes the header items too, which is why the captions are set again below.
    msfgGameList_->clear();
    // Takes away the four rows that the room view leaves behind, so the list begins with its
    // header alone.
    msfgGameList_->setRowCount(0);
    msfgGameList_->setColumnCount(3);
    for (int c = 0; c < 3; ++c) {
        msfgGameList_->setHorizontalHeaderItem(c, new QTableWidgetItem(ToQt(kListHeader[c])));
    }
    msfgGameList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    SetGridCurrent(0, 0);
    FitColumnsLater();
    msfgGameList_->show();
    LayoutControls();
}

// Grid row 1 holds the map fields, row 2 the team colours, row 3 the players and row 4 the deck
// marks. In rows 2 to 4, column c belongs to team c + 1.
void frmConnectionClient::ShowGameRoomGrid() {
    roomView_ = true;
    msfgGameList_->hide();
    msfgGameList_->clear();
    // The table needs its size before the cells are filled, because SetCell ignores a cell outside
    // it.
    msfgGameList_->setColumnCount(4);
    msfgGameList_->setRowCount(4);
    for (int c = 0; c < 4; ++c) {
        msfgGameList_->setHorizontalHeaderItem(c, new QTableWidgetItem(ToQt(kRoomHeader[c])));
        for (int r = 1; r <= 4; ++r) SetCell(r, c, "");
        SetCell(2, c, kTeamColours[c]);
        // Here the row is the table's own, counted from 0, so this is grid row 2 with the colours.
        // SetCell has just made its item, so the pointer is not null.
        msfgGameList_->item(1, c)->setBackground(palette().brush(QPalette::Button));
        msfgGameList_->item(1, c)->setTextAlignment(Qt::AlignCenter);
    }
    msfgGameList_->setSelectionBehavior(QAbstractItemView::SelectItems);
    SetGridCurrent(1, 0);
    FitColumnsLater();
    msfgGameList_->show();
    LayoutControls();
}

// Mode 0 empties the list and mode 1 appends a row without looking for the name. From 2 up the
// mode is a set of bits, 2 for the status and 4 for the map name, so 6 updates both. In the room
// view the call does nothing, since the table then holds seats.
void frmConnectionClient::SetGameList(std::int32_t lMode, const std::string& sGameName,
                                      const std::string& sStatus, const std::string& sMapName) {
    if (roomView_ || lMode < 0) return;
    auto addRow = [&] {
        // GridRows counts the header, so it is both the new number of table rows and the new row's
        // grid number: with 3 games it gives 4, the table grows to 4 rows and the cells go to grid
        // row 4.
        const int row = GridRows();
        msfgGameList_->setRowCount(row);
        SetCell(row, 0, sGameName);
        SetCell(row, 1, sStatus);
        SetCell(row, 2, sMapName);
    };
    if (lMode == 0) {
        msfgGameList_->setRowCount(0);
    } else if (lMode == 1) {
        addRow();
    } else {
        std::int32_t found = -1;
        for (std::int32_t r = 1; r < GridRows() && found < 0; ++r) {
            if (TextMatrix(r, 0) == sGameName) found = r;
        }
        // An update for a game not in the list adds it with all three fields, whichever bits the
        // mode has.
        if (found < 0) {
            addRow();
        } else {
            if (lMode & 2) SetCell(found, 1, sStatus);
            if (lMode & 4) SetCell(found, 2, sMapName);
        }
    }
    FitColumnsLater();
}

// Fields beyond the fourth are ignored and missing ones blanked: "A\t1.0" fills the first two
// columns and clears the others, and the empty team count then switches the start item off.
void frmConnectionClient::SetGameListMap(const std::string& sMapInfo) {
    if (!roomView_) return;
    const std::vector<std::string> parts = SplitAtTabs(sMapInfo);
    for (int c = 0; c < 4; ++c) {
        SetCell(1, c, c < static_cast<int>(parts.size()) ? parts[c] : std::string());
    }
    FitColumnsLater();
    UpdateStartEnabled();
}

// Puts the player in seat lNumber and takes the same name out of the other seats, so a player sits
// in one seat at most. Moving from team 1 to 3 clears column 0 and fills column 2; number 0 just
// takes the player out.
void frmConnectionClient::SetGameListTeam(std::int32_t lNumber, const std::string& sPlayerName) {
    if (!roomView_ || lNumber < 0 || lNumber > 4) return;
    for (int c = 0; c < 4; ++c) {
        if (c == lNumber - 1) {
            SetCell(3, c, sPlayerName);
        } else if (TextMatrix(3, c) == sPlayerName) {
            SetCell(3, c, "");
        }
    }
    FitColumnsLater();
    UpdateStartEnabled();
}

// The seat is found by the name in row 3, so the player must have been seated by SetGameListTeam
// first; an unknown name changes nothing. The name must not be empty, as it would match a free
// seat.
void frmConnectionClient::SetGameListDeck(const std::string& sPlayerName) {
    if (!roomView_) return;
    for (int c = 0; c < 4; ++c) {
        if (TextMatrix(3, c) == sPlayerName) {
            SetCell(4, c, Text::kDeckOK);
            FitColumnsLater();
            return;
        }
    }
}

// Mode 0 empties the list, 1 appends the name and 2 removes its first match. Appending does not
// look for a name that is already there.
void frmConnectionClient::SetMemberList(std::int32_t lMode, const std::string& sPlayerName) {
    switch (lMode) {
        case 0: lstNameList_->clear(); break;
        case 1: lstNameList_->addItem(ToQt(sPlayerName)); break;
        case 2: {
            const QString name = ToQt(sPlayerName);
            for (int i = 0; i < lstNameList_->count(); ++i) {
                if (lstNameList_->item(i)->text() == name) {
                    // takeItem hands the item over to the caller, so it has to be deleted here.
                    // The loop must end at once, as the count has changed.
                    delete lstNameList_->takeItem(i);
                    break;
                }
            }
            break;
        }
        default: break;
    }
}

// Must run after each change of the map fields or the seats. It also changes the grid, because
// seats above the team count are emptied.
bool frmConnectionClient::UpdateStartEnabled() {
    if (!roomView_) return false;
    const std::string count = TextMatrix(1, 3);
    const std::optional<std::int32_t> n = WholeNumber(count);
    // A team count that is no positive number allows no start; the seats stay as they are.
    if (count.empty() || count == "0" || !n || *n < 1) {
        Item("mnuCommandGStart")->setEnabled(false);
        return false;
    }
    bool enabled = true;
    // With a team count of 2, seats 3 and 4 are blanked and the start needs a name in seats 1 and
    // 2. A count above 4 asks for the four seats there are.
    for (int d = 1; d <= 4; ++d) {
        if (d > *n) {
            SetCell(3, d - 1, "");
        } else if (TextMatrix(3, d - 1).empty()) {
            enabled = false;
        }
    }
    Item("mnuCommandGStart")->setEnabled(enabled);
    return enabled;
}

void frmConnectionClient::SetCaption(const std::string& caption) { setWindowTitle(ToQt(caption)); }

void frmConnectionClient::Show() { lifetime_.Show(); }

// ---- Layout, tabs, splitters ----

void frmConnectionClient::LayoutControls() {
    // A hidden window has no client area yet: it is laid out when it is shown.
    if (isMinimized() || !isVisible() || layingOut_ || !clientArea_) return;
    const std::int32_t W = PixelsToTwips(clientArea_->width());
    const std::int32_t H = PixelsToTwips(clientArea_->height());
    const std::int32_t T = PixelsToTwips(tabChatView_->sizeHint().height());
    tabChatView_->setGeometry(0, 0, clientArea_->width(), tabChatView_->sizeHint().height());
    // Too small a window grows until its panes fit. It grows by the frame and one pixel more
    // than the least size, so that the next layout finds room and places the controls.
    if (W <= SplitterLeft_ + 300) {
        // The resize reaches the client area as an event of its own, and eventFilter then runs the
        // layout again, so this pass stops before placing the panes.
        resize(width() + TwipsToPixels(SplitterLeft_ + 300 - W) + 1, height());
        return;
    }
    if (T + SplitterTop0_ + 400 >= H) {
        resize(width(), height() + TwipsToPixels(T + SplitterTop0_ + 400 - H) + 1);
        return;
    }
    // Placing the controls can bring further events; the flag keeps a nested call from starting a
    // second layout.
    layingOut_ = true;
    const std::int32_t S = kSplitterTwips;
    // The splitter is measured from the right edge, so a wider window widens the left pane and the
    // right one keeps its width: W 9000 with SplitterLeft_ 3000 gives V 6000.
    const std::int32_t V = W - SplitterLeft_;
    Place(labSplitter_, V, T, S, H - T);
    // The horizontal splitters are measured from the bottom and are independent of each other. The
    // first parts the chat page and input line from the all-log, the second the grid from the
    // member list.
    const std::int32_t Y0 = H - SplitterTop0_;
    Place(labHrSplitter_[0], 0, Y0, V, S);
    const std::int32_t Y1 = H - SplitterTop1_;
    Place(labHrSplitter_[1], V + S, Y1, W - V - S, S);
    Place(txtAllLog_, 0, Y0 + S, V, H - Y0 - S);
    Place(txtInputMsg_, 0, Y0 - kInputHeightTwips, V, kInputHeightTwips);
    Place(msfgGameList_, V + S, T, W - V - S, Y1 - T);
    Place(lstNameList_, V + S, Y1 + S, W - V - S, H - Y1 - S);
    // Only the page in front is placed. A page brought up later takes over the place of the one
    // before it in TabClick.
    if (CurrentTabIndex_ > 0) {
        Place(txtOutputMsg_[CurrentTabIndex_], 0, T, V, Y0 - kInputHeightTwips - T);
    }
    layingOut_ = false;
}

// Gives the width in twips that the right pane needs to show its header captions in full, splitter
// included. The constructor widens the pane to it, and SplitterMouse does not let it be dragged
// narrower.
std::int32_t frmConnectionClient::RightPaneLeastTwips() const {
    const QHeaderView* header = msfgGameList_->horizontalHeader();
    // Measured as the header sizes its sections: with the bold font of a highlighted one.
    QFont bold = header->font();
    bold.setBold(true);
    // The parameter is auto because the two header arrays differ in length and so in type.
    auto columns = [&](const auto& texts) {
        int width = 0;
        for (const char* text : texts) {
            QStyleOptionHeader option;
            option.initFrom(header);
            option.orientation = Qt::Horizontal;
            option.fontMetrics = QFontMetrics(bold);
            option.text = ToQt(text);
            width += std::max(header->minimumSectionSize(),
                              header->style()
                                  ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
                                  .width());
        }
        return width;
    };
    // The room view's rows can need a vertical scroll bar beside them; and a pixel more, as the
    // panes' places are rounded to whole pixels.
    const int chrome = 1 + 2 * msfgGameList_->frameWidth() +
                       msfgGameList_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                           msfgGameList_->verticalScrollBar());
    // The wider of the two views counts, so a change between game list and room needs no wider
    // pane.
    return PixelsToTwips(std::max(columns(kListHeader), columns(kRoomHeader)) + chrome) + kSplitterTwips;
}

void frmConnectionClient::SelectTab(std::int32_t index) {
    if (index < 1 || index > kTabCount) return;
    if (tabChatView_->currentIndex() != index - 1) {
        tabChatView_->setCurrentIndex(index - 1);  // raises currentChanged, which runs TabClick
    } else {
        // The tab bar raises no signal for a tab that is already current, so the page is brought
        // up directly; TabClick returns at once when it is up already.
        TabClick(index);
    }
}

void frmConnectionClient::TabClick(std::int32_t index) {
    if (index == CurrentTabIndex_ || index < 1 || index > kTabCount) return;
    QPlainTextEdit* current = txtOutputMsg_[CurrentTabIndex_];
    QPlainTextEdit* page = txtOutputMsg_[index];
    current->hide();
    // LayoutControls can return early, as with a hidden window, so the page takes the outgoing
    // one's place first instead of showing up in an old one.
    page->setGeometry(current->geometry());
    page->show();
    page->moveCursor(QTextCursor::End);
    page->raise();
    // Set before the layout runs, since that places the page this index names.
    CurrentTabIndex_ = static_cast<std::int16_t>(index);
    LayoutControls();
}

bool frmConnectionClient::SplitterMouse(QLabel* splitter, QEvent* event) {
    // -1 stands for the upright splitter between the panes, 0 and 1 for the two horizontal ones.
    const int which = splitter == labSplitter_ ? -1 : (splitter == labHrSplitter_[0] ? 0 : 1);
    bool& dragging = which < 0 ? SplitterDragging_ : HrSplitterDragging_[which];
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            dragging = true;
            splitter->setBackgroundRole(QPalette::Highlight);
            return true;
        case QEvent::MouseButtonRelease:
            dragging = false;
            splitter->setBackgroundRole(QPalette::Button);
            return true;
        case QEvent::MouseMove: {
            // Moves with no button pressed on the splitter are swallowed without effect.
            if (!dragging) return true;
            const std::int32_t W = PixelsToTwips(clientArea_->width());
            const std::int32_t H = PixelsToTwips(clientArea_->height());
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            if (which < 0) {
                // The mouse position counts from the splitter's own corner, so the splitter's
                // place is added to get one in the client area.
                const std::int32_t left = PixelsToTwips(splitter->x() + at.x());
                // A place that leaves the left pane under 1000 twips, or the right pane too narrow
                // for its headers, is ignored rather than clamped, so the splitter stays at its
                // last good place.
                if (left >= 1000 &&
                    left <= W - std::max(kSplitterTwips + 1000, RightPaneLeastTwips())) {
                    SplitterLeft_ = W - left;
                    LayoutControls();
                }
            } else {
                // Works like the upright one, with at least 500 twips kept above and below the
                // splitter. The distance is stored from the bottom edge, as the layout reads it.
                const std::int32_t top = PixelsToTwips(splitter->y() + at.y());
                if (top >= 500 && top <= H - kSplitterTwips - 500) {
                    (which == 0 ? SplitterTop0_ : SplitterTop1_) = H - top;
                    LayoutControls();
                }
            }
            return true;
        }
        default:
            return false;
    }
}

// ---- Events ----

bool frmConnectionClient::eventFilter(QObject* watched, QEvent* event) {
    if (watched == clientArea_ && event->type() == QEvent::Resize) {
        LayoutControls();
        // False lets the client area handle its resize as usual.
        return false;
    }
    if (watched == labSplitter_ || watched == labHrSplitter_[0] || watched == labHrSplitter_[1]) {
        return SplitterMouse(static_cast<QLabel*>(watched), event);
    }
    if (watched == lstNameList_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Losing the focus, the member list drops its selection; not to its own team popup,
        // whose items work on the selected member.
        lstNameList_->setCurrentRow(-1);
        lstNameList_->clearSelection();
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const QPoint global = mouse->globalPosition().toPoint();
        if (watched == clientArea_ || watched == tabChatView_) {
            OpenPopup(BackgroundPopup(), global);
            return true;
        }
        if (watched == msfgGameList_->viewport()) {
            OpenPopup(GridPopup(at), global);
            return true;
        }
        if (watched == msfgGameList_->horizontalHeader()) {
            OpenPopup(GridHeaderPopup(), global);
            return true;
        }
        if (watched == lstNameList_->viewport()) {
            OpenPopup(MemberListPopup(at), global);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmConnectionClient::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    LayoutControls();  // what changed while it was hidden or minimised
}

void frmConnectionClient::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The layout does nothing while the window is minimised, so it is run again when the window
    // state changes back.
    if (event->type() == QEvent::WindowStateChange) LayoutControls();
}

void frmConnectionClient::OpenPopup(QMenu* menu, QPoint at) {
    // exec runs an event loop of its own until the menu closes, so the mode can change while the
    // popup is open. Handlers such as mnuPopupGTeam_Click therefore test the mode again.
    if (menu) menu->exec(at);
}

// Gives null in modes 3 to 7, for which OpenPopup opens nothing.
QMenu* frmConnectionClient::BackgroundPopup() {
    switch (myChatGameMode_) {
        case 0: return Menu("mnuFile");
        case 1: return Menu("mnuCommand");
        case 2:
        case 8: return Menu("mnuCommandG");
        default: return nullptr;
    }
}

QMenu* frmConnectionClient::GridHeaderPopup() { return BackgroundPopup(); }

QMenu* frmConnectionClient::GridPopup(QPoint position) {
    const int row = msfgGameList_->rowAt(position.y());  // table row; -1 below the rows
    const int col = msfgGameList_->columnAt(position.x());
    switch (myChatGameMode_) {
        case 1:
            if (row < 0) return Menu("mnuCommand");
            // The cell goes to column 0 whichever column was clicked, as that holds the game name
            // that SendForGame reads for the popup's commands.
            SetGridCurrent(row + 1, 0);
            return Menu("mnuPopup");
        case 2: {
            const std::int32_t gridRow = row < 0 ? -1 : row + 1;
            // Grid row 1 holds the map and has no player, so a click there, below the rows or
            // beside the columns gets the general room menu.
            if (gridRow < 2 || col < 0) return Menu("mnuCommandG");
            // A click on the colour or the deck mark counts for the seat as well: row 3 of that
            // column has the player's name.
            SetGridCurrent(3, col);
            const bool occupied = !TextMatrix(3, col).empty();
            const std::int32_t teams = TeamCountForPopup();
            for (int i = 0; i <= 4; ++i) {
                // Moving a player needs one in the seat and a team within the count. With 2 teams
                // and a taken seat, items 0 to 2 are on and 3 and 4 are off; item 5 works on the
                // seat itself and stays on.
                Item("mnuPopupGTeam" + std::to_string(i))->setEnabled(occupied && i <= teams);
            }
            Item("mnuPopupGTeam5")->setEnabled(true);
            msfgGameList_->setFocus();
            // mnuPopupGTeam_Click prefers a selected member to the grid cell, so the selection has
            // to go for the popup to act on this seat.
            lstNameList_->setCurrentRow(-1);
            lstNameList_->clearSelection();
            return Menu("mnuPopupG");
        }
        default:
            return BackgroundPopup();
    }
}

QMenu* frmConnectionClient::MemberListPopup(QPoint position) {
    if (myChatGameMode_ != 2 && myChatGameMode_ != 8) return BackgroundPopup();
    const QModelIndex index = lstNameList_->indexAt(position);
    if (position.y() < 0 || !index.isValid()) return Menu("mnuCommandG");
    // Selects the member under the mouse, as a right click need not do so; mnuPopupGTeam_Click
    // takes the player from this selection.
    lstNameList_->setCurrentRow(index.row());
    const std::int32_t teams = TeamCountForPopup();
    for (int i = 0; i <= 5; ++i) {
        Item("mnuPopupGTeam" + std::to_string(i))->setEnabled(i <= teams);
    }
    return Menu("mnuPopupG");
}

std::int32_t frmConnectionClient::TeamCountForPopup() const {
    const std::string count = TextMatrix(1, 3);
    // While the team count is empty, "0" or no number, all four teams are offered.
    if (count.empty() || count == "0") return 4;
    return WholeNumber(count).value_or(4);
}

void frmConnectionClient::closeEvent(QCloseEvent* event) {
    // Unload has done its work by then, so the close goes through without a second question.
    if (unloaded_) {
        event->accept();
        return;
    }
    if (myChatGameMode_ >= 3 && myChatGameMode_ <= 7 && services_.Host) {
        board::MsgBoxRequest box;
        box.prompt = Text::kClosePrompt;
        box.title = Text::kCloseTitle;
        box.buttons = board::MsgButtons::OKCancel;
        box.icon = board::MsgIcon::Exclamation;
        // The second button is Cancel, so a hasty Enter keeps the game.
        box.defaultButton = 2;
        if (services_.Host->MsgBox(box) == board::MsgAnswer::Cancel) {
            event->ignore();
            return;
        }
    }
    // The client owns the window and may release it while it unloads; so the unload runs once
    // this event is over, not inside it.
    event->ignore();
    hide();
    // The call is queued on the application rather than on the window. The guarded pointer turns
    // null if the window is destroyed before the call runs, and then nothing is done.
    QMetaObject::invokeMethod(
        qApp, [self = QPointer<frmConnectionClient>(this)] {
            if (self) self->Unload();
        },
        Qt::QueuedConnection);
}

void frmConnectionClient::Unload() {
    if (unloaded_) return;
    // Set before anything else, so a second queued call, or one that comes back from the client's
    // CloseA, finds the work taken.
    unloaded_ = true;
    SaveGeometry();
    hide();
    // A local reference, so that the calls below do not read a member of the window.
    LobbyClientPort& client = client_;
    client.CloseA();
    client.Unloaded();  // the client may release the window here: nothing of it is touched after
}

// ---- Actions ----

void frmConnectionClient::Send(const std::string& line) { client_.SendCommand(line, false); }

// Without a host the warning is dropped, and the caller ends just the same.
void frmConnectionClient::Warn(const std::string& prompt) {
    if (!services_.Host) return;
    board::MsgBoxRequest box;
    box.prompt = prompt;
    box.title = Text::kWarningTitle;
    box.icon = board::MsgIcon::Exclamation;
    services_.Host->MsgBox(box);
}

// Asks again, with the default answer back in place, until the text has no blank, tab or CR LF:
// "My Game" is asked for again, "MyGame" is taken. An empty answer ends the loop, and callers then
// send nothing; so does a missing host.
std::string frmConnectionClient::AskName(const std::string& prompt, const std::string& title,
                                         const std::string& defaultAnswer) {
    if (!services_.Host) return {};
    std::string answer;
    do {
        answer = services_.Host->InputBox(prompt, title, defaultAnswer);
    } while (!IsValidToken(answer));
    return answer;
}

void frmConnectionClient::mnuFileConnect_Click() { client_.Connect(); }

void frmConnectionClient::mnuFileDisConnect_Click() { client_.CloseA(); }

void frmConnectionClient::mnuCommandDisconnect_Click() {
    const std::string message = AskName(Text::kLeavePrompt, Text::kLeaveTitle, Text::kLeaveDefault);
    if (!message.empty()) Send(ClientLine::Disconnect(message));
}

void frmConnectionClient::mnuCommandList_Click() {
    if (myChatGameMode_ == 1) Send(ClientLine::List());
}

// An empty Reason means that the map is not on this machine. With a Reason the box says that the
// map cannot be used and gives that text as its last line.
void frmConnectionClient::ShowMapMissing(const std::string& MapName, const std::string& MapVersion,
                                         const std::string& Author, const std::string& Reason) {
    if (!services_.Host) return;
    board::MsgBoxRequest box;
    box.prompt = std::string(Reason.empty() ? Text::kMapMissing : Text::kMapUnusable) + "\r\n" +
                 Text::kMapName + MapName + "\r\n" + Text::kMapVersion + MapVersion + "\r\n" +
                 Text::kMapAuthor + Author;
    if (!Reason.empty()) box.prompt += "\r\n" + Reason;
    box.icon = board::MsgIcon::Exclamation;
    box.title = Text::kWarningTitle;
    services_.Host->MsgBox(box);
}

void frmConnectionClient::mnuCommandCreate_Click() {
    if (myChatGameMode_ != 1) return;
    const std::string name = AskName(Text::kCreatePrompt, Text::kCreateTitle, Text::kGameNameDefault);
    if (!name.empty()) Send(ClientLine::Create(name, ClientVersion_));
}

void frmConnectionClient::mnuCommandResume_Click() {
    if (myChatGameMode_ != 1) return;
    const std::string name = AskName(Text::kResumePrompt, Text::kCreateTitle, Text::kGameNameDefault);
    if (name.empty()) return;
    // The dialog opens over this window, from the window's own boxes.
    board::SaveDataContext context = services_.SaveContext;
    // Declared before the save object so that it is destroyed after it: context.Host points into
    // this optional. The window's own host is preferred to the one in the context.
    std::optional<ExistingSaveFileHost> host;
    if (board::HostServices* own = services_.Host ? services_.Host : context.Host) {
        host.emplace(*own);
        context.Host = &*host;
    }
    auto save = std::make_unique<board::ControlSaveData>(std::move(context));
    // When no save is loaded nothing is sent, and the lobby stays as it was.
    if (!save->LoadSaveData("")) return;
    Send(ClientLine::Resume(name, ClientVersion_, save->SaveData()));
}

void frmConnectionClient::mnuCommandGExit_Click() {
    if (myChatGameMode_ == 2 || myChatGameMode_ == 8) Send(ClientLine::Exit());
}

void frmConnectionClient::mnuCommandStatusMode_Click() { Send(ClientLine::StatusMode()); }

void frmConnectionClient::mnuCommandStatusMap_Click() { Send(ClientLine::StatusMap()); }

void frmConnectionClient::mnuCommandGMember_Click() {
    if (myChatGameMode_ == 2) Send(ClientLine::Member());
}

void frmConnectionClient::mnuCommandGVisible_Click() {
    if (myChatGameMode_ == 2) Send(ClientLine::Visible());
}

void frmConnectionClient::mnuCommandGUnvisible_Click() {
    if (myChatGameMode_ == 2) Send(ClientLine::Unvisible());
}

void frmConnectionClient::mnuCommandGMap_Click() {
    if (myChatGameMode_ != 2 || !services_.MapWindows) return;
    // Filled inside the block and sent after it, so the map list is gone before the line goes out.
    std::string line;
    {
        model::MapList maps;
        maps.ShowModalList(*services_.MapWindows, this);
        const std::shared_ptr<model::MapData> map = maps.DecisionFlag() ? maps.GetDecisionMap() : nullptr;
        if (!map) {
            if (services_.Host) {
                board::MsgBoxRequest box;
                box.prompt = Text::kCancelled;
                box.title = Text::kProgramTitle;
                box.icon = board::MsgIcon::Critical;
                services_.Host->MsgBox(box);
            }
            return;
        }
        const std::string armies = std::to_string(map->TeamCount());
        // These three go out as fields of one line, and a received map text is split at tabs by
        // SetGameListMap: a tab inside a name would push the later fields one column on. Blanks
        // are refused too.
        for (const std::string& field : {map->MapName(), map->MapVersion(), map->Author()}) {
            if (field.find_first_of("\t ") != std::string::npos) return Warn(Text::kBadMapInfo);
        }
        line = ClientLine::Map(map->MapName(), map->MapVersion(), map->Author(), armies);
    }
    Send(line);
}

void frmConnectionClient::mnuCommandGStart_Click() {
    if (myChatGameMode_ == 2) Send(ClientLine::Start());
}

// The shared path of the game popup: it reads the name from the cell that GridPopup made current,
// checks it, and only then has the caller build its line.
void frmConnectionClient::SendForGame(const std::function<std::string(const std::string&)>& line) {
    if (myChatGameMode_ != 1) return;
    const std::string game = TextMatrix(gridRow_, gridCol_);
    if (!IsValidToken(game)) return Warn(Text::kBadGameName);
    Send(line(game));
}

void frmConnectionClient::mnuPopupMember_Click() {
    SendForGame([](const std::string& game) { return ClientLine::Member(game); });
}

void frmConnectionClient::mnuPopupStatusMode_Click() {
    SendForGame([](const std::string& game) { return ClientLine::Status(game); });
}

void frmConnectionClient::mnuPopupStatusMap_Click() {
    SendForGame([](const std::string& game) { return ClientLine::StatusGameMap(game); });
}

void frmConnectionClient::mnuPopupJoin_Click() {
    SendForGame([this](const std::string& game) { return ClientLine::Join(game, ClientVersion_); });
}

void frmConnectionClient::mnuPopupGTeam_Click(std::int32_t Index) {
    if (myChatGameMode_ != 2 || Index < 0 || Index > 5) return;
    std::string player;
    std::int32_t seat = 0;
    // A selected member comes first; else the current grid cell gives the player and its column
    // the seat, so column 2 is seat 3. For a member the seat stays 0.
    if (lstNameList_->currentRow() < 0 || lstNameList_->selectedItems().isEmpty()) {
        player = TextMatrix(gridRow_, gridCol_);
        seat = gridCol_ + 1;
    } else {
        player = FromQt(lstNameList_->currentItem()->text());
    }
    // An empty name passes here, which item 5 needs: a free seat has no player, and its line
    // carries the seat number alone.
    if (!IsValidToken(player)) return Warn(Text::kBadName);
    if (Index == 5) {
        Send(ClientLine::Team(seat));
    } else {
        Send(ClientLine::Team(Index, player));
    }
}

void frmConnectionClient::txtInputMsg_Enter() {
    const QString text = txtInputMsg_->text();
    if (text.isEmpty()) return;
    // Text typed while the team page is in front is marked as group text. ChannelTabIndex_[4] is
    // the tab of "team", counted from 1, hence the minus 1 for the tab bar.
    const bool group = tabChatView_->tabText(tabChatView_->currentIndex()) ==
                       tabChatView_->tabText(ChannelTabIndex_[4] - 1);
    client_.SendCommand(FromQt(text), group);
    txtInputMsg_->clear();
}

}  // namespace vasq::net
