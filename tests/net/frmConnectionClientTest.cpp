// The lobby window: its modes, its displays, the lines its actions send, the names it refuses,
// and its place in the settings file.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>

#include "model/MapData.h"
#include "model/PrivateProfile.h"
#include "net/frmConnectionClient.h"
#include "net/ChatProtocol.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "support/BoardRig.h"
#include "support/FakePorts.h"
#include "support/TempFolder.h"

namespace vasq::net {
namespace {

using board::MsgAnswer;
namespace Settings = model::Settings;

// The defaulted comparison covers the group flag as well as the text, so a whole list of expected
// lines can be checked in one EXPECT_EQ, and a line sent to the wrong audience fails it.
struct SentLine {
    std::string command;
    bool group;
    bool operator==(const SentLine&) const = default;
};

// Takes the client's place behind the window and only writes down what the window asks for. Lines
// go to `sent` and connection calls to `events`, so the order between the two lists is not kept.
// It never answers, so after a line such as /create the mode stays as it was until the test itself
// calls ChangeMode.
class RecordingClient : public LobbyClientPort {
public:
    void CloseA() override { events.push_back("CloseA"); }
    void Connect() override { events.push_back("Connect"); }
    // The event is recorded before the callback runs, because the callback may destroy the window
    // that is making this call. Nothing of the window is touched afterwards.
    void Unloaded() override {
        events.push_back("Unloaded");
        if (onUnloaded) onUnloaded();
    }
    void SendCommand(const std::string& Command, bool GroupFlag) override {
        sent.push_back({Command, GroupFlag});
    }
    // The commands without their group flags, for tests where the tab that was open makes no
    // difference. Compare `sent` itself when the audience matters.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const SentLine& line : sent) lines.push_back(line.command);
        return lines;
    }

    std::vector<SentLine> sent;
    std::vector<std::string> events;
    // Empty unless a test sets it. The close test uses it to release the window from inside
    // Unloaded, the earliest moment at which an owner may do so.
    std::function<void()> onUnloaded;
};

// The host of the board's fakes, also keeping each input box's title and default answer.
class Host : public test::FakeHost {
public:
    // Notes the title and the default, then leaves the prompt and the scripted answer to the base
    // class. Since every call is noted, the size of inputBoxes also tells how often a name was
    // asked for again.
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override {
        inputBoxes.emplace_back(title, defaultAnswer);
        return FakeHost::InputBox(prompt, title, defaultAnswer);
    }
    std::vector<std::pair<std::string, std::string>> inputBoxes;
};

// A modal map list that decides the map named in `decide` ("" closes it undecided).
class DecidingWindow : public model::MapChoiceWindow {
public:
    // Keeps a reference to the events but its own copy of the name, so a later change to the
    // factory's `decide` does not reach a window already created.
    DecidingWindow(model::MapChoiceEvents& events, std::string decide)
        : events_(events), decide_(std::move(decide)) {}
    void ClearMapNames() override {}
    void AddMapName(const std::string&) override {}
    void SelectFirstMapName() override {}
    void SetMapDetail(const std::string&) override {}
    // The whole choice happens inside this call, as with a modal window that returns once the user
    // is done: first the selection, then the decision on the same name. With an empty name it
    // returns without either event, which the lobby window takes as a cancelled choice.
    void Show(const model::MapChoiceOwner*) override {
        if (decide_.empty()) return;
        events_.MapSelect(decide_);
        events_.MapFix(decide_);
    }
    void Hide() override {}

private:
    model::MapChoiceEvents& events_;
    std::string decide_;
};

// Both kinds of window are created with the value `decide` has at that moment, so a test has to
// set it before it clicks the map item.
class DecidingFactory : public model::MapChoiceWindowFactory {
public:
    std::unique_ptr<model::MapChoiceWindow> CreateSetForm(model::MapChoiceEvents& e) override {
        return std::make_unique<DecidingWindow>(e, decide);
    }
    std::unique_ptr<model::MapChoiceWindow> CreateSetModalForm(model::MapChoiceEvents& e) override {
        return std::make_unique<DecidingWindow>(e, decide);
    }
    std::string decide;
};

// Gives each test a program folder of its own, so that settings and maps are read from and written
// to a temporary place. The window gets the recording client, the scripted host and the map
// factory by reference or pointer. Tests drive it through its public calls and then look at its
// widgets and at what the client recorded.
class LobbyWindowTest : public ::testing::Test {
protected:
    // The folder in force is remembered in the initialiser list, before the body replaces it. The
    // other way round the destructor would restore the temporary folder and later tests would run
    // in a folder that is gone.
    LobbyWindowTest() : previousFolder_(platform::ProgramFolder()) {
        platform::SetProgramFolder(folder_.Path());
    }
    // The window goes first, while the program folder is still the temporary one, so anything it
    // does with its files on the way down stays out of the real folder.
    ~LobbyWindowTest() override {
        window_.reset();
        platform::SetProgramFolder(previousFolder_);
    }

    // Opens a window of version 0.6.2 and shows it. Called a second time in one test, it builds
    // the new window before the assignment destroys the old one, so the new one reads the settings
    // as they are at that moment. References returned by the earlier call dangle from then on.
    frmConnectionClient& Open() {
        LobbyWindowServices services;
        services.Host = &host_;
        services.MapWindows = &maps_;
        services.SaveContext.Host = &host_;
        // Counts the calls instead of setting an icon, so a test can tell that the window asked
        // for its icon exactly once.
        services.GiveWindowIcon = [this](QWidget&) { ++iconsGiven_; };
        services.VersionMajor = 0;
        services.VersionMinor = 6;
        services.VersionRevision = 2;
        window_ = std::make_unique<frmConnectionClient>(client_, std::move(services));
        window_->show();
        return *window_;
    }

    // Brings a window into room g1 with a map and its seats. The order matters: outside a room the
    // map and seat calls change nothing, and the team count that comes with the map decides which
    // seats can hold a name. Seats not listed are set to "", so {"Ann"} leaves seats 2 to 4 free.
    frmConnectionClient& InRoom(const std::string& teamCount, std::vector<std::string> seats) {
        frmConnectionClient& window = Open();
        window.ChangeMode(LobbyGameRoom, "g1");
        window.SetGameListMap("Field\t1.0\tAnn\t" + teamCount);
        for (int seat = 1; seat <= 4; ++seat) {
            window.SetGameListTeam(seat, seat <= int(seats.size()) ? seats[seat - 1] : "");
        }
        return window;
    }

    // Converts a row of the window's own numbering, where 0 is the header, to the table's, where
    // the header is not a row: grid row 2 is model row 1. The point is in viewport coordinates,
    // which is what GridPopup takes, and it needs a finished layout to be right.
    QPoint CellCenter(int gridRow, int col) const {
        return window_->msfgGameList()->visualRect(
                   window_->msfgGameList()->model()->index(gridRow - 1, col))
            .center();
    }

    // Writes a small map into the temporary MAP folder in the ANSI code page. The version is left
    // at the layout's default; with the two starts given here the window later sends it as version
    // 1.0 with 2 teams.
    void WriteMap(const std::string& file, const std::string& name, const std::string& author) {
        test::MapLayout layout;
        layout.name = name;
        layout.author = author;
        layout.starts = {{0, 0, 1, 1}, {1, 0, 4, 2}};
        folder_.Write("MAP/" + file, platform::Utf8ToAnsi(test::MapFileText(layout)));
    }

