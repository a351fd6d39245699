/*
 * Keeps the changing state of one unit (hit points, condition, disable turns, attack right) on top
 * of a type record that it points to but does not own. A unit starts in reserve through
 * CreateUnitInfo, enters the map through Reset, takes hits through Damage and EffectDamage, and is
 * refreshed by NewTurn. Hits change the condition through the filtered setter, which does not let
 * a unit leave the dead or reserve state; Reset and CreateUnitInfo write the field directly for
 * that reason. Repair cost and display texts are worked out from the current state on request.
 */
#include "model/UnitInformation.h"

#include <algorithm>
#include <limits>

namespace vasq::model {

namespace {

// Texts of the conditions, long and short forms.
constexpr const char* kNotSummoned = "（未召喚）";
constexpr const char* kDead = "（死亡）";
constexpr const char* kPoisoned = "（毒）";
constexpr const char* kWeakened = "（低）";
// The number of disable turns left goes between these two halves.
constexpr const char* kDisabledOpen = "（不";
constexpr const char* kDisabledClose = "）";
constexpr const char* kNormal = "（正常）";
constexpr const char* kShortNotSummoned = "未";
constexpr const char* kShortDead = "死";
constexpr const char* kShortPoisoned = "毒";
constexpr const char* kShortWeakened = "低";
constexpr const char* kShortDisabled = "不";

// Bits of AdditionalEffectFlags.
constexpr std::int32_t kEffectPoison = 1;
constexpr std::int32_t kEffectThread = 2;
constexpr std::int32_t kEffectStun = 4;
constexpr std::int32_t kEffectCurse = 8;
constexpr std::int32_t kEffectPetrify = 16;
constexpr std::int32_t kEffectParalysis = 32;
constexpr std::int32_t kEffectDisease = 64;

// Bits of DefensiveSkillFlags that make a unit immune to effects.
constexpr std::int16_t kImmunePoisonCurse = 1;
constexpr std::int16_t kImmuneThreadStun = 2;
constexpr std::int16_t kImmuneParalysisPetrify = 4;

// Brings a sum made in 64 bits back to 32 by stopping at the limits instead of wrapping.
std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void UnitInformation::CreateUnitInfo(std::int32_t ID, std::int32_t TeamNumber,
                                     const UnitData* UnitInfo, std::int32_t Position) {
    id_ = ID;
    teamNumber_ = static_cast<std::int16_t>(TeamNumber);
    nowPosition_ = Position;
    unitConstantData_ = UnitInfo;
    // Type() follows the pointer stored just above, so that assignment has to come first.
    const UnitData& type = Type();
    name_ = type.myudName();
    restMovePoint_ = type.myudMoveCount();
    hitPoint_ = type.myudHitPoint();
    condition_ = ucNotSummoned;
    disableTurn_ = 0;
    attackAbleFlag_ = false;
}

void UnitInformation::Reset(std::int32_t Position) {
    hitPoint_ = Type().myudHitPoint();
    // Written past the filter, which would ignore the change for a unit in reserve or dead.
    condition_ = ucNormal;
    disableTurn_ = 0;
    attackAbleFlag_ = false;
    nowPosition_ = Position;
}

std::int32_t UnitInformation::Damage(std::int32_t Point) {
    // Subtracting in 64 bits keeps a large heal (negative Point) from overflowing before Clamp32
    // limits it.
    const std::int64_t left = static_cast<std::int64_t>(hitPoint_) - Point;
    // Only real damage kills: a Master left at 0 MP by a payment survives a hit of 0 (and the
    // poison of a type without hit points) and dies to the first point taken.
    if (left > 0 || Point <= 0) {
        hitPoint_ = Clamp32(left);
        return hitPoint_;
    }
    // The filter leaves a reserve unit at -1 here, although its hit points still drop to 0.
    myuuCondition(ucDead);
    hitPoint_ = 0;
    return 0;
}

std::int32_t UnitInformation::ParticipateAttack() {
    attackAbleFlag_ = false;
    return 0;
}

std::int32_t UnitInformation::EffectDamage(std::int32_t AddEffect) {
    if (AddEffect == 0) return 0;
    const std::int16_t skill = Type().myudDefensiveSkill();
    std::int32_t took = 0;
    // Each effect that holds adds its bit to the result and its condition through the filter;
    // disable turns rise to the effect's length, never add up.
    auto apply = [&](std::int32_t effect, std::int16_t condition, std::int32_t turns) {
        if ((AddEffect & effect) == 0) return;
        myuuCondition(condition);
        disableTurn_ = std::max(disableTurn_, turns);
        took += effect;
    };
    // One immunity bit covers a pair of effects: a skill value of 1 stops both poison and curse.
    if ((skill & kImmunePoisonCurse) == 0) {
        apply(kEffectPoison, ucPoisoned, 0);
        apply(kEffectCurse, ucWeakened, 0);
    }
    if ((skill & kImmuneThreadStun) == 0) {
        // The longest effect decides the turns. Thread with stun (6) gives 2 turns and returns 6;
        // adding petrify (22) gives 10 turns. A unit that already has 5 turns left keeps 5 after a
        // thread.
        apply(kEffectThread, ucDisabled, 2);
        apply(kEffectStun, ucDisabled, 1);
    }
    if ((skill & kImmuneParalysisPetrify) == 0) {
        apply(kEffectPetrify, ucDisabled, 10);
        apply(kEffectParalysis, ucDisabled, 6);
    }
    // No immunity bit is asked, so disease weakens even a unit with skill bits 1, 2 and 4 all set.
    apply(kEffectDisease, ucWeakened, 0);
    return took;
}

// The price of the missing hit points plus surcharges based on the price of the full hit points.
// With cost 2, 30 of 50 hit points, poison and 3 disable turns: 40 + 100 / 4 + (100 / 10) * 3 =
// 95. The divisions drop their remainder before multiplying, so a full price below 10 adds nothing
// for disable turns.
std::int32_t UnitInformation::CalcRepairCost() const {
    const double cost = Type().myudUnitCost();
    const std::int64_t maxHp = Type().myudHitPoint();
    const std::int64_t base =
        RoundHalfEven(cost * static_cast<double>(maxHp - hitPoint_));
    const std::int64_t full = RoundHalfEven(cost * static_cast<double>(maxHp));
    std::int64_t total = base;
    if (HasStatus(ucPoisoned)) total += full / 4;
    if (HasStatus(ucWeakened)) total += full / 4;
    if (HasStatus(ucDisabled)) total += (full / 10) * disableTurn_;
    return Clamp32(total);
}

// Returns 1 unless poison acts; then it is what Damage returns, so 0 tells the caller that the
// poison killed the unit.
std::int32_t UnitInformation::NewTurn(bool LoadFlag) {
    attackAbleFlag_ = true;
    restMovePoint_ = Type().myudMoveCount();
    std::int32_t result = 1;
    if (LoadFlag) return result;
    // The bit goes in the same call that brings the count to 0, so a count of 1 ends at this
    // refresh. The subtraction relies on the bit being set: condition 10 (poisoned and disabled)
    // becomes 2.
    if (disableTurn_ > 0) {
        --disableTurn_;
        // Only a living unit carries the disabled bit; a dead or reserve unit keeps its state.
        if (disableTurn_ == 0 && HasStatus(ucDisabled))
            condition_ = static_cast<std::int16_t>(condition_ - ucDisabled);
    }
    // Whole-number division: a type with 45 hit points loses 4 a turn, and one with fewer than 10
    // loses none and cannot die of poison.
    if (HasStatus(ucPoisoned)) result = Damage(Type().myudHitPoint() / 10);
    return result;
}

std::string UnitInformation::DisplayHitPoint() const {
    return std::to_string(hitPoint_) + "/" + std::to_string(Type().myudHitPoint());
}

std::string UnitInformation::DisplayCondition() const {
    // Must precede the bit tests: -1 has every bit set and would otherwise read as dead.
    if (condition_ == ucNotSummoned) return kNotSummoned;
    if ((condition_ & ucDead) != 0) return kDead;
    if (condition_ <= 0) return kNormal;
    std::string text;
    // Several states are shown side by side: condition 14 with 3 turns left gives "（毒）（低）（不3）".
    if ((condition_ & ucPoisoned) != 0) text += kPoisoned;
    if ((condition_ & ucWeakened) != 0) text += kWeakened;
    if ((condition_ & ucDisabled) != 0)
        text += kDisabledOpen + std::to_string(disableTurn_) + kDisabledClose;
    return text;
}

// Tests in the same order as DisplayCondition, but a normal unit gives an empty text. The blank
// after the turn count is part of the result: condition 10 with 3 turns gives "毒不3 ".
std::string UnitInformation::DisplaySimpleCondition() const {
    if (condition_ == ucNotSummoned) return kShortNotSummoned;
    if ((condition_ & ucDead) != 0) return kShortDead;
    if (condition_ <= 0) return {};
    std::string text;
    if ((condition_ & ucPoisoned) != 0) text += kShortPoisoned;
    if ((condition_ & ucWeakened) != 0) text += kShortWeakened;
    if ((condition_ & ucDisabled) != 0) text += kShortDisabled + std::to_string(disableTurn_) + " ";
    return text;
}

void UnitInformation::myuuCondition(std::int16_t value) {
    // Dead and reserve are final for this setter, so a late effect of the same hit cannot turn a
    // killed unit back into a poisoned one.
    if (condition_ == ucDead || condition_ == ucNotSummoned) return;
    switch (value) {
    case ucNotSummoned:
    case ucNormal:
    case ucDead:
        condition_ = value;
        break;
    case ucPoisoned:
    case ucWeakened:
    case ucDisabled:
        // OR keeps the states already present and makes a repeated one harmless: 2 with 8 gives
        // 10, and 2 with 2 stays 2.
        condition_ = static_cast<std::int16_t>(condition_ | value);
        break;
    default:
        break;
    }
}

const UnitData& UnitInformation::Type() const {
    // A unit that was never given a type reads as one with all values zero.
    static const UnitData noType;
    // The fallback lets the other methods use the type without a null check.
    return unitConstantData_ != nullptr ? *unitConstantData_ : noType;
}

bool UnitInformation::HasStatus(std::int16_t bit) const {
    // The comparison shuts out -1, whose set bits would match each status.
    return condition_ > ucDead && (condition_ & bit) != 0;
}

}  // namespace vasq::model
