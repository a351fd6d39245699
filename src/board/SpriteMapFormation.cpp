// The combat formation: which units around an attacker and its target take part in a combat,
// the combat area on the map, and taking the fallen off the field afterwards.

#include <algorithm>

#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

constexpr std::int32_t kDirections = 6;

// Slot filters.
constexpr std::int32_t kAnyUnit = 0;
constexpr std::int32_t kAlliesOnly = 1;
constexpr std::int32_t kEnemiesOnly = -1;

// A ring cell whose slot is -1 is shared with the attacker's ring and placed from there.
struct RingSlot {
    std::int32_t slot;
    std::int32_t filter;
};
constexpr std::int32_t kShared = -1;

// [shape][ring position], ring position a being direction (base + a) mod 6. Shape 0 lays the
// slots in three rows along the attack axis, shape 1 in five columns across it.
constexpr std::int32_t kAttackerSlot[2] = {5, 4};
constexpr std::int32_t kTargetSlot[2] = {7, 9};
constexpr RingSlot kAttackerRing[2][kDirections] = {
    {{6, kAnyUnit}, {10, kAlliesOnly}, {9, kAlliesOnly}, {4, kAlliesOnly}, {0, kAlliesOnly},
     {1, kAlliesOnly}},
    {{6, kAnyUnit}, {7, kAnyUnit}, {5, kAlliesOnly}, {2, kAlliesOnly}, {1, kAlliesOnly},
     {3, kAlliesOnly}},
};
constexpr RingSlot kTargetRing[2][kDirections] = {
    {{8, kEnemiesOnly}, {12, kEnemiesOnly}, {11, kEnemiesOnly}, {kShared, kAnyUnit},
     {2, kEnemiesOnly}, {3, kEnemiesOnly}},
    {{11, kEnemiesOnly}, {12, kEnemiesOnly}, {10, kEnemiesOnly}, {kShared, kAnyUnit},
     {kShared, kAnyUnit}, {8, kEnemiesOnly}},
};

// Combat area marks.
constexpr std::int32_t kAttackerSide = 1;
constexpr std::int32_t kTargetSide = 2;

std::int32_t GroupOf(const model::UnitInformation& unit) {
    return model::GlobalStatus::TeamToGroup(unit.myuuTeamNumber());
}

}  // namespace

std::int32_t SpriteMap::TargetShape(std::int32_t attacker, std::int32_t target) const {
    if (target >= 0) {
        for (std::int32_t d = 0; d < kDirections; ++d) {
            if (NeighbourCell(d, NeighbourCell(d, attacker)) == target) return 0;
        }
    }
    return 1;
}

CombatFormation SpriteMap::BuildCombatFormation(std::int32_t shape, std::int32_t attacker,
                                                std::int32_t target) const {
    CombatFormation formation{};
    if ((shape != 0 && shape != 1) || !Field_.InMap(attacker) || !Field_.InMap(target)) return formation;
    const UnitRef& attackerUnit = Field_.Unit(attacker);
    if (!attackerUnit) return formation;

    // The first step leaving the map is taken second, so that a target along the edge is found.
    std::int32_t base = -1;
    for (std::int32_t d = 0; d < kDirections && base < 0; ++d) {
        const std::int32_t turned = (d + shape) % kDirections;
        const std::int32_t first = NeighbourCell(d, attacker);
        const std::int32_t reached = first >= 0 ? NeighbourCell(turned, first)
                                                : NeighbourCell(d, NeighbourCell(turned, attacker));
        if (reached == target) base = d;
    }
    // Not two steps away in this shape: nobody fights.
    if (base < 0) return formation;

    FormationGroup_ = GroupOf(*attackerUnit);
    GetUnitAt(formation, attacker, kAttackerSlot[shape], kAlliesOnly);
    GetUnitAt(formation, target, kTargetSlot[shape], kEnemiesOnly);
    for (std::int32_t a = 0; a < kDirections; ++a) {
        const RingSlot& place = kAttackerRing[shape][a];
        GetUnitAt(formation, NeighbourCell((base + a) % kDirections, attacker), place.slot,
                  place.filter);
    }
    for (std::int32_t a = 0; a < kDirections; ++a) {
        const RingSlot& place = kTargetRing[shape][a];
        if (place.slot == kShared) continue;
        GetUnitAt(formation, NeighbourCell((base + a) % kDirections, target), place.slot,
                  place.filter);
    }
    return formation;
}

