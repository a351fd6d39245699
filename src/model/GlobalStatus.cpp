/*
 * Keeps the counters and names of up to four armies, the turn counter and the elemental field that
 * hits build up. Per-army calls check the army number before they touch the arrays. Sums of unit
 * sizes and damage are worked out in 64 bits and brought back through Clamp32, so large values
 * stop at the 32-bit limits instead of overflowing. CalcFieldPower both reads and changes the
 * field, so the order of hits affects their damage, and calling it for a mere preview would alter
 * the game.
 */
#include "model/GlobalStatus.h"

#include <limits>

#include "model/UnitWeapon.h"
#include "model/modClassIDGenerator.h"

namespace vasq::model {

namespace {

constexpr std::array<const char*, GlobalStatus::kTeamMax> kDefaultTeamName = {"青", "赤", "黄", "緑"};

// Each army's three tiles are neighbours, in the order complete, normal, selected: army 1 has 7, 8
// and 9.
constexpr std::array<std::int32_t, GlobalStatus::kTeamMax> kArrayNormal = {5, 8, 11, 14};
constexpr std::array<std::int32_t, GlobalStatus::kTeamMax> kArrayComplete = {4, 7, 10, 13};
constexpr std::array<std::int32_t, GlobalStatus::kTeamMax> kArraySelected = {6, 9, 12, 15};
constexpr std::array<std::int32_t, GlobalStatus::kTeamMax> kTeamToGroup = {0, 1, 0, 1};

constexpr std::int32_t kFieldTypeCount = 6;
constexpr std::int64_t kCountMax = std::numeric_limits<std::int32_t>::max();

// The bounds test comes first because indexing the array is unchecked.
std::int32_t Lookup(const std::array<std::int32_t, GlobalStatus::kTeamMax>& table,
                    std::int32_t index) {
    return index >= 0 && index < GlobalStatus::kTeamMax ? table[index] : -1;
}

std::int32_t Clamp32(std::int64_t value) {
    if (value > kCountMax) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

// Names come from ResetPlayers and the remaining fields from their initial values in the class, so
// the turn counter is -1 even before Create.
GlobalStatus::GlobalStatus() : classDebugID_(modClassIDGenerator::NextClassID()) {
    ResetPlayers();
}

std::string GlobalStatus::DisplayFieldType(std::int32_t FieldType) const {
    return FieldTypeText(FieldType);
}

std::int32_t GlobalStatus::RoundNumber(std::int32_t TeamCount) const {
    // Five turns with two armies give 5 / 2 + 1 = 3. The test keeps a zero count from dividing.
    return TeamCount > 0 ? trunCount_ / TeamCount + 1 : 1;
}

bool GlobalStatus::EnableTeam(std::int32_t Team) const {
    return ValidTeam(Team) && enableTeam_[Team];
}

std::int32_t GlobalStatus::GateCount(std::int32_t Team) const {
    return ValidTeam(Team) ? gateCount_[Team] : 0;
}

std::int32_t GlobalStatus::UnitCount(std::int32_t Team) const {
    return ValidTeam(Team) ? unitCount_[Team] : 0;
}

std::string GlobalStatus::sTeamName(std::int32_t Index) const {
    return ValidTeam(Index) ? teamName_[Index] : std::string();
}

void GlobalStatus::sTeamName(std::int32_t Index, const std::string& Name) {
    if (ValidTeam(Index)) teamName_[Index] = Name;
}

std::int32_t GlobalStatus::gcArrayNormal(std::int32_t Index) { return Lookup(kArrayNormal, Index); }

std::int32_t GlobalStatus::gcArrayComplete(std::int32_t Index) {
    return Lookup(kArrayComplete, Index);
}

std::int32_t GlobalStatus::gcArraySelected(std::int32_t Index) {
    return Lookup(kArraySelected, Index);
}

std::int32_t GlobalStatus::TeamToGroup(std::int32_t Team) { return Lookup(kTeamToGroup, Team); }

void GlobalStatus::TurnPlus() {
    // Both -1, as Create leaves it, and 0 become 1 on the next step. At the largest 32-bit value
    // the counter stays put.
    if (trunCount_ < 0) trunCount_ = 0;
    if (trunCount_ < std::numeric_limits<std::int32_t>::max()) ++trunCount_;
}

void GlobalStatus::SetEnableTeam(std::int32_t Team) {
    if (ValidTeam(Team)) enableTeam_[Team] = true;
}

void GlobalStatus::SetDisableTeam(std::int32_t Team) {
    if (ValidTeam(Team)) enableTeam_[Team] = false;
}

std::int32_t GlobalStatus::RestUnitCount(std::int32_t Team) const {
    if (!ValidTeam(Team)) return -1;
    // Three gates and a unit count of 4 leave 3 * 2 + 1 - 4 = 3. The result falls below zero when
    // the count exceeds what the gates allow, for example after a gate is lost.
    return Clamp32(static_cast<std::int64_t>(gateCount_[Team]) * 2 + 1 - unitCount_[Team]);
}

std::int32_t GlobalStatus::SummonUnit(std::int32_t Team, std::int32_t Size) {
    if (!ValidTeam(Team)) return -1;
    unitCount_[Team] = Clamp32(static_cast<std::int64_t>(unitCount_[Team]) + Size);
    return Size < RestUnitCount(Team) ? unitCount_[Team] : -1;
}

std::int32_t GlobalStatus::DeadUnit(std::int32_t Team, std::int32_t Size) {
    if (!ValidTeam(Team)) return -1;
    unitCount_[Team] = Clamp32(static_cast<std::int64_t>(unitCount_[Team]) - Size);
    return unitCount_[Team];
}

std::int32_t GlobalStatus::ObtainGate(std::int32_t ActiveTeam, std::int32_t OldOwner) {
    // Both armies are checked before either count changes, so a refused call leaves the gates as
    // they were.
    if (!ValidTeam(ActiveTeam) || (OldOwner != -1 && !ValidTeam(OldOwner))) return -1;
    ++gateCount_[ActiveTeam];
    if (OldOwner != -1) --gateCount_[OldOwner];
    // Read after both changes, so an army taking a gate from itself gets its unchanged count.
    return gateCount_[ActiveTeam];
}

std::int32_t GlobalStatus::CalcFieldPower(std::int32_t Power, std::int32_t FieldType,
                                          std::int32_t DefenceType) {
    // An element outside the table has no place in the cycle: plain damage, field untouched.
    if (FieldType < 0 || FieldType >= kFieldTypeCount) return Power;

    // Widened because four times a large field count does not fit in 32 bits.
    const std::int64_t power = Power;
    const std::int64_t count = fieldPowerCount_;
    std::int64_t damage = power;
    std::int64_t newCount = 0;
    std::int32_t newType = FieldType;
    // A neutral field adds nothing to the damage; the hit gives it its element and a tenth of its
    // power: 50 leaves 5.
    if (fieldPowerType_ == 0) {
        newCount = power / 10;
    } else {
        // Elements 0 and 5 fall together on the five-step cycle.
        switch ((FieldType - fieldPowerType_ + 5) % 5) {
        case 0:
            damage = count + power;
            // Keeps the field's own element: a hit of element 0 on a field of 5 also lands here
            // and must not turn the field neutral.
            newType = fieldPowerType_;
            newCount = count + power / 10;
            break;
        case 1:
            damage = power + count * 2;
            newCount = count * 2 + (power / 10) * 2;
            break;
        case 2:
            damage = power + count * 4;
            newCount = count * 4 + (power / 10) * 4;
            break;
        // Three steps on, the hit wipes the field and does plain damage.
        case 3:
            newType = 0;
            newCount = 0;
            break;
        default:
            // Four steps on, the field is halved: count 10 and power 50 give damage 55 and count 5
            // + 2 = 7, as each division drops its remainder.
            damage = power + count / 2;
            newCount = count / 2 + (power / 10) / 2;
            break;
        }
    }
    fieldPowerType_ = newType;
    fieldPowerCount_ = static_cast<std::int32_t>(newCount < 0 || newCount > kCountMax ? kCountMax
                                                                                       : newCount);

    // The defender's element changes only the damage; the field was already stored above. Element
    // 0 takes it in full.
    if (DefenceType != 0) {
        switch ((FieldType - DefenceType + 5) % 5) {
        case 0:
            // The same step on the cycle leaves a twentieth: 100 becomes 5. Neighbours in either
            // direction halve it, and the other two steps leave it whole.
            damage = damage * 5 / 100;
            break;
        case 1:
        case 4:
            damage = damage / 2;
            break;
        default:
            break;
        }
    }
    return Clamp32(damage);
}

void GlobalStatus::Create(std::int32_t TeamCount, std::int32_t GameMode) {
    teamCount_ = TeamCount;
    groupCount_ = 2;
    // Below zero means no turn has been played; TurnPlus then goes straight to 1.
    trunCount_ = -1;
    fieldPowerCount_ = 0;
    fieldPowerType_ = 0;
    thisGameMode_ = GameMode;
}

void GlobalStatus::SetFieldPower(std::int32_t count, std::int32_t element) {
    // One bad value refuses both, so count and element never come from different calls.
    if (count < 0 || element < 0 || element >= kFieldTypeCount) return;
    fieldPowerCount_ = count;
    fieldPowerType_ = element;
}

void GlobalStatus::ResetArmies() {
    enableTeam_.fill(false);
    gateCount_.fill(0);
    unitCount_.fill(0);
}

void GlobalStatus::ResetPlayers() {
    for (int team = 0; team < kTeamMax; ++team) teamName_[team] = kDefaultTeamName[team];
    myTeam_ = 0;
}

}  // namespace vasq::model
