#pragma once
// Large maps and games for the benchmarks, made in a temporary program folder: square maps of
// any size with varied terrain and up to 200 units per army standing in pairs that can attack.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/BoardRig.h"

namespace vasq::bench {

// A square map of size x size cells with armies 0 to 3 and unitsPerArmy start records each
// (slot 0 the Master, then the deck slots). Units of armies 0 and 1 share rows, two cells apart,
// so each army 0 unit can attack the army 1 unit to its right; armies 2 and 3 likewise.
struct BigMap {
    std::int32_t size = 0;
    std::int32_t unitsPerArmy = 0;
    test::MapLayout layout;
};

BigMap MakeBigMap(std::int32_t size, std::int32_t unitsPerArmy, const std::string& name);

// The most units per army that MakeBigMap can place on a map of the size (at most 200).
std::int32_t UnitsThatFit(std::int32_t size);

// Cell of army's k-th start record.
std::int32_t StartCell(const BigMap& map, std::int32_t army, std::int32_t k);

// A deck of count units, the unit types 1 to 65 in turn.
std::vector<std::int32_t> BigDeck(std::int32_t count);

// A rig holding the map "Big<size>" and the computer decks for it; StartGame starts a local
// game of four armies on it.
class BigGame {
public:
    BigGame(std::int32_t size, std::int32_t unitsPerArmy);
    void StartGame();
    // Makes this game's folder the program folder (each game has its own).
    void Use() const;
    test::BoardUnderTest& Board() { return *rig.board; }

    test::BoardRig rig{test::BoardRig::Assets::StripsOnly};
    BigMap map;
    std::string mapName;
};

// Peak resident memory of this process so far, in bytes.
double PeakMemoryBytes();

}  // namespace vasq::bench