void SpriteMap::GetUnitAt(CombatFormation& formation, std::int32_t cell, std::int32_t slot,
                          std::int32_t filter) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= formation.size()) return;
    UnitRef& entry = formation[static_cast<std::size_t>(slot)];
    if (!Field_.InMap(cell)) {
        entry = nullptr;
        return;
    }
    const UnitRef& unit = Field_.Unit(cell);
    if (!unit) return;
    if (filter == kAnyUnit) {
        entry = unit;
        return;
    }
    const bool known = FormationGroup_ >= 0;
    const bool sameGroup = GroupOf(*unit) == FormationGroup_;
    const bool fits = known && ((filter == kAlliesOnly && sameGroup) ||
                                (filter == kEnemiesOnly && !sameGroup));
    entry = fits ? unit : nullptr;
}

void SpriteMap::ShowCombatArea(std::int32_t attacker, std::int32_t target, bool show) {
    if (show) {
        Field_.FillRepair(0);
        if (Field_.InMap(attacker)) {
            Field_.SetRepair(attacker, kAttackerSide);
            for (std::int32_t d = 0; d < kDirections; ++d) {
                Field_.SetRepair(Field_.Neighbour(d, attacker), kAttackerSide);
            }
        }
        if (Field_.InMap(target)) {
            Field_.SetRepair(target, kTargetSide);
            for (std::int32_t d = 0; d < kDirections; ++d) {
                const std::int32_t next = Field_.Neighbour(d, target);
                Field_.SetRepair(next, Field_.Repair(next) + kTargetSide);
            }
        }
    }

    std::vector<std::int32_t> changed;
    for (std::int32_t cell = 0; cell < Field_.CellCount(); ++cell) {
        if (Field_.Repair(cell) <= 0) continue;
        if (show) {
            Field_.SetTile(cell, model::GlobalStatus::gcArrayComplete(CurrentTeam_));
        } else if (GameMode_ == cmAttack && Field_.Move(cell) == 0) {
            // A cell of the attack ring goes back to the attack highlight.
            Field_.SetTile(cell, model::GlobalStatus::gcArrayNormal(CurrentTeam_));
        } else {
            RestoreCellColour(cell);
        }
        changed.push_back(cell);
    }
    if (!changed.empty()) RedrawCells(changed);
}

void SpriteMap::RemoveDeadAfterCombat(std::int32_t attacker, std::int32_t target) {
    auto unitOn = [this](std::int32_t cell) { return Field_.Unit(cell).get(); };
    const model::UnitInformation* attackerUnit = unitOn(attacker);
    if (!attackerUnit) return;
    // Taken before anything is removed: the attacker itself may fall.
    const std::int32_t group = GroupOf(*attackerUnit);

    RemoveIfDead(attacker);
    if (const auto* unit = unitOn(target); unit && GroupOf(*unit) != group) RemoveIfDead(target);
    for (std::int32_t d = 0; d < kDirections; ++d) {
        const std::int32_t besideAttacker = NeighbourCell(d, attacker);
        if (const auto* unit = unitOn(besideAttacker); unit && GroupOf(*unit) == group) {
            RemoveIfDead(besideAttacker);
        }
        const std::int32_t besideTarget = NeighbourCell(d, target);
        if (const auto* unit = unitOn(besideTarget); unit && GroupOf(*unit) != group) {
            RemoveIfDead(besideTarget);
        }
    }
}

void SpriteMap::RemoveIfDead(std::int32_t cell) {
    // Held here: the defeat of its army may run pending events while it is being removed.
    const UnitRef unit = Field_.Unit(cell);
    if (!unit) return;
    unit->ParticipateAttack();
    if (unit->myuuCondition() != model::ucDead) return;

    const model::UnitData* type = unit->myuuUnitConstantData();
    globalStatus_.DeadUnit(unit->myuuTeamNumber(), type ? type->myudSize() : 0);
    // Out of play before its army's defeat is decided, but still on its cell meanwhile.
    unit->myuuNowPosition(-1);
    if (unit->IsMaster()) DefeatArmy(unit->myuuTeamNumber());
    if (Field_.Unit(cell) == unit) Field_.SetUnit(cell, nullptr);
}

void SpriteMap::TakeOffField(const UnitRef& unit) {
    const std::int32_t cell = unit->myuuNowPosition();
    unit->myuuNowPosition(-1);
    if (Field_.Unit(cell) == unit) Field_.SetUnit(cell, nullptr);
}

}  // namespace vasq::board
