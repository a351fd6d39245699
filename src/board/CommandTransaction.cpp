/*
 * Keeps one in-progress flag and an optional end handler; the flag is down before the handler
 * runs, so it may start another command.
 */
#include "board/CommandTransaction.h"

#include "model/modClassIDGenerator.h"

namespace vasq::board {

CommandTransaction::CommandTransaction()
    : classDebugID_(model::modClassIDGenerator::NextClassID()) {}

bool CommandTransaction::StartTransaction() {
    inTransaction_ = true;
    return true;
}

bool CommandTransaction::EndTransaction() {
    inTransaction_ = false;
    if (TransactionEnd) TransactionEnd();
    return true;
}

}  // namespace vasq::board
