/*
 * Builds a fight from plain descriptions for the combat tests. Place turns a description into
 * weapons, a unit type and a unit, and puts the unit's address in slots; Run and DryRun then hand
 * slots and status to the one CombatData. Units are placed before a run, and a test may go on
 * changing them through the reference that Place returns, since slots points at the same objects.
 */
#pragma once
// A hand-built combat: unit types made to measure, units placed in slots, one CombatData.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "board/CombatData.h"
#include "board/ImageLoad.h"
#include "model/GlobalStatus.h"
#include "model/UnitData.h"
#include "model/UnitInformation.h"
#include "model/UnitWeapon.h"

namespace vasq::board::test {

struct WeaponDescription {
    std::int16_t type = 2;
    std::int16_t range = 2;
    std::int32_t atp = 0;
    std::int32_t map = 0;
    std::int32_t fap = 0;
    std::int16_t element = 0;
    std::int16_t effect = 0;
};

// Tests fill this with designated initialisers, which must follow the order of the fields, so
// moving a field breaks them.
struct TypeDescription {
    std::string name = "Unit";
    std::int32_t id = 1;  // negative for a Master
    std::int32_t hp = 1000;
    std::int32_t def = 0;
    std::int32_t mgr = 0;
    std::int16_t field = 0;
    std::int16_t speed = 0;
    std::int16_t oskill = 0;
    std::int16_t dskill = 0;
    std::string attackText = "の攻撃！";
    std::int32_t image = 0;
    std::vector<WeaponDescription> weapons = {};
};

// Armies 0 and 2 are allies, as are 1 and 3.
enum Army : std::int32_t { Blue = 0, Red = 1, Yellow = 2, Green = 3 };

class CombatTestField {
public:
    // The strips are still empty here; a test that draws loads them afterwards, as
    // CombatPictureTest does in its SetUp.
    CombatTestField() { combat.Create(back, master0, master1, unit0, unit1); }

    // A unit of a new type in the slot, on the field in full health and free to attack.
    model::UnitInformation& Place(int slot, std::int32_t army, const TypeDescription& description) {
        std::vector<model::UnitWeaponRef> weapons;
        for (const WeaponDescription& w : description.weapons) {
            auto weapon = std::make_shared<model::UnitWeapon>();
            weapon->initWeaponData(1, w.type, w.range, w.atp, w.map, w.fap, w.element, w.effect,
                                   description.id);
            weapons.push_back(weapon);
        }
        auto type = std::make_shared<model::UnitData>();
        EXPECT_TRUE(type->initUnitData(description.id, description.name, 1.0f, description.hp, 3,
                                       description.def, description.mgr, description.field,
                                       description.speed, 1, description.oskill, description.dskill,
                                       "", description.attackText, description.image,
                                       static_cast<std::int16_t>(weapons.size()), weapons));
        // The unit gets a bare pointer to its type, so the shared reference is kept here for as
        // long as the field lives.
        types_.push_back(type);
        // A deque does not move its elements when it grows at the end, so the addresses in slots
        // and the references handed out stay valid.
        model::UnitInformation& unit = units_.emplace_back();
        unit.CreateUnitInfo(slot, army, type.get(), slot);
        unit.Reset(slot);
        unit.myuuAttackAbleFlag(true);
        slots[slot] = &unit;
        return unit;
    }

    std::int32_t Run(std::int32_t shape) { return combat.MakeCombatResult(shape, slots, status); }
    std::int32_t DryRun(std::int32_t shape) {
        return combat.MakeCombatResult(shape, slots, status, true);
    }
    // The slot must have been filled by Place, as the pointer is used unchecked.
    std::int32_t HitPoints(int slot) const { return slots[slot]->myuuHitPoint(); }

    model::GlobalStatus status;
    ImageLoad back, master0, master1, unit0, unit1;
    CombatData combat;
    CombatSlots slots{};

private:
    std::vector<model::UnitDataRef> types_;
    std::deque<model::UnitInformation> units_;
};

// Log lines, each ended by CR LF.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace vasq::board::test
