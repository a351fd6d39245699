/*
 * Checks the flag, the end event and the instance numbers of CommandTransaction.
 */
#include "board/CommandTransaction.h"

#include <gtest/gtest.h>

#include "model/modClassIDGenerator.h"

namespace vasq::board {
namespace {

TEST(CommandTransactionTest, StartAlwaysGrantsSoANestedCommandCanRun) {
    CommandTransaction transaction;
    EXPECT_FALSE(transaction.NowTransaction());
    EXPECT_TRUE(transaction.StartTransaction());
    EXPECT_TRUE(transaction.StartTransaction());
    EXPECT_TRUE(transaction.NowTransaction());
}

TEST(CommandTransactionTest, EndClearsTheFlagBeforeItRaisesTheEndEvent) {
    CommandTransaction transaction;
    std::vector<bool> seen;
    // The listener reads the flag during the event, so the order of steps inside EndTransaction
    // shows in the recorded values.
    transaction.TransactionEnd = [&] { seen.push_back(transaction.NowTransaction()); };

    // Also without a start.
    EXPECT_TRUE(transaction.EndTransaction());
    EXPECT_FALSE(transaction.NowTransaction());

    transaction.StartTransaction();
    EXPECT_TRUE(transaction.EndTransaction());
    EXPECT_FALSE(transaction.NowTransaction());
    // One entry comes from the end without a start, the other from the end after a start.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));

    // Nobody listening is fine.
    CommandTransaction unheard;
    EXPECT_TRUE(unheard.EndTransaction());
}

TEST(CommandTransactionTest, EachObjectTakesTheNextInstanceNumber) {
    CommandTransaction first;
    CommandTransaction second;
    EXPECT_EQ(second.ClassDebugID(), first.ClassDebugID() + 1);
    // Holds as long as nothing else draws a number between the two constructions and this call.
    EXPECT_EQ(model::modClassIDGenerator::NextClassID(), second.ClassDebugID() + 1);
}

}  // namespace
}  // namespace vasq::board
