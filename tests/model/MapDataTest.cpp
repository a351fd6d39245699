/*
 * Tests loading a map from an ini file. MapText holds a valid map as text, a test changes some of
 * its values, and Load writes the file and calls Init. Init takes the header at once, while the
 * grid, terrain, starting MP and start records are read on the first question about them and then
 * kept. IsUsable is the verdict on that detail and UnusableReason tells what is at fault; the
 * getters for cells, armies and records answer nullopt for an index outside their range.
 */
#include "model/MapData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "model/PrivateProfile.h"
#include "model/ProgramFolderFixture.h"

namespace vasq::model {
namespace {

using vasq::test::ProgramFolderTest;

constexpr const char* kOmit = "<omit>";

// The text of a map file; every value is text so that a test can spoil any of them.
// A value of kOmit leaves its key out.
struct MapText {
    // The defaults are a playable map of 4 columns and 3 rows, so a test that spoils one value
    // knows what caused a refusal. Keep the parts in step: each terrain row needs at least as many
    // codes as there are columns, and an empty code counts, so the first row has four. Each row
    // needs its terrain line, each army its MP and each counted position its record.
    std::string name = "小さな丘", version = "1.10", info = "丘をはさんだ小競り合い。", author = "Ann";
    std::string maxSummon = "3", columns = "4", rows = "3", recovery = "100";
    std::vector<std::string> image{"B,,N,", ",r,m,w", ",N,,R"};
    std::string teamCount = "2";
    std::vector<std::string> teamMP{"3000", "2500.5"};
    std::string positionCount = "2";
    // The fields are army, slot, x and y. The second record's x of 4 is on the map because x is
    // skewed by row.
    std::vector<std::string> positions{"0,0,1,0", "1,0,4,2"};

