// The combat log: one line per event of a combat's real run.

#include <string>

#include "board/CombatData.h"
#include "model/GlobalStatus.h"
#include "model/UnitData.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

constexpr const char* kArmyOf = "軍の";
constexpr const char* kCannotAct = "はなにもできない。。。";
constexpr const char* kIsDown = "は倒れている。。。";
constexpr const char* kOutOfReach = "の攻撃は届かない。。。";
constexpr const char* kDamageBefore = "は ";
constexpr const char* kDamageAfter = "のダメージ。";
constexpr const char* kNoDamage = "はダメージを受けていない。";
constexpr const char* kFell = "は倒れた。";
constexpr const char* kLineEnd = "\r\n";

struct EffectLine {
    std::int32_t flag;
    const char* text;
};

// In the order the lines are written.
constexpr EffectLine kEffectLines[] = {
    {1, "は毒に犯された。"},   {2, "は糸に絡め取られた。"}, {4, "は朦朧としている。"},
    {8, "は生気を失った。"},   {16, "は石化した。"},        {32, "は全身が麻痺した。"},
    {64, "は病に冒された。"},
};

}  // namespace

std::string CombatData::UnitReference(std::int32_t slot) const {
    const model::UnitInformation& unit = *slots_[slot];
    return status_->sTeamName(unit.myuuTeamNumber()) + kArmyOf + unit.myuuName();
}

void CombatData::WriteActionLog(std::int32_t slot, std::int32_t kind) {
    if (!Present(slot) || status_ == nullptr) return;
    const char* text = nullptr;
    switch (kind) {
    case kActionAttack: text = TypeAt(slot).myudAttackText().c_str(); break;
    case kActionCannotAct: text = kCannotAct; break;
    case kActionDown: text = kIsDown; break;
    case kActionOutOfReach: text = kOutOfReach; break;
    default: return;
    }
    logText_ += UnitReference(slot) + text + kLineEnd;
}

// Applies the weapon's effects too: the effect lines follow what the victim reports, not the
// weapon's flags, and come before the line that it fell.
void CombatData::WriteHitLog(std::int32_t /*attackerSlot*/, std::int32_t victimSlot,
                             std::int32_t damage, bool fell, std::int32_t effectFlags) {
    if (!Present(victimSlot) || status_ == nullptr) return;
    const std::string unit = UnitReference(victimSlot);
    std::string lines = unit;
    if (damage != 0) {
        lines += kDamageBefore + std::to_string(damage) + kDamageAfter;
    } else {
        lines += kNoDamage;
    }
    lines += kLineEnd;
    if (effectFlags != 0) {
        const std::int32_t reported = slots_[victimSlot]->EffectDamage(effectFlags);
        for (const EffectLine& effect : kEffectLines) {
            if (reported & effect.flag) lines += unit + effect.text + kLineEnd;
        }
    }
    if (fell) lines += unit + kFell + kLineEnd;
    logText_ += lines;
}

}  // namespace vasq::board
