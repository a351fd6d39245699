// Numbers in a save text are read strictly, field by field: the same texts pass wherever a
// number stands.

#include <gtest/gtest.h>

#include <string>

#include "board/SaveText.h"

namespace vasq::board {
namespace {

// A text with no army blocks, gate line 6 and the turn line replaced.
std::string Text(const std::string& turnLine, const std::string& gateLine) {
    return "Map\r\n1.0\r\nAuthor\r\n" + turnLine + "\r\n0,0\r\n" + gateLine + "\r\n\r\n\r\n\r\n\r\n";
}

TEST(SaveTextNumbers, EveryFieldAcceptsExactlyTheStrictWholeNumbers) {
    const char* const tokens[] = {"0",  "7",  "007", "-0", "-1", "2147483647", "2147483648", "-2147483648",
                                  "99999999999", "",  "-",  " 1", "1 ", "1a", "+1", "--1", "1-"};
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        const auto number = ReadWholeNumber(token);
        const bool cell = number && *number >= 0;
        EXPECT_EQ(ReadSaveText(Text(std::string(token) + ",0", ""), 66).has_value(), cell) << "turn";
        EXPECT_EQ(ReadSaveText(Text("0,0", token), 66).has_value(), cell || std::string(token).empty()) << "gate";
        EXPECT_EQ(ReadSaveText(Text("0,0", std::string("3,") + token), 66).has_value(), cell) << "second gate";
    }
    // Separators: every "," parts two numbers, none may stand at either end or twice.
    for (const char* gates : {",3", "3,", "3,,4", ","}) {
        EXPECT_FALSE(ReadSaveText(Text("0,0", gates), 66)) << gates;
    }
    for (const char* turn : {"0", "0,0,0", ",0", "0,"}) EXPECT_FALSE(ReadSaveText(Text(turn, ""), 66)) << turn;
    EXPECT_TRUE(ReadSaveText(Text("0,1", "3,4,5"), 66));
}

}  // namespace
}  // namespace vasq::board
