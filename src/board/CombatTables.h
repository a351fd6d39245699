#pragma once
// The fixed geometry of a combat's 13 slots: acting priority, forward distance rows, the area
// and line keys of a hit, the wave zones and the picture positions. Every table is indexed by
// the formation shape (0 straight, 1 off-axis) and the slot (0 to 12); callers check both.

#include <array>
#include <cstdint>

namespace vasq::board::CombatTables {

inline constexpr int kSlotCount = 13;

// Lower acts first on equal speed and wins ties between targets.
std::int32_t BasePriority(int shape, int slot);

// Row T of the forward distance for a unit of the given side standing in slot from:
// the distance from slot from to slot to is T[to] - T[from].
const std::array<std::int8_t, kSlotCount>& ForwardRow(int shape, bool initiatingSide, int from);

// Victims of an area hit share the target's area key, those of a piercing hit its line key.
std::int32_t AreaKey(int shape, int slot);
std::int32_t LineKey(int shape, int slot);

// The wave zone of the side the main target stands on, and the cell steps between two slots of
// that zone: 1 for neighbours, 2 for the rest of the zone.
bool InWaveZone(int shape, bool initiatingSide, int slot);
std::int32_t WaveSteps(int shape, bool initiatingSide, int from, int to);

// Place of a slot in the combat picture, in half cells.
std::int32_t PictureX(int shape, int slot);
std::int32_t PictureY(int shape, int slot);

}  // namespace vasq::board::CombatTables
