// The record classes on their own: display texts of the code sets, the summon cost rounding,
// and the refusals of the init methods.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/MapFieldData.h"
#include "model/UnitData.h"
#include "model/UnitWeapon.h"

namespace vasq::model {
namespace {

// Checks the catalogue's record classes on hand-made values, without the built-in tables. Rows of
// CodeCase pair a code with the exact text it must give, for bit sets as well as plain numbers.
// MakeWeapons and MakeUnit build valid records that later tests price, read back or try to
// overwrite with bad input. A refused init must leave the record as it was.
struct CodeCase {
    int code;
    const char* text;
};

// Bit 8 is flying and is shown first although it is the highest; 1, 2 and 4 are the immunities. So
// 11 = 8 + 2 + 1 gives flying and two immunities. Bits from 16 up are ignored: 16 alone reads as
// none.
TEST(CatalogueRecords, DefensiveSkillsShowFlyingFirstThenImmunities) {
    const CodeCase cases[] = {
        {15, "飛行、毒 呪い 無効、糸 朦朧 無効、麻痺 石化 無効"},
        {11, "飛行、毒 呪い 無効、糸 朦朧 無効"},
        {12, "飛行、麻痺 石化 無効"},
        {5, "毒 呪い 無効、麻痺 石化 無効"},
        {0, "なし"},
        {16, "なし"},
        {16 + 2, "糸 朦朧 無効"},
    };
    for (const auto& c : cases) EXPECT_EQ(DefensiveSkillText(c.code), c.text) << c.code;
}

// Bits 1, 2 and 4 give the attack counts, 8 and 16 the other two skills: 20 = 4 + 16. The texts
// are simply joined, so 31 lists all three attack counts, and unknown bits such as 32 + 64 read as
// none.
TEST(CatalogueRecords, OffensiveSkillsJoinSetBitsInOrder) {
    const CodeCase cases[] = {
        {20, "６回攻撃、防御力無視"},
        {17, "２回攻撃、防御力無視"},
        {9, "２回攻撃、高ＨＰ狙い"},
        {31, "２回攻撃、３回攻撃、６回攻撃、高ＨＰ狙い、防御力無視"},
        {0, "なし"},
        {32 + 64, "なし"},
    };
    for (const auto& c : cases) EXPECT_EQ(OffensiveSkillText(c.code), c.text) << c.code;
}

// Seven bits from 1 to 64 are known: 33 = 1 + 32 gives poison and paralysis, and 128 lies outside
// the set.
TEST(CatalogueRecords, WeaponEffectsJoinSetBitsInOrder) {
    const CodeCase cases[] = {
        {33, "毒、麻痺"},
        {127, "毒、糸、朦朧、呪い、石化、麻痺、病気"},
        {4, "朦朧"},
        {64, "病気"},
        {0, "なし"},
        {128, "なし"},
    };
    for (const auto& c : cases) EXPECT_EQ(AdditionalEffectText(c.code), c.text) << c.code;
}

// These codes are plain numbers, not bit sets. An unknown code gives an empty text and not the
// word for none; type 0 is empty too, while element 0 has a text of its own.
TEST(CatalogueRecords, WeaponTypeAndElementTexts) {
    const CodeCase types[] = {{0, ""},         {1, "近接"},     {2, "遠距離"},     {3, "広域"},
                              {4, "貫通"},     {5, "対地広域"}, {6, "対空貫通"},   {7, "波状攻撃"},
                              {8, "特殊"},     {9, ""},         {-1, ""}};
    for (const auto& c : types) EXPECT_EQ(WeaponTypeText(c.code), c.text) << c.code;

    const CodeCase elements[] = {{0, "無"}, {1, "火"}, {2, "風"}, {3, "水"},
                                 {4, "地"}, {5, "心"}, {6, ""},  {-1, ""}};
    for (const auto& c : elements) EXPECT_EQ(FieldTypeText(c.code), c.text) << c.code;
}

TEST(CatalogueRecords, WeaponDisplaysItsOwnCodes) {
    UnitWeapon weapon;
    weapon.initWeaponData(63, 1, 1, 80, 0, 0, 0, 33, 61);
    EXPECT_EQ(weapon.DisplayType(), "近接");
    EXPECT_EQ(weapon.DisplayEffect(), "毒、麻痺");

    // A weapon that was never initialised must already be displayable, with an empty type and no
    // effect.
    UnitWeapon blank;
    EXPECT_EQ(blank.DisplayType(), "");
    EXPECT_EQ(blank.DisplayEffect(), "なし");
}

TEST(CatalogueRecords, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    const struct {
        double value;
        std::int32_t rounded;
    } cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                 {2.4, 2},  {2.6, 3},   {-2.6, -3}, {360.0, 360}, {0.0, 0}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

// Converting a double beyond the int32 range is undefined in C++, so such values must be clamped
// to the nearest limit and NaN turned into 0 before the cast.
TEST(CatalogueRecords, RoundHalfEvenStaysDefinedOutsideTheIntegerRange) {
    EXPECT_EQ(RoundHalfEven(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(RoundHalfEven(-1e12), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

// Passes the array's own size as the count, so the init succeeds. ID 7 and the name "Test" are
// what the refusal test expects to find unchanged. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
UnitData MakeUnit(float cost, std::int32_t hp, const std::vector<UnitWeaponRef>& weapons) {
    UnitData unit;
    EXPECT_TRUE(unit.initUnitData(7, "Test", cost, hp, 3, 10, 20, 1, 24, 2, 9, 12, "説明",
                                  "の攻撃！", 5, static_cast<std::int16_t>(weapons.size()),
                                  weapons));
    return unit;
}

std::vector<UnitWeaponRef> MakeWeapons(int count) {
    std::vector<UnitWeaponRef> weapons;
    for (int i = 0; i < count; ++i) {
        auto weapon = std::make_shared<UnitWeapon>();
        // ID and attack power follow the position, 1 and 10 for the first weapon, 2 and 20 for the
        // second, so a swapped order would show.
        weapon->initWeaponData(i + 1, 1, 1, 10 * (i + 1), 0, 0, 0, 0, 7);
        weapons.push_back(weapon);
    }
    return weapons;
}

// The small rows hit ties: 0.25 x 1 x 2 = 0.5 goes to 0, while 0.75 x 1 x 2 = 1.5 goes to 2.
TEST(CatalogueRecords, SummonCostIsCostTimesHitPointsTimesTwoRoundedHalfEven) {
    const struct {
        float cost;
        std::int32_t hp;
        std::int32_t summon;
    } cases[] = {{1.0f, 180, 360}, {1.5f, 1000, 3000}, {0.25f, 800, 400}, {0.75f, 300, 450},
                 {0.25f, 1, 0},    {0.75f, 1, 2},      {0.25f, 3, 2},     {0.0f, 0, 0}};
    const auto weapons = MakeWeapons(1);
    for (const auto& c : cases) {
        EXPECT_EQ(MakeUnit(c.cost, c.hp, weapons).myudSummonCost(), c.summon)
            << c.cost << " x " << c.hp;
    }
}

TEST(CatalogueRecords, UnitKeepsItsFieldsAndTheFirstCountWeaponsInOrder) {
    auto weapons = MakeWeapons(3);
    UnitData unit;
    // The count is 2 although the array holds three weapons; the third must not be reachable.
    ASSERT_TRUE(unit.initUnitData(-2, "RedMaster", 0.0f, 0, 3, -900, -900, 0, 0, 0, 17, 11,
                                  "マスター", "は呆然としている……", 1, 2, weapons));
    // Bare pointers taken before the array is cleared. They stay valid because the unit holds its
    // own references to the two weapons.
    const UnitWeapon* first = weapons[0].get();
    const UnitWeapon* second = weapons[1].get();
    weapons.clear();  // the caller's array is not kept

    EXPECT_EQ(unit.myudID(), -2);
    EXPECT_TRUE(unit.IsMaster());
    EXPECT_EQ(unit.myudName(), "RedMaster");
    EXPECT_EQ(unit.myudDefensePower(), -900);
    EXPECT_EQ(unit.myudMagicResist(), -900);
    EXPECT_EQ(unit.myudMoveCount(), 3);
    EXPECT_EQ(unit.myudImageNumber(), 1);
    EXPECT_EQ(unit.myudText(), "マスター");
    EXPECT_EQ(unit.myudAttackText(), "は呆然としている……");
    EXPECT_EQ(unit.DisplayOffensiveSkill(), "２回攻撃、防御力無視");
    EXPECT_EQ(unit.DisplayDefensiveSkill(), "飛行、毒 呪い 無効、糸 朦朧 無効");
    EXPECT_EQ(unit.myudWeaponCount(), 2);
    EXPECT_EQ(unit.myudWeaponRef(0), first);
    EXPECT_EQ(unit.myudWeaponRef(1), second);
    EXPECT_EQ(unit.myudWeaponRef(0)->mywpAttackPower(), 10);
    EXPECT_EQ(unit.myudWeaponRef(2), nullptr);
    EXPECT_EQ(unit.myudWeaponRef(-1), nullptr);
}

// The count may not exceed the array or be negative, and no counted entry may be null.
TEST(CatalogueRecords, UnitInitRefusesAWeaponCountTheArrayCannotFill) {
    const auto weapons = MakeWeapons(2);
    std::vector<UnitWeaponRef> withHole = {weapons[0], nullptr};
    const struct {
        std::int16_t count;
        const std::vector<UnitWeaponRef>* array;
    } cases[] = {{3, &weapons}, {-1, &weapons}, {2, &withHole}};

    for (const auto& c : cases) {
        UnitData unit = MakeUnit(1.0f, 100, MakeWeapons(1));
        EXPECT_FALSE(unit.initUnitData(9, "Other", 2.0f, 50, 1, 0, 0, 0, 0, 0, 0, 0, "", "", 0,
                                       c.count, *c.array))
            << c.count;
        // The values of the first init must all still stand, so the check has to come before any
        // field is assigned.
        EXPECT_EQ(unit.myudID(), 7);
        EXPECT_EQ(unit.myudName(), "Test");
        EXPECT_EQ(unit.myudHitPoint(), 100);
        EXPECT_EQ(unit.myudWeaponCount(), 1);
    }
}

TEST(CatalogueRecords, TerrainStoresTheTileNumberGivenAsDecimalText) {
    MapFieldData terrain;
    ASSERT_TRUE(terrain.InitMapData(10, "Rock", "岩場", "r", "岩：飛行ユニットのみしか通行できません",
                                    "6"));
    EXPECT_EQ(terrain.mymdID(), 10);
    EXPECT_EQ(terrain.mymdName(), "Rock");
    EXPECT_EQ(terrain.mymdJName(), "岩場");
    EXPECT_EQ(terrain.mymdShortName(), "r");
    EXPECT_EQ(terrain.mymdText(), "岩：飛行ユニットのみしか通行できません");
    EXPECT_EQ(terrain.mymdImageNumber(), 6);
}

// The whole text must be digits that fit the number: empty text, a letter, a trailing letter, a
// leading blank and an overflow are refused. The values of the first, valid call must then remain.
TEST(CatalogueRecords, TerrainInitRefusesATileNumberThatIsNotDecimal) {
    for (const char* number : {"", "x", "6a", " 6", "99999999999"}) {
        MapFieldData terrain;
        ASSERT_TRUE(terrain.InitMapData(11, "Mist", "霧", "m", "", "7"));
        EXPECT_FALSE(terrain.InitMapData(12, "Wall", "壁", "w", "", number)) << '"' << number << '"';
        EXPECT_EQ(terrain.mymdID(), 11);
        EXPECT_EQ(terrain.mymdName(), "Mist");
        EXPECT_EQ(terrain.mymdImageNumber(), 7);
    }
}

}  // namespace
}  // namespace vasq::model
