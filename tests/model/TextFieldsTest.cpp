// The one reader of whole numbers, as map and deck files, protocol arguments and game commands
// use it.

#include <gtest/gtest.h>

#include <optional>

#include "model/TextFields.h"

namespace vasq::model {
namespace {

using TextFields::NumberSign;

// " -4 " gives -4 only in ParseWholeNumber, while "- 4" fails in all three columns: blanks may
// surround a number but not split it. The limits are those of a signed 32-bit integer, so
// 2147483648 is refused rather than wrapped.
TEST(TextFields, WholeNumbersTakeOneSignWhereAllowedAndBlanksOnlyInFiles) {
    struct Row {
        const char* text;
        // {} is an empty optional and stands for a refused text, which is not the same as the 0
        // that "-0" gives.
        std::optional<std::int32_t> signAllowed, signRefused, inFile;
    } rows[] = {
        {"42", 42, 42, 42},
        {"0", 0, 0, 0},
        {"007", 7, 7, 7},
        {"+5", 5, {}, 5},
        {"-5", -5, {}, -5},
        {"-0", 0, {}, 0},
        {"2147483647", 2147483647, 2147483647, 2147483647},
        {"-2147483648", -2147483647 - 1, {}, -2147483647 - 1},
        {"2147483648", {}, {}, {}},
        {"+2147483648", {}, {}, {}},
        {" 4\t", {}, {}, 4},
        {" -4 ", {}, {}, -4},
        {"- 4", {}, {}, {}},
        {"4 4", {}, {}, {}},
        {"", {}, {}, {}},
        {" ", {}, {}, {}},
        {"+", {}, {}, {}},
        {"-", {}, {}, {}},
        {"+-5", {}, {}, {}},
        {"-+5", {}, {}, {}},
        {"--5", {}, {}, {}},
        {"++5", {}, {}, {}},
        {"5x", {}, {}, {}},
        {"1.5", {}, {}, {}},
        {"0x10", {}, {}, {}},
    };
    for (const Row& row : rows) {
        // The quotes make an empty text and surrounding blanks visible in a failure message.
        SCOPED_TRACE(std::string("\"") + row.text + "\"");
        EXPECT_EQ(TextFields::ReadWholeNumber(row.text, NumberSign::Allowed), row.signAllowed);
        EXPECT_EQ(TextFields::ReadWholeNumber(row.text, NumberSign::Refused), row.signRefused);
        EXPECT_EQ(TextFields::ParseWholeNumber(row.text), row.inFile);
    }
}

}  // namespace
}  // namespace vasq::model
