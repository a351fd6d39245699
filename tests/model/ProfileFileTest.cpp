// A profile file read once answers every key as the routines that read the file each time do.

#include <gtest/gtest.h>

#include <string>

#include "model/PrivateProfile.h"
#include "model/ProgramFolderFixture.h"

namespace vasq::model {
namespace {

using ProfileFileTest = vasq::test::ProgramFolderTest;

// The routines that read the file on each call serve as the reference. The file read once, and the
// section view taken from it, must give the same answers for every key.
TEST_F(ProfileFileTest, AnswersAsTheWholeFileReadsDoAndHandsOutPlainTextsWhereTheyAgree) {
    const std::string longText(40000, 'x');
    // The awkward cases are a repeated key, a second section differing only in case, quotes, a
    // zero and an overlong text. The NUL is added as a string of its own because inside a literal
    // it would end the text.
    WriteAnsi("MAP/m.ini", "[S]\nA=text\nB=\nC=0\nD=-12.5\nE=\"quoted\"\nF=" + longText + "\nG=表示\nH=a" +
                               std::string(1, '\0') + "b\na=second\n[s]\nA=later\n");
    const PrivateProfile::ProfileFile file("MAP\\m.ini");
    const auto keys = file.Section("s");
    for (const char* key : {"A", "a", "B", "C", "D", "E", "F", "G", "H", "Z", ""}) {
        SCOPED_TRACE(key);
        const std::string expected = PrivateProfile::GetString("MAP\\m.ini", "S", key, "def");
        EXPECT_EQ(file.GetString("S", key, "def"), expected);
        EXPECT_EQ(keys.GetString(key, "def"), expected);
        EXPECT_EQ(keys.GetInt(key, 7), PrivateProfile::GetInt("MAP\\m.ini", "S", key, 7));
        // PlainText may decline a key, but when it does answer, the text must equal the full read.
        if (auto plain = keys.PlainText(key)) {
            EXPECT_EQ(*plain, expected);
        }
    }
    EXPECT_TRUE(keys.PlainText("A"));
    EXPECT_FALSE(keys.PlainText("B")) << "empty: the default answers";
    EXPECT_FALSE(keys.PlainText("F")) << "longer than the read buffer";
    EXPECT_FALSE(keys.PlainText("H")) << "holds a NUL";

    // A missing file can still be constructed and answers with the defaults.
    const PrivateProfile::ProfileFile missing("MAP\\none.ini");
    EXPECT_EQ(missing.GetString("S", "A", "def"), "def");
    EXPECT_EQ(missing.GetInt("S", "C", 7), 7);
}

}  // namespace
}  // namespace vasq::model