    // Looks a page up by its tab's caption rather than by number. The tab bar counts from 0 and
    // the pages from 1, hence the i - 1. A caption that no tab has gives "?", which cannot be
    // mistaken for a page that is still empty.
    std::string Page(const std::string& caption) const {
        for (int i = 1; i <= frmConnectionClient::kTabCount; ++i) {
            if (window_->tabChatView()->tabText(i - 1).toStdString() == caption) {
                return window_->txtOutputMsg(i)->toPlainText().toStdString();
            }
        }
        return "?";
    }
    std::string AllLog() const { return window_->txtAllLog()->toPlainText().toStdString(); }

    bool Enabled(const char* item) const { return window_->Item(item)->isEnabled(); }

    test::TempFolder folder_;
    std::filesystem::path previousFolder_;
    RecordingClient client_;
    Host host_;
    DecidingFactory maps_;
    int iconsGiven_ = 0;
    // Declared last so that it is destroyed first: the window refers to the client, the host and
    // the map factory above.
    std::unique_ptr<frmConnectionClient> window_;
};

// The number is major + minor / 100 + revision / 10000, so 1.12.3 becomes 1 + 0.12 + 0.0003 =
// 1.1203. The float comparison allows for rounding, while the text must come out exact, with no
// decimal point for a whole version such as 2.0.0.
TEST(LobbyTokens, VersionNumberAndItsText) {
    EXPECT_FLOAT_EQ(ClientVersionNumber(0, 6, 2), 0.0602f);
    EXPECT_FLOAT_EQ(ClientVersionNumber(1, 12, 3), 1.1203f);
    EXPECT_EQ(ClientLine::VersionText(ClientVersionNumber(0, 6, 2)), "0.0602");
    EXPECT_EQ(ClientLine::VersionText(ClientVersionNumber(1, 12, 3)), "1.1203");
    EXPECT_EQ(ClientLine::VersionText(ClientVersionNumber(2, 0, 0)), "2");
    EXPECT_EQ(ClientLine::VersionText(ClientVersionNumber(0, 0, 1)), "0.0001");
}

// What counts as a line break here is the pair \r\n; a lone \r or \n passes. The empty string
// passes too, so a caller that asks for a name has to treat an empty answer as its own case, as
// the create and disconnect boxes do by sending nothing.
TEST(LobbyTokens, NamesWithBlankTabOrLineBreakAreRefused) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},       {"Bob", true},     {"a\rb", true},    {"a\nb", true},
        {"a b", false},   {"a\tb", false},   {"a\r\nb", false}, {" ", false},
        {"名前", true},   {"名前 x", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidToken(text), valid) << text;
}

TEST_F(LobbyWindowTest, LoadsWithItsCaptionTabsAndIcon) {
    frmConnectionClient& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "Chat");
    EXPECT_EQ(iconsGiven_, 1);
    std::vector<std::string> tabs;
    for (int i = 0; i < window.tabChatView()->count(); ++i) {
        tabs.push_back(window.tabChatView()->tabText(i).toStdString());
    }
    EXPECT_EQ(tabs, (std::vector<std::string>{"#manual", "command", "system", "Chat", "Game", "Team"}));
    // CurrentTabIndex counts from 1 while the tab bar counts from 0, so 4 is the "Chat" tab at
    // position 3. The page of the same number is the one on view.
    EXPECT_EQ(window.CurrentTabIndex(), 4);
    EXPECT_TRUE(window.txtOutputMsg(4)->isVisible());
    EXPECT_FALSE(window.txtOutputMsg(0)->isVisible());
    EXPECT_FALSE(window.txtOutputMsg(5)->isVisible());
    EXPECT_EQ(window.myChatGameMode(), LobbyOffline);
    EXPECT_FLOAT_EQ(window.ClientVersion(), 0.0602f);
    EXPECT_EQ(window.TextMatrix(0, 0), "GameName");
    EXPECT_EQ(window.TextMatrix(0, 2), "MapName");
}

// Walks one window through a row of modes instead of opening a new one for each, because some
// states are not set by every mode but left from the one before.
TEST_F(LobbyWindowTest, EachModeSetsItsMenuStates) {
    frmConnectionClient& window = Open();
    struct State {
        std::int32_t mode;
        bool connect, disconnect, lobbyVisible, lobbyEnabled, roomVisible, roomEnabled;
    };
    // Applied in this order, so that "kept" states carry over from the row before.
    const State states[] = {
        {0, true, false, true, false, false, false},
        {1, true, true, true, true, false, false},
        {2, true, true, false, false, true, true},
        {4, false, false, false, false, true, false},
        {5, false, false, false, false, true, false},
        {7, false, false, false, false, true, false},
        {8, true, true, false, false, true, true},
        {1, true, true, true, true, false, true},
        {0, true, false, true, false, false, false},
    };
    // In the rows with roomVisible false the roomEnabled column decides nothing, since the last
    // check joins the two. The second row for mode 1 shows it: the menu was left enabled by mode
    // 8, but being hidden it still reports disabled.
    for (const State& s : states) {
        window.ChangeMode(s.mode, "");
        SCOPED_TRACE("mode " + std::to_string(s.mode));
        EXPECT_EQ(window.myChatGameMode(), s.mode);
        EXPECT_EQ(Enabled("mnuFileConnect"), s.connect);
        EXPECT_EQ(Enabled("mnuFileDisConnect"), s.disconnect);
        EXPECT_EQ(window.Menu("mnuCommand")->menuAction()->isVisible(), s.lobbyVisible);
        EXPECT_EQ(window.Menu("mnuCommand")->menuAction()->isEnabled(), s.lobbyEnabled);
        EXPECT_EQ(window.Menu("mnuCommandG")->menuAction()->isVisible(), s.roomVisible);
        // A hidden menu is never enabled.
        EXPECT_EQ(window.Menu("mnuCommandG")->menuAction()->isEnabled(), s.roomVisible && s.roomEnabled);
    }
    // The start item has its own condition, a map whose seats are taken, and no mode in the list
    // above fulfils it.
    EXPECT_FALSE(Enabled("mnuCommandGStart"));
}

// In a room the same grid changes its shape: the header, then a row for the map, one for the team
// colours, one for the seats and one for the decks, with seat n in column n - 1. Going back to the
// lobby leaves just the header and empties the member list, so both have to be filled anew by the
// server's answers.
TEST_F(LobbyWindowTest, RoomViewAndBackToAnEmptyGameList) {
    frmConnectionClient& window = Open();
    window.ChangeMode(LobbyInLobby);
    window.SetGameList(1, "g1", "", "");
    window.SetMemberList(1, "Ann");
    window.ChangeMode(LobbyGameRoom, "g1");
    EXPECT_TRUE(window.RoomViewShown());
    EXPECT_EQ(window.GridRows(), 5);
    EXPECT_EQ(window.GridCols(), 4);
    EXPECT_EQ(window.TextMatrix(0, 3), "TeamCount");
    EXPECT_EQ(window.TextMatrix(2, 0), "Blue");
    EXPECT_EQ(window.TextMatrix(2, 3), "Green");
    EXPECT_EQ(window.lstNameList()->count(), 1);  // kept in the room
    window.ChangeMode(LobbyInLobby);
    EXPECT_FALSE(window.RoomViewShown());
    EXPECT_EQ(window.GridRows(), 1);
    EXPECT_EQ(window.GridCols(), 3);
    EXPECT_EQ(window.lstNameList()->count(), 0);
}

