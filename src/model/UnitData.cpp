/*
 * Fills and reads the record of one unit type and holds the rounding that its summon cost shares
 * with the repair cost of units. initUnitData checks its weapon list before it stores a value,
 * which lets myudWeaponRef hand out entries without testing them for null. Skill texts are made on
 * request from the stored flags by the text functions of the weapon module.
 */
#include "model/UnitData.h"

#include <cmath>
#include <limits>

namespace vasq::model {

bool UnitData::initUnitData(std::int32_t ID, const std::string& Name, float Cost, std::int32_t HP,
                            std::int16_t Move, std::int32_t DFP, std::int32_t MGR,
                            std::int16_t FDType, std::int16_t Speed, std::int16_t Size,
                            std::int16_t OSkill, std::int16_t DSkill, const std::string& Text,
                            const std::string& AttackText, std::int32_t ImageNumber,
                            std::int16_t Count, const std::vector<UnitWeaponRef>& WeaponID) {
    // Both checks run before the first assignment, so a refused call leaves the old record whole.
    // References beyond Count are neither checked nor kept.
    if (Count < 0 || static_cast<std::size_t>(Count) > WeaponID.size()) return false;
    for (std::int16_t i = 0; i < Count; ++i) {
        if (!WeaponID[static_cast<std::size_t>(i)]) return false;
    }
    id_ = ID;
    name_ = Name;
    unitCost_ = Cost;
    hitPoint_ = HP;
    moveCount_ = Move;
    defensePower_ = DFP;
    magicResist_ = MGR;
    fieldDefenseType_ = FDType;
    speed_ = Speed;
    size_ = Size;
    offensiveSkill_ = OSkill;
    defensiveSkill_ = DSkill;
    text_ = Text;
    attackText_ = AttackText;
    imageNumber_ = ImageNumber;
    // Replaces the earlier list, so a second call does not pile up weapons.
    weapons_.assign(WeaponID.begin(), WeaponID.begin() + Count);
    return true;
}

const UnitWeapon* UnitData::myudWeaponRef(int ID) const {
    if (ID < 0 || static_cast<std::size_t>(ID) >= weapons_.size()) return nullptr;
    return weapons_[static_cast<std::size_t>(ID)].get();
}

std::string UnitData::DisplayDefensiveSkill() const { return DefensiveSkillText(defensiveSkill_); }

std::string UnitData::DisplayOffensiveSkill() const { return OffensiveSkillText(offensiveSkill_); }

std::int32_t UnitData::myudSummonCost() const {
    // The product is formed in double, so large hit points cannot overflow an integer. A cost of
    // 0.25 with 5 hit points gives 2.5, which rounds to 2.
    return RoundHalfEven(static_cast<double>(unitCost_) * hitPoint_ * 2);
}

std::int32_t RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    // floor goes down for negative values too, which keeps the fraction between 0 and 1: -2.5
    // gives -3 and 0.5, and the odd -3 moves up to -2. Likewise 2.5 stays at 2 and 3.5 becomes 4.
    double floor = std::floor(value);
    double fraction = value - floor;
    double rounded = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1;
    // Keep the conversion defined for values no record can hold.
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Infinities end here as well: their fraction is NaN, both comparisons above fail, and the
    // value is clamped to the nearer limit.
    if (rounded < lowest) return std::numeric_limits<std::int32_t>::min();
    if (rounded > highest) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

}  // namespace vasq::model
