#pragma once
// The lobby window of network play: the text pages of the chat channels and the all-log, the
// input line, the game list (in a game room: the room's map and seats), the member list, the
// menus and popups of the lobby and room commands, and the splitters between its panes.
//
// The network client drives it through LobbyWindowPort and hears from it through
// LobbyClientPort. Every text that comes from the network is shown as plain text.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QMainWindow>

#include "board/ControlSaveData.h"
#include "board/Ports.h"
#include "model/MapChoiceWindow.h"
#include "net/LobbyClientPort.h"
#include "net/LobbyWindowPort.h"
#include "qtkit/FormLifetime.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTabBar;
class QTableWidget;

namespace vasq::net {

// What the window needs of the program besides the client.
struct LobbyWindowServices {
    // Message and input boxes, and the resume's save file dialog (SaveContext.Host without it).
    board::HostServices* Host = nullptr;
    // The modal map list of a game room's map choice.
    model::MapChoiceWindowFactory* MapWindows = nullptr;
    // How a resumed game's save file is read (catalogue, map finder).
    board::SaveDataContext SaveContext;
    // Gives the window a random program icon; none when empty.
    std::function<void(QWidget&)> GiveWindowIcon;
    // The program's version: major, minor, revision.
    std::int32_t VersionMajor = 0;
    std::int32_t VersionMinor = 0;
    std::int32_t VersionRevision = 0;
};

// The version number sent to the server: major, ".", minor and revision of two digits each
// (0.6.2 gives 0.0602), in single precision.
float ClientVersionNumber(std::int32_t major, std::int32_t minor, std::int32_t revision);
// A name that travels as one field: no blank, no tab, no CR LF pair. Empty is valid.
bool IsValidToken(std::string_view s);

class frmConnectionClient : public QMainWindow,
                            public LobbyWindowPort,
                            public model::MapChoiceOwner {
    Q_OBJECT

public:
    static constexpr std::int32_t kTabCount = 6;
    static constexpr std::int32_t kInputHeightTwips = 390;
    static constexpr std::int32_t kSplitterTwips = 100;
    // Lines that each page and the all-log keep: the oldest go, so a long session stays small.
    static constexpr std::int32_t kPageLines = 3000;

    // Creates the window placed from the settings file, in mode 0 and hidden.
    frmConnectionClient(LobbyClientPort& client, LobbyWindowServices services);
    ~frmConnectionClient() override;

    // LobbyWindowPort.
    void Init() override;
    void ChangeMode(std::int32_t Mode, const std::string& Caption = "") override;
    std::int32_t myChatGameMode() const override { return myChatGameMode_; }
    void WriteChat(std::int32_t lChannel, const std::string& Msg, bool System = false) override;
    void WriteCommand(const std::string& Msg) override;
    void SetGameList(std::int32_t lMode, const std::string& sGameName, const std::string& sStatus,
                     const std::string& sMapName) override;
    void SetGameListMap(const std::string& sMapInfo) override;
    void SetGameListTeam(std::int32_t lNumber, const std::string& sPlayerName) override;
    void SetGameListDeck(const std::string& sPlayerName) override;
    void SetMemberList(std::int32_t lMode, const std::string& sPlayerName) override;
    void SetCaption(const std::string& caption) override;
    void ShowMapMissing(const std::string& MapName, const std::string& MapVersion, const std::string& Author,
                        const std::string& Reason) override;
    void Show() override;
    void Unload() override;
    QWidget* OwnerWidget() override { return this; }

    float ClientVersion() const { return ClientVersion_; }
    std::int32_t SplitterLeft() const { return SplitterLeft_; }
    std::int32_t SplitterTop(int i) const { return i == 0 ? SplitterTop0_ : SplitterTop1_; }
    std::int16_t CurrentTabIndex() const { return CurrentTabIndex_; }

    // Controls. Tab and page indexes run from 1 (page 0 is the hidden template).
    QTabBar* tabChatView() const { return tabChatView_; }
    QPlainTextEdit* txtOutputMsg(int index) const;
    QPlainTextEdit* txtAllLog() const { return txtAllLog_; }
    QLineEdit* txtInputMsg() const { return txtInputMsg_; }
    QTableWidget* msfgGameList() const { return msfgGameList_; }
    QListWidget* lstNameList() const { return lstNameList_; }
    QLabel* labSplitter() const { return labSplitter_; }
    QLabel* labHrSplitter(int index) const { return labHrSplitter_[index == 0 ? 0 : 1]; }
    // Menus and menu items by name (mnuFile, mnuPopupGTeam3, ...); null for an unknown name.
    QMenu* Menu(std::string_view name) const;
    QAction* Item(std::string_view name) const;

    // The grid as rows of cells, row 0 being its header row.
    std::int32_t GridRows() const;
    std::int32_t GridCols() const;
    std::string TextMatrix(std::int32_t row, std::int32_t col) const;
    std::int32_t GridRow() const { return gridRow_; }
    std::int32_t GridCol() const { return gridCol_; }
    bool RoomViewShown() const { return roomView_; }

    // Selects tab index (1 to 6) as a click on it does.
    void SelectTab(std::int32_t index);

    // The popup that a release of the right button opens at a place, its items set up for it;
    // null when none opens. Positions are in the control's viewport.
    QMenu* BackgroundPopup();
    QMenu* GridPopup(QPoint position);
    QMenu* GridHeaderPopup();
    QMenu* MemberListPopup(QPoint position);

    // Menu and popup items; each checks the mode itself.
    void mnuFileConnect_Click();
    void mnuFileDisConnect_Click();
    void mnuCommandDisconnect_Click();
    void mnuCommandList_Click();
    void mnuCommandCreate_Click();
    void mnuCommandResume_Click();
    void mnuCommandGExit_Click();
    void mnuCommandStatusMode_Click();
    void mnuCommandStatusMap_Click();
    void mnuCommandGMember_Click();
    void mnuCommandGVisible_Click();
    void mnuCommandGUnvisible_Click();
    void mnuCommandGMap_Click();
    void mnuCommandGStart_Click();
    void mnuPopupMember_Click();
    void mnuPopupStatusMode_Click();
    void mnuPopupStatusMap_Click();
    void mnuPopupJoin_Click();
    void mnuPopupGTeam_Click(std::int32_t Index);
    // Enter in the input line.
    void txtInputMsg_Enter();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    QAction* AddItem(QMenu* menu, const char* name, const char* caption, void (frmConnectionClient::*handler)());
    QMenu* AddMenu(QMenu* parent, const char* name, const char* caption);
    // widen: twips the window opens wider than stored.
    void LoadGeometry(std::int32_t widen);
    void SaveGeometry();

    void ShowGameListGrid();
    void ShowGameRoomGrid();
    bool UpdateStartEnabled();
    void LayoutControls();
    // The right pane's least width, splitter included: the widest grid header in full.
    std::int32_t RightPaneLeastTwips() const;
    void TabClick(std::int32_t index);
    void FitColumnsLater();
    void SetCell(std::int32_t row, std::int32_t col, const std::string& text);
    void SetGridCurrent(std::int32_t row, std::int32_t col);
    std::int32_t TeamCountForPopup() const;
    std::string AskName(const std::string& prompt, const std::string& title,
                        const std::string& defaultAnswer);
    void Send(const std::string& line);
    // A game popup line for the game name of the grid's current cell (lobby only).
    // The line for the game of the grid cell under the popup, sent in the lobby only.
    void SendForGame(const std::function<std::string(const std::string&)>& line);
    void Warn(const std::string& prompt);
    bool SplitterMouse(QLabel* splitter, QEvent* event);
    void OpenPopup(QMenu* menu, QPoint at);

    LobbyClientPort& client_;
    LobbyWindowServices services_;
    qtkit::FormLifetime lifetime_;

    std::int32_t myChatGameMode_ = 0;
    float ClientVersion_ = 0;
    std::int32_t SplitterLeft_ = 0;
    std::int32_t SplitterTop0_ = 0;
    std::int32_t SplitterTop1_ = 0;
    bool SplitterDragging_ = false;
    std::array<bool, 2> HrSplitterDragging_{};
    std::array<std::int32_t, 5> ChannelTabIndex_{};
    std::array<std::string, 5> ChannelTabKey_{};
    std::int16_t CurrentTabIndex_ = 0;

    bool roomView_ = false;
    std::int32_t gridRow_ = 0;
    std::int32_t gridCol_ = 0;
    bool unloaded_ = false;
    bool layingOut_ = false;
    bool columnFitPending_ = false;

    QWidget* clientArea_ = nullptr;
    QTabBar* tabChatView_ = nullptr;
    std::array<QPlainTextEdit*, kTabCount + 1> txtOutputMsg_{};
    QPlainTextEdit* txtAllLog_ = nullptr;
    QLineEdit* txtInputMsg_ = nullptr;
    QTableWidget* msfgGameList_ = nullptr;
    QListWidget* lstNameList_ = nullptr;
    QLabel* labSplitter_ = nullptr;
    std::array<QLabel*, 2> labHrSplitter_{};
};

}  // namespace vasq::net
