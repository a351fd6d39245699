#pragma once
// One weapon of a unit type: a row of the built-in weapon table (or the Masters' weapon).

#include <cstdint>
#include <memory>
#include <string>

namespace vasq::model {

class UnitWeapon {
public:
    void initWeaponData(std::int32_t ID, std::int16_t wType, std::int16_t Range, std::int32_t ATP,
                        std::int32_t MAP, std::int32_t FAP, std::int16_t AType,
                        std::int16_t Effect, std::int32_t udID);

    // Text of the weapon type; empty for the blank type 0 (and for any unknown code).
    std::string DisplayType() const;
    // Texts of the effect bits joined with "、", "なし" when none of the seven is set.
    std::string DisplayEffect() const;

    std::int32_t myudID() const { return udID_; }
    std::int32_t mywpID() const { return id_; }
    std::int32_t mywpAdditionalEffect() const { return effect_; }
    std::int16_t mywpAttackType() const { return attackType_; }
    std::int32_t mywpFieldAttack() const { return fieldAttack_; }
    std::int32_t mywpMagicAttack() const { return magicAttack_; }
    std::int32_t mywpAttackPower() const { return attackPower_; }
    std::int16_t mywpType() const { return type_; }
    std::int16_t mywpRange() const { return range_; }

private:
    std::int32_t id_ = 0;
    std::int16_t type_ = 0;
    std::int16_t range_ = 0;
    std::int32_t attackPower_ = 0;
    std::int32_t magicAttack_ = 0;
    std::int32_t fieldAttack_ = 0;
    std::int16_t attackType_ = 0;
    std::int32_t effect_ = 0;
    std::int32_t udID_ = 0;
};

// Weapons are shared, read-only, by the unit types that carry them.
using UnitWeaponRef = std::shared_ptr<const UnitWeapon>;

// Display texts of the code sets, shared by records, windows and the combat log.
std::string WeaponTypeText(int weaponType);          // "" for 0 and unknown codes
std::string AdditionalEffectText(int effectFlags);   // joined with "、", "なし"
std::string OffensiveSkillText(int skillFlags);      // joined with "、", "なし"
std::string DefensiveSkillText(int skillFlags);      // joined with "、", "なし"
std::string FieldTypeText(int fieldType);            // "無" "火" "風" "水" "地" "心"; "" if unknown

}  // namespace vasq::model
