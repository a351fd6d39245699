/*
 * Starts games from small map and deck files and checks the mode, turn, units, counts, windows and
 * save text that result. A start needs a map, a status created for its armies and the local
 * player's deck; a local game then reads the other armies' decks from files. The turn number
 * modulo the number of armies gives the army to move, and armies that are out are passed over. A
 * start that cannot go through shows a message box and begins no game, and ResetBoard closes a
 * game so that the next one finds nothing of it.
 */
#include <gtest/gtest.h>

#include "model/UnitInformation.h"
#include "support/BoardRig.h"

namespace vasq::test {
namespace {

using model::GlobalStatus;

// Unit types as the deck files number them, in the first field of a record such as "1","Knight".
constexpr std::int32_t kKnight = 1;
constexpr std::int32_t kArcher = 4;
constexpr std::int32_t kLancer = 2;

// Five columns, four rows; army 1 owns the gate "R" at cell 14 (row 2, column 4). Start records:
// Blue's Master on cell 0 and its slots 1 and 3 on cells 1 and 2; Red's Master on cell 19 and
// its slot 1 on cell 18.
MapLayout StartMap() {
    MapLayout layout;
    layout.name = "Start";
    layout.rows = {",,,,", ",N,,,", ",,,,R", ",,,,"};
    layout.teamMP = {500, 400};
    // Records are army, slot, x, y. On row 3 x is two more than the column: Red's 6,3 is column 4,
    // so 3 * 5 + 4 = 19.
    layout.starts = {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 3, 2, 0}, {1, 0, 6, 3}, {1, 1, 5, 3}};
    return layout;
}

class StartTest : public ::testing::Test {
protected:
    StartTest() { rig.WriteMap("Start.ini", StartMap()); }

    BoardUnderTest& Board() { return *rig.board; }
    board::UnitRef Slot(std::int32_t team, std::int32_t slot) { return rig.board->uiAllUnit(team, slot); }

    // The board and game status before a start that must change nothing.
    struct Snapshot {
        // Created windows and, below, modes told are counted, so a start that opens a window or
        // changes the mode and then takes it back is still noticed.
        std::int32_t mode, turn, kind, allArmiesWindows;
        std::size_t modesTold;
        board::MapDataRef map;
        std::vector<board::UnitRef> cells;
        std::array<bool, 4> enabled;
        std::array<std::int32_t, 4> gates, units;
        std::string saveText;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        Snapshot s{Board().GameMode(), rig.status.TrunCount(), rig.status.ThisGameMode(),
                   rig.ports.windows.created[FakeBoardWindows::kAllArmies], rig.ports.mainWindow.modes.size(),
                   Board().NowMap(), Board().Units(), {}, {}, {}, rig.saveData.SaveData()};
        // Covers all four possible armies, so a change to one that the map does not use shows up
        // too.
        for (int army = 0; army < 4; ++army) {
            s.enabled[army] = rig.status.EnableTeam(army);
            s.gates[army] = rig.status.GateCount(army);
            s.units[army] = rig.status.UnitCount(army);
        }
        return s;
    }

