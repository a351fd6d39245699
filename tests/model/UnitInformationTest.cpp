/*
 * Checks the life of one unit on the board: creation in reserve, reset onto a cell, damage,
 * conditions, the start of a turn, repair cost and display texts. Types are built in memory, and a
 * helper puts a unit on the field in a chosen state before the call under test. Conditions are
 * bits (1 dead, 2 poisoned, 8 disabled), with -1 for a unit that is not summoned, so many cases
 * check that this special value survives bit operations.
 */
#include "model/UnitInformation.h"

#include <gtest/gtest.h>

#include <memory>

namespace vasq::model {
namespace {

// Only the arguments that the tests vary are parameters; the rest are fixed fillers. The caller
// owns the type and must keep it alive for as long as a unit points to it.
std::unique_ptr<UnitData> MakeType(const char* name, float cost, std::int32_t hp,
                                   std::int16_t move = 4, std::int16_t defensiveSkill = 0) {
    auto type = std::make_unique<UnitData>();
    type->initUnitData(0, name, cost, hp, move, 10, 10, 1, 5, 1, 0, defensiveSkill, "text",
                       "attacks", 0, 0, {});
    return type;
}

class UnitInformationTest : public ::testing::Test {
protected:
    std::unique_ptr<UnitData> knight_ = MakeType("Knight", 1.0f, 180, 5);
    std::unique_ptr<UnitData> ninja_ = MakeType("Ninja", 1.5f, 100);
    std::unique_ptr<UnitData> slug_ = MakeType("Slug", 0.25f, 800);
    // Cost and maximum hit points are both 0, so tenths and quarters of the maximum come out as 0
    // too.
    std::unique_ptr<UnitData> master_ = MakeType("Master", 0.0f, 0);
    // 155 divides evenly by neither 4 nor 10, so repair costs show where fractions are cut.
    std::unique_ptr<UnitData> odd_ = MakeType("Odd", 1.0f, 155);

