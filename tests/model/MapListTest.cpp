/*
 * Runs the map catalogue against a fake window and checks what it lists, which file wins a name
 * and when a decision is raised. Tests write INI files into a fresh program folder first and
 * construct the MapList afterwards, because it is queried right after construction. The fake
 * factory hands out windows that record into one shared log, and it keeps the handler it was
 * given. A test can therefore play the user by calling MapSelect and MapFix on that handler,
 * either after the list is shown or from a script that runs inside Show.
 */
#include "model/MapList.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/ProgramFolderFixture.h"

namespace vasq::model {
namespace {

using vasq::test::ProgramFolderTest;

// What the catalogue did to its window, and a script for what the user does while it is shown.
struct WindowLog {
    std::vector<std::string> names;
    std::string detail;
    // Entries from the factory and the window share one sequence. AddMapName and destruction add
    // no entry; names and destroyed record those.
    std::vector<std::string> calls;
    const MapChoiceOwner* owner = nullptr;
    // Set by the window's destructor. It can be read after the window is gone because the log
    // belongs to the factory.
    bool destroyed = false;
};

// Holds the handler and the log by reference, so both must live as long as calls and the
// destructor can reach them.
class FakeWindow : public MapChoiceWindow {
public:
    FakeWindow(MapChoiceEvents& handler, WindowLog& log, std::function<void(MapChoiceEvents&)> whileShown)
        : handler_(handler), log_(log), whileShown_(std::move(whileShown)) {}
    ~FakeWindow() override { log_.destroyed = true; }