// Each line is put after a line break, so a page that held nothing begins with an empty line, as
// in "\nx". A chat line whose page is not on view is also written to the all-log with its tab's
// caption in front: "x" for the game gives "Game x" there, while "y" for the visible Chat page
// leaves the log alone.
TEST_F(LobbyWindowTest, ChatLinesGoToTheirChannelsPageAndHiddenOnesToTheAllLog) {
    frmConnectionClient& window = Open();  // the Chat tab is shown
    window.WriteChat(ChannelGame, "x", false);
    EXPECT_EQ(Page("Game"), "\nx");
    EXPECT_EQ(AllLog(), "\nGame x");
    window.WriteChat(ChannelLobby, "y", false);
    EXPECT_EQ(Page("Chat"), "\ny");
    EXPECT_EQ(AllLog(), "\nGame x");
    // The last argument marks a system line and outweighs the channel: it goes to the system page,
    // and the Team page stays empty.
    window.WriteChat(ChannelTeam, "z", true);
    EXPECT_EQ(Page("system"), "\nz");
    EXPECT_EQ(Page("Team"), "");
    // Commands are kept on their own page and are not copied to the all-log, although that page is
    // hidden here.
    window.WriteCommand("->/list");
    EXPECT_EQ(Page("command"), "\n->/list");
    EXPECT_EQ(AllLog(), "\nGame x\nsystem z");
    window.WriteChat(7, "lost", false);  // no such channel: shown nowhere, no stop
    // With the Game tab on view the next game line no longer counts as hidden, so the all-log
    // stays as it was.
    window.SelectTab(5);
    window.WriteChat(ChannelGame, "w", false);
    EXPECT_EQ(Page("Game"), "\nx\nw");
    EXPECT_EQ(AllLog(), "\nGame x\nsystem z");
    EXPECT_EQ(Page("#manual"), "");
}

// Writes 500 rounds more than a page holds and expects each page to be cut to exactly kPageLines,
// with the newest line last. The limit is on lines, not on calls: each command here brings two
// lines, and the all-log gets two per round, the game line and the notice.
TEST_F(LobbyWindowTest, EveryPageKeepsOnlyItsLastLines) {
    frmConnectionClient& window = Open();  // the Chat tab is shown: Game lines also go to the all-log
    const int written = frmConnectionClient::kPageLines + 500;
    for (int i = 0; i < written; ++i) {
        const std::string n = std::to_string(i);
        window.WriteChat(ChannelLobby, "lobby " + n, false);
        window.WriteChat(ChannelGame, "game " + n, false);
        window.WriteChat(ChannelLobby, "notice " + n, true);
        window.WriteCommand("/chat 0 " + n + "\r\nsecond line");
    }
    const std::string last = std::to_string(written - 1);
    const std::string pages[] = {"Chat", "Game", "system", "command"};
    const std::string lastLines[] = {"lobby " + last, "game " + last, "notice " + last,
                                     "second line"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(pages[i]);
        const std::string text = Page(pages[i]);
        // Lines are separated, not ended, by \n, so a page of n lines has n - 1 of them. The empty
        // line that a fresh page starts with has been dropped long before this point.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, frmConnectionClient::kPageLines);
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), lastLines[i]);
    }
    // Numbering started at 0, so the absence of that line shows that the cut takes the oldest
    // lines.
    EXPECT_EQ(Page("Chat").find("lobby 0\n"), std::string::npos);
    const std::string all = AllLog();
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n') + 1, frmConnectionClient::kPageLines);
    EXPECT_EQ(all.substr(all.rfind('\n') + 1), "system notice " + last);
    // No undo history keeps the dropped lines either.
    for (int tab = 1; tab <= frmConnectionClient::kTabCount; ++tab) {
        EXPECT_EQ(window.txtOutputMsg(tab)->document()->availableUndoSteps(), 0);
    }
    EXPECT_EQ(window.txtAllLog()->document()->availableUndoSteps(), 0);
}

// Names and chat come from other players, so a tag or an entity must appear as typed and not be
// turned into formatting or a link. The raw text is compared as well, where U+2029 is Qt's
// paragraph separator: one empty paragraph, then the markup character for character.
TEST_F(LobbyWindowTest, MarkupFromTheNetworkShowsLiterally) {
    frmConnectionClient& window = Open();
    const std::string markup = "<b>x</b> <a href=\"http://e\">l</a> &amp;";
    window.WriteChat(ChannelLobby, markup, false);
    window.WriteChat(ChannelGame, markup, false);
    EXPECT_EQ(Page("Chat"), "\n" + markup);
    EXPECT_EQ(AllLog(), "\nGame " + markup);
    EXPECT_EQ(window.txtOutputMsg(4)->document()->toRawText().toStdString(), "\u2029" + markup);
    window.ChangeMode(LobbyInLobby);
    window.SetGameList(1, "<b>g</b>", "", "");
    window.SetMemberList(1, "<i>Ann</i>");
    EXPECT_EQ(window.msfgGameList()->item(0, 0)->text().toStdString(), "<b>g</b>");
    EXPECT_EQ(window.lstNameList()->item(0)->text().toStdString(), "<i>Ann</i>");
}

// The first argument says what to do with the game: 0 clears the list down to its header, 1 adds
// it, 2 sets its state, 6 sets its state and its map. A state for a game that is not listed adds
// that game; a value such as -1 changes nothing. The map passed along with a 2 is ignored, so "M"
// does not show up.
TEST_F(LobbyWindowTest, GameListAddsFindsAndUpdatesGames) {
    frmConnectionClient& window = Open();
    window.ChangeMode(LobbyInLobby);
    window.SetGameList(1, "g1", "", "");
    window.SetGameList(2, "g2", "PlayGame", "");  // not listed: added
    EXPECT_EQ(window.GridRows(), 3);
    EXPECT_EQ(window.TextMatrix(2, 0), "g2");
    EXPECT_EQ(window.TextMatrix(2, 1), "PlayGame");
    window.SetGameList(2, "g1", "Create", "M");  // listed: only the state
    EXPECT_EQ(window.TextMatrix(1, 1), "Create");
    EXPECT_EQ(window.TextMatrix(1, 2), "");
    window.SetGameList(6, "g2", "EndGame", "Field");  // both
    EXPECT_EQ(window.TextMatrix(2, 1), "EndGame");
    EXPECT_EQ(window.TextMatrix(2, 2), "Field");
    window.SetGameList(-1, "g3", "", "");
    EXPECT_EQ(window.GridRows(), 3);
    window.SetGameList(0, "", "", "");
    EXPECT_EQ(window.GridRows(), 1);
    EXPECT_EQ(window.TextMatrix(0, 1), "Status");
    // Room operations in the lobby change nothing.
    window.SetGameListMap("a\tb\tc\t2");
    window.SetGameListTeam(1, "Ann");
    EXPECT_EQ(window.GridRows(), 1);
}

// Adding does not look for duplicates, and removing takes the first match: Ann, Bob, Ann becomes
// Bob, Ann. Removing a name that is not there and an unknown operation such as 3 leave the list
// alone, and 0 empties it.
TEST_F(LobbyWindowTest, MemberListAddsRemovesAndClears) {
    frmConnectionClient& window = Open();
    window.SetMemberList(1, "Ann");
    window.SetMemberList(1, "Bob");
    window.SetMemberList(1, "Ann");
    window.SetMemberList(2, "Ann");
    window.SetMemberList(2, "Nobody");
    window.SetMemberList(3, "Bob");
    ASSERT_EQ(window.lstNameList()->count(), 2);
    EXPECT_EQ(window.lstNameList()->item(0)->text().toStdString(), "Bob");
    EXPECT_EQ(window.lstNameList()->item(1)->text().toStdString(), "Ann");
    window.SetMemberList(0, "");
    EXPECT_EQ(window.lstNameList()->count(), 0);
}

