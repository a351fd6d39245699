#include "ui/Random.h"

#include <chrono>
#include <random>

namespace vasq::ui {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator;  // default seed: the same sequence at every start
    return generator;
}

}  // namespace

// 32 random bits over 2^32: always below 1.
double Rnd() { return Generator()() / 4294967296.0; }

void Randomize() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    Generator().seed(static_cast<std::mt19937::result_type>(ticks));
}

}  // namespace vasq::ui
