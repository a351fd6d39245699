/*
 * Checks the bookkeeping of a game: turn count, gates and units per army, names, and the element
 * and strength stored in the field. Capacity for units follows from gates, so ObtainGate changes
 * what SummonUnit answers, and CalcFieldPower both returns the damage and replaces the stored
 * field for the next call. Create and the two resets each clear a different part of this state.
 * Armies are numbered 0 to 3, and the numbers on either side are refused.
 */
#include "model/GlobalStatus.h"

#include <gtest/gtest.h>

#include <limits>

namespace vasq::model {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(GlobalStatusTest, FreshObjectHasNoGameYet) {
    GlobalStatus status;
    EXPECT_EQ(status.TrunCount(), -1);
    EXPECT_EQ(status.GroupCount(), 0);
    EXPECT_EQ(status.ThisGameMode(), 0);
    EXPECT_EQ(status.MyTeam(), 0);
    EXPECT_EQ(status.FieldPowerCount(), 0);
    EXPECT_EQ(status.FieldPowerType(), 0);
    const char* names[] = {"青", "赤", "黄", "緑"};
    for (int team = 0; team < 4; ++team) {
        EXPECT_FALSE(status.EnableTeam(team));
        EXPECT_EQ(status.RestUnitCount(team), 1);
        EXPECT_EQ(status.GateCount(team), 0);
        EXPECT_EQ(status.sTeamName(team), names[team]);
    }
}

TEST(GlobalStatusTest, EachObjectTakesTheNextInstanceNumber) {
    GlobalStatus first;
    GlobalStatus second;
    // Only the difference is compared, since objects made by other tests may have advanced the
    // same counter.
    EXPECT_EQ(second.ClassDebugID(), first.ClassDebugID() + 1);
}

TEST(GlobalStatusTest, TurnPlusStartsCountingFromZero) {
    // A count of -1 is treated as 0 before the increment, so it gives 1 and not 0.
    for (auto [before, after] : {std::pair{-1, 1}, std::pair{0, 1}, std::pair{5, 6}}) {
        GlobalStatus status;
        status.SetTurnCount(before);
        status.TurnPlus();
        EXPECT_EQ(status.TrunCount(), after) << before;
    }
}

TEST(GlobalStatusTest, SummonUnitAlwaysCountsAndReportsOverflowOfCapacity) {
    GlobalStatus status;
    // The size is counted even when the answer is -1: one unit fills the capacity of 1 that an
    // army without gates has, leaving 0.
    EXPECT_EQ(status.SummonUnit(0, 1), -1);
    EXPECT_EQ(status.UnitCount(0), 1);
    EXPECT_EQ(status.RestUnitCount(0), 0);

    status.ObtainGate(1);
    status.ObtainGate(1);
    EXPECT_EQ(status.RestUnitCount(1), 5);
    EXPECT_EQ(status.SummonUnit(1, 1), 1);
    // Now 4 of 5 are used, leaving 1; the size 3 is not below that, so the answer is -1 although
    // the units fit.
    EXPECT_EQ(status.SummonUnit(1, 3), -1);
    EXPECT_EQ(status.UnitCount(1), 4);
    EXPECT_EQ(status.DeadUnit(1, 3), 1);
    EXPECT_EQ(status.RestUnitCount(1), 4);
}

TEST(GlobalStatusTest, SummonUnitAnswersByTheCapacityLeftAfterTheSummon) {
    // Capacity 5 (two gates): the answer is the new count only while the size stays below what
    // is left after counting it; equal is an overflow, and a summon of the whole rest leaves 0.
    struct Step {
        std::int32_t size, answer, count, rest;
    };
    const Step steps[] = {{1, 1, 1, 4}, {2, -1, 3, 2}, {2, -1, 5, 0}};
    GlobalStatus status;
    status.ObtainGate(2);
    status.ObtainGate(2);
    for (const Step& s : steps) {
        EXPECT_EQ(status.SummonUnit(2, s.size), s.answer) << s.size << " -> " << s.count;
        EXPECT_EQ(status.UnitCount(2), s.count);
        EXPECT_EQ(status.RestUnitCount(2), s.rest);
    }
}

TEST(GlobalStatusTest, ObtainGateMovesGateFromOldOwner) {
    GlobalStatus status;
    EXPECT_EQ(status.ObtainGate(2), 1);
    EXPECT_EQ(status.ObtainGate(1), 1);
    // Without a second argument no army gives up a gate, army 0 included.
    EXPECT_EQ(status.GateCount(0), 0);
    EXPECT_EQ(status.ObtainGate(1, 2), 2);
    EXPECT_EQ(status.GateCount(2), 0);
    // Old and new owner are the same, so loss and gain cancel out and the count stays 2.
    EXPECT_EQ(status.ObtainGate(1, 1), 2);
    EXPECT_EQ(status.GateCount(1), 2);
}

TEST(GlobalStatusTest, ConstantTables) {
    EXPECT_EQ(GlobalStatus::gcArrayNormal(0), 5);
    EXPECT_EQ(GlobalStatus::gcArrayNormal(3), 14);
    EXPECT_EQ(GlobalStatus::gcArrayComplete(2), 10);
    EXPECT_EQ(GlobalStatus::gcArraySelected(1), 9);
    EXPECT_EQ(GlobalStatus::gcArrayNormal(4), -1);
    EXPECT_EQ(GlobalStatus::gcArraySelected(-1), -1);
    for (auto [team, group] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 0}, std::pair{3, 1}})
        EXPECT_EQ(GlobalStatus::TeamToGroup(team), group);
    GlobalStatus status;
    const char* elements[] = {"無", "火", "風", "水", "地", "心"};
    for (int type = 0; type < 6; ++type) EXPECT_EQ(status.DisplayFieldType(type), elements[type]);
    EXPECT_EQ(status.DisplayFieldType(6), "");
}