// Start is enabled when the map has a valid team count and each seat up to that count is taken.
// Seats are numbered from 1 and stand in row 3, seat n in column n - 1. The steps build on one
// another, so the state after each one is the starting point of the next.
TEST_F(LobbyWindowTest, SeatsMapAndStart) {
    frmConnectionClient& window = InRoom("2", {"Ann", "Bob", "Cy", "Di"});
    EXPECT_EQ(window.TextMatrix(1, 0), "Field");
    EXPECT_EQ(window.TextMatrix(1, 3), "2");
    EXPECT_TRUE(Enabled("mnuCommandGStart"));
    EXPECT_EQ(window.TextMatrix(3, 2), "");  // beyond the team count: emptied
    EXPECT_EQ(window.TextMatrix(3, 3), "");

    window.SetGameListMap("Field\t1.0\tAnn\t3");
    EXPECT_FALSE(Enabled("mnuCommandGStart"));  // seat 3 free
    // A player holds one seat at a time, so taking a new one empties the old one. That leaves seat
    // 1 free with three teams, and it takes Cy in seat 1 to make the start possible again.
    window.SetGameListTeam(3, "Ann");            // moves Ann from seat 1
    EXPECT_EQ(window.TextMatrix(3, 0), "");
    EXPECT_EQ(window.TextMatrix(3, 2), "Ann");
    window.SetGameListTeam(1, "Cy");
    EXPECT_TRUE(Enabled("mnuCommandGStart"));
    // Seat 0 means no seat: Bob leaves column 1 and sits nowhere. An empty name does the reverse,
    // freeing the given seat whoever is in it.
    window.SetGameListTeam(0, "Bob");
    EXPECT_EQ(window.TextMatrix(3, 1), "");
    window.SetGameListTeam(3, "");
    EXPECT_EQ(window.TextMatrix(3, 2), "");
    // There are four seats, so a fifth is ignored. The deck mark is placed by looking the player
    // up in the seat row: Cy sits in seat 1, so it appears in column 0, and a name without a seat
    // marks nothing.
    window.SetGameListTeam(5, "Ed");
    window.SetGameListDeck("Cy");
    window.SetGameListDeck("Nobody");
    EXPECT_EQ(window.TextMatrix(4, 0), "Deck OK");
    EXPECT_EQ(window.TextMatrix(4, 1), "");

    window.SetGameListTeam(2, "Bob");
    window.SetGameListTeam(3, "Ann");
    // The seats are refilled first, so that the team count alone can be what disables the start. A
    // count that is no number, as in the next call, disables it just the same.
    window.SetGameListMap("Field\t1.0\tAnn\t0");
    EXPECT_FALSE(Enabled("mnuCommandGStart"));
    EXPECT_EQ(window.TextMatrix(3, 2), "Ann");  // a count of 0 leaves the seats
    window.SetGameListMap("Field\t1.0\tAnn\tmany");
    EXPECT_FALSE(Enabled("mnuCommandGStart"));
}

// The group flag follows the tab on view: true on Team, which is tab 6, and false on Chat and
// Game. It is set for typed commands too, whose text goes out as it was typed. An empty input
// sends nothing, so five returns with text or without give four lines.
TEST_F(LobbyWindowTest, TypedTextGoesOutPerTabAndCommandsUnchanged) {
    frmConnectionClient& window = Open();
    QLineEdit* input = window.txtInputMsg();
    auto type = [&](const std::string& text) {
        input->setText(QString::fromStdString(text));
        // Sent as a real key press, so that the input's own handling of Return is what sends the
        // line and clears the box.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(input, &press);
    };
    type("");
    type("hello all");
    window.SelectTab(6);
    type("team only");
    type("/status g1 map");
    window.SelectTab(5);
    type("/team 1 Ann");
    EXPECT_EQ(client_.sent, (std::vector<SentLine>{{"hello all", false},
                                                   {"team only", true},
                                                   {"/status g1 map", true},
                                                   {"/team 1 Ann", false}}));
    EXPECT_TRUE(input->text().isEmpty());
}

// The handlers are called directly, past the menus that would be hidden or disabled, so the check
// of the mode inside each handler is what is tested. The lines are expected in the order of the
// calls. The two status requests go out in every mode listed, while /member, /visible, /unvisible
// and /start belong to the open room, mode 2.
TEST_F(LobbyWindowTest, MenuItemsSendTheirLinesOnlyInTheirModes) {
    frmConnectionClient& window = Open();
    auto clickAll = [&] {
        window.mnuCommandList_Click();
        window.mnuCommandGExit_Click();
        window.mnuCommandStatusMode_Click();
        window.mnuCommandStatusMap_Click();
        window.mnuCommandGMember_Click();
        window.mnuCommandGVisible_Click();
        window.mnuCommandGUnvisible_Click();
        window.mnuCommandGStart_Click();
    };
    const std::pair<std::int32_t, std::vector<std::string>> cases[] = {
        {0, {"/status mode", "/status map"}},
        {1, {"/list", "/status mode", "/status map"}},
        {2, {"/exit", "/status mode", "/status map", "/member", "/visible", "/unvisible", "/start"}},
        {7, {"/status mode", "/status map"}},
        {8, {"/exit", "/status mode", "/status map"}},
    };
    for (const auto& [mode, lines] : cases) {
        window.ChangeMode(mode);
        client_.sent.clear();
        clickAll();
        EXPECT_EQ(client_.Lines(), lines) << "mode " << mode;
    }
    // These two go through the menu action instead, which does nothing while it is disabled, so
    // they also show that the items can be used in modes 8 and 2.
    window.Item("mnuFileConnect")->trigger();
    window.ChangeMode(LobbyGameRoom);
    window.Item("mnuFileDisConnect")->trigger();
    EXPECT_EQ(client_.events, (std::vector<std::string>{"Connect", "CloseA"}));
}

// A name that is refused brings the same box again, without a message, until it is valid or empty;
// an empty answer gives up. The first click asks nothing, the second asks once and the third three
// times, which makes the four boxes counted below.
TEST_F(LobbyWindowTest, CreateAsksUntilTheNameIsValid) {
    frmConnectionClient& window = Open();
    window.mnuCommandCreate_Click();  // mode 0: nothing, no box
    window.ChangeMode(LobbyInLobby);
    host_.AnswerInputBox("GameName");
    window.mnuCommandCreate_Click();
    host_.AnswerInputBox("my game");
    host_.AnswerInputBox("a\tb");
    host_.AnswerInputBox("");
    window.mnuCommandCreate_Click();
    EXPECT_EQ(client_.Lines(), (std::vector<std::string>{"/create GameName 0.0602"}));
    ASSERT_EQ(host_.inputBoxes.size(), 4u);
    for (const auto& [title, defaultAnswer] : host_.inputBoxes) {
        EXPECT_EQ(title, "Vasq_Client - Create Game");
        EXPECT_EQ(defaultAnswer, "GameName");
    }
    EXPECT_EQ(host_.inputPrompts[0],
              "新しく作るゲーム名を入力してください。\r\n\r\n半角スペース，タブ，改行 は使えません。"
              "\r\n\r\nすでに存在しているゲームと同じ名前にするとエラーが返ってきます。");
    EXPECT_TRUE(host_.boxes.empty());
}

