/*
 * Pins down how profile text is looked up, changed and stored. Tables of cases run
 * FindProfileValue and SetProfileValue on strings in memory; further tests go through the file
 * functions in a temporary folder. Names and values are passed and returned as UTF-8, while the
 * file bytes are CP932 unless the file starts with the UTF-8 mark. SetProfileValue gives back the
 * whole new text or nothing, so most write checks compare complete files byte for byte.
 */
#include "platform/Profile.h"

#include <climits>

#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "support/TempFolder.h"

namespace vasq::platform {
namespace {

// Stands in for "no value", so that one text column can tell a missing key from an empty value. No
// case may use it as a real value.
constexpr const char* kMissing = "<missing>";

// The names are UTF-8 even where the file spells them in CP932: asking for 表 has to find the bytes
// \x95\x5c.
struct ReadCase {
    const char* what;
    std::string file;  // CP932 bytes
    const char* section;
    const char* key;
    std::string expected;  // UTF-8, or kMissing
};

TEST(ProfileRead, FindsValuesTheWayTheSettingsAndMapFilesAreWritten) {
    // Quotes go as one matching pair around the whole value: ""x"" becomes "x", and a single quote
    // character stays because it cannot both open and close. Of two equal sections or keys the
    // first counts, so L in the second [s] is missing even though the first [S] has no such key.
    const ReadCase cases[] = {
        {"case of names", "[Settings]\r\nMainLeft=1200\r\n", "settings", "MAINLEFT", "1200"},
        {"blanks and tabs", "[S]\nK = \t hello  world \t\n", "S", "K", "hello  world"},
        {"double quotes", "[S]\nK=\" padded \"\n", "S", "K", " padded "},
        {"single quotes", "[S]\nK='x'\n", "S", "K", "x"},
        {"unmatched quotes stay", "[S]\nK=\"x'\n", "S", "K", "\"x'"},
        {"one quote stays", "[S]\nK=\"\n", "S", "K", "\""},
        {"only one pair goes", "[S]\nK=\"\"x\"\"\n", "S", "K", "\"x\""},
        {"equals inside the value", "[S]\nK=a=b\n", "S", "K", "a=b"},
        {"blanks before equals", "[S]\n  Key   \t= v\n", "S", "Key", "v"},
        {"empty value", "[S]\nK=\n", "S", "K", ""},
        {"blanks around brackets", "  [ S ]  \t\nK=1\n", "S", "K", "1"},
        {"text after the bracket", "[S] ; note\nK=1\n", "S", "K", "1"},
        {"first section wins", "[S]\nK=1\n[s]\nK=2\nL=3\n", "S", "K", "1"},
        {"later equal section is not read", "[S]\nK=1\n[s]\nK=2\nL=3\n", "S", "L", kMissing},
        {"first key wins", "[S]\nK=1\nk=2\n", "S", "K", "1"},
        {"comment is no key", "[S]\n;K=1\n  ;K=2\n", "S", "K", kMissing},
        {"key after comment", "[S]\n;K=1\nK=3\n", "S", "K", "3"},
        {"key before any section", "K=1\n[S]\nL=2\n", "S", "K", kMissing},
        {"key of another section", "[A]\nK=1\n[B]\nL=2\n", "B", "K", kMissing},
        {"line without equals is no key", "[S]\nK\nK=5\n", "S", "K", "5"},
        {"lone CR ends lines", "[S]\rA=1\rB=2", "S", "B", "2"},
        {"mixed line ends", "[A]\r\nX=1\n[B]\rY=2\r\n", "B", "Y", "2"},
        {"last line without line end", "[S]\nK=tail", "S", "K", "tail"},
        {"Japanese value", "[General]\nMapName=\x96\x82\x96\x40\x90\x77\x81\x69\x92\x86\x97\xa7\x81\x6a\n",
         "General", "MapName", "魔法陣（中立）"},
        {"trail byte backslash in key", "[S]\n\x95\x5c=1\n", "S", "表", "1"},
        {"trail byte bracket in section", "[\x81\x5b\x81\x5b]\nK=1\n", "ーー", "K", "1"},
        // "[T‐" ends in the byte of ']' but holds no bracket: K still belongs to S.
        {"trail byte bracket is no section end", "[S]\n[T\x81\x5d\nK=2\n", "S", "K", "2"},
        {"empty file", "", "S", "K", kMissing},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto value = FindProfileValue(c.file, c.section, c.key);
        EXPECT_EQ(value.value_or(kMissing), c.expected);
    }
}

TEST(ProfileRead, IntegerTakesTheLeadingWholeNumber) {
    // Reading stops at the first character that cannot continue the number: 12.75 gives 12, and "-
    // 3" gives 0 because a blank follows the sign. Numbers too large for int stop at its limits
    // instead of wrapping.
    const std::pair<const char*, int> cases[] = {
        {"1200", 1200}, {"-5", -5},   {"+7", 7},           {"12.75", 12},          {"abc", 0},
        {"", 0},        {"99x", 99},  {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"- 3", 0},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ProfileIntValue(text), expected);
    }
}

TEST(ProfileFile, ReadsFromDiskWithDefaults) {
    test::TempFolder temp;
    auto file = temp.Write("Vasq.ini", "[Settings]\r\nMainLeft=1200\r\nMainTop=\"350\"\r\nBad=x\r\nEmpty=\r\n");
    EXPECT_EQ(GetProfileInt(file, "Settings", "MainLeft", 1000), 1200);
    // The value is stored as "350" with quotes, which must be gone before the number is read.
    EXPECT_EQ(GetProfileInt(file, "Settings", "MainTop", 1000), 350);
    // The key exists, so its unusable text counts as 0. The default is for a key that is not
    // there, as the next check shows.
    EXPECT_EQ(GetProfileInt(file, "Settings", "Bad", 1000), 0);
    EXPECT_EQ(GetProfileInt(file, "Settings", "Missing", 1000), 1000);
    // An empty value is still a value and wins over the default.
    EXPECT_EQ(GetProfileString(file, "Settings", "Empty", "def"), "");
    EXPECT_EQ(GetProfileString(file, "Client", "HandleName", "Default"), "Default");
    // A file that does not exist behaves like a missing key and gives the default.
    EXPECT_EQ(GetProfileString(temp.Path() / "none.ini", "Settings", "MainLeft", "d"), "d");
    EXPECT_EQ(GetProfileInt(temp.Path() / "none.ini", "Settings", "MainLeft", 7), 7);
}

// One change to a text. The before and after texts are raw file bytes, whereas the value is UTF-8
// and may be stored in other bytes.
struct WriteCase {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

// Untouched lines keep their bytes, including odd line ends and text that cannot be decoded. A
// line that is replaced or added ends in CR LF, and a replaced one keeps the key as the file
// spells it.
TEST(ProfileWrite, ChangesOnlyWhatItMust) {
    // In the first case maintop=5 with a lone CR becomes maintop=77 with CR LF, while the
    // neighbouring line keeps its LF. A new key goes after the last entry of its section, ahead of
    // trailing blank lines and comments: Z=3 follows X=1 and stays above "; B follows". With no
    // entry to follow it goes right below the header, so K=2 lands above ;K=1.
    const WriteCase cases[] = {
        {"replaces the value and keeps every other line",
         "; head\r\n[Settings]\nMainLeft = 1000\r\nmaintop=5\r[chat]\r\nFormLeft=0", "Settings", "MainTop", "77",
         "; head\r\n[Settings]\nMainLeft = 1000\r\nmaintop=77\r\n[chat]\r\nFormLeft=0"},
        {"keeps the blanks around the equals sign", "[S]\r\n  K = old \r\n", "S", "K", "new",
         "[S]\r\n  K = new\r\n"},
        {"appends a missing key at the end of its section", "[A]\r\nX=1\r\n\r\n; B follows\r\n[B]\r\nY=2\r\n", "A",
         "Z", "3", "[A]\r\nX=1\r\nZ=3\r\n\r\n; B follows\r\n[B]\r\nY=2\r\n"},
        {"appends to an empty section after its header", "[A]\n\n[B]\n", "a", "Z", "3", "[A]\nZ=3\r\n\n[B]\n"},
        {"appends a missing section at the end", "[A]\nX=1", "B", "Y", "2", "[A]\nX=1\r\n[B]\r\nY=2\r\n"},
        {"ends the last line before a key added to it", "[A]\nX=1", "A", "Y", "2", "[A]\nX=1\r\nY=2\r\n"},
        {"writes into the first of two equal sections", "[S]\r\nK=1\r\nK=2\r\n[s]\r\nK=3\r\n", "S", "K", "9",
         "[S]\r\nK=9\r\nK=2\r\n[s]\r\nK=3\r\n"},
        {"adds a key to the first of two equal sections", "[S]\r\nK=1\r\n[S]\r\nL=3\r\n", "S", "L", "4",
         "[S]\r\nK=1\r\nL=4\r\n[S]\r\nL=3\r\n"},
        {"a key before any section is not the section's", "K=1\r\n", "S", "K", "2", "K=1\r\n[S]\r\nK=2\r\n"},
        {"a commented key is not replaced", "[S]\r\n;K=1\r\n", "S", "K", "2", "[S]\r\nK=2\r\n;K=1\r\n"},
        {"Japanese text goes out as CP932", "", "Client", "HandleName", "表示ー",
         "[Client]\r\nHandleName=\x95\x5c\x8e\xa6\x81\x5b\r\n"},
        {"keeps undecodable lines byte for byte", "[S]\r\nX=\x85\x40\x80\r\nK=1\r\n", "S", "K", "2",
         "[S]\r\nX=\x85\x40\x80\r\nK=2\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto after = SetProfileValue(c.before, c.section, c.key, c.value);
        ASSERT_TRUE(after);
        EXPECT_EQ(*after, c.after);
        // Reading back with the same names makes sure that writer and reader pick the same one of
        // two equal sections or keys.
        EXPECT_EQ(FindProfileValue(*after, c.section, c.key), c.value);
    }
}

TEST(ProfileWrite, RefusesWhatWouldBreakTheFile) {
    const std::string before = "[Client]\r\nHandleName=Ann\r\n";
    // Each of these would be read back as something else or not at all. Remote=IP with value v
    // would become key Remote with value IP=v, ;K would be a comment, [K] a section header, and a
    // name of blanks is empty once trimmed.
    const char* const refused[][3] = {
        {"Client", "HandleName", "Bob\r\nRemotePort=1"},  // would add a key of its own
        {"Client", "HandleName", "Bob\nx"},
        {"Client\r\n[X]", "K", "v"},
        {"Client", "Remote=IP", "v"},
        {"Client", ";K", "v"},
        {"Client", "[K]", "v"},
        {"", "K", "v"},
        {"Client", "  ", "v"},
        {"Client", "한", "v"},  // CP932 cannot hold the name, so it could never be read back
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r[0]) + "/" + r[1]);
        EXPECT_FALSE(SetProfileValue(before, r[0], r[1], r[2]));
    }
    // The length is given because the literal would otherwise end at the NUL and pass as a
    // harmless "a".
    EXPECT_FALSE(SetProfileValue(before, "Client", "HandleName", std::string("a\0b", 3)));
}

TEST(ProfileFile, FileWithTheUtf8MarkIsReadAndWrittenAsUtf8) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string before = mark + "[General]\r\nMapName=魔法陣（中立）\r\n[Client]\r\nHandleName=Ann\r\n";
    // The mark stands directly before the first bracket, so it must be skipped or [General] would
    // not be recognised as a header.
    EXPECT_EQ(FindProfileValue(before, "General", "MapName"), "魔法陣（中立）");
    // Bytes that are not UTF-8 are replaced, never handed on as they stand.
    EXPECT_EQ(FindProfileValue(mark + "[S]\r\nK=a\x96\x82\r\n", "S", "K"), "a\uFFFD\uFFFD");
    // Without the mark the same bytes are CP932: the first section is not lost to it either way.
    EXPECT_EQ(FindProfileValue("[S]\r\nK=\x96\x82\r\n", "S", "K"), "魔");