    void ClearMapNames() override {
        log_.calls.push_back("Clear");
        log_.names.clear();
    }
    void AddMapName(const std::string& name) override { log_.names.push_back(name); }
    // Calls back into the handler before returning, so what the catalogue does on a selection is
    // logged between SelectFirst and the next window call. An empty list sends no selection at
    // all.
    void SelectFirstMapName() override {
        log_.calls.push_back("SelectFirst");
        if (!log_.names.empty()) handler_.MapSelect(log_.names.front());
    }
    void SetMapDetail(const std::string& text) override {
        log_.calls.push_back("Detail");
        log_.detail = text;
    }
    // The script runs last because it may decide a map, and the decision handler may release the
    // catalogue that owns this window. No member is used after the script returns.
    void Show(const MapChoiceOwner* owner) override {
        log_.calls.push_back("Show");
        log_.owner = owner;
        if (whileShown_) whileShown_(handler_);
    }
    void Hide() override { log_.calls.push_back("Hide"); }

private:
    MapChoiceEvents& handler_;
    WindowLog& log_;
    std::function<void(MapChoiceEvents&)> whileShown_;
};

// Both methods build the same fake and differ only in the entry they log, which is how a test
// tells a modeless window from a modal one.
class FakeWindows : public MapChoiceWindowFactory {
public:
    std::unique_ptr<MapChoiceWindow> CreateSetForm(MapChoiceEvents& handler) override {
        log.calls.push_back("SetForm");
        // Kept so that a test can send user events after the show call has returned. The pointer
        // is of use only while the catalogue behind it lives.
        events = &handler;
        return std::make_unique<FakeWindow>(handler, log, whileShown);
    }
    std::unique_ptr<MapChoiceWindow> CreateSetModalForm(MapChoiceEvents& handler) override {
        log.calls.push_back("SetModalForm");
        events = &handler;
        return std::make_unique<FakeWindow>(handler, log, whileShown);
    }
    // Outlives the catalogues of a test: declared before them.
    WindowLog log;
    // Copied into each window when it is created, so it must be set before the list is shown. Left
    // empty, Show just returns.
    std::function<void(MapChoiceEvents&)> whileShown;
    MapChoiceEvents* events = nullptr;
};

class MapListTest : public ProgramFolderTest {
protected:
    // Files given the same name argument compete for one catalogue entry, whatever their file
    // names. The summon limit and the information text feed the detail text that the window
    // receives.
    void WriteMap(const std::string& file, const std::string& name, const std::string& version,
                  const std::string& author = "Ann", int maxSummon = 3, const std::string& info = "説明") {
        WriteAnsi("MAP/" + file, "[General]\nMapName=" + name + "\nVersion=" + version + "\nAuthor=" + author +
                                     "\nInfomationText=" + info + "\n[MapInfo]\nMaxSummonUnit=" +
                                     std::to_string(maxSummon) + "\n");
    }
};

// Each file to be skipped carries a map name of its own, so a null look-up points to the very file
// that should have been left out.
TEST_F(MapListTest, TakesOnlyPlainFilesEndingInLowerCaseIni) {
    WriteMap("a.ini", "平原", "1.0");
    WriteMap("b.INI", "大文字", "1.0");
    WriteMap("c.Ini", "混在", "1.0");
    WriteMap("d.ini.txt", "拡張子違い", "1.0");
    WriteMap(".hidden.ini", "隠し", "1.0");
    // A directory whose name would pass the filter. The map beside it must still be found.
    std::filesystem::create_directories(folder_.Path() / "MAP" / "folder.ini");
    MapList list;
    ASSERT_NE(list.GetMapData("平原"), nullptr);
    for (const char* name : {"大文字", "混在", "拡張子違い", "隠し"}) EXPECT_EQ(list.GetMapData(name), nullptr) << name;
    // The stored name is relative to the program folder and uses a backslash, although the file
    // was written with a forward slash.
    EXPECT_EQ(list.GetMapData("平原")->IniFileName(), "MAP\\a.ini");
}

TEST_F(MapListTest, OfTwoFilesWithOneNameTheGreaterVersionTextWins) {
    // Text order, whatever the listing order: "9" beats "10", "1.1" beats "1.0", "1.00" beats "1.0".
    for (auto [older, newer, kept] : {std::tuple{"9", "10", "9"}, std::tuple{"1.0", "1.1", "1.1"},
                                      std::tuple{"1.0", "1.00", "1.00"}}) {
        // Each round overwrites the same two files and builds a new catalogue. As x.ini comes
        // first in name order, round one checks that the earlier file is kept, and the other two
        // that the later file replaces it.
        WriteMap("x.ini", "砦", older);
        WriteMap("y.ini", "砦", newer);
        MapList list;
        ASSERT_NE(list.GetMapData("砦"), nullptr);
        EXPECT_EQ(list.GetMapData("砦")->MapVersion(), kept) << older << " / " << newer;
    }
}

// Four files make two names. m3 has 1.1 against the 1.0 of m1, so it replaces that map in its
// place and 砦 stays ahead of 草原. m4 only equals the 1.0 of m2, and a tie does not replace, so the
// author stays Ann.
TEST_F(MapListTest, ReplacementKeepsThePlaceAndEqualVersionsKeepTheFirstFile) {
    WriteMap("m1.ini", "砦", "1.0", "first");
    WriteMap("m2.ini", "草原", "1.0");
    WriteMap("m3.ini", "砦", "1.1", "second");
    WriteMap("m4.ini", "草原", "1.0", "later");

    FakeWindows windows;
    MapList list;
    list.ShowList(windows);
    EXPECT_EQ(windows.log.names, (std::vector<std::string>{"砦", "草原"}));
    ASSERT_NE(list.GetMapData("砦"), nullptr);
    ASSERT_NE(list.GetMapData("草原"), nullptr);
    EXPECT_EQ(list.GetMapData("砦")->Author(), "second");
    EXPECT_EQ(list.GetMapData("草原")->Author(), "Ann");
}

TEST_F(MapListTest, FilesAreTakenInNameOrderWithCaseIgnored) {
    // Created in an order that is neither the name order nor its reverse, nor the byte order.
    for (const char* file : {"B.ini", "c.ini", "a.ini", "D.ini"}) {
        WriteMap(file, std::string("地図") + file[0], "1.0");
        WriteMap(std::string("same-") + file, "砦", "1.0", file);
    }
    FakeWindows windows;
    MapList list;
    list.ShowList(windows);
    // Byte order would put B and D ahead of a and c. 砦 comes last because every file starting with
    // "same-" sorts after the one-letter files, and the four of them share one entry.
    EXPECT_EQ(windows.log.names, (std::vector<std::string>{"地図a", "地図B", "地図c", "地図D", "砦"}));
    ASSERT_NE(list.GetMapData("砦"), nullptr);
    // All four files for 砦 have version 1.0, so the first in name order, same-a.ini, keeps the
    // entry. Its author field holds the text a.ini, which shows which file won.
    EXPECT_EQ(list.GetMapData("砦")->Author(), "a.ini");
}

// A file of zero bytes is not skipped: its missing name reads as empty text and its missing summon
// limit as 0.
TEST_F(MapListTest, EmptyFileEntersUnderTheEmptyName) {
    folder_.Write("MAP/empty.ini", "");
    MapList list;
    ASSERT_NE(list.GetMapData(""), nullptr);
    EXPECT_EQ(list.GetMapData("")->MaxSummonUnit(), 0);
}

// For a nameless map the listed text and the look-up key differ. The window shows and sends back
// nameless.ini, while GetMapData finds the same map under the empty text.
TEST_F(MapListTest, MapWithoutANameIsListedUnderItsFileNameAndStaysUnusable) {
    WriteMap("a.ini", "砦", "1.0", "Ann", 3, "谷");
    folder_.Write("MAP/nameless.ini", "");
    FakeWindows windows;
    MapList list;
    std::vector<std::shared_ptr<MapData>> decided;
    list.MapDecision = [&](const std::shared_ptr<MapData>& map) { decided.push_back(map); };
    list.ShowList(windows);
    EXPECT_EQ(windows.log.names, (std::vector<std::string>{"砦", "nameless.ini"}));

    MapChoiceEvents& events = *windows.events;
    events.MapSelect("nameless.ini");
    // The information text is empty, so the detail ends right after the line break.
    EXPECT_EQ(windows.log.detail, "最大召喚数: 0体\r\n");
    events.MapFix("nameless.ini");
    ASSERT_EQ(decided.size(), 1u);
    // Compares pointers: the handler must receive the catalogue's own object, not an equal copy.
    EXPECT_EQ(decided[0], list.GetMapData(""));
    EXPECT_EQ(list.GetDecisionMap(), list.GetMapData(""));
    EXPECT_FALSE(decided[0]->IsUsable());
    EXPECT_FALSE(decided[0]->UnusableReason().empty());
}

// Nameless files do not compete for a listed entry as files with one name do. south.ini has the
// greater version, yet north.ini stays listed and can be chosen.
TEST_F(MapListTest, EveryMapWithoutANameIsListedOnItsOwnAndDecidedAsItsOwnFile) {
    // Full maps that only lack the name line, older version first.
    for (auto [file, version, summons] : {std::tuple{"north.ini", "1.0", 3}, std::tuple{"south.ini", "2.0", 5}}) {
        WriteAnsi(std::string("MAP/") + file, std::string("[General]\nVersion=") + version +
                                                  "\nAuthor=Ann\n[MapInfo]\nMaxSummonUnit=" +
                                                  std::to_string(summons) + "\n");
    }
    WriteMap("a.ini", "砦", "1.0");
    FakeWindows windows;
    MapList list;
    std::vector<std::shared_ptr<MapData>> decided;
    list.MapDecision = [&](const std::shared_ptr<MapData>& map) { decided.push_back(map); };
    list.ShowList(windows);
    EXPECT_EQ(windows.log.names, (std::vector<std::string>{"砦", "north.ini", "south.ini"}));

    MapChoiceEvents& events = *windows.events;
    events.MapSelect("north.ini");
    EXPECT_EQ(windows.log.detail, "最大召喚数: 3体\r\n");
    // Selecting alone already sets the decision map; MapFix has not been sent yet.
    ASSERT_NE(list.GetDecisionMap(), nullptr);
    EXPECT_EQ(list.GetDecisionMap()->IniFileName(), "MAP\\north.ini");
    events.MapFix("north.ini");
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0]->IniFileName(), "MAP\\north.ini");
    // ListedName drops the folder and gives the file name for a map without a name, and the map
    // name otherwise.
    EXPECT_EQ(MapList::ListedName(*decided[0]), "north.ini");
    EXPECT_EQ(MapList::ListedName(*list.GetMapData("砦")), "砦");
    // A look-up by identity still finds one map under the empty name: the greater version.
    ASSERT_NE(list.GetMapData(""), nullptr);
    EXPECT_EQ(list.GetMapData("")->IniFileName(), "MAP\\south.ini");
    // MapExists follows the identity look-up too, so it matches the 2.0 of south.ini under the
    // empty name.
    EXPECT_EQ(list.MapExists("", 2.0f, "Ann"), -1);
}

