/*
 * Resolves one combat without any random element. After Create, MakeCombatResult loads the slots
 * and the attacker's group, then lets ActorInOrder name one actor after another for UnitAct. For
 * each weapon and attempt, UnitAct asks ChooseTarget for a slot, AttackWith widens that slot to
 * the list of victims, and CalcDamage applies the loss and logs it. These steps share shape_,
 * slots_ and initiatingGroup_, which must be set before any of them runs. A dry run stops after
 * choosing targets, so it leaves the units and the log lines alone.
 */
#include "board/CombatData.h"

#include <algorithm>
#include <limits>

#include "board/CombatTables.h"
#include "model/GlobalStatus.h"
#include "model/UnitData.h"
#include "model/UnitInformation.h"
#include "model/UnitWeapon.h"
#include "model/modClassIDGenerator.h"

namespace vasq::board {

using CombatTables::kSlotCount;
using model::GlobalStatus;
using model::UnitData;
using model::UnitInformation;
using model::UnitWeapon;

namespace {

// OffensiveSkillFlags.
constexpr std::int16_t kTwoAttacks = 1;
constexpr std::int16_t kThreeAttacks = 2;
constexpr std::int16_t kSixAttacks = 4;
constexpr std::int16_t kAimHighHitPoints = 8;
constexpr std::int16_t kIgnoreDefence = 16;

// WeaponType.
constexpr std::int16_t kMelee = 1;
constexpr std::int16_t kRanged = 2;
constexpr std::int16_t kArea = 3;
constexpr std::int16_t kPiercing = 4;
constexpr std::int16_t kAntiGroundArea = 5;
constexpr std::int16_t kAntiAirPiercing = 6;
constexpr std::int16_t kWave = 7;

// Slot 5 in the straight shape, slot 4 in the off-axis one.
constexpr std::int32_t AttackerSlot(std::int32_t shape) { return 5 - shape; }

// A status bit of a living unit; the stand-alone values -1 and 1 carry none.
bool HasStatus(const UnitInformation& unit, std::int16_t bit) {
    // The value -1 has every bit set, so without these two tests it would match any status.
    const std::int16_t condition = unit.myuuCondition();
    return condition != model::ucNotSummoned && condition != model::ucDead &&
           (condition & bit) != 0;
}

std::int32_t GroupOf(const UnitInformation& unit) {
    return GlobalStatus::TeamToGroup(unit.myuuTeamNumber());
}

// Clamps before narrowing, so an oversized 64-bit damage sticks at the 32-bit limit instead of
// changing sign.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

CombatData::CombatData() : classDebugId_(model::modClassIDGenerator::NextClassID()) {}

bool CombatData::Create(const ImageLoad& ilBack, const ImageLoad& ilMaster0,
                        const ImageLoad& ilMaster1, const ImageLoad& ilUnit0,
                        const ImageLoad& ilUnit1) {
    ilBack_ = &ilBack;
    ilMaster_[0] = &ilMaster0;
    ilMaster_[1] = &ilMaster1;
    ilUnit_[0] = &ilUnit0;
    ilUnit_[1] = &ilUnit1;
    created_ = true;
    return true;
}

std::int32_t CombatData::MakeCombatResult(std::int32_t FieldType,
                                          const CombatSlots& ParticipateUnit,
                                          GlobalStatus& status, bool TestFlag) {
    // Rejected calls return before anything is touched, so the log and slots of the previous run
    // stay as they were.
    if (!created_ || (FieldType != 0 && FieldType != 1)) return -1;
    logText_.clear();
    shape_ = FieldType;
    for (std::int32_t i = 0; i < kSlotCount; ++i) {
        // Shape 1 does not use slot 0. It is emptied here, and the slot loops further down start
        // at shape_ for the same reason.
        UnitInformation* unit = i < shape_ ? nullptr : ParticipateUnit[i];
        // A unit without its type cannot be on the field; it takes no part.
        slots_[i] = unit != nullptr && unit->myuuUnitConstantData() != nullptr ? unit : nullptr;
    }
    const std::int32_t attacker = AttackerSlot(shape_);
    // Without an attacker there is no attack: nobody acts.
    if (!Present(attacker)) {
        initiatingGroup_ = -1;
        return 0;
    }
    // Fixed once per run: the side of every slot, and with it the direction that counts as
    // forward, is judged against this group.
    initiatingGroup_ = GroupOf(*slots_[attacker]);

    // CalcDamage reaches the field power through this pointer, so it has to be set before the
    // first UnitAct.
    status_ = &status;
    std::int32_t total = 0;
    if (TestFlag) {
        // Only the attacker is asked, and nothing is hit between attempts, so each attempt of a
        // weapon sees the same targets.
        total = UnitAct(attacker, true);
    } else {
        // Positions count from 1 and the first -1 ends the combat. A unit that falls before its
        // turn keeps its position, and UnitAct then logs it as down.
        for (std::int32_t n = 1;; ++n) {
            const std::int32_t actor = ActorInOrder(n);
            if (actor < 0) break;
            total += UnitAct(actor, false);
        }
    }
    status_ = nullptr;
    return total;
}

std::int32_t CombatData::MakeCombatResult(std::int32_t FieldType,
                                          const CombatFormation& ParticipateUnit,
                                          GlobalStatus& status, bool TestFlag) {
    CombatSlots slots{};
    std::transform(ParticipateUnit.begin(), ParticipateUnit.end(), slots.begin(),
                   [](const UnitRef& unit) { return unit.get(); });
    const std::int32_t result = MakeCombatResult(FieldType, slots, status, TestFlag);
    // slots_ holds raw pointers, so the shared references are kept to hold those units alive for
    // the picture. After a rejected call slots_ still names the earlier units, and the earlier
    // references must stay with them.
    if (result >= 0) keptUnits_ = ParticipateUnit;
    return result;
}

bool CombatData::Present(std::int32_t slot) const {
    return slot >= 0 && slot < kSlotCount && slots_[slot] != nullptr;
}

// The slot must be occupied; callers test Present first.
bool CombatData::Alive(std::int32_t slot) const {
    const std::int16_t condition = slots_[slot]->myuuCondition();
    return condition != model::ucDead && condition != model::ucNotSummoned;
}

// Friend and foe are judged from the acting unit's own group.
bool CombatData::EnemyOf(std::int32_t actor, std::int32_t other) const {
    return GroupOf(*slots_[other]) != GroupOf(*slots_[actor]);
}

// Compares groups, not teams, so armies of one group fight on the same side.
bool CombatData::InitiatingSide(std::int32_t slot) const {
    return GroupOf(*slots_[slot]) == initiatingGroup_;
}

const UnitData& CombatData::TypeAt(std::int32_t slot) const {
    return *slots_[slot]->myuuUnitConstantData();
}

// A lower number goes first. It settles ties both in the acting order and in the choice of target.
std::int32_t CombatData::SlotPriority(std::int32_t slot) const {
    if (slot < 0 || slot >= kSlotCount) return -1;
    // Off-axis, the attacker's own units on the two shared cells go first.
    if (shape_ == 1 && (slot == 6 || slot == 7) && Present(slot) && InitiatingSide(slot)) {
        // Slot 7 comes before slot 6.
        return slot == 6 ? 1 : 0;
    }
    return CombatTables::BasePriority(shape_, slot);
}

// The row is picked by the side of the unit measuring, so forward is seen from that unit's side. A
// result of 0 or less means the other slot is not ahead of it.
std::int32_t CombatData::ForwardDistance(std::int32_t from, std::int32_t to) const {
    const auto& row = CombatTables::ForwardRow(shape_, InitiatingSide(from), from);
    return row[to] - row[from];
}

std::int32_t CombatData::ActorInOrder(std::int32_t n) {
    if (!actorOrderBuilt_) {
        actorOrderBuilt_ = true;
        // One entry per occupied slot, preset to -1 so that positions left unfilled end the run.
        actorOrder_.assign(
            std::count_if(slots_.begin() + shape_, slots_.end(),
                          [](const UnitInformation* unit) { return unit != nullptr; }),
            -1);
        std::array<bool, kSlotCount> picked{};
        for (auto& position : actorOrder_) {
            // Starting from speed 0 with no pick: a unit of speed 0 never acts.
            std::int32_t pick = -1;
            std::int32_t pickSpeed = 0;
            for (std::int32_t slot = shape_; slot < kSlotCount; ++slot) {
                if (!Present(slot) || picked[slot]) continue;
                const std::int32_t speed = TypeAt(slot).myudSpeed();
                // Selection by highest speed: with speeds 3, 0 and 5, the passes pick 5, then 3,
                // and the third finds nobody and leaves -1. While pick is -1, its priority is -1
                // too, which is what a tie at speed 0 is compared with.
                if (speed > pickSpeed ||
                    (speed == pickSpeed && SlotPriority(slot) < SlotPriority(pick))) {
                    pick = slot;
                    pickSpeed = speed;
                }
            }
            if (pick < 0) break;
            picked[pick] = true;
            position = pick;
        }
    }
    if (n <= 0 || n > static_cast<std::int32_t>(actorOrder_.size())) return -1;
    return actorOrder_[n - 1];
}

std::int32_t CombatData::UnitAct(std::int32_t slot, bool testFlag) {
    // An order kept from an earlier run may name a slot that is empty now.
    if (!Present(slot)) return 0;
    const UnitInformation& unit = *slots_[slot];
    // The dry run heeds the attack flag but not the disabled status. HasStatus is false for a dead
    // unit, so a dead one with the flag set passes on to the Alive test.
    if (!unit.myuuAttackAbleFlag() || (!testFlag && HasStatus(unit, model::ucDisabled))) {
        if (!testFlag) WriteActionLog(slot, kActionCannotAct);
        return 0;
    }
    if (!Alive(slot)) {
        if (!testFlag) WriteActionLog(slot, kActionDown);
        return 0;
    }

    const UnitData& type = TypeAt(slot);
    const std::int16_t skill = type.myudOffensiveSkill();
    // The bits are tested in rising order, so the largest count wins if several are set. The count
    // applies to each weapon: two weapons with three attempts make up to six attacks.
    std::int32_t attempts = 1;
    if (skill & kTwoAttacks) attempts = 2;
    if (skill & kThreeAttacks) attempts = 3;
    if (skill & kSixAttacks) attempts = 6;

    std::int32_t count = 0;
    for (std::int32_t weapon = type.myudWeaponCount() - 1; weapon >= 0; --weapon) {
        for (std::int32_t attempt = 0; attempt < attempts; ++attempt) {
            // Chosen anew for each attempt, because the one before may have felled the target or
            // changed which enemy has the fewest hit points.
            const std::int32_t target = ChooseTarget(slot, weapon);
            if (target < 0) continue;
            ++count;
            if (testFlag) continue;
            // Written once, ahead of the first hit, so that the action line heads all hit lines of
            // this unit.
            if (count == 1) WriteActionLog(slot, kActionAttack);
            AttackWith(slot, target, weapon);
        }
    }
    if (!testFlag && count == 0) WriteActionLog(slot, kActionOutOfReach);
    return count;
}

// Among the living enemies of the actor that fit, the one with the lowest hit points (the
// highest with the skill that aims high); equal hit points go to the lowest slot priority.
template <typename Fits>
std::int32_t CombatData::ByHitPoints(std::int32_t actor, Fits fits) const {
    const bool aimHigh = (TypeAt(actor).myudOffensiveSkill() & kAimHighHitPoints) != 0;
    std::int32_t best = -1;
    std::int32_t bestHitPoints = 0;
    for (std::int32_t slot = shape_; slot < kSlotCount; ++slot) {
        if (!Present(slot) || !Alive(slot) || !EnemyOf(actor, slot) || !fits(slot)) continue;
        const std::int32_t hitPoints = slots_[slot]->myuuHitPoint();
        const bool better = aimHigh ? hitPoints > bestHitPoints : hitPoints < bestHitPoints;
        // The test for best < 0 takes the first candidate whatever its hit points, since
        // bestHitPoints starts at a mere placeholder. With 30, 20 and 20 hit points the second
        // unit replaces the first, and the third replaces it only with a lower priority number.
        if (best < 0 || better ||
            (hitPoints == bestHitPoints && SlotPriority(slot) < SlotPriority(best))) {
            best = slot;
            bestHitPoints = hitPoints;
        }
    }
    return best;
}

std::int32_t CombatData::ChooseTarget(std::int32_t slot, std::int32_t weapon) const {
    const UnitWeapon* w = TypeAt(slot).myudWeaponRef(weapon);
    if (w == nullptr) return -1;
    const std::int32_t range = w->mywpRange();
    switch (w->mywpType()) {
    case kMelee:
        // The nearest ring that holds an enemy decides, whatever the hit points further on.
        for (std::int32_t k = 1; k <= range; ++k) {
            // Rings start at 1, so a melee weapon does not reach an enemy at distance 0 or less.
            const std::int32_t target =
                ByHitPoints(slot, [&](std::int32_t other) { return ForwardDistance(slot, other) == k; });
            if (target >= 0) return target;
        }
        return -1;
    case kAntiGroundArea:
    case kAntiAirPiercing:
        // Range plays no part for these two types. AttackWith hits every living enemy, so any one
        // of them will do as the target.
        for (std::int32_t other = shape_; other < kSlotCount; ++other) {
            if (Present(other) && Alive(other) && EnemyOf(slot, other)) return other;
        }
        return -1;
    default:
        // Only the upper limit is tested, so enemies at distance 0 or less also count as within
        // range.
        return ByHitPoints(slot, [&](std::int32_t other) { return ForwardDistance(slot, other) <= range; });
    }
}

std::int32_t CombatData::AttackWith(std::int32_t slot, std::int32_t target, std::int32_t weapon) {
    if (!Present(target)) return 0;
    const UnitWeapon* w = TypeAt(slot).myudWeaponRef(weapon);
    if (w == nullptr) return 0;
    const std::int16_t type = w->mywpType();

    std::array<std::int32_t, kSlotCount> victims{};
    std::int32_t victimCount = 0;
    if (type == kMelee || type == kRanged) {
        victims[victimCount++] = target;
    } else if (type == kArea || type == kPiercing || type == kAntiGroundArea ||
               type == kAntiAirPiercing || type == kWave) {
        // Spreading weapons gather living enemies only: an area weapon those sharing the target's
        // area key, a piercing one those sharing its line key, and the remaining types all of
        // them.
        for (std::int32_t other = shape_; other < kSlotCount; ++other) {
            if (!Present(other) || !Alive(other) || !EnemyOf(slot, other)) continue;
            if (type == kArea && CombatTables::AreaKey(shape_, other) !=
                                     CombatTables::AreaKey(shape_, target)) {
                continue;
            }
            if (type == kPiercing && CombatTables::LineKey(shape_, other) !=
                                         CombatTables::LineKey(shape_, target)) {
                continue;
            }
            victims[victimCount++] = other;
        }
    }

    for (std::int32_t i = 0; i < victimCount; ++i) {
        const std::int32_t victim = victims[i];
        const bool flying = TypeAt(victim).IsFlying();
        // Reduction passed to CalcDamage: 0 is full strength, a positive r halves the damage r
        // times, and a negative r leaves a twentieth. From 100 points, r = 2 leaves 25 and r = -1
        // leaves 5.
        std::int32_t r = 0;
        if (type == kWave) r = WaveSpread(target, victim);
        if (type == kAntiGroundArea) r = flying ? -1 : 0;
        if (type == kAntiAirPiercing) r = flying ? 0 : -1;
        CalcDamage(slot, victim, weapon, r);
    }
    return victimCount;
}

// Adds the physical, magic and field parts, then applies the spread reduction. For example, power
// 60 against defence 50 gives 30 and magic 40 against resistance 25 gives 30; a weakened attacker
// halves the 60 to 30, and with no field attack r = 1 leaves 15.
std::int32_t CombatData::CalcDamage(std::int32_t slot, std::int32_t victim, std::int32_t weapon,
                                    std::int32_t r) {
    const UnitData& attackerType = TypeAt(slot);
    const UnitData& victimType = TypeAt(victim);
    // The weapon must exist; AttackWith has already ruled out null.
    const UnitWeapon& w = *attackerType.myudWeaponRef(weapon);

    std::int64_t d = 0;
    if (const std::int64_t power = w.mywpAttackPower(); power != 0) {
        const std::int64_t defence = victimType.myudDefensePower();
        // The skill bypasses only defences of 0 to 99. A negative defence still raises the damage,
        // and one above 100 still turns this part negative: power 50 against 120 gives -10.
        if ((attackerType.myudOffensiveSkill() & kIgnoreDefence) && defence >= 0 && defence <= 99) {
            d += power;
        } else {
            d += (100 - defence) * power / 100;
        }
    }
    if (const std::int64_t magic = w.mywpMagicAttack(); magic != 0) {
        d += (100 - std::int64_t{victimType.myudMagicResist()}) * magic / 100;
    }
    const bool weakened = HasStatus(*slots_[slot], model::ucWeakened);
    // Halved before the field part is added, because the field attack is halved on its own below
    // and would otherwise be cut twice.
    if (weakened) d /= 2;
    if (const std::int32_t field = w.mywpFieldAttack(); field != 0) {
        d += status_->CalcFieldPower(weakened ? field / 2 : field, w.mywpAttackType(),
                                     victimType.myudFieldDefenseType());
    }
    if (r > 0) {
        // The cap of 62 keeps the shifted 1 within a positive 64-bit value.
        d /= std::int64_t{1} << std::min(r, 62);
    } else if (r < 0) {
        d /= 20;
    }

    const std::int32_t damage = Saturate(d);
    // A return of 0 from Damage is taken to mean that the victim fell.
    const bool fell = slots_[victim]->Damage(damage) == 0;
    WriteHitLog(slot, victim, damage, fell, w.mywpAdditionalEffect());
    return damage;
}

// Gives the reduction for one victim of a wave. The target takes full damage, and so does everyone
// if the target stands outside the wave zone. Otherwise a victim outside the zone takes a
// twentieth, and one inside loses half for each step from the target.
std::int32_t CombatData::WaveSpread(std::int32_t target, std::int32_t victim) const {
    if (victim == target) return 0;
    const bool side = InitiatingSide(target);
    if (!CombatTables::InWaveZone(shape_, side, target)) return 0;
    if (!CombatTables::InWaveZone(shape_, side, victim)) return -1;
    return CombatTables::WaveSteps(shape_, side, target, victim);
}

}  // namespace vasq::board