    BoardRig rig{BoardRig::Assets::StripsOnly};
};

TEST_F(StartTest, NewLocalGameBeginsAtTurnZeroWithBlueMasterSelected) {
    rig.WriteDeck("~COM1.deck", {kKnight, kKnight, kKnight, kKnight, kKnight});
    rig.StartLocalGame("Start", {kArcher, kLancer});

    // The whole list is compared, so a further mode such as the view mode 9 would fail here.
    EXPECT_EQ(rig.ports.mainWindow.modes, (std::vector<std::int32_t>{1, 8}));
    EXPECT_EQ(Board().GameMode(), 8);
    EXPECT_EQ(rig.status.TrunCount(), 0);
    EXPECT_EQ(Board().CurrentTeam(), 0);
    EXPECT_EQ(Board().SelectedCell(), 0);
    EXPECT_EQ(Board().Field().Tile(0), GlobalStatus::gcArraySelected(0));

    // Masters carry the map's MP and may attack; start units may not attack yet.
    EXPECT_EQ(Slot(0, 0)->myuuHitPoint(), 500);
    EXPECT_EQ(Slot(1, 0)->myuuHitPoint(), 400);
    EXPECT_TRUE(Slot(1, 0)->myuuAttackAbleFlag());
    EXPECT_EQ(Board().Field().Unit(1), Slot(0, 1));
    EXPECT_FALSE(Slot(0, 1)->myuuAttackAbleFlag());
    EXPECT_EQ(Board().Field().Tile(1), GlobalStatus::gcArrayNormal(0));

    // A short deck leaves slots empty, a long one fills only MaxSummonUnit slots; the start record
    // of Blue's empty slot 3 is passed over.
    EXPECT_EQ(Slot(0, 2)->myuuUnitConstantData()->myudID(), kLancer);
    EXPECT_EQ(Slot(0, 3), nullptr);
    EXPECT_EQ(Board().Field().Unit(2), nullptr);
    // Slot 0 is the Master's, so a bound of 3 leaves three slots for deck units. Two of Red's five
    // Knights are therefore dropped.
    EXPECT_EQ(Board().uiAllUnit_UBound(2), 3);
    EXPECT_TRUE(Slot(1, 3));

    // Start units count toward their army's size; "R" counts for Red before the first turn.
    EXPECT_EQ(rig.status.UnitCount(0), Board().UnitData(kArcher)->myudSize());
    // Only the unit in slot 1 counts for either army: the Masters add nothing, and neither do
    // units still in reserve, such as Blue's Lancer.
    EXPECT_EQ(rig.status.UnitCount(1), Board().UnitData(kKnight)->myudSize());
    EXPECT_EQ(rig.status.GateCount(1), 1);
    EXPECT_EQ(rig.status.GateCount(0), 0);

    FakeBoardWindows& windows = rig.ports.windows;
    EXPECT_TRUE(windows.mapView->visible);
    EXPECT_EQ(windows.mapView->caption, "Start");
    EXPECT_EQ(windows.allArmies->dataSetCount, 1);
    EXPECT_TRUE(windows.fieldStatus->visible);
    EXPECT_EQ(rig.ports.mainWindow.pointer, board::MousePointer::Default);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix alone.
    EXPECT_EQ(rig.saveData.SaveData().rfind("Start\r\n1.0\r\nTester\r\n0,0\r\n", 0), 0u);
}

TEST_F(StartTest, LocalGameReadsOnlyTheComputerDecksOfTheMapsArmies) {
    MapLayout three = StartMap();
    three.name = "Three";
    // The number of entries sets how many armies the map has and so which decks are read: with
    // three, those of armies 1 and 2.
    three.teamMP = {500, 500, 500};
    rig.WriteMap("Three.ini", three);
    MapLayout one = StartMap();
    one.name = "One";
    one.teamMP = {500};
    // The base map also has records for army 1, which this map does not have.
    one.starts = {{0, 0, 0, 0}};
    rig.WriteMap("One.ini", one);

    rig.StartLocalGame("One", {kKnight});  // no computer deck exists at all
    EXPECT_EQ(Board().GameMode(), 8);

    rig.WriteDeck("~COM1.deck", {kKnight});
    rig.WriteDeck("~COM2.deck", {kArcher});
    Board().ResetBoard(true);
    rig.StartLocalGame("Three", {kKnight});  // "~COM3.deck" is missing and not needed
    EXPECT_EQ(Board().GameMode(), 8);
    EXPECT_EQ(Slot(2, 1)->myuuUnitConstantData()->myudID(), kArcher);
}

TEST_F(StartTest, ComputerDeckThatCannotBeUsedStopsTheStartNamingTheFile) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file
    } cases[] = {
        {"missing", nullptr},
        {"fewer records than its count", "3\r\n\"1\",\"Knight\"\r\n"},
        {"count that is no number", "x\r\n"},
        {"unit type outside the catalogue", "1\r\n\"99\",\"Nobody\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before wrote. Removing a file that does not exist is no error.
        std::filesystem::remove(rig.folder.Path() / "~COM1.deck");
        if (c.text) rig.folder.Write("~COM1.deck", c.text);
        rig.MakeBoard();
        // The preparation is done step by step, so that the snapshot falls right before StartGame
        // and a difference can only come from the start itself.
        Board().SetMapData(rig.FindMap("Start"));
        rig.status.Create(2, 0);
        Board().SetDeckData({kKnight}, 0);
        Snapshot before = Take();
        rig.ports.host.ExpectBox("~COM1.deck");
        Board().StartGame();
        EXPECT_EQ(rig.ports.host.boxes.back().title, "エラー発生");
        EXPECT_EQ(rig.ports.host.boxes.back().icon, board::MsgIcon::Critical);
        EXPECT_EQ(Take(), before);
        // No part of a deck may stay behind for army 1, not even where one record of the three
        // could be read.
        EXPECT_FALSE(Board().DeckList()[1].has_value());
    }
}