TEST(GlobalStatusTest, CalcFieldPowerFollowsTheElementCycle) {
    struct Step {
        std::int32_t power, fieldType, defenceType, damage, newType, newCount;
    };
    // The steps share one status, so each starts from the field the step before left. Step 2: wind
    // on a fire field of 10 doubles the old count and the gain, 20 + 20 = 40. Step 3: wind on wind
    // keeps both, 40 + 5 = 45, and a wind defender takes (50 + 40) / 20 = 4. Step 4: mind on wind
    // wipes the field to 0. Step 6: wind on a water field of 8 halves both, 4 + 3 = 7, and the
    // halved 4 joins the damage, 70 + 4 = 74.
    const Step steps[] = {
        {100, 1, 0, 100, 1, 10}, {100, 2, 3, 60, 2, 40}, {50, 2, 2, 4, 2, 45},
        {50, 5, 0, 50, 0, 0},    {80, 3, 0, 80, 3, 8},   {70, 2, 4, 74, 2, 7},
    };
    GlobalStatus status;
    for (const Step& s : steps) {
        EXPECT_EQ(status.CalcFieldPower(s.power, s.fieldType, s.defenceType), s.damage)
            << s.power << "," << s.fieldType << "," << s.defenceType;
        EXPECT_EQ(status.FieldPowerType(), s.newType);
        EXPECT_EQ(status.FieldPowerCount(), s.newCount);
    }
}

TEST(GlobalStatusTest, CalcFieldPowerFromAStoredField) {
    struct Case {
        const char* what;
        std::int32_t count, type, power, fieldType, defenceType, damage, newType, newCount;
    };
    const Case cases[] = {
        {"no element counts as mind", 30, 5, 40, 0, 0, 70, 5, 34},
        // k = 4, a wind hit on a water field: 9 \ 2 + 70 \ 10 \ 2 = 4 + 3, not (9 + 7) \ 2.
        {"count and gain halved apart", 9, 3, 70, 2, 0, 74, 2, 7},
    };
    for (const Case& c : cases) {
        GlobalStatus status;
        status.SetFieldPower(c.count, c.type);
        EXPECT_EQ(status.CalcFieldPower(c.power, c.fieldType, c.defenceType), c.damage) << c.what;
        EXPECT_EQ(status.FieldPowerType(), c.newType) << c.what;
        EXPECT_EQ(status.FieldPowerCount(), c.newCount) << c.what;
    }
}

