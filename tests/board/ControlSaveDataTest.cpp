/*
 * Tests the save text in both directions and the files that hold it. RefreshData writes a live
 * game as text, ParseSaveData reads a text against the map that the context's finder returns, and
 * GameFrom turns the parsed result back into a live game so that a round trip can be compared.
 * Most cases are kMidGameText with one piece replaced. SaveFileTest adds a temporary program
 * folder and a fake host for files, dialogs and message boxes, and SaveMapFolderTest uses a real
 * map file in place of the hand-made view.
 */
#include "board/ControlSaveData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/ControlSaveDataFixture.h"
#include "model/ProgramFolderFixture.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "support/FakePorts.h"

namespace vasq::test {
namespace {

using board::ControlSaveData;

// Replaces the first occurrence, so from must be long enough to hit the intended line first. A
// pattern that is not found fails the test, since an unchanged text would make the case check
// nothing.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The search goes on after the inserted text, so it ends even when to contains from.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The live game as it comes back from a parsed text, to write it out again.
FakeSaveSource GameFrom(const ControlSaveData& save, const FakeSaveSource& like) {
    // The copy supplies what the parsed text does not give back here: the map identity, the slot
    // count and the terrain that is not a gate.
    FakeSaveSource game = like;
    game.turn = save.TurnCount();
    game.gameMode = save.GameMode();
    game.fieldPowerType = save.FieldType();
    game.fieldPowerCount = save.FieldPower();
    // Gates go back to neutral first, or a gate owned in the sample game but not in the save would
    // keep its owner.
    for (std::int32_t& id : game.terrain) {
        if (id >= 2 && id <= 5) id = 1;
    }
    for (std::int32_t team = 0; team < 4; ++team) {
        // Terrain 2 to 5 is a gate owned by army 0 to 3: cells 5 and 8 of army 1 become 3.
        for (std::int32_t cell : save.ObtainedGateCells(team)) game.terrain[cell] = 2 + team;
    }
    for (std::int32_t team = 0; team < game.TeamCount(); ++team) {
        game.names[team] = save.PlayerName(team);
        // A parsed army without a Master has no units at all, so slot 0 tells whether it is still
        // in the game.
        game.enabled[team] = save.UnitData(team, 0) != nullptr;
        for (std::int32_t slot = 0; slot < game.slots; ++slot) {
            game.units[team][slot] = save.UnitData(team, slot);
        }
    }
    return game;
}

TEST_F(SaveDataTest, RefreshDataWritesTheLayoutOfTheLiveGame) {
    struct Case {
        const char* name;
        // The game is passed on its own because game_ is protected and cannot be reached through a
        // SaveDataTest reference from the test's derived class.
        void (*setUp)(SaveDataTest&, FakeSaveSource&);
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"at the start no army owns a gate",
         [](SaveDataTest& t, FakeSaveSource& g) {
             // The fixture gives cell 5 to Blue and cell 8 to Red; made neutral here, they leave
             // all four gate lines empty.
             g.terrain[5] = 1;
             g.terrain[8] = 1;
             g.units[0][0] = t.Unit(0, 0, -1, 500, 0, 0, 0);
             g.units[1][0] = t.Unit(1, 0, -2, 500, 0, 0, 11);
         },
         "Isle\r\n1.10\r\nAnn\r\n0,0\r\n0,0\r\n\r\n\r\n\r\n\r\n\r\n"
         "0,青\r\n0,-1,500,0,0,0\r\n\r\n1,赤\r\n0,-2,500,0,0,11\r\n\r\n\r\n"},
        {"mid game", [](SaveDataTest& t, FakeSaveSource&) { t.SetUpMidGame(); }, kMidGameText},
        {"an army that is out keeps only its header",
         [](SaveDataTest& t, FakeSaveSource& g) {
             t.SetUpMidGame();
             // Red's units stay in the live game, so the text must drop them because of this flag
             // and not for lack of units.
             g.enabled[1] = false;
             g.gameMode = 1;
         },
         Replaced(Replaced(kMidGameText, "1,赤\r\n0,-2,300,8,2,11\r\n1,3,90,-1,0,-1\r\n", "1,赤\r\n"),
                  "7,0", "7,1")},
        {"no map in play leaves the map section empty",
         [](SaveDataTest& t, FakeSaveSource& g) {
             t.SetUpMidGame();
             // The three identity lines shrink to a single empty line.
             g.map.reset();
         },
         Replaced(kMidGameText, "Isle\r\n1.10\r\nAnn\r\n", "\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh game, so no units or flags carry over. The terrain has to
        // be set again, since a new FakeSaveSource has none.
        SaveDataTest::game_ = FakeSaveSource();
        game_.terrain = {0, 1, 0, 0, 0, 2, 0, 0, 3, 0, 10, 0, -1};
        c.setUp(*this, game_);
        ControlSaveData save(context_);
        // Before the first RefreshData there is no saved turn, shown as -1.
        EXPECT_EQ(save.NowSaveTurn(), -1);
        EXPECT_TRUE(save.RefreshData(game_));
        EXPECT_EQ(save.SaveData(), c.expected);
        EXPECT_EQ(save.NowSaveTurn(), game_.turn);
        EXPECT_EQ(save.MapName(), "") << "formatting leaves the parsed fields alone";
    }
}

TEST_F(SaveDataTest, ParsedTextRestoresTheGameAndWritesBackTheSameText) {
    SetUpMidGame();
    ControlSaveData save(context_);
    ASSERT_TRUE(save.ParseSaveData(kMidGameText));

    EXPECT_EQ(save.SaveData(), kMidGameText);
    EXPECT_EQ(save.MapName(), "Isle");
    EXPECT_EQ(save.MapVersion(), 1.1f) << "the version text 1.10 reads as the number 1.1";
    EXPECT_EQ(save.Author(), "Ann");
    EXPECT_EQ(save.TurnCount(), 7);
    EXPECT_EQ(save.GameMode(), 0);
    EXPECT_EQ(save.FieldType(), 2);
    EXPECT_EQ(save.FieldPower(), 45);
    // Four army lines joined by three CR LF: Blue empty, Red "5,8", and two empty ones for the
    // armies the map does not have.
    EXPECT_EQ(save.ObtainedGateIndex(), "\r\n5,8\r\n\r\n");
    EXPECT_EQ(save.ObtainedGateCells(1), (std::vector<std::int32_t>{5, 8}));
    // An army number outside 0 to 3 gives an empty answer, not an error.
    EXPECT_TRUE(save.ObtainedGateCells(4).empty());
    EXPECT_EQ(save.PlayerName(1), "赤");
    EXPECT_EQ(save.PlayerName(2), "") << "the map has two armies";
    EXPECT_EQ(save.PlayerName(-1), "");

    auto master = save.UnitData(1, 0);
    ASSERT_NE(master, nullptr);
    // Master IDs count down from -1, so ID -2 is entry 1 of the catalogue.
    EXPECT_EQ(master->myuuUnitConstantData(), catalogue_.MasterData(1).get());
    EXPECT_EQ(master->myuuTeamNumber(), 1);
    EXPECT_EQ(master->myuuHitPoint(), 300);
    EXPECT_EQ(master->myuuCondition(), 8);
    EXPECT_EQ(master->myuuDisableTurn(), 2);
    EXPECT_EQ(master->myuuNowPosition(), 11);
    EXPECT_EQ(master->myuuName(), catalogue_.MasterData(1)->myudName());

    auto dead = save.UnitData(0, 2);
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->myuuCondition(), 1) << "stored past the filter";
    EXPECT_EQ(dead->myuuUnitConstantData(), catalogue_.UnitData(12).get());
    EXPECT_FALSE(ControlSaveData::IsOnField(*dead));
    EXPECT_FALSE(ControlSaveData::IsOnField(*save.UnitData(1, 1))) << "in reserve";
    EXPECT_TRUE(ControlSaveData::IsOnField(*save.UnitData(0, 1)));
    EXPECT_EQ(save.UnitData(0, 3), nullptr) << "no line for slot 3";
    // Slot 4 is past MaxSummonUnit, army 2 is not on this map and army 4 cannot exist; each asks
    // for a unit and gets null.
    EXPECT_EQ(save.UnitData(0, 4), nullptr);
    EXPECT_EQ(save.UnitData(2, 0), nullptr);
    EXPECT_EQ(save.UnitData(4, 0), nullptr);

    ControlSaveData again(context_);
    // The text is built anew from the parsed fields, so a field that was read wrongly shows up
    // here even though SaveData above returned the stored text.
    again.RefreshData(GameFrom(save, game_));
    EXPECT_EQ(again.SaveData(), kMidGameText);
}

TEST_F(SaveDataTest, AcceptedVariantsOfTheText) {
    struct Case {
        const char* name;
        std::string text;
        void (*check)(const ControlSaveData&);
    };
    // To give Blue the neutral gate on cell 1, the pattern starts with the CR LF that ends Blue's
    // empty gate line, so "1" lands on that line and Red's "5,8" stays as it is. In the Master
    // case the line says -4, yet the unit gets -2, the Master of army 1, whose block it stands in.
    const std::vector<Case> cases = {
        {"the extra CR LF of a file", std::string(kMidGameText) + "\r\n",
         [](const ControlSaveData& s) { EXPECT_EQ(s.TurnCount(), 7); }},
        {"no final empty line", std::string(kMidGameText).substr(0, std::string(kMidGameText).size() - 2),
         [](const ControlSaveData& s) { EXPECT_NE(s.UnitData(1, 1), nullptr); }},
        {"a name with a comma comes back whole", Replaced(kMidGameText, "0,青", "0,青,二"),
         [](const ControlSaveData& s) { EXPECT_EQ(s.PlayerName(0), "青,二"); }},
        {"an empty name", Replaced(kMidGameText, "0,青", "0,"),
         [](const ControlSaveData& s) { EXPECT_EQ(s.PlayerName(0), ""); }},
        {"an army that is out has an empty row",
         Replaced(kMidGameText, "1,赤\r\n0,-2,300,8,2,11\r\n1,3,90,-1,0,-1\r\n", "1,赤\r\n"),
         [](const ControlSaveData& s) {
             // No unit lines means no Master, while the name from the header is still kept.
             EXPECT_EQ(s.UnitData(1, 0), nullptr);
             EXPECT_EQ(s.PlayerName(1), "赤");
         }},
        {"the Master is the block's army's, whatever its line names",
         Replaced(kMidGameText, "0,-2,300", "0,-4,300"),
         [](const ControlSaveData& s) { EXPECT_EQ(s.UnitData(1, 0)->myuuUnitConstantData()->myudID(), -2); }},
        {"a dead unit may keep the cell a living one stands on",
         Replaced(kMidGameText, "2,12,0,1,0,9", "2,12,0,1,0,0"),
         [](const ControlSaveData& s) { EXPECT_EQ(s.UnitData(0, 2)->myuuNowPosition(), 0); }},
        {"a unit in reserve may keep a cell too", Replaced(kMidGameText, "1,3,90,-1,0,-1", "1,3,90,-1,0,4"),
         [](const ControlSaveData& s) { EXPECT_EQ(s.UnitData(1, 1)->myuuNowPosition(), 4); }},
        {"a neutral gate may be owned", Replaced(kMidGameText, "\r\n5,8\r\n", "1\r\n5,8\r\n"),
         [](const ControlSaveData& s) { EXPECT_EQ(s.ObtainedGateCells(0), std::vector<std::int32_t>{1}); }},
        {"every status bit at once", Replaced(kMidGameText, "1,0,150,2,0,4", "1,0,150,14,3,4"),
         [](const ControlSaveData& s) { EXPECT_EQ(s.UnitData(0, 1)->myuuCondition(), 14); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so a value left from an earlier text cannot satisfy the
        // check.
        ControlSaveData save(context_);
        ASSERT_TRUE(save.ParseSaveData(c.text));
        c.check(save);
    }
}

// Each text breaks one rule of the format or of the map. Line ends must be CR LF here;
// LoadSaveData is more lenient with files.
TEST_F(SaveDataTest, BadTextsAreRefusedAndChangeNothing) {
    const std::string good = kMidGameText;
    // Ends right after Blue's block and its empty line, so the text is well formed but one army
    // short for the map.
    const std::string cutAfterBlue = good.substr(0, good.find("1,赤"));
    struct Case {
        const char* name;
        std::string text;
    };
    // The limits come from the 4 x 3 map with slots 0 to 3: cell 12 is the first past the end and
    // slot 4 the first too many. Condition 65538 is 65536 + 2, which would pass as a valid 2 if it
    // were cut to 16 bits before the check. Dropping the last four bytes removes both final empty
    // lines, including the one that closes Red's block; dropping two is still accepted.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut in a line", good.substr(0, good.find("1,0,150") + 5)},
        {"cut after the first block", cutAfterBlue},
        {"header only", good.substr(0, good.find("\r\n0,青"))},
        {"unknown map name", Replaced(good, "Isle", "Isla")},
        {"other version", Replaced(good, "1.10", "1.2")},
        {"version no number", Replaced(good, "1.10", "1.1a")},
        {"author differs in case", Replaced(good, "Ann", "ann")},
        {"LF line ends", ReplacedAll(good, "\r\n", "\n")},
        {"one LF line end", Replaced(good, "7,0\r\n", "7,0\n")},
        {"a lone CR", Replaced(good, "7,0\r\n", "7,0\r")},
        {"CR CR LF", Replaced(good, "7,0\r\n", "7,0\r\r\n")},
        {"unit past the last cell", Replaced(good, "1,0,150,2,0,4", "1,0,150,2,0,12")},
        {"unit below cell -1", Replaced(good, "1,0,150,2,0,4", "1,0,150,2,0,-2")},
        {"unit type past the catalogue", Replaced(good, "1,0,150", "1,66,150")},
        {"Master id past -4", Replaced(good, "0,-1,420", "0,-5,420")},
        {"two units on one cell", Replaced(good, "1,0,150,2,0,4", "1,0,150,2,0,0")},
        {"units of two armies on one cell", Replaced(good, "1,0,150,2,0,4", "1,0,150,2,0,11")},
        {"a living unit on no cell", Replaced(good, "1,0,150,2,0,4", "1,0,150,2,0,-1")},
        {"a Master on no cell", Replaced(good, "0,-1,420,0,0,0", "0,-1,420,0,0,-1")},
        {"a disabled Master on no cell", Replaced(good, "0,-2,300,8,2,11", "0,-2,300,8,2,-1")},
        {"hit points past 32 bits", Replaced(good, "1,0,150", "1,0,2147483648")},
        {"turn past 32 bits", Replaced(good, "7,0", "99999999999,0")},
        {"cell past 32 bits", Replaced(good, "1,3,90,-1,0,-1", "1,3,90,-1,0,-2147483649")},
        {"digits then letters", Replaced(good, "1,0,150", "1,0,12abc")},
        {"a blank before a number", Replaced(good, "1,0,150", "1,0, 150")},
        {"a plus sign", Replaced(good, "1,0,150", "1,0,+150")},
        {"a minus sign alone", Replaced(good, "1,0,150", "1,0,-")},
        {"an empty field", Replaced(good, "1,0,150", "1,0,")},
        {"a fraction", Replaced(good, "1,0,150", "1,0,1.5")},
        {"five fields", Replaced(good, "1,0,150,2,0,4", "1,0,150,2,0")},
        {"seven fields", Replaced(good, "1,0,150,2,0,4", "1,0,150,2,0,4,0")},
        {"army number 4", Replaced(good, "1,赤", "4,赤")},
        {"armies out of order", Replaced(good, "1,赤", "0,赤")},
        {"block header without a name field", Replaced(good, "1,赤", "1")},
        {"a block more than the map has", good + "2,黄\r\n\r\n"},
        {"a block without its empty line", good.substr(0, good.size() - 4)},
        {"slot past MaxSummonUnit", Replaced(good, "2,12,0,1,0,9", "4,12,0,1,0,9")},
        {"a slot twice", Replaced(good, "2,12,0,1,0,9", "1,12,0,1,0,9")},
        {"units without a Master", Replaced(good, "0,-2,300,8,2,11\r\n", "")},
        {"a unit type in the Master's slot", Replaced(good, "0,-2,300", "0,5,300")},
        {"a Master in a deck slot", Replaced(good, "2,12,0", "2,-1,0")},
        {"negative hit points", Replaced(good, "1,0,150", "1,0,-1")},
        {"negative disable turns", Replaced(good, "0,-2,300,8,2", "0,-2,300,8,-2")},
        {"condition 3", Replaced(good, "1,0,150,2,", "1,0,150,3,")},
        {"condition 16", Replaced(good, "1,0,150,2,", "1,0,150,16,")},
        {"condition past 16 bits", Replaced(good, "1,0,150,2,", "1,0,150,65538,")},
        {"condition -2", Replaced(good, "1,0,150,2,", "1,0,150,-2,")},
        {"negative turn", Replaced(good, "7,0", "-1,0")},
        {"game mode 2", Replaced(good, "7,0", "7,2")},
        {"turn line with one field", Replaced(good, "7,0", "7")},
        {"turn line with three fields", Replaced(good, "7,0", "7,0,0")},
        {"field power element 6", Replaced(good, "2,45", "6,45")},
        {"negative field power", Replaced(good, "2,45", "2,-1")},
        {"gate on plain ground", Replaced(good, "5,8", "5,9")},
        {"gate past the last cell", Replaced(good, "5,8", "5,12")},
        {"gate listed twice", Replaced(good, "5,8", "5,5")},
        {"gate owned by two armies", Replaced(good, "\r\n5,8\r\n", "5\r\n5,8\r\n")},
        {"gate list with an empty item", Replaced(good, "5,8", "5,,8")},
        {"line 10 not empty", Replaced(good, "\r\n\r\n0,青", "\r\n9\r\n0,青")},
        {"an empty line before the first block", Replaced(good, "0,青", "\r\n0,青")},
        {"text after the last block", good + "junk\r\n"},
    };

    // One object holds the good text through all cases, so a partly applied bad text would show in
    // the checks after it.
    ControlSaveData save(context_);
    ASSERT_TRUE(save.ParseSaveData(good));
    auto master = save.UnitData(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(save.ParseSaveData(c.text));
        EXPECT_EQ(save.SaveData(), good);
        EXPECT_EQ(save.TurnCount(), 7);
        EXPECT_EQ(save.MapName(), "Isle");
        EXPECT_EQ(save.PlayerName(0), "青");
        // Compares the pointers: the same unit object must still be there, not an equal one built
        // again.
        EXPECT_EQ(save.UnitData(0, 0), master);
    }
}

TEST_F(SaveDataTest, WithoutAMapFinderNoTextIsAccepted) {
    // Set before the object is made, because ControlSaveData receives the context in its
    // constructor. With no finder there is no map to check the text against.
    context_.FindMap = nullptr;
    ControlSaveData save(context_);
    EXPECT_FALSE(save.ParseSaveData(kMidGameText));
    EXPECT_EQ(save.SaveData(), "");
}

TEST_F(SaveDataTest, ValidateForMapChecksAgainstTheMapTheCallerFound) {
    ControlSaveData save(context_);
    EXPECT_FALSE(save.ValidateForMap(view_)) << "nothing parsed yet";
    ASSERT_TRUE(save.ParseSaveData(kMidGameText));
    EXPECT_TRUE(save.ValidateForMap(view_));

    board::SaveMapView fewerSlots = view_;
    // The text has units in slots up to 2, one more than this map allows.
    fewerSlots.MaxSummonUnit = 1;
    EXPECT_FALSE(save.ValidateForMap(fewerSlots));
    board::SaveMapView moreArmies = view_;
    // The text has two army blocks, and a map of three armies needs three.
    moreArmies.TeamCount = 3;
    EXPECT_FALSE(save.ValidateForMap(moreArmies));
    board::SaveMapView gateGone = view_;
    // Red holds cell 8 in the text, which is no longer a gate here.
    gateGone.Gate[8] = false;
    EXPECT_FALSE(save.ValidateForMap(gateGone));
    board::SaveMapView brokenView = view_;
    // Leaves 11 gate entries for 4 x 3 = 12 cells; a view that does not fit its own size is
    // refused.
    brokenView.Gate.pop_back();
    EXPECT_FALSE(save.ValidateForMap(brokenView));
}

TEST_F(SaveDataTest, ClassDebugIDTakesTheNextNumber) {
    ControlSaveData first(context_);
    ControlSaveData second(context_);
    EXPECT_GT(first.ClassDebugID(), 0);
    EXPECT_EQ(second.ClassDebugID(), first.ClassDebugID() + 1);
}

// --- Save files ---

class SaveFileTest : public SaveDataTest {
protected:
    void SetUp() override {
        // The program folder is a setting outside the fixture, so the old value is kept and put
        // back in TearDown, before folder_ is destroyed.
        previous_ = platform::ProgramFolder();
        platform::SetProgramFolder(folder_.Path());
        // Has to be set before a test makes its ControlSaveData from the context.
        context_.Host = &host_;
        SetUpMidGame();
    }
    void TearDown() override { platform::SetProgramFolder(previous_); }

    std::string PathOf(const std::string& relative) const { return (folder_.Path() / relative).string(); }

    TempFolder folder_;
    FakeHost host_;

private:
    std::filesystem::path previous_;
};

TEST_F(SaveFileTest, SavedFileHoldsTheTextInCp932AndLoadsBack) {
    // The old file is longer than the new text, so a write that did not cut it off would leave x
    // characters at the end.
    folder_.Write("game.dat", std::string(4000, 'x'));
    ControlSaveData save(context_);
    save.RefreshData(game_);
    ASSERT_TRUE(save.OutputSaveData(PathOf("game.dat")));
    // The file holds one CR LF more than SaveData returns.
    EXPECT_EQ(folder_.Read("game.dat"), platform::Utf8ToAnsi(std::string(kMidGameText) + "\r\n"));
    EXPECT_TRUE(host_.boxes.empty());

    // Context hands back the settings of the first object, so a second one can be made with the
    // same catalogue, map finder and host.
    ControlSaveData loaded(save.Context());
    ASSERT_TRUE(loaded.LoadSaveData(PathOf("game.dat")));
    EXPECT_EQ(loaded.SaveData(), std::string(kMidGameText) + "\r\n") << "the file's own CR LF stays";
    EXPECT_EQ(loaded.PlayerName(0), "青");
    EXPECT_EQ(loaded.TurnCount(), 7);
    ControlSaveData again(context_);
    again.RefreshData(GameFrom(loaded, game_));
    // Written out anew, the extra CR LF is gone, so repeated saving and loading does not make the
    // text grow.
    EXPECT_EQ(again.SaveData(), kMidGameText);
}

TEST_F(SaveFileTest, FileLineEndsOfOtherSystemsAreRead) {
    // Converted first and changed afterwards. The second byte of a CP932 character is never CR or
    // LF, so replacing line ends in the bytes cannot damage a name.
    const std::string ansi = platform::Utf8ToAnsi(kMidGameText);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"LF only, as edited on Linux", ReplacedAll(ansi, "\r\n", "\n")},
        {"lone CR", ReplacedAll(ansi, "\r\n", "\r")},
        {"last line without a line end", ansi.substr(0, ansi.size() - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.Write("edited.dat", c.bytes);
        ControlSaveData loaded(context_);
        // ParseSaveData refuses a text with LF ends, so the line ends must be brought to CR LF on
        // the way from the file to the parser.
        ASSERT_TRUE(loaded.LoadSaveData(PathOf("edited.dat")));
        EXPECT_EQ(loaded.PlayerName(1), "赤");
        EXPECT_NE(loaded.UnitData(1, 1), nullptr);
    }
}

TEST_F(SaveFileTest, UnreadableOrBadFilesLoadNothing) {
    // Type 99 is not in the catalogue, so the file can be read but its text is refused.
    folder_.Write("bad.dat", platform::Utf8ToAnsi(Replaced(kMidGameText, "1,0,150", "1,99,150")));
    ControlSaveData loaded(context_);
    ASSERT_TRUE(loaded.ParseSaveData(kMidGameText));
    EXPECT_FALSE(loaded.LoadSaveData(PathOf("bad.dat")));
    EXPECT_FALSE(loaded.LoadSaveData(PathOf("missing.dat")));
    EXPECT_FALSE(loaded.LoadSaveData(folder_.Path().string())) << "a folder";
    // The text parsed at the start survives all three failures.
    EXPECT_EQ(loaded.SaveData(), kMidGameText);
    EXPECT_TRUE(host_.boxes.empty()) << "the caller tells the user";
}

TEST_F(SaveFileTest, DialogsStartInTheSaveFolderAndCancelChangesNothing) {
    ControlSaveData save(context_);
    save.RefreshData(game_);
    // The answers are used in order, two for saving and two for loading; an empty path stands for
    // a cancelled dialog. Saving and loading name the same file, so the load reads what the first
    // save wrote.
    host_.AnswerFileDialog(PathOf("Save/chosen.dat"));
    host_.AnswerFileDialog("");
    host_.AnswerFileDialog(PathOf("Save/chosen.dat"));
    host_.AnswerFileDialog("");

    EXPECT_TRUE(save.OutputSaveData());
    EXPECT_FALSE(save.OutputSaveData()) << "cancelled";
    ControlSaveData loaded(context_);
    EXPECT_TRUE(loaded.LoadSaveData());
    EXPECT_EQ(loaded.TurnCount(), 7);
    EXPECT_FALSE(loaded.LoadSaveData()) << "cancelled";
    // A cancelled load keeps the game that was loaded before.
    EXPECT_EQ(loaded.TurnCount(), 7);

    // Each call without a path opens one dialog, the cancelled ones included.
    ASSERT_EQ(host_.fileDialogs.size(), 4u);
    const board::FileDialogKind kinds[] = {board::FileDialogKind::Save, board::FileDialogKind::Save,
                                           board::FileDialogKind::Open, board::FileDialogKind::Open};
    for (std::size_t i = 0; i < host_.fileDialogs.size(); ++i) {
        const auto& [kind, request] = host_.fileDialogs[i];
        EXPECT_EQ(kind, kinds[i]);
        EXPECT_EQ(request.DefaultExt, "dat");
        EXPECT_EQ(request.Filter, "SaveData(*.dat)|*.dat");
        EXPECT_EQ(std::filesystem::path(request.InitDir), folder_.Path() / "Save");
        EXPECT_EQ(request.Flags, 0);
    }
    // The temporary folder starts without it and the test does not make it, so the save code must
    // have done so.
    EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "Save")) << "made when missing";
    EXPECT_TRUE(host_.boxes.empty()) << "a cancel is no failure";
}

TEST_F(SaveFileTest, FailedWriteIsReportedWithTheErrorBox) {
    ControlSaveData save(context_);
    save.RefreshData(game_);
    host_.ExpectBox("エラー発生");
    // The parent folder does not exist, so the file cannot be created.
    EXPECT_FALSE(save.OutputSaveData(PathOf("no such folder/game.dat")));
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].icon, board::MsgIcon::Critical);
    EXPECT_EQ(host_.boxes[0].buttons, board::MsgButtons::OKOnly);
    // Looks for the sentence inside the prompt, which may hold more text around it.
    EXPECT_NE(host_.boxes[0].prompt.find("セーブデータを保存できませんでした。"), std::string::npos);
}