    // A unit of the given type on cell 7 with the given hit points and condition.
    UnitInformation OnField(const UnitData& type, std::int32_t hp, std::int16_t condition = 0,
                            std::int32_t disableTurns = 0) {
        UnitInformation unit;
        unit.CreateUnitInfo(3, 1, &type);
        // Reset fills the hit points and clears condition and disable turns, so it has to come
        // before the three setters below.
        unit.Reset(7);
        unit.myuuHitPoint(hp);
        // The checked setter refuses combined values such as 6 or 10, so the starting condition is
        // written directly.
        unit.SetConditionDirect(condition);
        unit.myuuDisableTurn(disableTurns);
        return unit;
    }
};

TEST_F(UnitInformationTest, CreateUnitInfoLeavesUnitInReserveWithFullPoints) {
    UnitInformation unit;
    unit.CreateUnitInfo(3, 2, knight_.get());
    EXPECT_EQ(unit.myuuID(), 3);
    EXPECT_EQ(unit.myuuTeamNumber(), 2);
    EXPECT_EQ(unit.myuuName(), "Knight");
    EXPECT_EQ(unit.myuuNowPosition(), -1);
    EXPECT_EQ(unit.myuuRestMovePoint(), 5);
    EXPECT_EQ(unit.myuuHitPoint(), 180);
    EXPECT_EQ(unit.myuuCondition(), -1);
    EXPECT_EQ(unit.myuuDisableTurn(), 0);
    EXPECT_FALSE(unit.myuuAttackAbleFlag());
    // The unit holds the pointer it was given, not a copy of the type, so the UnitData has to
    // outlive the unit.
    EXPECT_EQ(unit.myuuUnitConstantData(), knight_.get());
}

// The unit starts dead, at 0 points and disabled for 4 turns, so each restored value differs from
// what was there before. Move points are the exception: the 2 left stay 2 instead of going back to
// the knight's 5.
TEST_F(UnitInformationTest, ResetRestoresHealthAndKeepsMovePoints) {
    UnitInformation unit = OnField(*knight_, 0, 1, 4);
    unit.myuuRestMovePoint(2);
    unit.myuuAttackAbleFlag(true);
    unit.Reset(12);
    EXPECT_EQ(unit.myuuHitPoint(), 180);
    EXPECT_EQ(unit.myuuCondition(), 0);
    EXPECT_EQ(unit.myuuDisableTurn(), 0);
    EXPECT_FALSE(unit.myuuAttackAbleFlag());
    EXPECT_EQ(unit.myuuNowPosition(), 12);
    EXPECT_EQ(unit.myuuRestMovePoint(), 2);
}

// Damage returns the hit points left and never goes below 0: 150 taken from 100 gives 0, not -50.
// Reaching 0 replaces the condition with dead, and a negative amount heals, so -20 turns 100 into
// 120.
TEST_F(UnitInformationTest, DamageKillsAtZeroAndHealsWithoutCap) {
    struct Case {
        std::int32_t point;
        std::int32_t left;
        std::int16_t condition;
    };
    for (const Case& c : {Case{100, 0, 1}, Case{150, 0, 1}, Case{99, 1, 0}, Case{-20, 120, 0}}) {
        UnitInformation unit = OnField(*knight_, 100);
        EXPECT_EQ(unit.Damage(c.point), c.left) << c.point;
        EXPECT_EQ(unit.myuuHitPoint(), c.left) << c.point;
        EXPECT_EQ(unit.myuuCondition(), c.condition) << c.point;
    }
}

TEST_F(UnitInformationTest, UnitAtZeroHitPointsDiesOnlyToRealDamage) {
    // A Master that paid its last MP: alive at 0, untouched by a hit of 0 and by the poison of a
    // type without hit points, killed by the first point taken.
    UnitInformation master = OnField(*master_, 0);
    master.myuuHitPoint(0);
    EXPECT_EQ(master.Damage(0), 0);
    EXPECT_EQ(master.myuuCondition(), ucNormal);
    master.myuuCondition(ucPoisoned);
    master.NewTurn();
    EXPECT_EQ(master.myuuCondition(), ucPoisoned);
    EXPECT_EQ(master.Damage(1), 0);
    EXPECT_EQ(master.myuuCondition(), ucDead);
}

TEST_F(UnitInformationTest, DamageToReserveUnitLeavesItNotSummoned) {
    UnitInformation unit;
    unit.CreateUnitInfo(1, 0, knight_.get());
    EXPECT_EQ(unit.Damage(500), 0);
    EXPECT_EQ(unit.myuuHitPoint(), 0);
    // Losing all points must not mark a reserve unit as dead; -1 stays even though the hit points
    // are 0.
    EXPECT_EQ(unit.myuuCondition(), -1);
}

TEST_F(UnitInformationTest, ConditionSetterAddsSingleBitsOnlyToLivingUnits) {
    UnitInformation unit = OnField(*knight_, 100);
    unit.myuuCondition(6);
    // 6 is two bits at once, so the setter ignores it.
    EXPECT_EQ(unit.myuuCondition(), 0);
    unit.myuuCondition(2);
    unit.myuuCondition(4);
    unit.myuuCondition(2);
    // 2 and 4 are combined by bits, so the second 2 changes nothing: the result is 6, not 8.
    EXPECT_EQ(unit.myuuCondition(), 6);
    unit.myuuCondition(0);
    EXPECT_EQ(unit.myuuCondition(), 0);

    // Once the unit is dead, neither 0 nor -1 gets through the setter. Only Reset brings it back.
    unit.myuuCondition(1);
    unit.myuuCondition(0);
    unit.myuuCondition(-1);
    EXPECT_EQ(unit.myuuCondition(), 1);
    unit.Reset(7);
    EXPECT_EQ(unit.myuuCondition(), 0);

    // A defeated army's units go back to reserve, and stay there.
    unit.myuuCondition(-1);
    unit.myuuCondition(8);
    EXPECT_EQ(unit.myuuCondition(), -1);
    // The direct setter skips these rules: it leaves reserve and takes two bits at once.
    unit.SetConditionDirect(3);
    EXPECT_EQ(unit.myuuCondition(), 3);
}

// The effect is a set of bits, and the result holds those that were not resisted. Disable turns
// are the longest of the old and new ones, not their sum. For effect 36 on condition 2, the parts
// are 32 with six turns and 4 with one turn: the condition becomes 2 | 8 = 10 and the turns 6.
TEST_F(UnitInformationTest, EffectDamageTakesHoldUnlessImmune) {
    struct Case {
        std::int16_t skill;
        std::int16_t condition;
        std::int32_t turns;
        std::int32_t effect;
        std::int32_t result;
        std::int16_t newCondition;
        std::int32_t newTurns;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 4, 4, 8, 1},        // stun disables for one turn
        {0, 2, 0, 6, 6, 10, 2},       // thread's two turns win over stun's one
        {0, 8, 6, 2, 2, 8, 6},        // thread on a longer disable keeps the longer one
        {1, 0, 0, 65, 64, 4, 0},      // poison resisted, disease never is
        {15, 0, 0, 33, 0, 0, 0},
        {0, 0, 0, 127, 127, 14, 10},  // petrify's 10 turns win over the shorter effects
        {0, 2, 0, 36, 36, 10, 6},
        {2, 0, 0, 14, 8, 4, 0},       // thread and stun resisted, curse holds
        {4, 0, 3, 48, 0, 0, 3},
        {0, 1, 0, 2, 2, 1, 2},        // a dead unit keeps its condition, not its turns
        {0, -1, 0, 1, 1, -1, 0},
    };
    for (const Case& c : cases) {
        // Declared before the unit, so the type is destroyed after the unit that points to it.
        auto type = MakeType("T", 1.0f, 100, 4, c.skill);
        UnitInformation unit = OnField(*type, 50, c.condition, c.turns);
        EXPECT_EQ(unit.EffectDamage(c.effect), c.result) << c.effect << " skill " << c.skill;
        EXPECT_EQ(unit.myuuCondition(), c.newCondition) << c.effect << " skill " << c.skill;
        EXPECT_EQ(unit.myuuDisableTurn(), c.newTurns) << c.effect << " skill " << c.skill;
        EXPECT_EQ(unit.myuuHitPoint(), 50);
    }
}

// Missing points times the type's cost are rounded half to even: the ninja at 97 of 100 owes 3 x
// 1.5 = 4.5, giving 4, and at 95 owes 7.5, giving 8. Conditions 2 and 4 each add a quarter of the
// full charge, and condition 8 adds a tenth per disable turn. The knight at 100 with condition 8
// for 2 turns owes 80 + 18 x 2 = 116.
TEST_F(UnitInformationTest, RepairCostRoundsHalfToEvenAndAddsConditionCharges) {
    struct Case {
        const UnitData* type;
        std::int32_t hp;
        std::int16_t condition;
        std::int32_t turns;
        std::int32_t cost;
    };
    const Case cases[] = {
        {knight_.get(), 100, 0, 0, 80},  {knight_.get(), 100, 2, 0, 125},
        {knight_.get(), 100, 8, 2, 116}, {knight_.get(), 100, 6, 0, 170},
        {knight_.get(), 180, 14, 3, 144}, {ninja_.get(), 97, 0, 0, 4},
        {ninja_.get(), 95, 0, 0, 8},     {ninja_.get(), 100, 0, 0, 0},
        {slug_.get(), 798, 0, 0, 0},     {slug_.get(), 794, 0, 0, 2},
        // A full charge of 155: each quarter and the tenth are cut before they are added or
        // multiplied (38 + 38, 15 x 3), not after.
        {odd_.get(), 155, 6, 0, 76},     {odd_.get(), 155, 8, 3, 45},
        {odd_.get(), 155, 14, 3, 121},
    };
    for (const Case& c : cases) {
        UnitInformation unit = OnField(*c.type, c.hp, c.condition, c.turns);
        EXPECT_EQ(unit.CalcRepairCost(), c.cost)
            << c.type->myudName() << " hp " << c.hp << " condition " << c.condition;
    }
}

TEST_F(UnitInformationTest, NewTurnCountsDownBeforePoisonBites) {
    UnitInformation unit = OnField(*knight_, 100, 10, 1);
    unit.myuuRestMovePoint(0);
    // The countdown goes from 1 to 0 and removes bit 8 from condition 10, leaving 2. Poison then
    // takes 180 / 10 = 18, and the 82 points left are the return value.
    EXPECT_EQ(unit.NewTurn(), 82);
    EXPECT_EQ(unit.myuuDisableTurn(), 0);
    EXPECT_EQ(unit.myuuCondition(), 2);
    EXPECT_EQ(unit.myuuHitPoint(), 82);
    EXPECT_TRUE(unit.myuuAttackAbleFlag());
    EXPECT_EQ(unit.myuuRestMovePoint(), 5);

    UnitInformation stillDisabled = OnField(*knight_, 100, 8, 3);
    // Without poison the return value is a plain 1, not the hit points.
    EXPECT_EQ(stillDisabled.NewTurn(), 1);
    EXPECT_EQ(stillDisabled.myuuDisableTurn(), 2);
    EXPECT_EQ(stillDisabled.myuuCondition(), 8);
}

TEST_F(UnitInformationTest, NewTurnWithLoadFlagOnlyRefreshesAttackAndMove) {
    UnitInformation unit = OnField(*knight_, 100, 10, 1);
    unit.myuuRestMovePoint(1);
    // With the flag set, countdown and poison are skipped. Both were due here, so running either
    // would change the last three values checked.
    EXPECT_EQ(unit.NewTurn(true), 1);
    EXPECT_TRUE(unit.myuuAttackAbleFlag());
    EXPECT_EQ(unit.myuuRestMovePoint(), 5);
    EXPECT_EQ(unit.myuuHitPoint(), 100);
    EXPECT_EQ(unit.myuuCondition(), 10);
    EXPECT_EQ(unit.myuuDisableTurn(), 1);
}

TEST_F(UnitInformationTest, PoisonTakesATenthOfMaximumHitPoints) {
    struct Case {
        std::int32_t maxHp;
        std::int32_t hp;
        std::int32_t left;
        std::int16_t condition;
    };
    // When poison acts, NewTurn returns the points left. The tenth is taken from the maximum, not
    // from what remains: 20 of 50 loses 5, and 10 of 100 loses 10 and dies. A maximum of 0 gives a
    // tenth of 0, so the last unit keeps its 40 points.
    for (const Case& c : {Case{30, 30, 27, 2}, Case{50, 20, 15, 2}, Case{100, 10, 0, 1},
                          Case{0, 40, 40, 2}}) {
        auto type = MakeType("T", 1.0f, c.maxHp);
        UnitInformation unit = OnField(*type, c.hp, 2);
        EXPECT_EQ(unit.NewTurn(), c.left) << c.maxHp;
        EXPECT_EQ(unit.myuuHitPoint(), c.left) << c.maxHp;
        EXPECT_EQ(unit.myuuCondition(), c.condition) << c.maxHp;
    }
}

TEST_F(UnitInformationTest, CountdownLeavesDeadAndReserveConditionsIntact) {
    // The countdown ends here without bit 8 having been set on purpose. Subtracting 8 from 1 would
    // give -7, and clearing the bit in -1, which has every bit set, would give -9, so both values
    // have to be left alone.
    for (std::int16_t condition : {std::int16_t{1}, std::int16_t{-1}}) {
        UnitInformation unit = OnField(*knight_, 0, condition, 1);
        unit.NewTurn();
        EXPECT_EQ(unit.myuuDisableTurn(), 0);
        EXPECT_EQ(unit.myuuCondition(), condition);
        EXPECT_EQ(unit.myuuHitPoint(), 0);
    }
}

TEST_F(UnitInformationTest, DisplayTexts) {
    struct Case {
        std::int16_t condition;
        std::int32_t turns;
        const char* full;
        const char* simple;
    };
    // Dead hides the other bits, as 3 shows only the death text. The short form has no brackets,
    // ends with a blank after a turn count and is empty for a normal unit.
    const Case cases[] = {
        {14, 3, "（毒）（低）（不3）", "毒低不3 "},
        {3, 0, "（死亡）", "死"},
        {0, 0, "（正常）", ""},
        {-1, 0, "（未召喚）", "未"},
        {8, 12, "（不12）", "不12 "},
    };
    for (const Case& c : cases) {
        UnitInformation unit = OnField(*knight_, 180, c.condition, c.turns);
        EXPECT_EQ(unit.DisplayCondition(), c.full) << c.condition;
        EXPECT_EQ(unit.DisplaySimpleCondition(), c.simple) << c.condition;
    }
    EXPECT_EQ(OnField(*knight_, 180).DisplayHitPoint(), "180/180");
    // The first number is shown as it is, even above the type's maximum of 0.
    EXPECT_EQ(OnField(*master_, 250).DisplayHitPoint(), "250/0");
}

TEST_F(UnitInformationTest, ParticipateAttackTakesAwayTheAttack) {
    UnitInformation unit = OnField(*knight_, 180);
    // Reset leaves the attack flag off, so it has to be switched on first, or the last check would
    // pass without ParticipateAttack doing anything.
    unit.NewTurn(true);
    EXPECT_EQ(unit.ParticipateAttack(), 0);
    EXPECT_FALSE(unit.myuuAttackAbleFlag());
}

}  // namespace
}  // namespace vasq::model