TEST(GlobalStatusTest, CalcFieldPowerSaturatesTheCount) {
    GlobalStatus status;
    // Wind on fire doubles 2000000000 to 4000000000, beyond 32 bits, so the count and the damage
    // stop at kMax.
    status.SetFieldPower(2000000000, 1);
    EXPECT_EQ(status.CalcFieldPower(10, 2, 0), kMax);
    EXPECT_EQ(status.FieldPowerType(), 2);
    EXPECT_EQ(status.FieldPowerCount(), kMax);
    // LL makes the expected sum 64-bit; in 32 bits kMax + 100 would overflow.
    EXPECT_EQ(status.CalcFieldPower(100, 2, 2), (kMax + 100LL) / 20);
    EXPECT_EQ(status.FieldPowerCount(), kMax);
}

TEST(GlobalStatusTest, SetFieldPowerRefusesBadValues) {
    GlobalStatus status;
    status.SetFieldPower(12, 3);
    // One bad value refuses both: in the second pair 5 is a good count, yet 12 stays.
    for (auto [count, element] : {std::pair{-1, 2}, std::pair{5, 6}, std::pair{5, -1}}) {
        status.SetFieldPower(count, element);
        EXPECT_EQ(status.FieldPowerCount(), 12);
        EXPECT_EQ(status.FieldPowerType(), 3);
    }
}

TEST(GlobalStatusTest, CreateBeginsGameAndKeepsArmiesAndNames) {
    GlobalStatus status;
    status.SetTurnCount(9);
    status.SetFieldPower(12, 3);
    status.SetEnableTeam(1);
    status.ObtainGate(1);
    status.sTeamName(1, "Alice");
    status.MyTeam(2);
    // What was set up for the armies and players beforehand has to survive Create, while turn and
    // field start afresh.
    status.Create(4, 1);
    EXPECT_EQ(status.TrunCount(), -1);
    EXPECT_EQ(status.GroupCount(), 2);
    EXPECT_EQ(status.FieldPowerCount(), 0);
    EXPECT_EQ(status.FieldPowerType(), 0);
    EXPECT_EQ(status.ThisGameMode(), 1);
    EXPECT_TRUE(status.EnableTeam(1));
    EXPECT_EQ(status.GateCount(1), 1);
    EXPECT_EQ(status.sTeamName(1), "Alice");
    EXPECT_EQ(status.MyTeam(), 2);
}

TEST(GlobalStatusTest, ResetsReturnArmiesAndPlayersToTheirStart) {
    GlobalStatus status;
    status.Create(2, 1);
    status.SetEnableTeam(0);
    status.ObtainGate(0);
    status.SummonUnit(0, 2);
    status.sTeamName(0, "Alice");
    status.MyTeam(1);

    status.ResetArmies();
    EXPECT_FALSE(status.EnableTeam(0));
    EXPECT_EQ(status.GateCount(0), 0);
    EXPECT_EQ(status.UnitCount(0), 0);
    EXPECT_EQ(status.sTeamName(0), "Alice");
    EXPECT_EQ(status.MyTeam(), 1);

    status.ResetPlayers();
    EXPECT_EQ(status.sTeamName(0), "青");
    EXPECT_EQ(status.MyTeam(), 0);
    // Neither reset touches the game mode given to Create.
    EXPECT_EQ(status.ThisGameMode(), 1);
}

TEST(GlobalStatusTest, ArmyOutsideTheFourIsRefused) {
    GlobalStatus status;
    for (int team : {-1, 4}) {
        status.SetEnableTeam(team);
        status.sTeamName(team, "X");
        EXPECT_FALSE(status.EnableTeam(team));
        EXPECT_EQ(status.sTeamName(team), "");
        EXPECT_EQ(status.ObtainGate(team), -1);
        EXPECT_EQ(status.SummonUnit(team, 1), -1);
        EXPECT_EQ(status.RestUnitCount(team), -1);
        EXPECT_EQ(status.TeamToGroup(team), -1);
    }
    // A bad old owner refuses the whole move; army 0 does not get its gate.
    EXPECT_EQ(status.ObtainGate(0, 7), -1);
    EXPECT_EQ(status.GateCount(0), 0);
}

}  // namespace
}  // namespace vasq::model
