#pragma once
// One unit of an army during a game: a Master or a deck unit, on the map or in reserve.

#include <cstdint>
#include <string>

#include "model/UnitData.h"

namespace vasq::model {

// Values of myuuCondition: -1, 0 and 1 stand alone; 2, 4 and 8 combine as bits.
enum UnitCondition : std::int16_t {
    ucNotSummoned = -1,
    ucNormal = 0,
    ucDead = 1,
    ucPoisoned = 2,
    ucWeakened = 4,
    ucDisabled = 8,
};

class UnitInformation {
public:
    // Puts the unit in reserve (condition -1) with its type's full hit and move points.
    // The type record is shared with the catalogue and must outlive the unit.
    void CreateUnitInfo(std::int32_t ID, std::int32_t TeamNumber, const UnitData* UnitInfo,
                        std::int32_t Position = -1);
    // Puts the unit on cell Position in full health; move points are kept.
    void Reset(std::int32_t Position);
    // Takes Point hit points away (a negative Point heals, uncapped); returns the hit points left.
    // Real damage (Point above 0) that leaves 0 or less kills the unit: hit points 0, condition 1
    // (when it is alive).
    std::int32_t Damage(std::int32_t Point);
    // Takes away the right to attack this turn; always 0.
    std::int32_t ParticipateAttack();
    // Applies a hit's AdditionalEffectFlags; returns the effect bits that took hold.
    std::int32_t EffectDamage(std::int32_t AddEffect);
    // MP that a full repair costs now.
    std::int32_t CalcRepairCost() const;
    // Refresh at the start of a turn. With LoadFlag (game start or load) only the attack right
    // and the move points are restored; otherwise disable turns count down and poison bites.
    std::int32_t NewTurn(bool LoadFlag = false);

    // A unit whose type is a Master (a negative myudID).
    bool IsMaster() const { return unitConstantData_ && unitConstantData_->IsMaster(); }

    std::string DisplayHitPoint() const;
    std::string DisplayCondition() const;
    std::string DisplaySimpleCondition() const;

    bool myuuAttackAbleFlag() const { return attackAbleFlag_; }
    void myuuAttackAbleFlag(bool value) { attackAbleFlag_ = value; }
    std::int32_t myuuRestMovePoint() const { return restMovePoint_; }
    void myuuRestMovePoint(std::int32_t value) { restMovePoint_ = value; }
    std::int32_t myuuNowPosition() const { return nowPosition_; }
    void myuuNowPosition(std::int32_t value) { nowPosition_ = value; }
    std::int32_t myuuDisableTurn() const { return disableTurn_; }
    void myuuDisableTurn(std::int32_t value) { disableTurn_ = value; }
    std::int16_t myuuCondition() const { return condition_; }
    // Filtered: ignored while dead or not summoned; -1, 0, 1 replace; 2, 4, 8 add their bit;
    // any other value is ignored.
    void myuuCondition(std::int16_t value);
    // For a Master, its army's MP.
    std::int32_t myuuHitPoint() const { return hitPoint_; }
    void myuuHitPoint(std::int32_t value) { hitPoint_ = value; }
    const UnitData* myuuUnitConstantData() const { return unitConstantData_; }
    void myuuUnitConstantData(const UnitData* value) { unitConstantData_ = value; }
    const std::string& myuuName() const { return name_; }
    void myuuName(const std::string& value) { name_ = value; }
    std::int16_t myuuTeamNumber() const { return teamNumber_; }
    void myuuTeamNumber(std::int16_t value) { teamNumber_ = value; }
    std::int32_t myuuID() const { return id_; }
    void myuuID(std::int32_t value) { id_ = value; }

    // Stores the condition past the filter; for restoring a saved game only.
    void SetConditionDirect(std::int16_t value) { condition_ = value; }

private:
    const UnitData& Type() const;
    // A status bit (2, 4 or 8) of a living unit; -1 and 1 carry none.
    bool HasStatus(std::int16_t bit) const;

    std::int32_t id_ = 0;
    std::int16_t teamNumber_ = 0;
    std::string name_;
    std::int32_t nowPosition_ = -1;
    std::int32_t restMovePoint_ = 0;
    std::int32_t hitPoint_ = 0;
    std::int16_t condition_ = ucNotSummoned;
    std::int32_t disableTurn_ = 0;
    bool attackAbleFlag_ = false;
    const UnitData* unitConstantData_ = nullptr;
};

}  // namespace vasq::model