    std::string Text() const {
        std::string t;
        auto key = [&t](const std::string& name, const std::string& value) {
            if (value != kOmit) t += name + "=" + value + "\n";
        };
        t += "[General]\n";
        key("MapName", name);
        key("Version", version);
        key("InfomationText", info);
        key("Author", author);
        t += "[MapInfo]\n";
        key("MaxSummonUnit", maxSummon);
        key("MaxColumn", columns);
        key("MaxRow", rows);
        key("MpRecovery", recovery);
        // The key number is the index in the vector, so an omitted row leaves a gap and the later
        // rows keep their numbers.
        for (std::size_t i = 0; i < image.size(); ++i) key("MapImage" + std::to_string(i), image[i]);
        t += "[TeamInfo]\n";
        key("TeamCount", teamCount);
        for (std::size_t i = 0; i < teamMP.size(); ++i) key("TeamMP" + std::to_string(i), teamMP[i]);
        t += "[InitialPosition]\n";
        key("PositionCount", positionCount);
        for (std::size_t i = 0; i < positions.size(); ++i) key("StartPosition" + std::to_string(i), positions[i]);
        return t;
    }
};

class MapDataTest : public ProgramFolderTest {
protected:
    // The path is the same each time, so a second Write changes the file beneath a MapData that is
    // already initialised.
    void Write(const MapText& text) { WriteAnsi("MAP/map.ini", text.Text()); }
    void Load(MapData& map, const MapText& text) {
        Write(text);
        map.Init("MAP\\map.ini");
    }
};

TEST_F(MapDataTest, HeaderComesFromInitAndVersionStaysText) {
    MapData map;
    Load(map, MapText{});
    EXPECT_EQ(map.IniFileName(), "MAP\\map.ini");
    EXPECT_EQ(map.MapName(), "小さな丘");
    EXPECT_EQ(map.MapVersion(), "1.10");
    EXPECT_EQ(map.InfomationText(), "丘をはさんだ小競り合い。");
    EXPECT_EQ(map.Author(), "Ann");
    EXPECT_EQ(map.MaxSummonUnit(), 3);
    EXPECT_EQ(map.TeamCount(), 2);
    EXPECT_TRUE(map.IsUsable()) << map.UnusableReason();
    EXPECT_EQ(map.UnusableReason(), "");
}

TEST_F(MapDataTest, FileSavedAsUtf8WithItsMarkIsReadWhole) {
    // These three bytes are the UTF-8 byte order mark. Left in the text, they would stand before
    // the first section name.
    std::string text = "\xEF\xBB\xBF";
    // Text returns a string of its own, which the loop keeps alive after the temporary MapText is
    // gone. Working byte by byte is enough here, since a line feed byte cannot be part of a longer
    // UTF-8 character.
    for (char c : MapText{}.Text()) {
        if (c == '\n') text += '\r';
        text += c;
    }
    folder_.Write("MAP/map.ini", text);
    MapData map;
    map.Init("MAP\\map.ini");
    EXPECT_EQ(map.MapName(), "小さな丘");
    EXPECT_EQ(map.InfomationText(), "丘をはさんだ小競り合い。");
    EXPECT_EQ(map.MaxSummonUnit(), 3);
    EXPECT_TRUE(map.IsUsable()) << map.UnusableReason();
    EXPECT_EQ(map.MapImage(2, 0), "N");
    EXPECT_EQ(map.TeamMP(0), 3000);
}

TEST_F(MapDataTest, EachObjectTakesTheNextInstanceNumber) {
    MapData first;
    MapData second;
    EXPECT_EQ(second.ClassDebugID(), first.ClassDebugID() + 1);
}

TEST_F(MapDataTest, EmptyOrMissingFileLeavesHeaderEmptyAndIsUnusable) {
    // The absent file has to come first, because the second pass leaves one behind.
    for (bool exists : {false, true}) {
        if (exists) folder_.Write("MAP/map.ini", "");
        MapData map;
        map.Init("MAP\\map.ini");
        EXPECT_EQ(map.MapName(), "");
        EXPECT_EQ(map.MaxSummonUnit(), 0);
        EXPECT_EQ(map.TeamCount(), 0);
        EXPECT_FALSE(map.IsUsable());
        EXPECT_FALSE(map.UnusableReason().empty());
    }
}

TEST_F(MapDataTest, DetailIsReadOnFirstQuestionAndOnlyOnce) {
    MapData map;
    MapText text;
    Load(map, text);
    // Changed after Init but before any detail question: the change is seen.
    text.recovery = "150";
    Write(text);
    // MpRecovery is the first question about detail, so the file is read here and gives 150
    // instead of 100.
    EXPECT_EQ(map.MpRecovery(), 150);
    // Changed after the detail was read: not read again, and the header stays.
    text.rows = "2";
    text.name = "別の名前";
    Write(text);
    EXPECT_EQ(map.MaxRow(), 3);
    EXPECT_EQ(map.MaxRow(), 3);
    EXPECT_EQ(map.MapName(), "小さな丘");
}

TEST_F(MapDataTest, TerrainCodesAreKeptPerCellAndExtraCodesDropped) {
    MapText text;
    text.columns = "3";
    text.rows = "2";
    text.image = {",N,r", "B,,w,x"};
    text.positions = {"0,0,0,0", "1,0,3,1"};
    MapData map;
    Load(map, text);
    EXPECT_TRUE(map.IsUsable()) << map.UnusableReason();
    EXPECT_EQ(map.MaxIndex(), 6);
    EXPECT_EQ(map.MapImage(1, 0), "N");
    // An empty code is a valid answer for a cell on the map and differs from nullopt.
    EXPECT_EQ(map.MapImage(0, 0), "");
    EXPECT_EQ(map.MapImage(1, 1), "");
    EXPECT_EQ(map.MapImage(2, 1), "w");
    // Outside the grid, including the code beyond MaxColumn: refused.
    EXPECT_EQ(map.MapImage(3, 1), std::nullopt);
    EXPECT_EQ(map.MapImage(-1, 0), std::nullopt);
    EXPECT_EQ(map.MapImage(0, 2), std::nullopt);
}

// Each code of a row as the general reading of the file and a plain split at the commas give it.
std::vector<std::string> CodesAsRead(const std::string& file, int row, std::size_t columns) {
    std::string text = PrivateProfile::GetString(file, "MapInfo", "MapImage" + std::to_string(row), "");
    std::vector<std::string> codes;
    std::size_t start = 0;
    // Stops at the wanted number of codes or after the field behind the last comma, so a short row
    // gives fewer codes; the size check in the test catches that.
    while (codes.size() < columns) {
        const std::size_t comma = text.find(',', start);
        codes.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return codes;
}

TEST_F(MapDataTest, TerrainIsWhatTheGeneralReadingGivesWhateverOrderTheRowsComeIn) {
    // The rows give the splitter different work: 16 codes of uneven length of which 13 are used,
    // 13 empty ones, 13 inside one pair of quotes, and 14 plain ones.
    const std::vector<std::string> rows{"a,bb,,ccc,d,,e,ffff,g,,h,iiiiiiiii,j,k,l,mm", ",,,,,,,,,,,,",
                                        "\"q,r,,s,t,u,v,w,x,y,z,0,1\"", "N,B,R,Y,G,N,B,R,Y,G,N,B,R,Y"};
    // MapImage01 and MapImage look like row keys but must not be taken for a row. For repeated
    // keys the test does not say which line wins, only that MapData and the general reading pick
    // the same one.
    const struct {
        const char* what;
        std::vector<std::string> lines;  // MapImage lines of [MapInfo]
    } kCases[] = {
        {"in order", {"MapImage0=" + rows[0], "MapImage1=" + rows[1], "MapImage2=" + rows[2], "MapImage3=" + rows[3]}},
        {"out of order and in other case",
         {"mapimage2=" + rows[2], "MAPIMAGE0=" + rows[0], "MapImage3 = " + rows[3], "MapImage1=" + rows[1]}},
        {"repeated",
         {"MapImage0=" + rows[0], "MapImage1=" + rows[1], "MapImage0=" + rows[3], "MapImage2=" + rows[2],
          "MapImage3=" + rows[3], "MapImage1=" + rows[0]}},
        {"odd names between them",
         {"MapImage0=" + rows[0], "MapImage01=" + rows[3], "MapImage1=" + rows[1], "MapImage=x", "MapImage2=" + rows[2],
          "MapImage3=" + rows[3]}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        MapText text;
        text.columns = "13";
        text.rows = "4";
        text.image.clear();
        // The lines ride on the value of MpRecovery, the last key written before the terrain rows,
        // so they land in [MapInfo] in exactly this order. The image vector was emptied so that no
        // other rows follow them.
        for (const std::string& line : c.lines) text.recovery += "\n" + line;
        text.positions = {"0,0,0,0", "1,0,3,1"};
        MapData map;
        Load(map, text);
        ASSERT_TRUE(map.IsUsable()) << map.UnusableReason();
        for (int y = 0; y < 4; ++y) {
            const auto expected = CodesAsRead("MAP\\map.ini", y, 13);
            ASSERT_EQ(expected.size(), 13u) << y;
            for (int x = 0; x < 13; ++x) EXPECT_EQ(map.MapImage(x, y), expected[static_cast<std::size_t>(x)]) << x << "," << y;
            // Column 13 is off the map even in rows whose text has more codes.
            EXPECT_EQ(map.MapImage(13, y), std::nullopt);
        }
    }
}

TEST_F(MapDataTest, StartRecordsAndStartingMpAreRead) {
    MapText text;
    text.rows = "4";
    // The fourth row needs its own terrain line; three commas make four empty codes.
    text.image.push_back(",,,");
    text.positions = {"0,0,2,3", " 1 , 2 , 4 , 2 "};
    text.teamMP = {"-10", "2500.5"};
    MapData map;
    Load(map, text);
    EXPECT_TRUE(map.IsUsable()) << map.UnusableReason();
    EXPECT_EQ(map.StartPositionCount(), 2);
    EXPECT_EQ(map.StartPositionTeam(0), 0);
    EXPECT_EQ(map.StartPositionUnit(0), 0);
    EXPECT_EQ(map.StartPositionX(0), 2);
    EXPECT_EQ(map.StartPositionY(0), 3);
    EXPECT_EQ(map.StartPositionUnit(1), 2);
    EXPECT_EQ(map.StartPositionX(1), 4);
    // An army at 0 or below stays out of the game but the map is still played.
    EXPECT_EQ(map.TeamMP(0), -10);
    EXPECT_EQ(map.TeamMP(1), 2500);  // a half goes to the even neighbour
    EXPECT_EQ(map.TeamMP(2), std::nullopt);
    EXPECT_EQ(map.TeamMP(-1), std::nullopt);
    EXPECT_EQ(map.StartPositionTeam(2), std::nullopt);
    EXPECT_EQ(map.StartPositionY(-1), std::nullopt);
}

TEST_F(MapDataTest, OddRowsAreShiftedWhenStartRecordsAreChecked) {
    // Row 1 is shifted right: skewed x runs from 1 to 4 on a 4-column map, not 0 to 3.
    for (auto [position, usable] : {std::pair{"0,0,4,1", true}, std::pair{"0,0,1,1", true},
                                    std::pair{"0,0,0,1", false}, std::pair{"0,0,5,1", false},
                                    std::pair{"0,0,0,0", true}, std::pair{"0,0,3,0", true},
                                    std::pair{"0,0,4,0", false}}) {
        MapText text;
        // Only record 0 varies. Record 1 stays at 4,2, which none of these positions share, so a
        // refusal cannot come from two records on one cell.
        text.positions[0] = position;
        MapData map;
        Load(map, text);
        EXPECT_EQ(map.IsUsable(), usable) << position << ": " << map.UnusableReason();
    }
}

// One way to spoil the default map. reasonMentions is searched for inside UnusableReason, so it
// holds the key or limit that the reason must contain, not the full wording.
struct UnusableCase {
    const char* what;
    std::function<void(MapText&)> spoil;
    const char* reasonMentions;
};

TEST_F(MapDataTest, DetailTheBoardCannotUseMakesTheMapUnusable) {
    // Several cases sit just past a limit of the default map: 13 start records for 4 * 3 = 12
    // cells, y 3 where rows end at 2, army 2 beside armies 0 and 1, slot 4 with 3 summon slots, 3
    // codes for 4 columns. With a position count of 3 only two records are written, so
    // StartPosition2 is the one not found. Of two records on one cell the later is blamed.
    const std::vector<UnusableCase> cases = {
        {"no columns", [](MapText& t) { t.columns = "0"; }, "MaxColumn"},
        {"negative rows", [](MapText& t) { t.rows = "-3"; }, "MaxRow"},
        {"missing size", [](MapText& t) { t.columns = kOmit; }, "MaxColumn"},
        {"too wide", [](MapText& t) { t.columns = "201"; }, "200"},
        {"too tall", [](MapText& t) { t.rows = "100000"; }, "200"},
        {"no armies", [](MapText& t) { t.teamCount = "0"; }, "TeamCount"},
        {"five armies", [](MapText& t) { t.teamCount = "5"; }, "TeamCount"},
        {"negative summon slots", [](MapText& t) { t.maxSummon = "-1"; }, "MaxSummonUnit"},
        {"missing terrain row", [](MapText& t) { t.image[1] = kOmit; }, "MapImage1"},
        {"empty terrain row", [](MapText& t) { t.image[2] = ""; }, "MapImage2"},
        {"short terrain row", [](MapText& t) { t.image[0] = "B,,N"; }, "MapImage0"},
        {"missing starting MP", [](MapText& t) { t.teamMP[1] = kOmit; }, "TeamMP1"},
        {"starting MP not a number", [](MapText& t) { t.teamMP[0] = "3000MP"; }, "TeamMP0"},
        {"starting MP beyond 32 bits", [](MapText& t) { t.teamMP[0] = "99999999999"; }, "TeamMP0"},
        {"no start records", [](MapText& t) { t.positionCount = "0"; }, "PositionCount"},
        {"more start records than cells", [](MapText& t) { t.positionCount = "13"; }, "PositionCount"},
        {"start record missing", [](MapText& t) { t.positionCount = "3"; }, "StartPosition2"},
        {"three fields", [](MapText& t) { t.positions[1] = "1,0,4"; }, "StartPosition1"},
        {"five fields", [](MapText& t) { t.positions[1] = "1,0,4,2,7"; }, "StartPosition1"},
        {"field not a number", [](MapText& t) { t.positions[0] = "0,0,x,0"; }, "StartPosition0"},
        {"fraction", [](MapText& t) { t.positions[0] = "0,0,1.5,0"; }, "StartPosition0"},
        {"below the map", [](MapText& t) { t.positions[1] = "1,0,4,3"; }, "StartPosition1"},
        {"above the map", [](MapText& t) { t.positions[1] = "1,0,1,-1"; }, "StartPosition1"},
        {"army beyond the map's armies", [](MapText& t) { t.positions[1] = "2,0,4,2"; }, "StartPosition1"},
        {"slot beyond the summon slots", [](MapText& t) { t.positions[1] = "1,4,4,2"; }, "StartPosition1"},
        {"two records on one cell", [](MapText& t) { t.positions[1] = "1,0,1,0"; }, "StartPosition1"},
    };
    for (const auto& c : cases) {
        // A fresh MapText per case keeps one fault from carrying over into the next.
        MapText text;
        c.spoil(text);
        MapData map;
        Load(map, text);
        EXPECT_FALSE(map.IsUsable()) << c.what;
        EXPECT_NE(map.UnusableReason().find(c.reasonMentions), std::string::npos)
            << c.what << ": " << map.UnusableReason();
    }
}

TEST_F(MapDataTest, StartRecordNumberTakesAtMostOneSign) {
    // Zero, so that a second sign that slipped through would still give a cell on the map.
    for (auto [x, usable] : {std::pair{"+0", true}, std::pair{"-0", true}, std::pair{"+-0", false},
                             std::pair{"-+0", false}, std::pair{"--0", false}, std::pair{"++0", false},
                             std::pair{"+", false}}) {
        MapText text;
        text.positions[0] = std::string("0,0,") + x + ",0";
        MapData map;
        Load(map, text);
        EXPECT_EQ(map.IsUsable(), usable) << x << ": " << map.UnusableReason();
        if (usable) {
            EXPECT_EQ(map.StartPositionX(0), 0) << x;
        }
    }
}

TEST_F(MapDataTest, FileRemovedAfterInitIsUnusable) {
    MapData map;
    Load(map, MapText{});
    // The header is already in memory but the detail is not, so the next question finds no file:
    // the size reads 0 while the name from Init remains.
    std::filesystem::remove(folder_.Path() / "MAP" / "map.ini");
    EXPECT_FALSE(map.IsUsable());
    EXPECT_EQ(map.MaxColumn(), 0);
    EXPECT_EQ(map.MapName(), "小さな丘");
}

}  // namespace
}  // namespace vasq::model