// Unlike creating a game, leaving is possible in every mode tried here, offline and during play
// included. A message with a blank is asked for again, and an empty one cancels the leave
// altogether rather than leaving without a message.
TEST_F(LobbyWindowTest, LeaveMessageInEveryModeWithoutBlanks) {
    frmConnectionClient& window = Open();
    host_.AnswerInputBox("Good-bye");
    window.mnuCommandDisconnect_Click();
    window.ChangeMode(LobbyPlaying);
    host_.AnswerInputBox("see you");
    host_.AnswerInputBox("bye");
    window.mnuCommandDisconnect_Click();
    host_.AnswerInputBox("");
    window.mnuCommandDisconnect_Click();
    EXPECT_EQ(client_.Lines(), (std::vector<std::string>{"/disconnect Good-bye", "/disconnect bye"}));
    EXPECT_EQ(host_.inputBoxes[0],
              (std::pair<std::string, std::string>{"Vasq_Client - Set Left Message", "Good-bye"}));
}

// The game's name is asked for first and the file second. An empty path is what a cancelled dialog
// returns, and it has to end the resume before any line is sent.
TEST_F(LobbyWindowTest, ResumeSendsNothingWithoutASaveFile) {
    frmConnectionClient& window = Open();
    window.ChangeMode(LobbyInLobby);
    host_.AnswerInputBox("g1");
    host_.AnswerFileDialog("");
    window.mnuCommandResume_Click();
    EXPECT_TRUE(client_.sent.empty());
    ASSERT_EQ(host_.fileDialogs.size(), 1u);
    EXPECT_TRUE(host_.inputPrompts[0].starts_with("再開するゲーム名を入力してください。"));
    // The dialog takes only a save file that is there: a name of none is refused in the dialog,
    // which stays open, instead of closing it with nothing sent and nothing said.
    EXPECT_EQ(host_.fileDialogs[0].first, board::FileDialogKind::Open);
    EXPECT_NE(host_.fileDialogs[0].second.Flags & board::kFileMustExistFlag, 0);
}

// The last argument selects the message: empty says that the map is not there, and a reason says
// that it is there but cannot be used, with that reason added as the last line. Either way the
// player is merely told, and nothing goes to the server.
TEST_F(LobbyWindowTest, PlayerWhoLacksTheRoomsMapIsToldWhichMapItIs) {
    frmConnectionClient& window = Open();
    host_.ExpectBox("このゲームのマップがありません。");
    window.ShowMapMissing("砦", "1.0", "Ann", "");
    host_.ExpectBox("このゲームのマップは使えません。");
    window.ShowMapMissing("谷", "2", "Bob", "マップの大きさが不正です。");
    ASSERT_EQ(host_.boxes.size(), 2u);
    EXPECT_EQ(host_.boxes[0].prompt, "このゲームのマップがありません。\r\nマップ名: 砦\r\nバージョン: 1.0\r\n作者: Ann");
    EXPECT_EQ(host_.boxes[0].icon, board::MsgIcon::Exclamation);
    EXPECT_EQ(host_.boxes[1].prompt,
              "このゲームのマップは使えません。\r\nマップ名: 谷\r\nバージョン: 2\r\n作者: Bob\r\nマップの大きさが不正です。");
    EXPECT_TRUE(client_.sent.empty());
}

// Uses a real save made from a local game, since the text of the save travels inside the line.
// This window is built without the fixture, on a context that belongs to the board rig, and is
// declared after the client and host it refers to, so it is destroyed before them.
TEST(LobbyWindowResume, SendsTheGameNameTheVersionAndTheSavedText) {
    test::BoardRig rig;
    rig.StartLocalGame("はじまりの草原", {1});
    const std::string path = (rig.folder.Path() / "game.dat").string();
    ASSERT_TRUE(rig.saveData.OutputSaveData(path));
    RecordingClient client;
    Host host;
    LobbyWindowServices services;
    services.Host = &host;
    services.SaveContext = rig.saveData.Context();
    // The rig's context brings its own host; without this line the dialogs and messages of the
    // save would not come to the host whose answers are scripted below.
    services.SaveContext.Host = &host;
    services.VersionMinor = 6;
    services.VersionRevision = 2;
    frmConnectionClient window(client, std::move(services));
    window.ChangeMode(LobbyInLobby);
    host.AnswerInputBox("g 1");  // asked again
    host.AnswerInputBox("g1");
    host.AnswerFileDialog(path);
    window.mnuCommandResume_Click();
    // The expected text is read back from the same file by a second object, so the line is
    // compared with what the file holds and not with the state of the running game.
    const auto loaded = rig.NewSaveData();
    ASSERT_TRUE(loaded->LoadSaveData(path));
    EXPECT_EQ(client.Lines(), (std::vector<std::string>{"/resume g1 0.0602 " + loaded->SaveData()}));
}

// Which menu a right click opens depends on the mode and on what is under the pointer. The popup
// functions return the menu without running it, so a test can compare it, and they also select the
// row, which the items of the popup then use.
TEST_F(LobbyWindowTest, LobbyRightClicksOpenTheLobbyMenuOrTheGamePopup) {
    frmConnectionClient& window = Open();
    window.resize(600, 500);
    // The grid must have its final size before positions are taken from it: the points below are
    // computed from cell rectangles and from the viewport's height.
    QApplication::processEvents();
    EXPECT_EQ(window.BackgroundPopup(), window.Menu("mnuFile"));
    EXPECT_EQ(window.GridPopup(QPoint(5, 5)), window.Menu("mnuFile"));
    window.ChangeMode(LobbyInLobby);
    window.SetGameList(1, "g1", "", "");
    window.SetGameList(1, "g2", "Create", "Field");
    window.SetGameList(1, "bad name", "", "");
    EXPECT_EQ(window.BackgroundPopup(), window.Menu("mnuCommand"));
    EXPECT_EQ(window.GridHeaderPopup(), window.Menu("mnuCommand"));
    // Two pixels above the lower edge lies below the last row, so this click hits no game and gets
    // the lobby's own menu.
    EXPECT_EQ(window.GridPopup(QPoint(5, window.msfgGameList()->viewport()->height() - 2)),
              window.Menu("mnuCommand"));
    EXPECT_EQ(window.MemberListPopup(QPoint(5, 5)), window.Menu("mnuCommand"));

    // The click is on column 2, but the selection is put on column 0 of that row, where the game's
    // name stands.
    EXPECT_EQ(window.GridPopup(CellCenter(2, 2)), window.Menu("mnuPopup"));
    EXPECT_EQ(window.GridRow(), 2);
    EXPECT_EQ(window.GridCol(), 0);
    window.Item("mnuPopupJoin")->trigger();
    window.mnuPopupMember_Click();
    window.mnuPopupStatusMode_Click();
    window.mnuPopupStatusMap_Click();
    EXPECT_EQ(client_.Lines(), (std::vector<std::string>{"/join g2 0.0602", "/member g2",
                                                         "/status g2", "/status g2 map"}));

    client_.sent.clear();
    // A name with a blank can be listed, since the list shows what the server sends. It is refused
    // when a command is to be built from it, because the words of a line are separated by blanks.
    window.GridPopup(CellCenter(3, 1));
    host_.ExpectBox("ゲーム名が不適切です");
    window.mnuPopupJoin_Click();
    EXPECT_TRUE(client_.sent.empty());
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].title, "Vasq 注意");
    EXPECT_EQ(host_.boxes[0].icon, board::MsgIcon::Exclamation);

    // While a game is being played there is no popup at all, and the join handler checks the mode
    // again, so a row that is still selected cannot send a line.
    window.ChangeMode(LobbyPlaying);
    EXPECT_EQ(window.BackgroundPopup(), nullptr);
    EXPECT_EQ(window.GridPopup(CellCenter(1, 0)), nullptr);
    window.mnuPopupJoin_Click();
    EXPECT_TRUE(client_.sent.empty());
}