    test::TempFolder temp;
    auto file = temp.Write("MAP/map.ini", before);
    ASSERT_TRUE(WriteProfileString(file, "Client", "HandleName", "表示ー"));
    // A name CP932 cannot hold reads back from a UTF-8 file, so it may be written there.
    ASSERT_TRUE(WriteProfileString(file, "한", "K", "값"));
    // The mark is still there once, the old lines are unchanged, and the new name, value and
    // section are stored as UTF-8 instead of CP932.
    EXPECT_EQ(temp.Read("MAP/map.ini"), mark + "[General]\r\nMapName=魔法陣（中立）\r\n[Client]\r\n"
                                             "HandleName=表示ー\r\n[한]\r\nK=값\r\n");
    EXPECT_EQ(GetProfileString(file, "General", "MapName", ""), "魔法陣（中立）");
}

TEST(ProfileFile, WriteCreatesTheFileAndReadsBack) {
    test::TempFolder temp;
    auto file = temp.Path() / "Vasq.ini";
    // No file exists yet, and the write treats that as an empty text: it adds the section and then
    // the key.
    ASSERT_TRUE(WriteProfileString(file, "Client", "HandleName", "魔法陣（中立）"));
    ASSERT_TRUE(WriteProfileString(file, "Client", "RemotePort", "5555"));
    ASSERT_TRUE(WriteProfileString(file, "Settings", "MainLeft", "1000"));
    // Other case must find the entry written first and replace it in place, not add a second one.
    ASSERT_TRUE(WriteProfileString(file, "client", "handlename", "Ann"));
    // Ann is shorter than the text it replaces, so the comparison also shows that no old bytes are
    // left behind. RemotePort sits under [Client] because it was added before [Settings] existed.
    EXPECT_EQ(temp.Read("Vasq.ini"), "[Client]\r\nHandleName=Ann\r\nRemotePort=5555\r\n[Settings]\r\nMainLeft=1000\r\n");
    EXPECT_EQ(GetProfileInt(file, "CLIENT", "RemotePort", 0), 5555);
}

TEST(ProfileFile, RefusedOrFailedWriteLeavesTheFileAlone) {
    test::TempFolder temp;
    const std::string before = "[Client]\r\nHandleName=Ann\r\n";
    auto file = temp.Write("Vasq.ini", before);
    // The value would smuggle in a second line, so the change is refused, and the file on disk
    // must stay as it was.
    EXPECT_FALSE(WriteProfileString(file, "Client", "HandleName", "Bob\r\nRemotePort=1"));
    EXPECT_EQ(temp.Read("Vasq.ini"), before);
    // A folder where the file should be cannot be read, so nothing is written over it.
    temp.Write("Folder.ini/keep.txt", "k");
    EXPECT_FALSE(WriteProfileString(temp.Path() / "Folder.ini", "S", "K", "v"));
    EXPECT_EQ(temp.Read("Folder.ini/keep.txt"), "k");
    // A missing file is created, but a missing folder above it is not, so this write fails.
    EXPECT_FALSE(WriteProfileString(temp.Path() / "Missing" / "x.ini", "S", "K", "v"));
}

}  // namespace
}  // namespace vasq::platform
