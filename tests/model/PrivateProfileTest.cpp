/*
 * Checks how INI values are read from and written to the program folder: what counts as missing,
 * how numbers are parsed, where long text is cut and when a write is refused. Many tests put a
 * file on disk through the fixture and read it back through PrivateProfile; others write through
 * it and inspect the bytes. The Settings tests work one layer up, where each key brings its own
 * section and default, and compare the result with the same Vasq.ini.
 */
#include "model/PrivateProfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/ProgramFolderFixture.h"

namespace vasq::model {
namespace {

using vasq::test::ProgramFolderTest;
using PrivateProfileTest = ProgramFolderTest;

TEST_F(PrivateProfileTest, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
    // -1 is no possible length, so it marks the file as missing.
    EXPECT_EQ(PrivateProfile::FileLength("Vasq.ini"), -1);
    EXPECT_EQ(PrivateProfile::GetString("Vasq.ini", "Client", "HandleName", "Default"), "Default");
    EXPECT_EQ(PrivateProfile::GetInt("Vasq.ini", "Settings", "MainLeft", 1000), 1000);

    EXPECT_TRUE(PrivateProfile::WriteString("Vasq.ini", "Client", "HandleName", "たろう"));
    EXPECT_GT(PrivateProfile::FileLength("Vasq.ini"), 0);
    EXPECT_EQ(PrivateProfile::GetString("Vasq.ini", "Client", "HandleName", "Default"), "たろう");
    // The file itself holds the Japanese text in CP932.
    EXPECT_NE(folder_.Read("Vasq.ini").find(platform::Utf8ToAnsi("たろう")), std::string::npos);
}

// A stored 0 cannot be told from a missing number: MainLeft=0 reads as 1000. A caller that needs a
// real zero cannot get it through GetInt with another default.
TEST_F(PrivateProfileTest, EmptyTextAndZeroReadAsDefault) {
    WriteAnsi("Vasq.ini", "[Settings]\nMainLeft=0\nMainTop=\nMainWidth=abc\n[Client]\nHandleName=\n");
    EXPECT_EQ(PrivateProfile::GetInt("Vasq.ini", "Settings", "MainLeft", 1000), 1000);
    EXPECT_EQ(PrivateProfile::GetInt("Vasq.ini", "Settings", "MainTop", 1000), 1000);
    EXPECT_EQ(PrivateProfile::GetInt("Vasq.ini", "Settings", "MainWidth", 10000), 10000);
    EXPECT_EQ(PrivateProfile::GetString("Vasq.ini", "Client", "HandleName", "Default"), "Default");
}

TEST_F(PrivateProfileTest, IntegerIsTheWholeNumberAtTheStartAndKeepsItsSign) {
    WriteAnsi("Vasq.ini", "[Settings]\nMainLeft=1234.5\nMainTop=-300\nMapLeft=-12.75\n");
    EXPECT_EQ(PrivateProfile::GetInt("Vasq.ini", "Settings", "MainLeft", 1000), 1234);
    EXPECT_EQ(PrivateProfile::GetInt("Vasq.ini", "Settings", "MainTop", 1000), -300);
    // The fraction is cut off toward zero, so -12.75 gives -12 and not -13.
    EXPECT_EQ(PrivateProfile::GetInt("Vasq.ini", "Settings", "MapLeft", 1000), -12);
}

TEST_F(PrivateProfileTest, SubfolderNameReadsFromThatFolder) {
    WriteAnsi("MAP/sample.ini", "[General]\nMapName=草原\n");
    EXPECT_EQ(PrivateProfile::GetString("MAP\\sample.ini", "General", "MapName", ""), "草原");
    // The length counts bytes on disk: the two characters of 草原 take four in CP932, and each line
    // end takes two.
    EXPECT_EQ(PrivateProfile::FileLength("MAP\\sample.ini"), static_cast<std::int32_t>(folder_.Read("MAP/sample.ini").size()));
}

TEST_F(PrivateProfileTest, FolderEndingInSeparatorIsNotDoubled) {
    // Sets the same folder again with a trailing separator. TearDown still restores the folder
    // that was set before the test.
    platform::SetProgramFolder(folder_.Path().string() + "/");
    EXPECT_TRUE(PrivateProfile::WriteString("Vasq.ini", "Settings", "MapWidth", "4000"));
    EXPECT_EQ(PrivateProfile::GetInt("Vasq.ini", "Settings", "MapWidth", 3600), 4000);
    // Reads through the fixture's own path, which shows that the file landed directly in the
    // folder.
    EXPECT_FALSE(folder_.Read("Vasq.ini").empty());
}

// A refused name behaves like a missing file: the write returns false, the length is -1 and reads
// give the default.
TEST_F(PrivateProfileTest, NameLeavingTheProgramFolderIsRefused) {
    EXPECT_FALSE(PrivateProfile::WriteString("..\\escape.ini", "S", "K", "V"));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path().parent_path() / "escape.ini"));
    EXPECT_EQ(PrivateProfile::FileLength("..\\escape.ini"), -1);
    EXPECT_EQ(PrivateProfile::GetString("..\\escape.ini", "S", "K", "def"), "def");
    EXPECT_EQ(PrivateProfile::GetInt("..\\escape.ini", "S", "K", 7), 7);
}