// Sends mouse events to the grid's viewport, where a table receives them. Opening the popup runs
// an event loop that would not return by itself, so its closing has to be arranged before the
// click.
TEST_F(LobbyWindowTest, OnlyARightButtonReleaseOpensThePopup) {
    frmConnectionClient& window = Open();
    window.ChangeMode(LobbyInLobby);
    QWidget* grid = window.msfgGameList()->viewport();
    auto click = [&](QEvent::Type type, Qt::MouseButton button) {
        const QPoint at(5, grid->height() - 2);
        // Qt reports in `buttons` what is held after the event, so a press carries its button
        // there and a release of the last button carries none.
        QMouseEvent event(type, QPointF(at), grid->mapToGlobal(QPointF(at)), button,
                          type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid, &event);
    };
    QWidget* opened = nullptr;
    // Closes the popup from inside its own event loop, noting which one it was.
    auto closeThePopup = [&] {
        // A queued call runs when an event loop next takes up posted events. With a popup open
        // that is the popup's own loop, which is then closed from within.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                opened = QApplication::activePopupWidget();
                if (opened) opened->close();
            },
            Qt::QueuedConnection);
    };
    click(QEvent::MouseButtonPress, Qt::RightButton);
    click(QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    closeThePopup();
    click(QEvent::MouseButtonRelease, Qt::RightButton);
    // Had no popup opened, the queued call would still run here, find none and leave `opened`
    // null, so the comparison fails instead of the test hanging.
    QApplication::processEvents();  // the closing call runs here at the latest
    EXPECT_EQ(opened, window.Menu("mnuCommand"));
}

