/*
 * Checks how names are resolved, listed, measured, read and written against a process-wide program
 * folder. The fixture points that folder at a temporary one, so tests put files in through temp_
 * and look at them through the functions under test. Names come with either slash, and one that
 * could climb out yields no path, length -1 and an empty listing.
 */
#include "platform/ProgramFolder.h"

#include <sys/stat.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace vasq::platform {
namespace {

namespace fs = std::filesystem;

class ProgramFolderTest : public ::testing::Test {
protected:
    // The old folder is read before the constructor body replaces it; the destructor puts it back
    // while temp_ still exists, since members are destroyed after its body. Without that, later
    // tests would inherit this path.
    ProgramFolderTest() : previous_(ProgramFolder()) { SetProgramFolder(temp_.Path()); }
    ~ProgramFolderTest() override { SetProgramFolder(previous_); }

    test::TempFolder temp_;
    fs::path previous_;
};

TEST_F(ProgramFolderTest, RelativeNamesResolveUnderTheProgramFolder) {
    struct Case {
        const char* name;
        fs::path expected;
    };
    const Case cases[] = {
        {"Vasq.ini", "Vasq.ini"},
        {"MAP\\a.ini", "MAP/a.ini"},
        {"Save/x.dat", "Save/x.dat"},
        {"MAP\\\\sub/.\\b.ini", "MAP/sub/b.ini"},
        {"MAP\\", "MAP"},
        {"..a.ini", "..a.ini"},  // dots inside a name are not a parent folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = ResolveProgramPath(c.name);
        ASSERT_TRUE(path);
        // Normalising keeps a trailing slash, so the "MAP\\" case passes only if the result ends
        // without a separator.
        EXPECT_EQ(path->lexically_normal(), (temp_.Path() / c.expected).lexically_normal());
    }
}

TEST_F(ProgramFolderTest, NamesThatWouldLeaveTheProgramFolderAreRefused) {
    // "MAP/../x" would normalise to a path inside the folder and is still refused: a ".." part is
    // enough.
    for (std::string name : {"", "..", "..\\Vasq.ini", "MAP\\..\\..\\etc\\passwd", "MAP/../x", "\\Windows\\x.ini",
                             "/etc/passwd", "\\\\server\\share", "C:\\x.ini", "c:x.ini", "MAP\\.."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ResolveProgramPath(name));
        EXPECT_EQ(ProgramFileLength(name), -1);
        EXPECT_TRUE(ListProgramFolder(name).empty());
    }
    // The explicit length keeps the zero byte; the bare literal would end at "a", an ordinary
    // name.
    EXPECT_FALSE(ResolveProgramPath(std::string("a\0b", 3)));
}

TEST_F(ProgramFolderTest, ListingGivesPlainVisibleFilesOnly) {
    temp_.Write("MAP/a.ini", "x");
    temp_.Write("MAP/B.INI", "y");
    temp_.Write("MAP/.hidden.ini", "z");
    fs::create_directories(temp_.Path() / "MAP/folder.ini");
    auto names = ListProgramFolder("MAP\\");
    // Directory order is unspecified, so the names are sorted; by byte value "B" comes before "a".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.INI", "a.ini"}));
    EXPECT_TRUE(ListProgramFolder("Missing").empty());
}

TEST_F(ProgramFolderTest, FileLengthIsMinusOneUnlessAFileIsThere) {
    temp_.Write("MAP/a.ini", "12345");
    fs::create_directories(temp_.Path() / "Folder");
    EXPECT_EQ(ProgramFileLength("MAP\\a.ini"), 5);
    EXPECT_EQ(ProgramFileLength("MAP\\b.ini"), -1);
    EXPECT_EQ(ProgramFileLength("Folder"), -1);
}

TEST_F(ProgramFolderTest, AtomicWriteReplacesCreatesAndKeepsPermissions) {
    auto file = temp_.Write("Vasq.ini", "old contents");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(file, std::string("new\0\r\n", 6)));
    EXPECT_EQ(temp_.Read("Vasq.ini"), std::string("new\0\r\n", 6));
    // 0640 is read and write for the owner and read for the group, so the replaced file must still
    // have the mode set above.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(WriteFileAtomically(temp_.Path() / "fresh.ini", ""));
    EXPECT_TRUE(fs::is_regular_file(temp_.Path() / "fresh.ini"));
}

TEST_F(ProgramFolderTest, FailedAtomicWriteLeavesNoTemporaryFile) {
    // A folder in the way makes the rename fail after the temporary file was written.
    temp_.Write("Blocked/inside.txt", "keep");
    EXPECT_FALSE(WriteFileAtomically(temp_.Path() / "Blocked", "data"));
    EXPECT_EQ(temp_.Read("Blocked/inside.txt"), "keep");
    EXPECT_FALSE(WriteFileAtomically(temp_.Path() / "NoFolder" / "x.ini", "data"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp_.Path())) left.push_back(entry.path().filename());
    // A single entry shows both that no temporary file stayed behind and that the missing
    // "NoFolder" was not created.
    EXPECT_EQ(left, std::vector<std::string>{"Blocked"});
}

TEST_F(ProgramFolderTest, ReadWholeFileKeepsEveryByte) {
    const std::string bytes("\x95\x5c\0\r\n\r", 6);
    auto file = temp_.Write("bin.dat", bytes);
    EXPECT_EQ(ReadWholeFile(file), bytes);
    EXPECT_FALSE(ReadWholeFile(temp_.Path() / "missing.dat"));
    EXPECT_FALSE(ReadWholeFile(temp_.Path()));
}

// No fixture here, so the test restores the folder itself; EXPECT lets it reach that line even
// after a mismatch.
TEST(ProgramFolder, DefaultsToTheCurrentFolder) {
    fs::path previous = ProgramFolder();
    SetProgramFolder({});
    EXPECT_EQ(ProgramFolder(), fs::current_path());
    SetProgramFolder(previous);
}

}  // namespace
}  // namespace vasq::platform
