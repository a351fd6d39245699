#pragma once
// Marks one board command as in progress. A marker, not a lock: StartTransaction always grants,
// so a command relayed from the network can run while a local confirmation box is open.

#include <cstdint>
#include <functional>

namespace vasq::board {

class CommandTransaction {
public:
    CommandTransaction();
    CommandTransaction(const CommandTransaction&) = delete;
    CommandTransaction& operator=(const CommandTransaction&) = delete;

    bool StartTransaction();
    // Clears the flag, then raises TransactionEnd.
    bool EndTransaction();
    bool NowTransaction() const { return inTransaction_; }
    std::int32_t ClassDebugID() const { return classDebugID_; }

    std::function<void()> TransactionEnd;

private:
    std::int32_t classDebugID_;
    bool inTransaction_ = false;
};

}  // namespace vasq::board