TEST_F(PrivateProfileTest, LongTextIsCutToTheReadBufferBetweenCharacters) {
    // 32765 single bytes then a double-byte character: the character would end at byte 32767,
    // one past the buffer, so it is dropped whole.
    std::string value(32765, 'a');
    value += "あい";
    WriteAnsi("Vasq.ini", "[S]\nK=" + value + "\n");
    // The cut ends the value for good: the second character is lost with the first, not moved up
    // into the free byte.
    EXPECT_EQ(PrivateProfile::GetString("Vasq.ini", "S", "K", ""), std::string(32765, 'a'));

    std::string shortValue(100, 'b');
    // 104 bytes in CP932, far below the limit, so double-byte characters at the end survive when
    // there is room.
    shortValue += "あい";
    WriteAnsi("Vasq.ini", "[S]\nK=" + shortValue + "\n");
    EXPECT_EQ(PrivateProfile::GetString("Vasq.ini", "S", "K", ""), shortValue);
}

// The text goes straight into the file, so a whole number carries no decimal point or exponent,
// while a real fraction such as 1234.5 is kept.
TEST(TwipsTextTest, WritesWholeMeasuresWithoutFraction) {
    EXPECT_EQ(PrivateProfile::TwipsText(1000.0), "1000");
    EXPECT_EQ(PrivateProfile::TwipsText(1234.5), "1234.5");
    EXPECT_EQ(PrivateProfile::TwipsText(150000.0), "150000");
    EXPECT_EQ(PrivateProfile::TwipsText(-240.0), "-240");
}

TEST_F(PrivateProfileTest, SettingsKeysUseTheirSectionAndDefault) {
    // No file exists yet, so these three are the defaults that the keys carry.
    EXPECT_EQ(Settings::Read(Settings::MainHeight), 7500);
    EXPECT_EQ(Settings::Read(Settings::RemotePort), 5555);
    EXPECT_EQ(Settings::Read(Settings::HandleName), "Default");

    EXPECT_TRUE(Settings::Write(Settings::FormLeft, PrivateProfile::TwipsText(-1500.0)));
    EXPECT_TRUE(Settings::Write(Settings::RemoteIP, "chat.example.jp"));
    EXPECT_EQ(Settings::Read(Settings::FormLeft), -1500);
    // FormLeft belongs to the section chat and RemoteIP to Client. Reading them by explicit
    // section would catch a key filed under the wrong one.
    EXPECT_EQ(PrivateProfile::GetString("Vasq.ini", "chat", "FormLeft", ""), "-1500");
    EXPECT_EQ(PrivateProfile::GetString("Vasq.ini", "Client", "RemoteIP", ""), "chat.example.jp");
}

TEST_F(PrivateProfileTest, SeveralKeysOfASectionAreWrittenTogetherOrNotAtAll) {
    const std::string before = platform::Utf8ToAnsi("; 設定\r\n[Settings]\r\nMapLeft=1\r\nMainLeft=2\r\n");
    folder_.Write("Vasq.ini", before);
    // MapLeft exists and is changed in its place. The two new keys go to the end of the section in
    // the order given, and the comment line and MainLeft stay as they were.
    EXPECT_TRUE(Settings::Write({{Settings::MapLeft, "1234"},
                                 {Settings::MapWidth, "5000.5"},
                                 {Settings::StatusHeight, "6000"}}));
    EXPECT_EQ(folder_.Read("Vasq.ini"),
              platform::Utf8ToAnsi("; 設定\r\n[Settings]\r\nMapLeft=1234\r\nMainLeft=2\r\nMapWidth=5000.5\r\n"
                                   "StatusHeight=6000\r\n"));

    // One value that would add a line of its own refuses the whole write, wherever it stands.
    const std::string written = folder_.Read("Vasq.ini");
    // The valid MapLeft stands first, so this also shows that nothing is written before all values
    // have been checked.
    EXPECT_FALSE(Settings::Write({{Settings::MapLeft, "1"}, {Settings::MapHeight, "2\r\nMainTop=0"}}));
    EXPECT_FALSE(Settings::Write({{Settings::MapLeft, "1"}, {Settings::FormLeft, "2"}}));  // two sections
    EXPECT_EQ(folder_.Read("Vasq.ini"), written);
    // An empty list counts as success and leaves the file untouched.
    EXPECT_TRUE(Settings::Write({}));
    EXPECT_EQ(folder_.Read("Vasq.ini"), written);
}

TEST_F(PrivateProfileTest, SeveralKeysAreNotWrittenOverAFileThatCannotBeRead) {
    // A link to a folder where the file should be cannot be read; a rewrite would replace the link.
    folder_.Write("elsewhere/keep.txt", "k");
    std::filesystem::create_directory_symlink(folder_.Path() / "elsewhere", folder_.Path() / "Vasq.ini");
    EXPECT_FALSE(Settings::Write({{Settings::MapLeft, "1"}, {Settings::MapWidth, "2"}}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder_.Path() / "Vasq.ini"));
    // Reads through the link, so it shows both that the link still leads to the folder and that
    // the folder's content is intact.
    EXPECT_EQ(folder_.Read("Vasq.ini/keep.txt"), "k");
}

}  // namespace
}  // namespace vasq::model
