/*
 * Checks the text form of game commands: a verb and its numbers, formatted, parsed back and
 * refused when malformed.
 */
#include "board/GameCommand.h"

#include <gtest/gtest.h>

namespace vasq::board {
namespace {

TEST(GameCommandTest, FormatsEveryVerbAsItTravels) {
    EXPECT_EQ(FormatGameCommand(GameCommand::Move(12, 13)), "Move 12 13");
    EXPECT_EQ(FormatGameCommand(GameCommand::Occupation(7)), "Occupation 7");
    EXPECT_EQ(FormatGameCommand(GameCommand::Attack(3, 21)), "Attack 3 21");
    EXPECT_EQ(FormatGameCommand(GameCommand::Summon(2, 40)), "Summon 2 40");
    EXPECT_EQ(FormatGameCommand(GameCommand::Heal(9)), "Heal 9");
}

// Formatting and parsing must be inverse to each other, zero included. Only the verb's case is
// forgiven.
TEST(GameCommandTest, ParsesWhatItFormatsIgnoringTheVerbsCase) {
    for (const GameCommand& command :
         {GameCommand::Move(0, 1), GameCommand::Occupation(5), GameCommand::Attack(10, 30),
          GameCommand::Summon(200, 39999), GameCommand::Heal(0)}) {
        EXPECT_EQ(ParseGameCommand(FormatGameCommand(command)), command);
    }
    EXPECT_EQ(ParseGameCommand("MOVE 12 13"), GameCommand::Move(12, 13));
    EXPECT_EQ(ParseGameCommand("heal 4"), GameCommand::Heal(4));
}

// Numbers are separated by exactly one space, carry no sign and must fit 32 bits. Hence 2147483648
// is refused as one too large, while -0 and -2147483648 fail for their sign although their values
// would fit.
TEST(GameCommandTest, RefusesEveryMalformedText) {
    for (const char* text :
         {"", " ", "Move", "Move 12", "Move 12 13 14", "Move  12 13", "Move 12 13 ", " Move 12 13",
          "Occupation", "Occupation 1 2", "Heal x", "Summon 1 +2", "Summon 1 --2", "Attack 1 2a",
          "Attack 1 -", "Move 2147483648 1", "Move 1 -2147483649", "Jump 1 2", "Mov 1 2",
          "Move\t1 2", "Move 1 2\r\n", "Heal -1", "Move -2147483648 1", "Summon +1 2",
          "Attack 1 -0"}) {
        EXPECT_FALSE(ParseGameCommand(text).has_value()) << '"' << text << '"';
    }
    // The largest 32-bit value is still accepted, which fixes the upper limit exactly.
    EXPECT_EQ(ParseGameCommand("Move 0 2147483647"), GameCommand::Move(0, 2147483647));
}

}  // namespace
}  // namespace vasq::board