// --- The map a text names, looked up in the map folder ---

class SaveMapFolderTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        // The base class prepares the program folder that the map file is written to, so it goes
        // first.
        ProgramFolderTest::SetUp();
        // The same map as the hand-made view of SaveDataTest. Each MapImage line is a row of four
        // cells, and a cell's number is row * 4 + column: N in row 0 is cell 1, B in row 1 is cell
        // 5, R in row 2 is cell 8 and r is cell 10.
        WriteAnsi("MAP/isle.ini",
                  "[General]\nMapName=Isle\nVersion=1.10\nAuthor=Ann\n"
                  "[MapInfo]\nMaxSummonUnit=3\nMaxColumn=4\nMaxRow=3\nMpRecovery=10\n"
                  "MapImage0=,N,,\nMapImage1=,B,,\nMapImage2=R,,r,\n"
                  "[TeamInfo]\nTeamCount=2\nTeamMP0=500\nTeamMP1=500\n"
                  "[InitialPosition]\nPositionCount=2\nStartPosition0=0,0,0,0\nStartPosition1=1,0,4,2\n");
    }
    model::InitializeData catalogue_;
};

TEST_F(SaveMapFolderTest, FinderFindsTheMapByItsIdentityAndSeesItsGates) {
    board::SaveMapFinder find = board::MapFolderFinder(catalogue_.GetdicName2Index());
    // The version 1.10 in the file is matched as the number 1.1, the way the save text reads it
    // too.
    auto view = find("Isle", 1.1f, "Ann");
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->MaxColumn, 4);
    EXPECT_EQ(view->MaxRow, 3);
    EXPECT_EQ(view->TeamCount, 2);
    EXPECT_EQ(view->MaxSummonUnit, 3);
    std::vector<std::int32_t> gates;
    for (std::size_t cell = 0; cell < view->Gate.size(); ++cell) {
        if (view->Gate[cell]) gates.push_back(static_cast<std::int32_t>(cell));
    }
    // Neutral and army gates both count, while the rock on cell 10 does not.
    EXPECT_EQ(gates, (std::vector<std::int32_t>{1, 5, 8}));
    ASSERT_NE(view->Map, nullptr);
    EXPECT_EQ(view->Map->MapName(), "Isle");

    // Name, version and author must all match, and case matters.
    EXPECT_FALSE(find("Isle", 1.1f, "ann").has_value());
    EXPECT_FALSE(find("Isle", 1.0f, "Ann").has_value());
    EXPECT_FALSE(find("Atoll", 1.1f, "Ann").has_value());
    // Without the name table the finder still works as a call but finds no map.
    EXPECT_FALSE(board::MapFolderFinder(nullptr)("Isle", 1.1f, "Ann").has_value());
}

TEST_F(SaveMapFolderTest, SavedGameOnAMapOfTheFolderLoads) {
    board::SaveDataContext context;
    context.Catalogue = board::SaveCatalogue::From(catalogue_);
    // The real finder takes the place of the lambda in SaveDataTest, so the text is checked
    // against a map read from disk.
    context.FindMap = board::MapFolderFinder(catalogue_.GetdicName2Index());
    ControlSaveData save(context);
    ASSERT_TRUE(save.ParseSaveData(kMidGameText));
    // The map that the finder loaded stays available after parsing, so a caller need not look it
    // up a second time.
    ASSERT_NE(save.ParsedMap(), nullptr);
    EXPECT_EQ(save.ParsedMap()->MapName(), "Isle");
}

}  // namespace
}  // namespace vasq::test