TEST_F(StartTest, ArmyWithoutStartingMpTakesNoPartAndTheFirstArmyInPlayBegins) {
    MapLayout layout = StartMap();
    // Without MP Blue is out, although it has a deck and start records.
    layout.teamMP = {0, 400};
    rig.WriteMap("Start.ini", layout);
    rig.WriteDeck("~COM1.deck", {kKnight});
    rig.StartLocalGame("Start", {kArcher});

    EXPECT_FALSE(rig.status.EnableTeam(0));
    EXPECT_EQ(Board().Field().Unit(0), nullptr);
    EXPECT_EQ(Board().Field().Unit(1), nullptr);
    EXPECT_EQ(rig.status.UnitCount(0), 0);
    // Turn 0 would be Blue's, so the game opens at turn 1, where 1 % 2 = 1 gives Red.
    EXPECT_EQ(rig.status.TrunCount(), 1);
    EXPECT_EQ(Board().CurrentTeam(), 1);
    EXPECT_EQ(Board().SelectedCell(), 19);

    // Ending Red's turn skips Blue, which is out, and comes back to Red.
    Board().SetMode(14);
    // Turn 2 is Blue's and is passed over, which makes it 3.
    EXPECT_EQ(rig.status.TrunCount(), 3);
    EXPECT_EQ(Board().CurrentTeam(), 1);
}

TEST_F(StartTest, UnusableMapOrNoArmyInPlayIsRefusedWithTheReason) {
    MapLayout offMap = StartMap();
    offMap.name = "OffMap";
    // An x of 40 lies far outside a map of five columns.
    offMap.starts.push_back({1, 2, 40, 1});
    rig.WriteMap("OffMap.ini", offMap);
    MapLayout nobody = StartMap();
    nobody.name = "Nobody";
    // Zero and a negative MP both keep an army out, so nobody is left to begin.
    nobody.teamMP = {0, -5};
    rig.WriteMap("Nobody.ini", nobody);
    rig.WriteDeck("~COM1.deck", {kKnight});

    rig.MakeBoard();
    for (const char* name : {"OffMap", "Nobody"}) {
        SCOPED_TRACE(name);
        Snapshot before = Take();
        rig.ports.host.ExpectBox("ゲームを開始できません。");
        rig.StartLocalGame(name, {kKnight});
        EXPECT_EQ(Board().GameMode(), 0);
        EXPECT_EQ(rig.ports.windows.created[FakeBoardWindows::kAllArmies], before.allArmiesWindows);
        // The expected text is only a part of the prompt. A longer prompt means that a reason was
        // added to it.
        EXPECT_GT(rig.ports.host.boxes.back().prompt.size(), std::string("ゲームを開始できません。").size());
    }
}

TEST(StartWithoutStripsTest, MissingStripsAreReportedAndNoGameStarts) {
    // Uses its own rig, because the one in the fixture is built with the strips.
    BoardRig rig{BoardRig::Assets::None};
    rig.WriteMap("Start.ini", StartMap());
    rig.WriteDeck("~COM1.deck", {kKnight});
    rig.ports.host.ExpectBox("Images load failaer.");
    rig.MakeBoard();
    EXPECT_FALSE(rig.board->StripsLoaded());
    // The failure is reported once when the board is made and again when a game is asked for, so a
    // second box has to be expected.
    rig.ports.host.ExpectBox("Images load failaer.");
    rig.StartLocalGame("Start", {kKnight});
    EXPECT_EQ(rig.board->GameMode(), 0);
    EXPECT_TRUE(rig.ports.mainWindow.modes.empty());
    EXPECT_EQ(rig.ports.host.boxes.front().prompt.rfind("画像のLoadに失敗しました。\r\n", 0), 0u);
    // Both boxes name the files that are missing.
    for (const auto& box : rig.ports.host.boxes) {
        EXPECT_NE(box.prompt.find((rig.folder.Path() / "AllMap.bmp").string() + ": "), std::string::npos);
        EXPECT_NE(box.prompt.find("BackColor.bmp: "), std::string::npos);
    }
}

