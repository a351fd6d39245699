#pragma once
// The process-wide instance counter that numbers objects for their ClassDebugID.

#include <cstdint>

namespace vasq::model::modClassIDGenerator {

// Adds 1 to the counter and returns the new value: the first object made gets 1.
std::int32_t NextClassID();

}  // namespace vasq::model::modClassIDGenerator