// The result is -1 for a match and 0 for none. The text 1.10 equals the number 1.1 here, whereas
// the choice between two files of one name compares versions as text.
TEST_F(MapListTest, MapExistsComparesVersionAsNumberAndAuthorExactly) {
    WriteMap("a.ini", "砦", "1.10", "Ann");
    WriteMap("b.ini", "無名", "1.0", "");
    WriteMap("c.ini", "版不明", "beta", "Ann");
    MapList list;
    EXPECT_EQ(list.MapExists("砦", 1.1f, "Ann"), -1);
    EXPECT_EQ(list.MapExists("砦", 1.1f, "ann"), 0);
    EXPECT_EQ(list.MapExists("砦", 1.0f, "Ann"), 0);
    // Leaving the author out means an empty author, not any author: the map by Ann does not match,
    // while 無名, whose author is empty, does.
    EXPECT_EQ(list.MapExists("砦", 1.1f), 0);
    EXPECT_EQ(list.MapExists("無名", 1.0f), -1);
    // A version text that is not a number does not count as 0, so asking for 0 finds nothing.
    EXPECT_EQ(list.MapExists("版不明", 0.0f, "Ann"), 0);
    EXPECT_EQ(list.MapExists("ない", 1.1f, "Ann"), 0);
    EXPECT_EQ(list.GetMapData("ない"), nullptr);
}