TEST_F(StartTest, ClosingAGameGivesFreshWindowsAndTheNextGameStartsClean) {
    rig.WriteDeck("~COM1.deck", {kKnight});
    rig.StartLocalGame("Start", {kArcher});
    // 300 is more than the 256 entries expected after closing, so the checks below cover a game
    // that had gone past that size.
    Board().CombatCount(300);
    Board().ResetBoard(true);

    FakeBoardWindows& windows = rig.ports.windows;
    EXPECT_EQ(Board().GameMode(), 0);
    EXPECT_EQ(Board().CombatCount(), 0);
    EXPECT_EQ(Board().CombatArray().size(), 256u);
    EXPECT_EQ(windows.allArmies, nullptr);
    // One window from before and one fresh, hidden one. The army window is not made again until
    // the next game starts.
    EXPECT_EQ(windows.created[FakeBoardWindows::kMapView], 2);
    EXPECT_FALSE(windows.mapView->visible);
    EXPECT_EQ(windows.created[FakeBoardWindows::kFieldStatus], 2);
    EXPECT_EQ(windows.created[FakeBoardWindows::kCombatResult], 2);

    rig.StartLocalGame("Start", {kArcher});
    EXPECT_EQ(Board().GameMode(), 8);
    // A gate count left over from the first game would make this 2.
    EXPECT_EQ(rig.status.GateCount(1), 1);
    EXPECT_EQ(rig.status.UnitCount(0), Board().UnitData(kArcher)->myudSize());
    EXPECT_EQ(windows.allArmies->dataSetCount, 1);
}

TEST_F(StartTest, NetworkGameOnAnotherArmysTurnWaitsInViewMode) {
    // The local player is army 1 while turn 0 is Blue's, so view mode 9 follows mode 8 at once.
    // Both decks are passed in, so no deck file is needed.
    rig.StartNetworkGame("Start", {{kArcher}, {kKnight}}, 1);
    EXPECT_EQ(rig.ports.mainWindow.modes, (std::vector<std::int32_t>{1, 8, 9}));
    EXPECT_EQ(Board().GameMode(), 9);
    EXPECT_EQ(Slot(1, 1)->myuuUnitConstantData()->myudID(), kKnight);
    // The local player's turn end only asks the server.
    Board().ResetBoard(true);
    rig.ports.mainWindow.modes.clear();
    rig.ConnectNetwork();
    rig.StartNetworkGame("Start", {{kArcher}, {kKnight}}, 0);
    EXPECT_EQ(Board().GameMode(), 8);
    Board().SetMode(14);
    EXPECT_EQ(rig.ports.network.sent, (std::vector<std::string>{"Turn"}));
    // In a local game the same call would have moved on to turn 1.
    EXPECT_EQ(rig.status.TrunCount(), 0);
}

TEST_F(StartTest, DeckOfAnArmyOutsideTheFourOrWithAnUnknownUnitIsRefused) {
    rig.MakeBoard();
    EXPECT_EQ(Board().SetDeckData({kKnight}, 4), -1);
    EXPECT_EQ(Board().SetDeckData({kKnight}, -1), -1);
    // An empty deck is valid and not the same as no deck: the entry has a value, and its list is
    // empty.
    EXPECT_EQ(Board().SetDeckData({}, 2), 0);
    EXPECT_TRUE(Board().DeckList()[2].has_value());
    EXPECT_TRUE(Board().DeckList()[2]->empty());
    EXPECT_EQ(Board().SetDeckData({kKnight, kArcher}, 0), 2);
    const auto& deck = *Board().DeckList()[0];
    // Slot 0 belongs to the Master, so ids start at 1 and deck index 1 becomes unit 2. The
    // reference is used only until the next SetDeckData call; after that the deck is fetched
    // again.
    EXPECT_EQ(deck[1]->myuuID(), 2);
    EXPECT_EQ(deck[1]->myuuTeamNumber(), 0);
    EXPECT_EQ(deck[1]->myuuNowPosition(), -1);
    EXPECT_EQ(deck[1]->myuuCondition(), model::ucNotSummoned);
    // The first type is known and the second is not. The call must then fail as a whole and leave
    // the earlier deck in place.
    EXPECT_EQ(Board().SetDeckData({kKnight, 99}, 0), -1);
    EXPECT_EQ(Board().DeckList()[0]->size(), 2u);
}

}  // namespace
}  // namespace vasq::test
