/*
 * Holds the combat geometry as constant arrays and answers each query with a plain lookup, so no
 * state changes and no call order matters. Yes-or-no relations between slots are packed into
 * 16-bit masks, numeric ones into rows of 13 entries. Where the side matters, a flag is first
 * turned into an index, with the initiating side at 0. Shape and slot go into the arrays
 * unchecked.
 */
#include "board/CombatTables.h"

#include <initializer_list>

namespace vasq::board::CombatTables {

namespace {

using Row = std::array<std::int8_t, kSlotCount>;
using SlotMask = std::uint16_t;

// Bit n stands for slot n, so slots 0, 1 and 4 give 1 + 2 + 16 = 19.
constexpr SlotMask Slots(std::initializer_list<int> slots) {
    SlotMask mask = 0;
    for (int slot : slots) mask = static_cast<SlotMask>(mask | (1u << slot));
    return mask;
}

constexpr bool Has(SlotMask mask, int slot) { return (mask >> slot) & 1u; }

// On the straight shape slot 6 holds 0 and slot 5 holds 1, so at equal speed slot 6 acts first.
// The off-axis shape does not use slot 0 and gives it -1.
constexpr std::array<Row, 2> kPriority{{
    {9, 3, 5, 11, 7, 1, 0, 4, 10, 8, 2, 6, 12},
    {-1, 11, 10, 6, 4, 5, 2, 3, 8, 7, 9, 12, 13},
}};

// Forward distance rows of one shape and side, and which row serves a unit in each slot.
struct ForwardTable {
    // From slot 4 of the straight initiating side, row 1 applies: T[7] - T[4] = 3 - 0 = 3. A
    // negative difference means the slot lies behind.
    std::array<Row, 4> rows;
    Row rowOfSlot;
};

// Serves slots where the given side has no distances of its own; all differences come out as 0.
constexpr Row kNoRow{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// [shape][side], side 0 the initiating one.
constexpr std::array<std::array<ForwardTable, 2>, 2> kForward{{
    {{
        {{{{0, 1, 2, 3, 0, 1, 2, 3, 4, 1, 2, 3, 4},
           {1, 2, 3, 4, 0, 1, 2, 3, 4, 1, 2, 3, 4},
           {1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3},
           kNoRow}},
         {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2}},
        {{{{3, 2, 1, 0, 4, 3, 2, 1, 0, 4, 3, 2, 1},
           {4, 3, 2, 1, 4, 3, 2, 1, 0, 4, 3, 2, 1},
           {4, 3, 2, 1, 4, 3, 2, 1, 0, 3, 2, 1, 0},
           kNoRow}},
         {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2}},
    }},
    {{
        {{{{0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4},
           {0, 0, 1, 0, 1, 2, 1, 2, 2, 2, 3, 3, 3},
           {0, 1, 0, 2, 1, 0, 2, 1, 3, 2, 2, 3, 3},
           kNoRow}},
         {3, 0, 0, 1, 0, 2, 1, 2, 3, 3, 3, 3, 3}},
        {{{{0, 3, 3, 2, 2, 3, 1, 2, 0, 1, 2, 0, 1},
           {0, 3, 3, 3, 2, 2, 2, 1, 2, 1, 0, 0, 0},
           {0, 4, 4, 3, 3, 3, 2, 2, 1, 1, 1, 0, 0},
           kNoRow}},
         {3, 3, 3, 3, 3, 3, 0, 1, 0, 2, 1, 2, 2}},
    }},
}};

// Equal keys mean the same picture column: on the straight shape slots 0 and 9 share key 2, while
// slot 4 is alone with key 1.
constexpr std::array<Row, 2> kAreaKey{{
    {2, 4, 6, 8, 1, 3, 5, 7, 9, 2, 4, 6, 8},
    {0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 5, 5},
}};

// Equal keys mean the same picture row. Off-axis, slots 1, 6 and 11 share key 2.
constexpr std::array<Row, 2> kLineKey{{
    {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3},
    {0, 2, 4, 1, 3, 5, 2, 4, 1, 3, 5, 2, 4},
}};

// One wave zone and, per slot of it, the slots one cell step away.
struct WaveZone {
    // Each zone has seven slots, one of them a centre that neighbours the other six, so two steps
    // reach the whole zone. The zones of both sides overlap in the middle: slot 6 when straight,
    // slots 6 and 7 when off-axis.
    SlotMask zone;
    std::array<SlotMask, kSlotCount> neighbours;
};

// [shape][side], side 0 the initiating one.
constexpr std::array<std::array<WaveZone, 2>, 2> kWave{{
    {{
        {Slots({0, 1, 4, 5, 6, 9, 10}),
         {Slots({1, 4, 5}), Slots({0, 5, 6}), 0, 0, Slots({0, 5, 9}), Slots({0, 1, 4, 6, 9, 10}),
          Slots({1, 5, 10}), 0, 0, Slots({4, 5, 10}), Slots({5, 6, 9}), 0, 0}},
        {Slots({2, 3, 6, 7, 8, 11, 12}),
         {0, 0, Slots({3, 6, 7}), Slots({2, 7, 8}), 0, 0, Slots({2, 7, 11}),
          Slots({2, 3, 6, 8, 11, 12}), Slots({3, 7, 12}), 0, 0, Slots({6, 7, 12}),
          Slots({7, 8, 11})}},
    }},
    {{
        {Slots({1, 2, 3, 4, 5, 6, 7}),
         {0, Slots({2, 3, 4}), Slots({1, 4, 5}), Slots({1, 4, 6}), Slots({1, 2, 3, 5, 6, 7}),
          Slots({2, 4, 7}), Slots({3, 4, 7}), Slots({4, 5, 6}), 0, 0, 0, 0, 0}},
        {Slots({6, 7, 8, 9, 10, 11, 12}),
         {0, 0, 0, 0, 0, 0, Slots({7, 8, 9}), Slots({6, 9, 10}), Slots({6, 9, 11}),
          Slots({6, 7, 8, 10, 11, 12}), Slots({7, 9, 12}), Slots({8, 9, 12}),
          Slots({9, 10, 11})}},
    }},
}};

// Straight is three rows of 4, 5 and 4 slots; off-axis is five columns of 2, 3, 2, 3 and 2,
// starting at slot 1.
constexpr std::array<Row, 2> kPictureX{{
    {1, 3, 5, 7, 0, 2, 4, 6, 8, 1, 3, 5, 7},
    {0, 0, 0, 2, 2, 2, 4, 4, 6, 6, 6, 8, 8},
}};

constexpr std::array<Row, 2> kPictureY{{
    {0, 0, 0, 0, 2, 2, 2, 2, 2, 4, 4, 4, 4},
    {0, 1, 3, 0, 2, 4, 1, 3, 0, 2, 4, 1, 3},
}};

constexpr int Side(bool initiatingSide) { return initiatingSide ? 0 : 1; }

}  // namespace

std::int32_t BasePriority(int shape, int slot) { return kPriority[shape][slot]; }

const Row& ForwardRow(int shape, bool initiatingSide, int from) {
    const ForwardTable& table = kForward[shape][Side(initiatingSide)];
    return table.rows[table.rowOfSlot[from]];
}

std::int32_t AreaKey(int shape, int slot) { return kAreaKey[shape][slot]; }
std::int32_t LineKey(int shape, int slot) { return kLineKey[shape][slot]; }

bool InWaveZone(int shape, bool initiatingSide, int slot) {
    return Has(kWave[shape][Side(initiatingSide)].zone, slot);
}

// Check InWaveZone for both slots first, since a slot outside the zone also gives 2. Straight, on
// the initiating side, 0 to 5 is 1 and 0 to 10 is 2.
std::int32_t WaveSteps(int shape, bool initiatingSide, int from, int to) {
    return Has(kWave[shape][Side(initiatingSide)].neighbours[from], to) ? 1 : 2;
}

std::int32_t PictureX(int shape, int slot) { return kPictureX[shape][slot]; }
std::int32_t PictureY(int shape, int slot) { return kPictureY[shape][slot]; }

}  // namespace vasq::board::CombatTables
