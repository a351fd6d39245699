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

// Command modes (`CommandMode`). 1, 14 and 15 are requests only and are never stored.
enum CommandModeValue : std::int32_t {
    cmNoGame = 0,
    cmStartGame = 1,
    cmIdle = 8,
    cmOtherTurn = 9,
    cmMove = 10,
    cmAttack = 11,
    cmSummon = 12,
    cmRepair = 13,
    cmTurnEnd = 14,
    cmTurnEndFromNetwork = 15,
    cmGameOver = 16,
};

}  // namespace vasq::board
