#pragma once
// One unit type of the catalogue, or one of the four Masters (negative myudID).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/UnitWeapon.h"

namespace vasq::model {

class UnitData {
public:
    // Stores every field; keeps references to WeaponID[0] .. WeaponID[Count - 1].
    // Refuses (false, record unchanged) a Count that is negative, larger than the
    // array, or that would take an empty reference.
    bool initUnitData(std::int32_t ID, const std::string& Name, float Cost, std::int32_t HP,
                      std::int16_t Move, std::int32_t DFP, std::int32_t MGR, std::int16_t FDType,
                      std::int16_t Speed, std::int16_t Size, std::int16_t OSkill,
                      std::int16_t DSkill, const std::string& Text, const std::string& AttackText,
                      std::int32_t ImageNumber, std::int16_t Count,
                      const std::vector<UnitWeaponRef>& WeaponID);

    std::int32_t myudWeaponCount() const { return static_cast<std::int32_t>(weapons_.size()); }
    // The weapon at position ID (0 .. count - 1); nullptr for a position outside the list.
    // The weapon lives at least as long as this record.
    const UnitWeapon* myudWeaponRef(int ID) const;
    std::string DisplayDefensiveSkill() const;
    std::string DisplayOffensiveSkill() const;
    // cost factor x maximum hit points x 2, rounded to nearest, ties to even.
    std::int32_t myudSummonCost() const;

    const std::string& myudAttackText() const { return attackText_; }
    const std::string& myudText() const { return text_; }
    std::int16_t myudDefensiveSkill() const { return defensiveSkill_; }
    std::int16_t myudOffensiveSkill() const { return offensiveSkill_; }
    std::int16_t myudSize() const { return size_; }
    std::int16_t myudSpeed() const { return speed_; }
    std::int16_t myudFieldDefenseType() const { return fieldDefenseType_; }
    std::int32_t myudMagicResist() const { return magicResist_; }
    std::int32_t myudDefensePower() const { return defensePower_; }
    std::int16_t myudMoveCount() const { return moveCount_; }
    std::int32_t myudHitPoint() const { return hitPoint_; }
    float myudUnitCost() const { return unitCost_; }
    const std::string& myudName() const { return name_; }
    std::int32_t myudID() const { return id_; }
    std::int32_t myudImageNumber() const { return imageNumber_; }

    bool IsMaster() const { return id_ < 0; }
    // Defensive skill 8: flies over rock, but not into mist.
    bool IsFlying() const { return (defensiveSkill_ & kFlyingSkill) != 0; }
    static constexpr std::int16_t kFlyingSkill = 8;

private:
    std::int32_t id_ = 0;
    std::string name_;
    float unitCost_ = 0.0f;
    std::int32_t hitPoint_ = 0;
    std::int16_t moveCount_ = 0;
    std::int32_t defensePower_ = 0;
    std::int32_t magicResist_ = 0;
    std::int16_t fieldDefenseType_ = 0;
    std::int16_t speed_ = 0;
    std::int16_t size_ = 0;
    std::int16_t offensiveSkill_ = 0;
    std::int16_t defensiveSkill_ = 0;
    std::string text_;
    std::string attackText_;
    std::int32_t imageNumber_ = 0;
    std::vector<UnitWeaponRef> weapons_;
};

// Records are shared, read-only, by everything that refers to them.
using UnitDataRef = std::shared_ptr<const UnitData>;

// Rounds to the nearest whole number with a half going to the even neighbour.
std::int32_t RoundHalfEven(double value);

}  // namespace vasq::model
