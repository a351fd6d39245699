#pragma once
// Small types shared by the board, its windows and the save data.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vasq::model {
class MapData;
class UnitInformation;
}  // namespace vasq::model

namespace vasq::board {

// Units are shared: an army slot, a cell, a deck, a formation and the all-armies window may all
// refer to the same unit.
using UnitRef = std::shared_ptr<model::UnitInformation>;

// Unit slots of every army, [army][slot]; slot 0 is the Master, slots 1 and up the deck.
using ArmyUnitTable = std::vector<std::vector<UnitRef>>;

// The 13 participant slots of one combat; an entry may be empty.
using CombatFormation = std::array<UnitRef, 13>;

using MapDataRef = std::shared_ptr<model::MapData>;

}  // namespace vasq::board