// Opening the member's popup takes the focus away from the list. If the selection were dropped
// then, the team items would no longer know which player was meant, so a loss for that reason is
// told apart from the others.
TEST_F(LobbyWindowTest, TheMemberListDropsItsSelectionWhenItLosesTheFocus) {
    frmConnectionClient& window = InRoom("2", {});
    window.SetMemberList(1, "Ann");
    QListWidget* list = window.lstNameList();
    auto loseFocus = [&](Qt::FocusReason reason) {
        QFocusEvent event(QEvent::FocusOut, reason);
        QApplication::sendEvent(list, &event);
    };
    window.MemberListPopup(list->visualItemRect(list->item(0)).center());
    loseFocus(Qt::PopupFocusReason);  // to its own popup
    EXPECT_EQ(list->currentRow(), 0);
    loseFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

// The popup works on a seat, on the player in a seat or on a member of the list. The target
// decides which team items are enabled and whether the line carries a name.
TEST_F(LobbyWindowTest, RoomRightClicksOnSeatsAndMembersSetUpTheTeamPopup) {
    frmConnectionClient& window = InRoom("2", {"Ann", ""});
    window.SetMemberList(1, "Ann");
    window.SetMemberList(1, "Bob");
    // One digit for each item from 0 to 5, in that order. "111001" thus means that items 0, 1, 2
    // and 5 can be used: no team, the two teams of the map and the item that asks.
    auto enabledTeams = [&] {
        std::string flags;
        for (int i = 0; i <= 5; ++i) {
            flags += Enabled(("mnuPopupGTeam" + std::to_string(i)).c_str()) ? '1' : '0';
        }
        return flags;
    };
    EXPECT_EQ(window.BackgroundPopup(), window.Menu("mnuCommandG"));
    // Row 1 holds the map and not a seat, so the room's general menu opens.
    EXPECT_EQ(window.GridPopup(CellCenter(1, 0)), window.Menu("mnuCommandG"));

    // The colour row above a free seat: only "Team &?".
    EXPECT_EQ(window.GridPopup(CellCenter(2, 1)), window.Menu("mnuPopupG"));
    EXPECT_EQ(enabledTeams(), "000001");
    // Item 5 takes the seat from the column clicked, here column 1, and sends "/team 2" with no
    // player named.
    window.mnuPopupGTeam_Click(5);
    // An occupied seat with two teams.
    EXPECT_EQ(window.GridPopup(CellCenter(3, 0)), window.Menu("mnuPopupG"));
    EXPECT_EQ(enabledTeams(), "111001");
    window.Item("mnuPopupGTeam2")->trigger();
    // A member, with four teams.
    window.SetGameListMap("Field\t1.0\tAnn\t4");
    const QRect bob = window.lstNameList()->visualItemRect(window.lstNameList()->item(1));
    EXPECT_EQ(window.MemberListPopup(bob.center()), window.Menu("mnuPopupG"));
    // A member chosen from the list has no column to take a seat from, so item 5 is off, while
    // teams 1 to 4 follow the new count of the map.
    EXPECT_EQ(enabledTeams(), "111110");
    window.mnuPopupGTeam_Click(4);
    window.mnuPopupGTeam_Click(0);
    EXPECT_EQ(window.MemberListPopup(QPoint(5, window.lstNameList()->viewport()->height() - 2)),
              window.Menu("mnuCommandG"));
    EXPECT_EQ(client_.Lines(),
              (std::vector<std::string>{"/team 2", "/team 2 Ann", "/team 4 Bob", "/team 0 Bob"}));

    // A right click on the grid drops the member selection: the seat's player is used again.
    window.GridPopup(CellCenter(3, 0));
    // Without that drop Bob, chosen in the list earlier, would be sent in place of Ann, who sits
    // in the seat that was clicked.
    window.mnuPopupGTeam_Click(1);
    EXPECT_EQ(client_.Lines().back(), "/team 1 Ann");

    // In mode 8 the room menu opens but the team items send nothing.
    client_.sent.clear();
    window.ChangeMode(LobbyAfterGame);
    EXPECT_EQ(window.BackgroundPopup(), window.Menu("mnuCommandG"));
    // Changing the mode is not enough for this check: a member has to be selected, or the item
    // would send nothing for want of a player.
    window.SetMemberList(1, "Cy");
    window.MemberListPopup(window.lstNameList()->visualItemRect(window.lstNameList()->item(0)).center());
    window.mnuPopupGTeam_Click(1);
    EXPECT_TRUE(client_.sent.empty());
}

// The seat shows the name as the server gave it. The check comes when the line is built, as for a
// game's name, and ends in a message with nothing sent.
TEST_F(LobbyWindowTest, TeamPopupRefusesAPlayerNameWithABlank) {
    frmConnectionClient& window = InRoom("2", {"A B", ""});
    window.GridPopup(CellCenter(3, 0));
    host_.ExpectBox("名前が不適切です");
    window.mnuPopupGTeam_Click(1);
    EXPECT_TRUE(client_.sent.empty());
    EXPECT_EQ(host_.boxes.at(0).title, "Vasq 注意");
}

// Goes through the three outcomes: a choice closed undecided, one refused, and one sent. The blank
// that causes the refusal is in the map's name for "Big Field" and in the author for "Hill". The
// accepted map goes out as name, version, author and team count, separated by \r\n.
TEST_F(LobbyWindowTest, MapChoiceSendsTheMapOrRefusesIt) {
    WriteMap("a.ini", "Field", "Ann");
    WriteMap("b.ini", "Big Field", "Ann");
    WriteMap("c.ini", "Hill", "Ann Lee");
    frmConnectionClient& window = InRoom("2", {});
    maps_.decide = "";
    host_.ExpectBox("処理はキャンセルされました");
    window.mnuCommandGMap_Click();
    EXPECT_EQ(host_.boxes.back().title, "Vasq");
    EXPECT_EQ(host_.boxes.back().icon, board::MsgIcon::Critical);
    for (const char* refused : {"Big Field", "Hill"}) {
        maps_.decide = refused;
        host_.ExpectBox("マップ情報が不適切です");
        window.mnuCommandGMap_Click();
    }
    maps_.decide = "Field";
    window.mnuCommandGMap_Click();
    EXPECT_EQ(client_.Lines(), (std::vector<std::string>{"/map Field\r\n1.0\r\nAnn\r\n2"}));
    // After a game the item does nothing: the line count stays at 1, and no further box appears,
    // for which no answer was scripted.
    window.ChangeMode(LobbyAfterGame);
    window.mnuCommandGMap_Click();
    EXPECT_EQ(client_.sent.size(), 1u);
    EXPECT_TRUE(host_.ScriptDone());
}

// A network game can be played on every map that ships: マップ設定 sends each of them.
TEST_F(LobbyWindowTest, EveryShippedMapCanBeSetInARoom) {
    const std::filesystem::path shipped = std::filesystem::path(VASQ_SOURCE_DIR) / "assets" / "MAP";
    // Copying the directory without options takes its files and leaves out subdirectories. The
    // maps end up in the temporary program folder, where the window and ListProgramFolder look for
    // them.
    std::filesystem::copy(shipped, folder_.Path() / "MAP");
    frmConnectionClient& window = InRoom("2", {});
    std::size_t maps = 0;
    for (const std::string& file : platform::ListProgramFolder("MAP")) {
        SCOPED_TRACE(file);
        model::MapData map;
        map.Init("MAP\\" + file);
        // An empty name would make the map window close undecided, and the failure would then look
        // like a cancelled choice instead of an unreadable map.
        ASSERT_FALSE(map.MapName().empty());
        maps_.decide = map.MapName();
        client_.sent.clear();
        window.mnuCommandGMap_Click();
        EXPECT_EQ(client_.Lines(),
                  std::vector<std::string>{"/map " + map.MapName() + "\r\n" + map.MapVersion() +
                                           "\r\n" + map.Author() + "\r\n" +
                                           std::to_string(map.TeamCount())});
        ++maps;
    }
    // Keeps the test from passing with an empty folder, in which case the loop would have checked
    // nothing.
    EXPECT_GE(maps, 3u);
    EXPECT_TRUE(host_.boxes.empty());
}

// Geometry is stored in twips, 15 to a pixel: 40 x 30 becomes 600 and 450, and 600 x 420 becomes
// 9000 and 6300. The second Unload must do nothing, which the events show, each being there once.
TEST_F(LobbyWindowTest, GeometryIsSavedOnUnloadAndRestored) {
    {
        frmConnectionClient& window = Open();
        window.move(40, 30);
        window.resize(600, 420);
        QApplication::processEvents();
        window.Unload();
        window.Unload();
        EXPECT_EQ(client_.events, (std::vector<std::string>{"CloseA", "Unloaded"}));
    }
    // The default is empty, so a key that was never written cannot pass for a stored number.
    auto stored = [](const Settings::IntKey& key) {
        return model::PrivateProfile::GetString(Settings::FileName, key.Section, key.Key, "");
    };
    EXPECT_EQ(stored(Settings::FormLeft), "600");
    EXPECT_EQ(stored(Settings::FormTop), "450");
    EXPECT_EQ(stored(Settings::FormWidth), "9000");
    EXPECT_EQ(stored(Settings::FormHeight), "6300");
    // The right pane as wide as its headers need, at least the default.
    const std::int32_t opened = window_->SplitterLeft();
    EXPECT_GE(opened, 2000);
    EXPECT_EQ(stored(Settings::SplitterLeft), std::to_string(opened));
    EXPECT_EQ(stored(Settings::SplitterTop0), "1600");
    EXPECT_EQ(stored(Settings::SplitterTop1), "3200");

    const std::string wider = std::to_string(opened + 500);
    // Written after the first window has unloaded and before the next one is built. Earlier, the
    // unload would overwrite it; later, the new window would already have read its settings.
    Settings::Write(Settings::SplitterLeft, wider);
    client_.events.clear();
    frmConnectionClient& again = Open();
    EXPECT_EQ(again.pos(), QPoint(40, 30));
    EXPECT_EQ(again.size(), QSize(600, 420));
    EXPECT_EQ(again.SplitterLeft(), opened + 500);
    // Untouched, it writes back what it read.
    again.Unload();
    // The stored text must come back unchanged. A splitter value need not be a multiple of 15, so
    // rounding it to pixels and back on each run would make it creep.
    EXPECT_EQ(stored(Settings::FormWidth), "9000");
    EXPECT_EQ(stored(Settings::SplitterLeft), wider);
}

// In pixels the stored place is 200 left of the screen and 6000 down, with a width of 6000. Place
// and width have to be brought in, but the height of 6000 twips is 400 pixels, which fits and is
// kept.
TEST_F(LobbyWindowTest, AWindowStoredOffTheScreenComesBackInsideIt) {
    // As a window closed while maximised on a larger screen leaves it.
    Settings::Write(Settings::FormLeft, "-3000");
    Settings::Write(Settings::FormTop, "90000");
    Settings::Write(Settings::FormWidth, "90000");
    Settings::Write(Settings::FormHeight, "6000");
    frmConnectionClient& window = Open();
    window.show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole window, frame included, is on the screen.
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    EXPECT_LT(window.width(), area.width());
    EXPECT_EQ(window.height(), 400);
}

// The splitter value is just below the largest 32-bit number, 2147483647, so adding a margin of a
// few dozen twips would overflow. Such a value is replaced by the default when it is read, before
// any arithmetic is done with it.
TEST_F(LobbyWindowTest, AMeasureBeyondAnyScreenReadsAsItsDefault) {
    // Only the number is kept from this window, because the next Open destroys it.
    const std::int32_t byDefault = Open().SplitterLeft();
    Settings::Write(Settings::SplitterLeft, "2147483600");
    Settings::Write(Settings::FormWidth, "-2147483600");
    frmConnectionClient& window = Open();
    EXPECT_EQ(window.SplitterLeft(), byDefault);
    EXPECT_GT(window.width(), 0);
}

// A minimised window's size says nothing about the one the user chose. The settings are empty at
// the start of the test, so an empty width afterwards shows that the unload wrote none, although
// the window had been resized.
TEST_F(LobbyWindowTest, AMinimisedWindowKeepsTheStoredGeometry) {
    frmConnectionClient& window = Open();
    window.resize(700, 500);
    window.showMinimized();
    window.Unload();
    EXPECT_EQ(model::PrivateProfile::GetString(Settings::FileName, "chat", "FormWidth", ""), "");
}

// During play, closing is a question with Cancel as its default, the second button. Cancel must
// leave the window open and the client untouched, so the event list is still empty after the
// pending events have run.
TEST_F(LobbyWindowTest, ClosingDuringAGameAsksAndCancelKeepsEverything) {
    frmConnectionClient& window = Open();
    window.ChangeMode(LobbyPlaying);
    host_.ExpectBox("切断確認", MsgAnswer::Cancel);
    EXPECT_FALSE(window.close());
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(client_.events.empty());
    EXPECT_EQ(host_.boxes.at(0).prompt, "現在ゲーム中です。\r\n回線を切断しますか？");
    EXPECT_EQ(host_.boxes.at(0).defaultButton, 2);

    // OK: the window unloads once the close is over; the client may release it then.
    host_.ExpectBox("切断確認", MsgAnswer::OK);
    // Destroys the window from within its own notification, as an owner may do. This works because
    // the unload is put off until close() has returned; done inside it, the close would go on in a
    // window that no longer exists. After processEvents the reference `window` must not be used.
    client_.onUnloaded = [this] { window_.reset(); };
    window.close();
    QApplication::processEvents();
    EXPECT_EQ(client_.events, (std::vector<std::string>{"CloseA", "Unloaded"}));
    EXPECT_EQ(window_, nullptr);
}

TEST_F(LobbyWindowTest, ClosingInTheLobbyUnloadsWithoutAQuestion) {
    frmConnectionClient& window = Open();
    window.ChangeMode(LobbyInLobby);
    window.close();
    QApplication::processEvents();
    EXPECT_EQ(client_.events, (std::vector<std::string>{"CloseA", "Unloaded"}));
    EXPECT_TRUE(host_.boxes.empty());
}

// Splitter positions are kept in twips from the right and the lower edge, so a pane holds its size
// when the window grows. A drag beyond a bound is refused as a whole rather than stopped at the
// bound, so the position stays what the last valid drag made it.
TEST_F(LobbyWindowTest, SplittersMoveWithinTheirBoundsAndLayTheWindowOut) {
    frmConnectionClient& window = Open();
    window.resize(600, 420);
    QApplication::processEvents();
    QLabel* splitter = window.labSplitter();
    const int W = window.centralWidget()->width();
    // The target is relative to the splitter itself, and its edge moves by exactly that amount,
    // whatever point was pressed: -40 takes it 40 pixels to the left. Later targets therefore have
    // to be worked out from where the splitter stands at that time.
    auto drag = [&](QLabel* label, QPoint to) {
        auto send = [label](QEvent::Type type, QPoint at, Qt::MouseButton button,
                            Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), label->mapToGlobal(QPointF(at)), button, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(label, &event);
        };
        send(QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    };
    const int x0 = splitter->x();
    drag(splitter, QPoint(-40, 5));  // 40 pixels to the left
    EXPECT_EQ(window.SplitterLeft(), (W - x0 + 40) * 15);
    EXPECT_EQ(splitter->x(), x0 - 40);
    // The splitter is 7 pixels thick: the right pane begins behind it, and the left pane ends
    // where it starts. The horizontal ones are laid out the same way.
    EXPECT_EQ(window.msfgGameList()->x(), splitter->x() + 7);
    EXPECT_EQ(window.txtInputMsg()->width(), splitter->x());
    EXPECT_EQ(window.txtOutputMsg(4)->width(), splitter->x());
    const std::int32_t moved = window.SplitterLeft();
    // This would put the splitter at 10 pixels, or 150 twips, from the left, under the minimum of
    // 1000. The next drag aims at 20 pixels, or 300 twips, from the right, under the 1100 needed
    // there.
    drag(splitter, QPoint(-splitter->x() + 10, 5));  // left of 1000 twips: refused
    EXPECT_EQ(window.SplitterLeft(), moved);
    drag(splitter, QPoint(W - splitter->x() - 20, 5));  // right of W - 1100 twips: refused
    EXPECT_EQ(window.SplitterLeft(), moved);
    EXPECT_EQ(splitter->x(), x0 - 40);

    QLabel* left = window.labHrSplitter(0);
    const int H = window.centralWidget()->height();
    const int y0 = left->y();
    drag(left, QPoint(5, -30));
    EXPECT_EQ(window.SplitterTop(0), (H - y0 + 30) * 15);
    EXPECT_EQ(left->y(), y0 - 30);
    EXPECT_EQ(window.txtAllLog()->y(), left->y() + 7);
    EXPECT_EQ(window.txtAllLog()->height(), H - left->y() - 7);
    EXPECT_EQ(window.txtInputMsg()->y() + window.txtInputMsg()->height(), left->y());
    const std::int32_t top = window.SplitterTop(0);
    // Ten pixels from the bottom are 150 twips, less than the 600 that must remain for the log.
    drag(left, QPoint(5, H - left->y() - 10));  // below H - 600 twips: refused
    EXPECT_EQ(window.SplitterTop(0), top);
    QLabel* right = window.labHrSplitter(1);
    const int y1 = right->y();
    drag(right, QPoint(5, 20));
    EXPECT_EQ(right->y(), y1 + 20);
    EXPECT_EQ(window.lstNameList()->y(), right->y() + 7);
}

// Checks both shapes of the grid, since the room has one column more. The second window starts
// from the geometry that the first one stored on unloading, and must come out at the same default
// height.
TEST_F(LobbyWindowTest, GridHeadersAreReadInFullAtTheDefaultSize) {
    for (const std::int32_t mode : {LobbyOffline, LobbyGameRoom}) {
        SCOPED_TRACE(mode);
        frmConnectionClient& window = Open();
        window.ChangeMode(mode);
        if (mode == LobbyGameRoom) window.SetGameListMap("Field\t1.0\tAnn\t2");
        QApplication::processEvents();  // the columns are fitted once the rows are in
        // The default height; the left pane keeps the width the default size gives it.
        EXPECT_EQ(window.height(), 333);
        // The stored default of 2000 for the right pane is widened to what the headers need. The
        // window grows with it, so the left pane still has (6500 - 2000) / 15 = 300 pixels, give
        // or take one for rounding.
        EXPECT_NEAR(window.txtInputMsg()->width(), (6500 - 2000) / 15, 1);
        QTableWidget* grid = window.msfgGameList();
        QHeaderView* header = grid->horizontalHeader();
        QFont bold = header->font();
        bold.setBold(true);  // as a highlighted section shows it
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        int columns = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString text = grid->horizontalHeaderItem(c)->text();
            // A header needs its text in bold plus the style's margin on both sides; anything less
            // would cut the caption short.
            EXPECT_GE(grid->columnWidth(c), QFontMetrics(bold).horizontalAdvance(text) + 2 * margin)
                << text.toStdString();
            columns += grid->columnWidth(c);
        }
        // Every column within the pane, beside its scroll bar, and the pane within the window.
        EXPECT_LE(columns, grid->viewport()->width());
        EXPECT_LE(grid->geometry().right(), window.centralWidget()->width() - 1);

        // Nor does dragging the splitter make the pane narrower than that.
        const std::int32_t opened = window.SplitterLeft();
        ASSERT_GT(opened, 2000);  // this font needs more than the stored default
        QLabel* splitter = window.labSplitter();
        // A drag of 20 pixels to the right would take that much from the right pane, which is
        // already at the least width its headers allow, so it must be refused.
        for (const auto& [type, at] : {std::pair{QEvent::MouseButtonPress, QPoint(1, 1)},
                                       std::pair{QEvent::MouseMove, QPoint(20, 5)},
                                       std::pair{QEvent::MouseButtonRelease, QPoint(20, 5)}}) {
            QMouseEvent event(type, QPointF(at), splitter->mapToGlobal(QPointF(at)), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(splitter, &event);
        }
        EXPECT_EQ(window.SplitterLeft(), opened);
        window.Unload();
    }
}

// 100 pixels are 1500 twips, less than the right pane alone, and 60 pixels are 900, less than the
// 1600 of the lower pane. The window has to grow until something is left for the input and the
// pages; the bounds checked leave more than 20 pixels across.
TEST_F(LobbyWindowTest, ATooNarrowWindowIsWidened) {
    frmConnectionClient& window = Open();
    window.resize(100, 420);
    QApplication::processEvents();
    EXPECT_GT(window.centralWidget()->width() * 15, window.SplitterLeft() + 300);
    EXPECT_GT(window.txtInputMsg()->width(), 0);
    window.resize(600, 60);
    QApplication::processEvents();
    EXPECT_GT(window.centralWidget()->height() * 15,
              window.tabChatView()->height() * 15 + window.SplitterTop(0) + 400);
}

}  // namespace
}  // namespace vasq::net
