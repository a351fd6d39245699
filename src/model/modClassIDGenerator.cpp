/*
 * Numbers objects from one file-local counter that starts at zero.
 */
#include "model/modClassIDGenerator.h"

namespace vasq::model::modClassIDGenerator {

namespace {
std::int32_t counter = 0;
}

std::int32_t NextClassID() { return ++counter; }

}  // namespace vasq::model::modClassIDGenerator
