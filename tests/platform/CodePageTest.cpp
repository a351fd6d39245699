#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace vasq::platform {
namespace {

struct Sample {
    const char* utf8;
    const char* ansi;
};

// Texts of the game and the characters whose CP932 codes differ between table variants.
const Sample kSamples[] = {
    {"魔法陣（中立）", "\x96\x82\x96\x40\x90\x77\x81\x69\x92\x86\x97\xa7\x81\x6a"},
    {"ー", "\x81\x5b"},  // trail byte '['
    {"～", "\x81\x60"},
    {"①", "\x87\x40"},
    {"ｱｶﾞ", "\xb1\xb6\xde"},
    {"表", "\x95\x5c"},  // trail byte '\'
    {"‐", "\x81\x5d"},  // trail byte ']'
    {"Plain ASCII \\ ~ [x]", "Plain ASCII \\ ~ [x]"},
};

TEST(CodePage, JapaneseTextsConvertBothWays) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.utf8);
        EXPECT_EQ(Utf8ToAnsi(sample.utf8), sample.ansi);
        EXPECT_EQ(AnsiToUtf8(sample.ansi), sample.utf8);
    }
}

TEST(CodePage, CharacterCp932LacksBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToAnsi("a😀b"), "a?b");
    EXPECT_EQ(Utf8ToAnsi("한"), "?");
    EXPECT_EQ(Utf8ToAnsi("表😀表"), "\x95\x5c?\x95\x5c");
}

TEST(CodePage, InvalidUtf8BecomesQuestionMarksWithoutNul) {
    for (std::string bad : {std::string("a\xff" "b"), std::string("a\xe3\x81"), std::string("\xc0\xafz"),
                            std::string("\xed\xa0\x80")}) {
        std::string ansi = Utf8ToAnsi(bad);
        EXPECT_EQ(ansi.find('\0'), std::string::npos);
        EXPECT_NE(ansi.find('?'), std::string::npos);
    }
    EXPECT_EQ(Utf8ToAnsi("a\xff" "b"), "a?b");
}

TEST(CodePage, UndecodableBytesBecomeReplacementCharacter) {
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_EQ(AnsiToUtf8("\x85\x40"), fffd);            // unassigned double-byte code, one character
    EXPECT_EQ(AnsiToUtf8("A\x80" "B"), "A" + fffd + "B");
    EXPECT_EQ(AnsiToUtf8("x\x81"), "x" + fffd);         // lead byte cut off at the end
    EXPECT_EQ(AnsiToUtf8("\x81\n["), fffd + "\n[");     // a line end is never swallowed as a trail
}

TEST(CodePage, EmptyTextStaysEmpty) {
    EXPECT_EQ(Utf8ToAnsi(""), "");
    EXPECT_EQ(AnsiToUtf8(""), "");
}

}  // namespace
}  // namespace vasq::platform