TEST_F(MapListTest, EmptyFolderGivesEmptyCatalogue) {
    FakeWindows windows;
    MapList list;
    EXPECT_EQ(list.MapExists("", 0.0f), 0);
    EXPECT_EQ(list.GetMapData(""), nullptr);
    list.ShowList(windows);
    EXPECT_TRUE(windows.log.names.empty());
    // With no map to select, the detail carries a message that mentions the MAP folder, and the
    // window is still shown.
    EXPECT_NE(windows.log.detail.find("MAP"), std::string::npos);
    EXPECT_EQ(windows.log.calls.back(), "Show");
}

TEST_F(MapListTest, ShowingFillsTheListAndShowsTheFirstDetailBeforeTheWindow) {
    WriteMap("a.ini", "砦", "1.0", "Ann", 3, "狭い谷の戦い");
    FakeWindows windows;
    MapChoiceOwner owner;
    MapList list;
    list.ShowList(windows, &owner);
    // Detail comes before Show because selecting the first name calls back into the catalogue,
    // which sets the text at once.
    EXPECT_EQ(windows.log.calls,
              (std::vector<std::string>{"SetForm", "Clear", "SelectFirst", "Detail", "Show"}));
    EXPECT_EQ(windows.log.detail, "最大召喚数: 3体\r\n狭い谷の戦い");
    EXPECT_EQ(windows.log.owner, &owner);
    // The preselected map is already the decision map while the flag is still false, so a map that
    // is not null does not mean that the user decided.
    EXPECT_FALSE(list.DecisionFlag());
    EXPECT_EQ(list.GetDecisionMap(), list.GetMapData("砦"));
}

TEST_F(MapListTest, DecidingRaisesMapDecisionOnceAndFreezesTheDetail) {
    WriteMap("a.ini", "砦", "1.0", "Ann", 3, "谷");
    WriteMap("b.ini", "草原", "1.0", "Ann", 7, "野");
    FakeWindows windows;
    MapList list;
    std::vector<std::shared_ptr<MapData>> decided;
    list.MapDecision = [&](const std::shared_ptr<MapData>& map) { decided.push_back(map); };
    list.ShowList(windows);
    ASSERT_NE(windows.events, nullptr);
    MapChoiceEvents& events = *windows.events;

    events.MapSelect("草原");
    EXPECT_EQ(windows.log.detail, "最大召喚数: 7体\r\n野");
    // An unknown name leaves the last detail standing, and fixing it neither raises the event nor
    // sets the flag.
    events.MapSelect("ない");
    EXPECT_EQ(windows.log.detail, "最大召喚数: 7体\r\n野");
    events.MapFix("ない");
    EXPECT_TRUE(decided.empty());
    EXPECT_FALSE(list.DecisionFlag());

    events.MapFix("草原");
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0], list.GetMapData("草原"));
    EXPECT_TRUE(list.DecisionFlag());
    EXPECT_EQ(list.GetDecisionMap(), list.GetMapData("草原"));

    // After the decision a selection is ignored. Otherwise the detail would change to the 3体 and 谷
    // of 砦.
    events.MapSelect("砦");
    EXPECT_EQ(windows.log.detail, "最大召喚数: 7体\r\n野");
    EXPECT_EQ(list.GetDecisionMap(), list.GetMapData("草原"));
}

