/*
 * Builds the status bar text for a unit type or for a unit on the field. UnitStateLine gives the
 * part that belongs to one unit, and its result can go into UnitDataLines as firstPart, so that
 * the type's speed and defences follow it. The second line strings together a WeaponText for each
 * weapon present, then the skills. Nothing is kept between calls.
 */
#include "ui/UnitStatusText.h"

#include "model/GlobalStatus.h"
#include "model/UnitData.h"
#include "model/UnitInformation.h"
#include "model/UnitWeapon.h"

namespace vasq::ui {

namespace {

using std::to_string;

// Type and range are shown even when the range is 0; a zero power or effect is left out. Range 3
// and physical attack 40 alone end in "射:3 物攻:40".
std::string WeaponText(const model::UnitWeapon& weapon, const model::GlobalStatus& status) {
    std::string text = weapon.DisplayType() + " 射:" + to_string(weapon.mywpRange());
    if (weapon.mywpAttackPower() != 0) text += " 物攻:" + to_string(weapon.mywpAttackPower());
    if (weapon.mywpMagicAttack() != 0) text += " 魔攻:" + to_string(weapon.mywpMagicAttack());
    if (weapon.mywpFieldAttack() != 0) {
        text += " " + status.DisplayFieldType(weapon.mywpAttackType()) +
                "攻:" + to_string(weapon.mywpFieldAttack());
    }
    if (weapon.mywpAdditionalEffect() != 0) text += " " + weapon.DisplayEffect();
    return text;
}

}  // namespace

std::string UnitStateLine(const model::UnitInformation& unit) {
    // The unit must already have its type data, since the pointer is used without a test.
    const model::UnitData& type = *unit.myuuUnitConstantData();
    std::string line =
        unit.myuuName() + " Size:" + to_string(type.myudSize()) + " HP:" + unit.DisplayHitPoint() +
        " 移:" + to_string(unit.myuuRestMovePoint()) + "/" + to_string(type.myudMoveCount());
    if (unit.myuuCondition() != 0) line += " 状:" + unit.DisplaySimpleCondition();
    return line;
}

UnitStatusLines UnitDataLines(const model::UnitData& unitType, const std::string& firstPart,
                              const model::GlobalStatus& status) {
    UnitStatusLines lines;
    // Neither form ends in a space, because each part added below brings its own in front.
    lines.first = !firstPart.empty()
                      ? firstPart
                      : unitType.myudName() + " Size:" + to_string(unitType.myudSize()) +
                            " HP:" + to_string(unitType.myudHitPoint()) +
                            " 移:" + to_string(unitType.myudMoveCount());
    lines.first += " 速:" + to_string(unitType.myudSpeed());
    if (unitType.myudDefensePower() != 0) {
        lines.first += " 物防:" + to_string(unitType.myudDefensePower());
    }
    if (unitType.myudMagicResist() != 0) {
        lines.first += " 魔防:" + to_string(unitType.myudMagicResist());
    }
    if (unitType.myudFieldDefenseType() != 0) {
        lines.first += " 属防:" + status.DisplayFieldType(unitType.myudFieldDefenseType());
    }

    const std::int32_t count = unitType.myudWeaponCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const model::UnitWeapon* weapon = unitType.myudWeaponRef(i);
        if (!weapon) continue;
        if (i > 0) lines.second += " ";
        // The number follows the slot, not the weapons shown: of three slots with the middle one
        // null, the line reads "1." and "3.".
        if (count > 1) lines.second += to_string(i + 1) + ".";
        lines.second += WeaponText(*weapon, status);
    }
    if (unitType.myudOffensiveSkill() != 0) lines.second += " " + unitType.DisplayOffensiveSkill();
    if (unitType.myudDefensiveSkill() != 0) lines.second += " " + unitType.DisplayDefensiveSkill();
    return lines;
}

}  // namespace vasq::ui
