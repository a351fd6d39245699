/*
 * Builds large square maps by formula, so the same size and unit count give the same terrain and
 * start places on each run. MakeBigMap fills a layout row by row and then places the armies
 * through StartCell, which benchmarks also call to find the units again. BigGame writes that map
 * and matching decks into its rig's folder on construction; StartGame then plays on them.
 */
#include "bench/BenchWorld.h"

#include <sys/resource.h>

#include <algorithm>

#include "platform/ProgramFolder.h"

namespace vasq::bench {

namespace {

// Every terrain code the maps use, so the field shows each terrain tile. Gates are few, as on
// hand-made maps: one in seven cells of every tenth row.
const char* const kCodes[] = {"", "", "", "r", "m", "", "", "w", ""};
const char* const kGates[] = {"N", "B", "R", "Y", "G"};

// Units of one army stand four columns apart. The minimum of 1 keeps StartCell from dividing by
// zero.
std::int32_t PerRow(std::int32_t size) { return std::max(1, size / 4); }
// Each band of units takes four rows: size 10 gives 6 / 4 + 1 = 2 bands, so 2 x 2 = 4 units per
// army fit.
std::int32_t RowBands(std::int32_t size) { return std::max(1, (size - 4) / 4 + 1); }

}  // namespace

std::int32_t UnitsThatFit(std::int32_t size) { return std::min(200, PerRow(size) * RowBands(size)); }

// Rows come out odd for every army, matching the plain rows of MakeBigMap. On size 100, army 3
// with k = 26 gets column 4 + 2 = 6 and row 1 + 4 + 2 = 7, cell 706.
std::int32_t StartCell(const BigMap& map, std::int32_t army, std::int32_t k) {
    const std::int32_t perRow = PerRow(map.size);
    const std::int32_t column = 4 * (k % perRow) + 2 * (army % 2);
    const std::int32_t row = 1 + 4 * (k / perRow) + 2 * (army / 2);
    return row * map.size + column;
}

BigMap MakeBigMap(std::int32_t size, std::int32_t unitsPerArmy, const std::string& name) {
    BigMap map;
    map.size = size;
    map.unitsPerArmy = std::min(unitsPerArmy, UnitsThatFit(size));
    test::MapLayout& layout = map.layout;
    layout.name = name;
    layout.maxSummonUnit = std::max(1, map.unitsPerArmy);
    layout.rows.clear();
    for (std::int32_t y = 0; y < size; ++y) {
        std::string row;
        for (std::int32_t x = 0; x < size; ++x) {
            // The comma precedes the odd-row skip below, so plain rows still hold size empty
            // fields.
            if (x > 0) row += ',';
            // Units stand on plain ground (odd rows); elsewhere the terrain varies.
            if (y % 2 == 1) continue;
            if (y % 10 == 0 && x % 7 == 3) {
                row += kGates[(x / 7 + y / 10) % std::size(kGates)];
            } else {
                // Seven shares no factor with the nine codes, so nine neighbouring columns step
                // through every entry.
                row += kCodes[(x * 7 + y * 3) % std::size(kCodes)];
            }
        }
        layout.rows.push_back(std::move(row));
    }
    layout.teamMP = {5000, 5000, 5000, 5000};
    for (std::int32_t army = 0; army < 4; ++army) {
        for (std::int32_t k = 0; k < map.unitsPerArmy; ++k) {
            const std::int32_t cell = StartCell(map, army, k);
            const std::int32_t row = cell / size;
            const std::int32_t column = cell % size;
            // The third value is the column shifted by half the row, rounded up: row 7, column 6
            // is stored as 10.
            layout.starts.push_back({army, k, column + (row + 1) / 2, row});
        }
    }
    return map;
}

std::vector<std::int32_t> BigDeck(std::int32_t count) {
    std::vector<std::int32_t> deck;
    for (std::int32_t k = 0; k < count; ++k) deck.push_back(1 + k % 65);
    return deck;
}

BigGame::BigGame(std::int32_t size, std::int32_t unitsPerArmy)
    : map(MakeBigMap(size, unitsPerArmy, "Big" + std::to_string(size))), mapName(map.layout.name) {
    rig.WriteMap(mapName + ".ini", map.layout);
    // Computer decks get the same length as the deck StartGame hands to the local player.
    const auto deck = BigDeck(map.layout.maxSummonUnit);
    for (int army = 1; army <= 3; ++army) rig.WriteDeck("~COM" + std::to_string(army) + ".deck", deck);
}

void BigGame::Use() const { platform::SetProgramFolder(rig.folder.Path()); }

void BigGame::StartGame() { rig.StartLocalGame(mapName, BigDeck(map.layout.maxSummonUnit)); }

double PeakMemoryBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in units of 1024 bytes. It is a high-water mark, so freeing memory
    // does not lower it.
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

}  // namespace vasq::bench
