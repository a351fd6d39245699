// Combat resolution on hand-built formations: acting order, targets, damage, effects, log.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CombatTestField.h"

namespace vasq::board::test {
namespace {

// Builds small formations in a CombatTestField, runs them, and compares the returned attack count,
// hit points, conditions, field power and log text with fixed expectations. Slots are plain
// numbers: in shape 0 (straight) the attacker stands in slot 5 and the target in 7, in shape 1
// (off-axis) in 4 and 9, with 6 and 7 as the shared cells. Units, flags and starting field power
// have to be set before the run, because the fight reads them and then changes them. For the same
// reason table rows each get a fresh field. DryRun only counts possible attacks, while Run fights
// and fills the log.
constexpr std::int16_t kMelee = 1, kRanged = 2, kArea = 3, kPiercing = 4, kAntiGround = 5,
                       kAntiAir = 6, kWave = 7, kSpecial = 8;

// Speed 10 gives this unit a turn. It has no attack text, so its attacks are logged with the
// default "の攻撃！" line. oskill is a set of bits that can be combined.
TypeDescription Actor(std::vector<WeaponDescription> weapons, std::int16_t oskill = 0) {
    return {.name = "A", .speed = 10, .oskill = oskill, .weapons = std::move(weapons)};
}

// A pure victim: with no speed and no weapon it takes no turn and adds no line of its own, so the
// log and the attack count come from the other units alone.
TypeDescription Still(std::string name, std::int32_t hp = 1000) {
    return {.name = std::move(name), .hp = hp};
}

using Tweak = std::function<void(CombatTestField&)>;

// One row of the dry-run table. The shape decides both slots, and the expected value is a number
// of attacks, not of weapons or enemies.
struct DryRunCase {
    const char* name;
    std::int32_t shape;
    std::vector<WeaponDescription> weapons;
    std::int16_t oskill;
    std::int32_t targetArmy;
    Tweak tweak;  // after the attacker and the target are placed
    std::int32_t expected;
};

TEST(CombatDryRun, CountsTheAttacksTheAttackerAloneCouldMake) {
    const WeaponDescription ranged{.type = kRanged, .range = 2, .atp = 10};
    const WeaponDescription melee1{.type = kMelee, .range = 1, .atp = 10};
    const WeaponDescription melee2{.type = kMelee, .range = 2, .atp = 10};
    // Fixed to slot 5, so rows that use it must have shape 0; in shape 1 the attacker stands in
    // slot 4. The rows capture it by reference, which holds because they are run before this
    // function returns.
    const auto attacker = [](CombatTestField& f) -> model::UnitInformation& { return *f.slots[5]; };
    // The attack bits of oskill do not add up: 1 gives two attacks, 2 gives three and 4 gives six,
    // and the largest one set wins, so 3 yields three and 5 yields six. The number applies per
    // weapon, hence 2 x 6 = 12. Condition 8 does not lower the count here, although a real run
    // denies such a unit its attack.
    const DryRunCase cases[] = {
        {"melee of range 1 does not reach two cells ahead", 0, {melee1}, 0, Red, {}, 0},
        {"melee of range 2 does", 0, {melee2}, 0, Red, {}, 1},
        {"a dead enemy is no target", 0, {ranged}, 0, Red,
         [](CombatTestField& f) { f.slots[7]->Damage(1000); }, 0},
        {"an allied army is no target", 0, {ranged}, 0, Yellow, {}, 0},
        {"the other army of the enemy alliance is", 0, {ranged}, 0, Green, {}, 1},
        {"an attacker that has attacked this turn", 0, {ranged}, 0, Red,
         [&](CombatTestField& f) { attacker(f).myuuAttackAbleFlag(false); }, 0},
        {"a disabled attacker still counts", 0, {ranged}, 0, Red,
         [&](CombatTestField& f) { attacker(f).myuuCondition(8); }, 1},
        {"two attacks", 0, {ranged}, 1, Red, {}, 2},
        {"three attacks", 0, {ranged}, 2, Red, {}, 3},
        {"two and three attacks: three", 0, {ranged}, 3, Red, {}, 3},
        {"six attacks", 0, {ranged}, 4, Red, {}, 6},
        {"two and six attacks: six", 0, {ranged}, 5, Red, {}, 6},
        {"six attacks with each of two weapons", 0, {ranged, ranged}, 4, Red, {}, 12},
        {"range 0 reaches an enemy level with or behind the attacker", 0,
         {{.type = kRanged, .range = 0, .atp = 10}}, 0, Red,
         [](CombatTestField& f) { f.Place(4, Red, Still("B")); }, 1},
        {"an empty attacker slot", 0, {ranged}, 0, Red,
         [](CombatTestField& f) { f.slots[5] = nullptr; }, 0},
        {"off-axis, melee of range 2 reaches the target", 1, {melee2}, 0, Red, {}, 1},
        {"off-axis, melee of range 1 does not", 1, {melee1}, 0, Red, {}, 0},
    };
    for (const DryRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        CombatTestField f;
        // Shape 0 gives slot 5 and shape 1 gives slot 4.
        f.Place(5 - c.shape, Blue, Actor(c.weapons, c.oskill));
        f.Place(c.shape == 0 ? 7 : 9, c.targetArmy, Still("T"));
        // A row with {} holds an empty std::function, which tests as false; calling it would throw
        // std::bad_function_call.
        if (c.tweak) c.tweak(f);
        EXPECT_EQ(f.DryRun(c.shape), c.expected);
    }
}

// Uses a weapon that would deal damage, poison and charge the field at once, so a side effect of
// the dry run in any of these would show. The real run afterwards proves that the setup could
// indeed cause them.
TEST(CombatDryRun, ChangesNoUnitNoFieldPowerAndWritesNoLog) {
    CombatTestField f;
    f.Place(5, Blue,
            Actor({{.type = kArea, .range = 2, .atp = 50, .fap = 100, .element = 1, .effect = 1}}));
    f.Place(7, Red, Still("T", 100));
    EXPECT_EQ(f.DryRun(0), 1);
    EXPECT_EQ(f.HitPoints(7), 100);
    EXPECT_EQ(f.slots[7]->myuuCondition(), 0);
    EXPECT_EQ(f.status.FieldPowerType(), 0);
    EXPECT_EQ(f.status.FieldPowerCount(), 0);
    EXPECT_EQ(f.combat.LogText(), "");

    // The real run on the same object then fights, with the order built from its own formation.
    EXPECT_EQ(f.Run(0), 1);
    // The blow deals 50 from atp plus 100 from fap, 150 in all. Hit points stop at 0 rather than
    // going to -50, while the log still gives the full 150.
    EXPECT_EQ(f.HitPoints(7), 0);
    EXPECT_EQ(f.status.FieldPowerType(), 1);
    EXPECT_EQ(f.combat.LogText(), Lines({"青軍のAの攻撃！", "赤軍のTは 150のダメージ。",
                                         "赤軍のTは毒に犯された。", "赤軍のTは倒れた。"}));
}

// One complete battle that ties order, target choice, damage and log together. Changing a speed,
// range or hit point value here shifts later turns too, so the whole expected log has to be traced
// again.
TEST(CombatResolution, FightsInOrderOfSpeedAndLogsEveryEvent) {
    CombatTestField f;
    f.Place(5, Blue,
            {.name = "Knight", .hp = 180, .def = 30, .speed = 10,
             .attackText = "は剣で斬りつけた！", .weapons = {{.type = kMelee, .range = 2, .atp = 80}}});
    // Range 3 reaches both the Orc in 7 and the Goblin in 8. The Archer picks the Goblin for its
    // lower hit points, 50 against 120, and 60 damage fells it.
    f.Place(6, Blue,
            {.name = "Archer", .hp = 100, .def = 10, .speed = 10, .attackText = "は矢を放った！",
             .weapons = {{.type = kRanged, .range = 3, .atp = 60}}});
    // The type itself has 0 hit points, so the unit's own value is set after placing. Without that
    // the Master would not stand at the 300 checked below.
    f.Place(4, Blue, {.name = "Master", .id = -1, .hp = 0, .def = -900, .mgr = -900})
        .myuuHitPoint(300);
    // Range 1 reaches the Archer in slot 6 but not the Knight in 5, so the Archer takes 100 less
    // its 10 percent defence, which is 90.
    f.Place(7, Red,
            {.name = "Orc", .hp = 120, .def = 20, .speed = 8, .attackText = "は斧を振り下ろした！",
             .weapons = {{.type = kMelee, .range = 1, .atp = 100}}});
    f.Place(8, Red,
            {.name = "Goblin", .hp = 50, .speed = 2, .attackText = "は棍棒で殴った！",
             .weapons = {{.type = kMelee, .range = 1, .atp = 40}}});
    // Range 1 finds no enemy from slot 3. The Slime's turn leaves an out-of-reach line but adds
    // nothing to the attack count.
    f.Place(3, Red,
            {.name = "Slime", .hp = 200, .speed = 1, .weapons = {{.type = kMelee, .range = 1, .atp = 5}}});

    // Archer and Knight share speed 10: the middle cell acts before the attacker. The Master
    // (speed 0) never acts; the Goblin falls before its turn comes.
    EXPECT_EQ(f.Run(0), 3);
    // Three attacks are counted: Archer, Knight and Orc. The Knight's 80 against defence 20 gives
    // 64, leaving the Orc 56 of 120. The fallen Goblin still gets a line when its turn comes.
    EXPECT_EQ(f.combat.LogText(), Lines({
                                      "青軍のArcherは矢を放った！",
                                      "赤軍のGoblinは 60のダメージ。",
                                      "赤軍のGoblinは倒れた。",
                                      "青軍のKnightは剣で斬りつけた！",
                                      "赤軍のOrcは 64のダメージ。",
                                      "赤軍のOrcは斧を振り下ろした！",
                                      "青軍のArcherは 90のダメージ。",
                                      "赤軍のGoblinは倒れている。。。",
                                      "赤軍のSlimeの攻撃は届かない。。。",
                                  }));
    EXPECT_EQ(f.HitPoints(8), 0);
    // The Archer's weapon carries no effect, so condition 1 comes from the fall itself.
    EXPECT_EQ(f.slots[8]->myuuCondition(), 1);
    EXPECT_EQ(f.HitPoints(7), 56);
    EXPECT_EQ(f.HitPoints(6), 10);
    EXPECT_EQ(f.HitPoints(5), 180);
    EXPECT_EQ(f.HitPoints(4), 300);
    EXPECT_EQ(f.HitPoints(3), 200);
}

// A row lists the units with their speeds, and the log serves as the record of who acted when.
struct OrderCase {
    const char* name;
    std::int32_t shape;
    std::vector<std::tuple<int, std::int32_t, const char*, std::int16_t>> units;  // slot, army, name, speed
    std::string log;
};

// Speed decides first, and the slot priority of the shape only breaks ties. That priority depends
// on who holds the shared cells: off-axis, friends there act 7 before 6, enemies 6 before 7.
TEST(CombatResolution, EqualSpeedsActInSlotPriority) {
    // In the first row D leads with speed 12 although its slot 9 ranks low, and M with speed 0
    // gets no line at all. In the off-axis rows E comes last with speed 9, whatever its slot.
    const OrderCase cases[] = {
        {"straight: faster first, then middle cell, attacker, lower row, target",
         0,
         {{5, Blue, "A", 10}, {6, Blue, "B", 10}, {7, Red, "C", 10}, {9, Blue, "D", 12},
          {10, Blue, "E", 10}, {4, Blue, "M", 0}},
         Lines({"青軍のDはなにもできない。。。", "青軍のBはなにもできない。。。",
                "青軍のAはなにもできない。。。", "青軍のEはなにもできない。。。",
                "赤軍のCはなにもできない。。。"})},
        {"off-axis: the attacker's own units on the shared cells go first",
         1,
         {{4, Blue, "A", 10}, {6, Blue, "B", 10}, {7, Yellow, "C", 10}, {9, Red, "D", 10},
          {1, Blue, "E", 9}},
         Lines({"黄軍のCはなにもできない。。。", "青軍のBはなにもできない。。。",
                "青軍のAはなにもできない。。。", "赤軍のDはなにもできない。。。",
                "青軍のEはなにもできない。。。"})},
        {"off-axis: enemies on the shared cells keep their places",
         1,
         {{4, Blue, "A", 10}, {6, Red, "B", 10}, {7, Green, "C", 10}, {9, Red, "D", 10},
          {1, Blue, "E", 9}},
         Lines({"赤軍のBはなにもできない。。。", "緑軍のCはなにもできない。。。",
                "青軍のAはなにもできない。。。", "赤軍のDはなにもできない。。。",
                "青軍のEはなにもできない。。。"})},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        CombatTestField f;
        for (const auto& [slot, army, name, speed] : c.units) {
            // Without the attack flag a unit still takes its turn and writes one line but hurts
            // nobody. The log then shows the pure acting order, undisturbed by deaths.
            f.Place(slot, army, {.name = name, .speed = speed}).myuuAttackAbleFlag(false);
        }
        EXPECT_EQ(f.Run(c.shape), 0);
        EXPECT_EQ(f.combat.LogText(), c.log);
    }
}

// Separates three reasons: unable to act, fallen, and nothing in reach. None of them counts as an
// attack.
TEST(CombatResolution, UnitsThatDoNotAttackSayWhy) {
    const WeaponDescription ranged{.type = kRanged, .range = 2, .atp = 10};
    // A unit counts as fallen either through lost hit points or through condition -1 alone, as the
    // fourth row shows. Condition 8 gives the same line as a cleared attack flag.
    const std::pair<const char*, std::function<void(CombatTestField&)>> cases[] = {
        {"青軍のAはなにもできない。。。",
         [&](CombatTestField& f) { f.Place(5, Blue, Actor({ranged})).myuuAttackAbleFlag(false); }},
        {"青軍のAはなにもできない。。。",
         [&](CombatTestField& f) { f.Place(5, Blue, Actor({ranged})).myuuCondition(8); }},
        {"青軍のAは倒れている。。。",
         [&](CombatTestField& f) { f.Place(5, Blue, Actor({ranged})).Damage(1000); }},
        {"青軍のAは倒れている。。。",
         [&](CombatTestField& f) { f.Place(5, Blue, Actor({ranged})).SetConditionDirect(-1); }},
        {"青軍のAの攻撃は届かない。。。",
         [](CombatTestField& f) {
             // The target stands two cells ahead in slot 7, one more than this range covers.
             f.Place(5, Blue, Actor({{.type = kMelee, .range = 1, .atp = 10}}));
         }},
    };
    for (const auto& [line, setup] : cases) {
        SCOPED_TRACE(line);
        CombatTestField f;
        setup(f);
        f.Place(7, Red, Still("T", 100));
        EXPECT_EQ(f.Run(0), 0);
        EXPECT_EQ(f.combat.LogText(), Lines({line}));
        EXPECT_EQ(f.HitPoints(7), 100);
    }
}

// A row places the enemies and names the one slot that should lose hit points.
struct TargetCase {
    const char* name;
    std::int32_t shape;
    WeaponDescription weapon;
    std::int16_t oskill;
    std::vector<std::pair<int, std::int32_t>> enemies;  // slot, hit points
    int expected;
};

// Reach filters first, then hit points decide, then slot priority. Melee adds a step in between:
// an enemy in the nearer ring shuts out the farther one.
TEST(CombatResolution, TargetIsChosenByReachHitPointsAndPriority) {
    const WeaponDescription ranged{.type = kRanged, .range = 2, .atp = 10};
    const WeaponDescription melee2{.type = kMelee, .range = 2, .atp = 10};
    // oskill 8 reverses both keys, not just the hit points: of slots 2 and 7 with 120 each it
    // takes 7, the one of lower priority. In the out-of-range row slot 8 has only 10 hit points,
    // so it would be taken if range were not checked first.
    const TargetCase cases[] = {
        {"equal hit points: the middle cell", 0, ranged, 0, {{2, 100}, {6, 100}, {7, 100}}, 6},
        {"lowest hit points", 0, ranged, 0, {{2, 90}, {6, 100}, {7, 100}}, 2},
        {"aiming high: highest hit points", 0, ranged, 8, {{2, 100}, {6, 100}, {7, 120}}, 7},
        {"aiming high, a tie: lower priority", 0, ranged, 8, {{2, 120}, {6, 100}, {7, 120}}, 7},
        {"out of range is never chosen", 0, ranged, 0, {{8, 10}, {7, 100}}, 7},
        {"melee takes the nearer ring whatever the hit points", 0, melee2, 0, {{6, 200}, {7, 10}}, 6},
        {"melee, second ring by hit points", 0, melee2, 0, {{7, 60}, {2, 50}}, 2},
        {"off-axis, equal hit points: enemy on the first shared cell", 1, ranged, 0,
         {{6, 100}, {7, 100}, {9, 100}}, 6},
        {"off-axis, equal hit points: shared cell before target", 1, ranged, 0,
         {{7, 100}, {9, 100}}, 7},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        CombatTestField f;
        f.Place(5 - c.shape, Blue, Actor({c.weapon}, c.oskill));
        for (const auto& [slot, hp] : c.enemies) f.Place(slot, Red, Still("E", hp));
        EXPECT_EQ(f.Run(c.shape), 1);
        for (const auto& [slot, hp] : c.enemies) {
            // The other enemies are checked as well, so a hit on a second unit fails the row. The
            // 10 damage is undiminished because Still sets no defence.
            EXPECT_EQ(f.HitPoints(slot), slot == c.expected ? hp - 10 : hp) << "slot " << slot;
        }
    }
}

// The order of weapons is visible only because the two deal different damage. Equal values would
// let a reversed loop pass.
TEST(CombatResolution, SeveralAttacksUseTheLastWeaponFirstAndWriteTheAttackTextOnce) {
    CombatTestField f;
    f.Place(5, Blue,
            {.name = "A", .speed = 10, .oskill = 4, .attackText = "は連撃！",
             .weapons = {{.type = kRanged, .range = 2, .atp = 30},
                         {.type = kRanged, .range = 2, .map = 20}}});
    // Resistance 50 halves the second weapon's 20 to 10 and leaves the first weapon's atp of 30
    // alone.
    f.Place(7, Red, {.name = "T", .mgr = 50});
    // Two weapons with six attacks each. The target keeps 760 hit points, so no attempt is lost to
    // its fall.
    EXPECT_EQ(f.Run(0), 12);
    std::string log = Lines({"青軍のAは連撃！"});
    for (int i = 0; i < 6; ++i) log += Lines({"赤軍のTは 10のダメージ。"});
    for (int i = 0; i < 6; ++i) log += Lines({"赤軍のTは 30のダメージ。"});
    EXPECT_EQ(f.combat.LogText(), log);
    EXPECT_EQ(f.HitPoints(7), 1000 - 60 - 180);
}

// With oskill 1 the unit attacks twice. A target kept from the first attempt would waste the
// second on a fallen unit.
TEST(CombatResolution, EachAttemptChoosesItsTargetAfresh) {
    const WeaponDescription ranged{.type = kRanged, .range = 2, .atp = 20};
    {
        CombatTestField f;
        f.Place(5, Blue, Actor({ranged}, 1));
        f.Place(6, Red, Still("L", 10));
        f.Place(7, Red, Still("H", 50));
        EXPECT_EQ(f.Run(0), 2);
        // L has the lower hit points and falls first, then H is chosen. The line for L shows the
        // 20 dealt, not the 10 it had left.
        EXPECT_EQ(f.combat.LogText(),
                  Lines({"青軍のAの攻撃！", "赤軍のLは 20のダメージ。", "赤軍のLは倒れた。",
                         "赤軍のHは 20のダメージ。"}));
    }
    {
        // Nobody is left for the second attempt; the first one counted, so no out-of-reach line.
        CombatTestField f;
        f.Place(5, Blue, Actor({ranged}, 1));
        f.Place(7, Red, Still("L", 10));
        EXPECT_EQ(f.Run(0), 1);
        EXPECT_EQ(f.combat.LogText(),
                  Lines({"青軍のAの攻撃！", "赤軍のLは 20のダメージ。", "赤軍のLは倒れた。"}));
    }
}

// A row fixes the weapon, the state of both units and the field before the hit, and expects the
// damage, its log line and the field afterwards.
struct DamageCase {
    const char* name;
    WeaponDescription weapon;
    std::int16_t oskill;
    bool weakened;
    std::int32_t def, mgr;
    std::int16_t field;
    std::pair<std::int32_t, std::int32_t> fieldBefore;  // count, element
    std::int32_t damage;
    std::string line;
    std::pair<std::int32_t, std::int32_t> fieldAfter;  // count, element
};

// Attack is scaled by (100 - def) / 100 and magic likewise by mgr, then both are added. Weakness
// halves that sum, and the field part comes on top. For atp 80, def 75 and fap 100 with weakness:
// 80 becomes 20, halved to 10, plus 50 from the field makes 60.
TEST(CombatResolution, DamageFollowsDefenceResistanceWeaknessAndFieldPower) {
    const auto atp = [](std::int32_t power) {
        return WeaponDescription{.type = kRanged, .range = 2, .atp = power};
    };
    const auto fap = [](std::int32_t power, std::int16_t element) {
        return WeaponDescription{.type = kRanged, .range = 2, .fap = power, .element = element};
    };
    // Division truncates toward zero, so 33 at half gives 16 and -33 gives -16. oskill 16 removes
    // positive defence up to 99 only: 100 still blocks everything, and -900 still multiplies by
    // ten. A fresh field gains a tenth of the field attack passed on, 10 for 100 and 5 when
    // weakened. A victim of the same element takes a twentieth, yet the field gains its full 10.
    const DamageCase cases[] = {
        {"attack against defence", atp(80), 0, false, 75, 0, 0, {0, 0}, 20, "赤軍のVは 20のダメージ。", {0, 0}},
        {"a Master's defence takes ten times", atp(80), 0, false, -900, 0, 0, {0, 0}, 800, "赤軍のVは 800のダメージ。", {0, 0}},
        {"ignoring defence", atp(80), 16, false, 75, 0, 0, {0, 0}, 80, "赤軍のVは 80のダメージ。", {0, 0}},
        {"ignoring defence up to 99", atp(80), 16, false, 99, 0, 0, {0, 0}, 80, "赤軍のVは 80のダメージ。", {0, 0}},
        {"ignoring defence does not pass 100", atp(80), 16, false, 100, 0, 0, {0, 0}, 0, "赤軍のVはダメージを受けていない。", {0, 0}},
        {"ignoring defence does not spare a Master", atp(80), 16, false, -900, 0, 0, {0, 0}, 800, "赤軍のVは 800のダメージ。", {0, 0}},
        {"magic against resistance", {.type = kRanged, .range = 2, .map = 120}, 0, false, 0, 50, 0, {0, 0}, 60, "赤軍のVは 60のダメージ。", {0, 0}},
        {"magic against a Master", {.type = kRanged, .range = 2, .map = 120}, 0, false, 0, -900, 0, {0, 0}, 1200, "赤軍のVは 1200のダメージ。", {0, 0}},
        {"attack and magic add up", {.type = kRanged, .range = 2, .atp = 80, .map = 120}, 0, false, 75, 50, 0, {0, 0}, 80, "赤軍のVは 80のダメージ。", {0, 0}},
        {"weakness halves both", {.type = kRanged, .range = 2, .atp = 80, .map = 120}, 0, true, 75, 50, 0, {0, 0}, 40, "赤軍のVは 40のダメージ。", {0, 0}},
        {"weakness truncates", atp(7), 0, true, 0, 0, 0, {0, 0}, 3, "赤軍のVは 3のダメージ。", {0, 0}},
        {"weakness truncates toward zero", atp(-7), 0, true, 0, 0, 0, {0, 0}, -3, "赤軍のVは -3のダメージ。", {0, 0}},
        {"negative damage heals", atp(-50), 0, false, 0, 0, 0, {0, 0}, -50, "赤軍のVは -50のダメージ。", {0, 0}},
        {"defence truncates", atp(33), 0, false, 50, 0, 0, {0, 0}, 16, "赤軍のVは 16のダメージ。", {0, 0}},
        {"defence truncates toward zero", atp(-33), 0, false, 50, 0, 0, {0, 0}, -16, "赤軍のVは -16のダメージ。", {0, 0}},
        {"field attack on a fresh field", fap(100, 1), 0, false, 0, 0, 0, {0, 0}, 100, "赤軍のVは 100のダメージ。", {10, 1}},
        {"weakness halves the field attack it passes", fap(100, 1), 0, true, 0, 0, 0, {0, 0}, 50, "赤軍のVは 50のダメージ。", {5, 1}},
        {"field attack is added after the halving", {.type = kRanged, .range = 2, .atp = 80, .fap = 100, .element = 1}, 0, true, 75, 0, 0, {0, 0}, 60, "赤軍のVは 60のダメージ。", {5, 1}},
        {"a victim of the same element", fap(100, 1), 0, false, 0, 0, 1, {0, 0}, 5, "赤軍のVは 5のダメージ。", {10, 1}},
        {"a built-up field of the element before", fap(100, 2), 0, false, 0, 0, 3, {10, 1}, 60, "赤軍のVは 60のダメージ。", {40, 2}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        CombatTestField f;
        f.status.SetFieldPower(c.fieldBefore.first, c.fieldBefore.second);
        auto& actor = f.Place(5, Blue, Actor({c.weapon}, c.oskill));
        // Condition 4 weakens but leaves the unit able to attack, unlike condition 8.
        if (c.weakened) actor.myuuCondition(4);
        // 5000 hit points outlast the largest damage in the table, 1200, so no row gains a line
        // for a fall.
        f.Place(7, Red, {.name = "V", .hp = 5000, .def = c.def, .mgr = c.mgr, .field = c.field});
        EXPECT_EQ(f.Run(0), 1);
        // For negative damage this expects more than the starting value, such as 5050 after -50:
        // healing is not capped at the type's hit points.
        EXPECT_EQ(f.HitPoints(7), 5000 - c.damage);
        EXPECT_EQ(f.combat.LogText(), Lines({"青軍のAの攻撃！", c.line}));
        EXPECT_EQ(f.status.FieldPowerCount(), c.fieldAfter.first);
        EXPECT_EQ(f.status.FieldPowerType(), c.fieldAfter.second);
    }
}

// dskill defaults to 0, so just the rows with flyers need to give it; there the value is 8.
struct Standing {
    int slot;
    std::int32_t army;
    std::int32_t hp;
    std::int16_t dskill = 0;
};

// The actor's slot and army are given separately because one row attacks from the target's side.
struct VictimCase {
    const char* name;
    std::int32_t shape;
    int actorSlot;
    std::int32_t actorArmy;
    WeaponDescription weapon;
    std::vector<Standing> others;
    std::vector<std::pair<int, std::int32_t>> after;  // slot, hit points
};

// The unit aimed at is chosen first, and the weapon type then decides who else is hit and how
// hard. Rows give the intended target the lowest hit points where the choice matters.
TEST(CombatResolution, WeaponTypesChooseTheirVictims) {
    const auto weapon = [](std::int16_t type, std::int16_t range, std::int32_t power) {
        return WeaponDescription{.type = type, .range = range, .atp = power};
    };
    // The wave rows work in whole numbers: 45 hits the target in full, a step away 45 / 2 = 22
    // leaves 478 of 500, two steps 45 / 4 = 11 leaves 489, and outside the zone 45 / 20 = 2 leaves
    // 498. A target that itself stands outside the zone switches this fading off, so all take 45.
    const VictimCase cases[] = {
        {"area, straight: the target and the cell of its column", 0, 5, Blue, weapon(kArea, 2, 100),
         {{2, Red, 100}, {11, Red, 300}, {7, Red, 300}, {6, Red, 300}},
         {{2, 0}, {11, 200}, {7, 300}, {6, 300}}},
        {"area, straight: a middle-row target stands alone", 0, 5, Blue, weapon(kArea, 2, 100),
         {{7, Red, 100}, {2, Red, 300}, {11, Red, 300}, {6, Red, 300}},
         {{7, 0}, {2, 300}, {11, 300}, {6, 300}}},
        {"area, off-axis: the whole column but no friend", 1, 4, Blue, weapon(kArea, 2, 100),
         {{6, Blue, 300}, {7, Red, 100}, {9, Red, 300}},
         {{6, 300}, {7, 0}, {9, 300}}},
        {"piercing, straight: the row of the target", 0, 5, Blue, weapon(kPiercing, 2, 100),
         {{7, Red, 100}, {8, Red, 300}, {2, Red, 300}, {12, Red, 300}},
         {{7, 0}, {8, 200}, {2, 300}, {12, 300}}},
        {"piercing, off-axis: the row of the target but no friend", 1, 4, Blue,
         weapon(kPiercing, 2, 100),
         {{6, Red, 100}, {11, Red, 300}, {9, Red, 300}, {1, Blue, 300}},
         {{6, 0}, {11, 200}, {9, 300}, {1, 300}}},
        {"anti-ground area: a twentieth to flyers", 0, 5, Blue, weapon(kAntiGround, 0, 100),
         {{2, Red, 1000, 8}, {7, Red, 1000}, {12, Red, 1000}},
         {{2, 995}, {7, 900}, {12, 900}}},
        {"anti-air piercing: a twentieth to the others", 0, 5, Blue, weapon(kAntiAir, 0, 100),
         {{2, Red, 1000, 8}, {7, Red, 1000}, {12, Red, 1000}},
         {{2, 900}, {7, 995}, {12, 995}}},
        {"wave, straight: halves a step away, quarters two, a twentieth outside", 0, 5, Blue,
         weapon(kWave, 3, 45),
         {{8, Red, 100}, {7, Red, 500}, {12, Red, 500}, {2, Red, 500}, {6, Red, 500},
          {11, Red, 500}, {1, Red, 500}},
         {{8, 55}, {7, 478}, {12, 478}, {2, 489}, {6, 489}, {11, 489}, {1, 498}}},
        {"wave on a target outside its zone: full damage to all", 0, 5, Blue,
         weapon(kWave, 3, 45),
         {{1, Red, 100}, {7, Red, 500}, {8, Red, 500}},
         {{1, 55}, {7, 455}, {8, 455}}},
        {"wave from the target's side into the attacker's zone", 0, 7, Red, weapon(kWave, 3, 40),
         {{5, Blue, 500}, {4, Blue, 100}, {0, Blue, 500}, {10, Blue, 500}},
         {{4, 60}, {0, 480}, {5, 480}, {10, 490}}},
        {"wave, off-axis", 1, 4, Blue, weapon(kWave, 2, 40),
         {{9, Red, 100}, {6, Red, 500}, {12, Red, 500}, {3, Red, 500}},
         {{9, 60}, {6, 480}, {12, 480}, {3, 498}}},
        {"special weapon: counted, nobody hit", 0, 5, Blue, weapon(kSpecial, 2, 100),
         {{7, Red, 100}},
         {{7, 100}}},
    };
    for (const VictimCase& c : cases) {
        SCOPED_TRACE(c.name);
        CombatTestField f;
        f.Place(c.actorSlot, c.actorArmy, Actor({c.weapon}));
        for (const Standing& s : c.others) {
            f.Place(s.slot, s.army, {.name = "U", .hp = s.hp, .dskill = s.dskill});
        }
        // The result counts attacks, not victims: an area hit on several units is 1, and so is the
        // special weapon that hurts nobody.
        EXPECT_EQ(f.Run(c.shape), 1);
        for (const auto& [slot, hp] : c.after) EXPECT_EQ(f.HitPoints(slot), hp) << "slot " << slot;
    }
}

// The units are placed as 12, 2, 7 but hit as 2, 7, 12, so neither placing order nor hit points
// can explain the log. Units of both enemy armies are struck.
TEST(CombatResolution, VictimsAreHitAndLoggedInSlotOrder) {
    CombatTestField f;
    f.Place(5, Blue, Actor({{.type = kAntiGround, .range = 0, .atp = 100}}));
    f.Place(12, Red, Still("C", 50));
    f.Place(2, Red, {.name = "B", .hp = 1000, .dskill = 8});
    f.Place(7, Green, Still("G"));
    EXPECT_EQ(f.Run(0), 1);
    EXPECT_EQ(f.combat.LogText(),
              Lines({"青軍のAの攻撃！", "赤軍のBは 5のダメージ。", "緑軍のGは 100のダメージ。",
                     "赤軍のCは 100のダメージ。", "赤軍のCは倒れた。"}));
}

// Field power is updated between the victims of a single attack, so the order in which they are
// hit changes their damage.
TEST(CombatResolution, FieldPowerBuildsUpFromVictimToVictim) {
    CombatTestField f;
    f.Place(5, Blue, Actor({{.type = kArea, .range = 2, .fap = 100, .element = 1}}));
    // The lower hit points make this unit the target, and its slot 2 also comes before 11 when the
    // blows are dealt.
    f.Place(2, Red, Still("T", 900));
    f.Place(11, Red, Still("U", 1000));
    EXPECT_EQ(f.Run(0), 1);
    // First hit on a fresh field: 100, count 10; the second adds the count: 110, count 20.
    EXPECT_EQ(f.HitPoints(2), 800);
    EXPECT_EQ(f.HitPoints(11), 890);
    EXPECT_EQ(f.status.FieldPowerType(), 1);
    EXPECT_EQ(f.status.FieldPowerCount(), 20);
}

// The lines exclude the opening attack line, which is the same in the rows and is added in the
// loop.
struct EffectCase {
    const char* name;
    WeaponDescription weapon;
    std::int32_t hp;
    std::int16_t dskill;
    std::vector<std::string> lines;
    std::int16_t condition;
    std::int32_t disableTurns;
};

// A hit logs the damage, then the effects that took hold, then the fall. An effect that is
// resisted is missing from both the log and the condition.
TEST(CombatResolution, HitLinesListTheReportedEffectsBeforeTheFall) {
    // Effects are bits, so 127 sets seven and yields seven lines. In the third row 65 is 64 + 1:
    // dskill 1 blocks the 1, while 64 gets through and leaves condition 4. In the last row 54 is 2
    // + 4 + 16 + 32, and dskill 6 stops all four without reducing the damage. The first row deals
    // exactly the 12 hit points left, which is enough for a fall.
    const EffectCase cases[] = {
        {"falls while poisoned", {.type = kRanged, .range = 2, .atp = 12, .effect = 1}, 12, 0,
         {"赤軍のVは 12のダメージ。", "赤軍のVは毒に犯された。", "赤軍のVは倒れた。"}, 1, 0},
        {"no damage, every effect", {.type = kRanged, .range = 2, .effect = 127}, 100, 0,
         {"赤軍のVはダメージを受けていない。", "赤軍のVは毒に犯された。",
          "赤軍のVは糸に絡め取られた。", "赤軍のVは朦朧としている。", "赤軍のVは生気を失った。",
          "赤軍のVは石化した。", "赤軍のVは全身が麻痺した。", "赤軍のVは病に冒された。"},
         14, 10},
        {"resisted effects leave no line", {.type = kRanged, .range = 2, .effect = 65}, 100, 1,
         {"赤軍のVはダメージを受けていない。", "赤軍のVは病に冒された。"}, 4, 0},
        {"an immune victim only takes the damage",
         {.type = kRanged, .range = 2, .atp = 10, .effect = 54}, 100, 6,
         {"赤軍のVは 10のダメージ。"}, 0, 0},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        CombatTestField f;
        f.Place(5, Blue, Actor({c.weapon}));
        f.Place(7, Red, {.name = "V", .hp = c.hp, .dskill = c.dskill});
        EXPECT_EQ(f.Run(0), 1);
        std::string log = Lines({"青軍のAの攻撃！"});
        for (const std::string& line : c.lines) log += Lines({line});
        EXPECT_EQ(f.combat.LogText(), log);
        EXPECT_EQ(f.slots[7]->myuuCondition(), c.condition);
        EXPECT_EQ(f.slots[7]->myuuDisableTurn(), c.disableTurns);
    }
}

TEST(CombatResolution, ArmyNamesOfTheGameAreUsed) {
    CombatTestField f;
    // Team 0 names the Blue army and team 1 the Red one. The log adds the suffix "軍" itself, so
    // the name is given without it.
    f.status.sTeamName(0, "Alice");
    f.status.sTeamName(1, "ボブ");
    f.Place(5, Blue, Actor({{.type = kRanged, .range = 2, .atp = 10}}));
    f.Place(7, Red, Still("T"));
    f.Run(0);
    EXPECT_EQ(f.combat.LogText(), Lines({"Alice軍のAの攻撃！", "ボブ軍のTは 10のダメージ。"}));
}

// A refused call returns -1, distinct from 0 for a battle without attacks, and must leave the
// units and the previous result untouched.
TEST(CombatResolution, RefusesBeforeCreateAndForAnUnknownShape) {
    CombatTestField f;
    f.Place(5, Blue, Actor({{.type = kRanged, .range = 2, .atp = 10}}));
    f.Place(7, Red, Still("T"));

    // Has not been created, unlike the field's own combat object, and is given a formation that
    // could fight. Both the dry and the real call are refused.
    CombatData uncreated;
    EXPECT_EQ(uncreated.MakeCombatResult(0, f.slots, f.status, true), -1);
    EXPECT_EQ(uncreated.MakeCombatResult(0, f.slots, f.status), -1);
    EXPECT_EQ(f.HitPoints(7), 1000);
    EXPECT_EQ(uncreated.LogText(), "");

    ASSERT_EQ(f.Run(0), 1);
    const std::string log = f.combat.LogText();
    // Setting the attack flag again rules out a spent attacker as the reason why the target stays
    // at 990 below.
    f.slots[5]->myuuAttackAbleFlag(true);
    // The values just outside the two known shapes, 0 and 1.
    for (std::int32_t shape : {-1, 2}) {
        EXPECT_EQ(f.combat.MakeCombatResult(shape, f.slots, f.status), -1);
        EXPECT_EQ(f.combat.MakeCombatResult(shape, f.slots, f.status, true), -1);
    }
    EXPECT_EQ(f.HitPoints(7), 990);
    EXPECT_EQ(f.combat.LogText(), log);
    // The shape of the last successful run survives the refused calls, just like its log.
    EXPECT_EQ(f.combat.Shape(), 0);
}

// An empty attacker slot ends the combat before the first turn, even for units that could fight.
TEST(CombatResolution, NobodyActsWithoutAnAttacker) {
    CombatTestField f;
    f.Place(6, Blue, Still("F", 100));
    // This unit has speed, a weapon and an enemy right beside it in slot 6, so it would attack if
    // turns were taken at all.
    f.Place(7, Red, {.name = "T", .speed = 10, .weapons = {{.type = kMelee, .range = 1, .atp = 50}}});
    EXPECT_EQ(f.Run(0), 0);
    EXPECT_EQ(f.HitPoints(6), 100);
    EXPECT_EQ(f.combat.LogText(), "");
}

}  // namespace
}  // namespace vasq::board::test