// The first window must go as soon as the second is shown, while the catalogue itself is still
// alive.
TEST_F(MapListTest, ShowingAgainReplacesTheWindow) {
    WriteMap("a.ini", "砦", "1.0");
    FakeWindows first;
    FakeWindows second;
    MapList list;
    list.ShowList(first);
    list.ShowModalList(second);
    EXPECT_TRUE(first.log.destroyed);
    EXPECT_FALSE(second.log.destroyed);
    EXPECT_EQ(second.log.names, std::vector<std::string>{"砦"});
}

TEST_F(MapListTest, MapdecideOfAnAbsentNameRaisesNothing) {
    // No window is shown in this test: Mapdecide raises the event by itself and returns -1 when
    // the name exists, 0 when it does not.
    WriteMap("a.ini", "砦", "1.0");
    MapList list;
    int raised = 0;
    list.MapDecision = [&](const std::shared_ptr<MapData>&) { ++raised; };
    EXPECT_EQ(list.Mapdecide("ない"), 0);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(list.Mapdecide("砦"), -1);
    EXPECT_EQ(raised, 1);
    // Mapdecide alone is no decision in the window.
    EXPECT_FALSE(list.DecisionFlag());
}

TEST_F(MapListTest, ModalListReturnsWithTheDecisionOrACancel) {
    WriteMap("a.ini", "砦", "1.0");
    for (bool decide : {true, false}) {
        FakeWindows windows;
        MapList list;
        // Runs inside Show, so the decision falls before ShowModalList returns. Doing nothing
        // stands for a user who closes the window, which leaves the flag false.
        windows.whileShown = [decide](MapChoiceEvents& events) {
            if (decide) events.MapFix("砦");
        };
        list.ShowModalList(windows);
        EXPECT_EQ(windows.log.calls.front(), "SetModalForm");
        EXPECT_EQ(list.DecisionFlag(), decide);
        if (decide) {
            ASSERT_NE(list.GetDecisionMap(), nullptr);
            EXPECT_EQ(list.GetDecisionMap()->MapName(), "砦");
        }
    }
}

TEST_F(MapListTest, ReleaseClosesTheWindowItShowed) {
    WriteMap("a.ini", "砦", "1.0");
    FakeWindows modeless;
    FakeWindows modal;
    {
        // The inner scope ends both catalogues while the factories and their logs live on, so the
        // last calls can be checked afterwards.
        MapList list;
        list.ShowList(modeless);
        MapList other;
        other.ShowModalList(modal);
        EXPECT_FALSE(modeless.log.destroyed);
        EXPECT_FALSE(modal.log.destroyed);
    }
    // A modeless window is hidden before it is destroyed. Destruction logs no call, so Hide
    // remains the last entry.
    EXPECT_EQ(modeless.log.calls.back(), "Hide");
    EXPECT_TRUE(modeless.log.destroyed);
    EXPECT_EQ(modal.log.calls.back(), "Show");  // unloaded without hiding first
    EXPECT_TRUE(modal.log.destroyed);
}

TEST_F(MapListTest, DecisionHandlerMayReleaseTheCatalogue) {
    WriteMap("a.ini", "砦", "1.0");
    FakeWindows windows;
    // Held by pointer so that the handler can destroy the catalogue while its own MapFix and
    // ShowList calls are still running.
    auto list = std::make_unique<MapList>();
    std::shared_ptr<MapData> taken;
    list->MapDecision = [&](const std::shared_ptr<MapData>& map) {
        // The map is taken before the reset, so a reference to it is held when the catalogue goes.
        taken = map;
        list.reset();  // the main window takes the map and releases the catalogue
    };
    windows.whileShown = [](MapChoiceEvents& events) { events.MapFix("砦"); };
    list->ShowList(windows);
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(windows.log.destroyed);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->MapName(), "砦");  // handed-out maps outlive the catalogue
}

}  // namespace
}  // namespace vasq::model
