// The built-in catalogue: its tables, the terrain-code dictionary, the refusal of bad indexes,
// and the invariants that the balance data keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/InitializeData.h"

namespace vasq::model {
namespace {

// ID, type, range, attack, magic, elemental, element, effect, owner.
using WeaponFields = std::array<int, 9>;
// Puts the numeric columns into one array, so a whole row is compared in one check and a failure
// prints all of it. The order must match the row literals below; the last entry is the ID of the
// owning unit type.
WeaponFields Fields(const UnitWeapon& w) {
    return {w.mywpID(),          w.mywpType(),       w.mywpRange(),
            w.mywpAttackPower(), w.mywpMagicAttack(), w.mywpFieldAttack(),
            w.mywpAttackType(),  w.mywpAdditionalEffect(), w.myudID()};
}

// ID, HP, move, defence, magic resistance, element, speed, size, skills, picture.
using UnitFields = std::array<int, 11>;
// The same for a unit row. Cost, summon cost, texts and weapons are not in the array and need
// checks of their own.
UnitFields Fields(const UnitData& u) {
    return {u.myudID(),           u.myudHitPoint(),       u.myudMoveCount(),
            u.myudDefensePower(), u.myudMagicResist(),    u.myudFieldDefenseType(),
            u.myudSpeed(),        u.myudSize(),           u.myudOffensiveSkill(),
            u.myudDefensiveSkill(), u.myudImageNumber()};
}

// Shares one catalogue among the tests of the suite. It is built before the first test and deleted
// after the last, and tests reach it through a const reference, so none can disturb another. Tests
// about construction or lifetime build catalogues of their own.
class Catalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() { catalogue_ = new InitializeData(); }
    static void TearDownTestSuite() {
        delete catalogue_;
        catalogue_ = nullptr;
    }

    static const InitializeData& Data() { return *catalogue_; }

    // Every weapon reachable through the unit types, by weapon ID.
    static std::map<int, const UnitWeapon*> WeaponsById() {
        std::map<int, const UnitWeapon*> weapons;
        // The upper bound is the last valid index, hence <=. Master units are left out on purpose
        // of uniqueness: their weapon also has ID 0 and would clash with the blank weapon of unit
        // type 0.
        for (int id = 0; id <= Data().UboundOfUnitData(); ++id) {
            auto unit = Data().UnitData(id);
            for (int i = 0; i < unit->myudWeaponCount(); ++i) {
                const UnitWeapon* weapon = unit->myudWeaponRef(i);
                // emplace reports false when the ID is already present, so a weapon listed under
                // two unit types, or twice under one, fails the calling test.
                EXPECT_TRUE(weapons.emplace(weapon->mywpID(), weapon).second)
                    << "weapon " << weapon->mywpID() << " listed twice";
            }
        }
        return weapons;
    }

    // Keeps the order in which the unit holds its weapons, so a comparison checks the order as
    // well as the set.
    static std::vector<int> WeaponIds(const UnitData& unit) {
        std::vector<int> ids;
        for (int i = 0; i < unit.myudWeaponCount(); ++i) ids.push_back(unit.myudWeaponRef(i)->mywpID());
        return ids;
    }

    static InitializeData* catalogue_;
};

InitializeData* Catalogue::catalogue_ = nullptr;

// These are last valid indexes and not sizes: 3 means four masters, 14 fifteen terrains and 65
// sixty-six unit types, counting row 0.
TEST_F(Catalogue, BoundsAreFixed) {
    EXPECT_EQ(Data().UboundOfMasterData(), 3);
    EXPECT_EQ(Data().UboundOfMapFieldData(), 14);
    EXPECT_EQ(Data().UboundOfUnitData(), 65);
}

// A bad index yields null on either side of the range; 4, 15 and 66 are the first values past each
// end.
TEST_F(Catalogue, IndexesOutsideTheBoundsAreRefused) {
    for (int index : {-1, 4, 100}) EXPECT_EQ(Data().MasterData(index), nullptr) << index;
    for (int index : {-1, 15, 100}) EXPECT_EQ(Data().MapFieldData(index), nullptr) << index;
    for (int index : {-1, 66, 100}) EXPECT_EQ(Data().UnitData(index), nullptr) << index;

    for (int i = 0; i <= Data().UboundOfMasterData(); ++i) EXPECT_NE(Data().MasterData(i), nullptr);
    for (int i = 0; i <= Data().UboundOfMapFieldData(); ++i)
        EXPECT_NE(Data().MapFieldData(i), nullptr);
    for (int i = 0; i <= Data().UboundOfUnitData(); ++i) EXPECT_NE(Data().UnitData(i), nullptr);
}

TEST_F(Catalogue, EveryCatalogueTakesTheNextInstanceNumber) {
    InitializeData first;
    InitializeData second;
    EXPECT_GT(first.ClassDebugID(), 0);
    // Compares the two numbers with each other instead of with a fixed value, because the suite's
    // own catalogue has already taken one. No other catalogue may be built between the two.
    EXPECT_EQ(second.ClassDebugID(), first.ClassDebugID() + 1);
}

// The references must keep their records alive by themselves. The inner block destroys the
// catalogue before anything is read, and the dragon's weapons and the dictionary have to survive
// along with the rows.
TEST_F(Catalogue, RecordsOutliveTheCatalogue) {
    UnitDataRef dragon;
    UnitDataRef master;
    MapFieldDataRef wall;
    TerrainDictionaryRef dictionary;
    {
        InitializeData catalogue;
        dragon = catalogue.UnitData(6);
        master = catalogue.MasterData(1);
        wall = catalogue.MapFieldData(12);
        dictionary = catalogue.GetdicName2Index();
    }
    EXPECT_EQ(dragon->myudName(), "RedDragon");
    ASSERT_EQ(dragon->myudWeaponCount(), 3);
    EXPECT_EQ(dragon->myudWeaponRef(2)->mywpAttackPower(), 500);
    EXPECT_EQ(master->myudWeaponRef(0)->mywpType(), 1);
    EXPECT_EQ(wall->mymdJName(), "壁");
    EXPECT_EQ(dictionary->Lookup("w"), 12);
}

// Codes are case-sensitive: "R" is terrain 3 and "r" terrain 10, while "W" is unknown. An unknown
// code gives 0, the same as the empty code, so a caller cannot tell a wrong code from plain
// ground.
TEST_F(Catalogue, DictionaryMapsCodesWithCaseAndMissingCodesToPlainGround) {
    const struct {
        const char* code;
        int terrain;
    } cases[] = {{"", 0},  {"N", 1}, {"B", 2},  {"R", 3},  {"Y", 4},  {"G", 5},
                 {"r", 10}, {"m", 11}, {"w", 12}, {"n", 0},  {"b", 0},  {"W", 0},
                 {"M", 0},  {"RR", 0}, {" ", 0},  {"x", 0}};
    auto dictionary = Data().GetdicName2Index();
    for (const auto& c : cases) EXPECT_EQ(dictionary->Lookup(c.code), c.terrain) << '"' << c.code << '"';
    // Compares the references themselves, so an equal copy would fail.
    EXPECT_EQ(Data().GetdicName2Index(), dictionary) << "shared, not a copy";
    EXPECT_EQ(dictionary->Lookup("n"), 0) << "a lookup adds nothing";
}

TEST_F(Catalogue, TerrainRowsMatchTheirIdsAndCodes) {
    auto dictionary = Data().GetdicName2Index();
    // The terrains that a code can name. The other rows must carry an empty short name, or the
    // dictionary and the table would disagree.
    const std::set<int> withCode = {0, 1, 2, 3, 4, 5, 10, 11, 12};
    for (int id = 0; id <= Data().UboundOfMapFieldData(); ++id) {
        auto terrain = Data().MapFieldData(id);
        EXPECT_EQ(terrain->mymdID(), id);
        // Row 0 is taken out because its code is the empty text, which the other branch checks.
        if (withCode.count(id) != 0 && id != 0) {
            EXPECT_FALSE(terrain->mymdShortName().empty()) << id;
            EXPECT_EQ(dictionary->Lookup(terrain->mymdShortName()), id) << id;
        } else {
            EXPECT_EQ(terrain->mymdShortName(), "") << id;
        }
    }
    // Rows 6 to 9 repeat the names and the picture of row 1 but have no description and, by the
    // check above, no code.
    for (int id = 6; id <= 9; ++id) {
        auto gate = Data().MapFieldData(id);
        EXPECT_EQ(gate->mymdName(), "NeutralGate");
        EXPECT_EQ(gate->mymdJName(), "魔法陣（中立）");
        EXPECT_EQ(gate->mymdText(), "");
        EXPECT_EQ(gate->mymdImageNumber(), 1);
    }
}

// The tile number is a column of its own and not the ID: Rock has ID 10 and tile 6. Rows 13 and 14
// reuse tile 0.
TEST_F(Catalogue, TerrainRowsCarryTheirTexts) {
    const struct {
        int id;
        const char* name;
        const char* jName;
        const char* text;
        int tile;
    } cases[] = {
        {0, "Normal", "平地", "普通の地形：特に何もなし", 0},
        {1, "NeutralGate", "魔法陣（中立）", "魔法陣：獲得すればＭＰ回復率アップ", 1},
        {3, "RedGate", "魔法陣（赤）", "魔法陣：赤軍がすでに獲得している魔法陣です", 3},
        {5, "GreenGate", "魔法陣（緑）", "魔法陣：緑軍がすでに獲得している魔法陣です", 5},
        {10, "Rock", "岩場", "岩：飛行ユニットのみしか通行できません", 6},
        {11, "Mist", "霧", "霧：飛行ユニットは侵入不可", 7},
        {12, "Wall", "壁", "壁：ユニットの侵入不可", 8},
        {13, "Holl", "穴", "", 0},
        {14, "Metal", "鉄", "", 0},
    };
    for (const auto& c : cases) {
        auto terrain = Data().MapFieldData(c.id);
        EXPECT_EQ(terrain->mymdName(), c.name) << c.id;
        EXPECT_EQ(terrain->mymdJName(), c.jName) << c.id;
        EXPECT_EQ(terrain->mymdText(), c.text) << c.id;
        EXPECT_EQ(terrain->mymdImageNumber(), c.tile) << c.id;
    }
}

TEST_F(Catalogue, MastersShareOneMeleeWeaponAndCostNothing) {
    const char* names[] = {"BlueMaster", "RedMaster", "YellowMaster", "GreenMaster"};
    // Taken from the first master as the reference; the loop then compares pointers, so four equal
    // but separate weapons would fail.
    const UnitWeapon* shared = Data().MasterData(0)->myudWeaponRef(0);
    ASSERT_NE(shared, nullptr);
    for (int army = 0; army <= 3; ++army) {
        auto master = Data().MasterData(army);
        EXPECT_TRUE(master->IsMaster());
        EXPECT_EQ(master->myudName(), names[army]);
        // Master IDs are negative and shifted by one, so that army 0 does not collide with unit
        // type 0: army 2 has ID -3. The last column, the picture, is the army number itself.
        EXPECT_EQ(Fields(*master), (UnitFields{-(army + 1), 0, 3, -900, -900, 0, 0, 0, 0, 0, army}));
        EXPECT_EQ(master->myudUnitCost(), 0.0f);
        EXPECT_EQ(master->myudSummonCost(), 0);
        EXPECT_EQ(master->myudText(), "マスター");
        EXPECT_EQ(master->myudAttackText(), "は呆然としている……");
        EXPECT_EQ(master->myudWeaponCount(), 1);
        EXPECT_EQ(master->myudWeaponRef(0), shared) << army;
    }
    EXPECT_EQ(Data().MasterData(2)->myudName(), "YellowMaster");
    EXPECT_EQ(Data().MasterData(2)->myudID(), -3);

    EXPECT_EQ(Fields(*shared), (WeaponFields{0, 1, 1, 0, 0, 0, 0, 0, 0}));
    // Both weapons have ID 0, so the ID does not tell them apart. The masters' weapon has type 1
    // and range 1, where the blank one has zeros.
    EXPECT_NE(shared, Data().UnitData(0)->myudWeaponRef(0)) << "not the blank row of the table";
}

// Row 0 is a real record and not null, so code that reads it needs no special case. UnitFields{}
// and WeaponFields{} are arrays of zeros, which means every numeric column is 0.
TEST_F(Catalogue, PlaceholderUnitTypeHoldsTheBlankWeapon) {
    auto unit = Data().UnitData(0);
    EXPECT_EQ(unit->myudName(), "_");
    EXPECT_EQ(unit->myudText(), "－");
    EXPECT_EQ(unit->myudAttackText(), "－");
    EXPECT_EQ(unit->myudUnitCost(), 0.0f);
    EXPECT_EQ(Fields(*unit), UnitFields{});
    ASSERT_EQ(unit->myudWeaponCount(), 1);

    const UnitWeapon* blank = unit->myudWeaponRef(0);
    EXPECT_EQ(Fields(*blank), WeaponFields{});
    EXPECT_EQ(blank->DisplayType(), "");
    EXPECT_EQ(blank->DisplayEffect(), "なし");
}

// The weapon and summon columns of the unit-type table; the catalogue derives both.
const struct {
    int id;
    // Weapon IDs in the order the unit must hold them. Extra weapons have IDs from a later part of
    // the table, such as 69 and 70 for unit type 6.
    std::vector<int> weapons;
    // Cost times hit points times two: unit type 6 has 1.5 x 1000 x 2 = 3000.
    int summon;
} kUnitColumns[] = {
    {0, {0}, 0},
    {1, {1}, 360},
    {2, {2}, 300},
    {3, {3}, 300},
    {4, {4}, 360},
    {5, {5}, 300},
    {6, {6, 69, 70}, 3000},
    {7, {7, 68}, 3000},
    {8, {8}, 480},
    {9, {9}, 300},
    {10, {10}, 200},
    {11, {11}, 240},
    {12, {12}, 300},
    {13, {13}, 2100},
    {14, {14}, 1800},
    {15, {15}, 300},
    {16, {16}, 300},
    {17, {17}, 2000},
    {18, {18, 19, 20}, 2100},
    {19, {21}, 360},
    {20, {22}, 360},
    {21, {23}, 300},
    {22, {24}, 300},
    {23, {25}, 2000},
    {24, {26}, 400},
    {25, {27}, 2000},
    {26, {28}, 240},
    {27, {29}, 500},
    {28, {30}, 300},
    {29, {31}, 1000},
    {30, {32}, 2000},
    {31, {33}, 2000},
    {32, {34}, 400},
    {33, {35}, 400},
    {34, {36}, 300},
    {35, {37}, 400},
    {36, {38}, 2500},
    {37, {39}, 2100},
    {38, {40}, 2000},
    {39, {41}, 2000},
    {40, {42}, 480},
    {41, {43, 71}, 3000},
    {42, {44}, 640},
    {43, {45}, 480},
    {44, {46}, 400},
    {45, {47}, 400},
    {46, {48}, 1600},
    {47, {49}, 400},
    {48, {50}, 600},
    {49, {51}, 200},
    {50, {52}, 600},
    {51, {53}, 500},
    {52, {54}, 480},
    {53, {55}, 600},
    {54, {56}, 500},
    {55, {57}, 350},
    {56, {58}, 200},
    {57, {59}, 450},
    {58, {60}, 600},
    {59, {61}, 600},
    {60, {62}, 400},
    {61, {63}, 450},
    {62, {64}, 480},
    {63, {65}, 720},
    {64, {66}, 720},
    {65, {67}, 900},
};

TEST_F(Catalogue, UnitTypesCollectTheirWeaponsAndSummonCosts) {
    // Guards the table itself: a missing row would otherwise leave a unit type untested without
    // any failure.
    ASSERT_EQ(std::size(kUnitColumns), 66u);
    for (const auto& row : kUnitColumns) {
        auto unit = Data().UnitData(row.id);
        EXPECT_EQ(unit->myudID(), row.id);
        EXPECT_EQ(WeaponIds(*unit), row.weapons) << row.id;
        EXPECT_EQ(unit->myudSummonCost(), row.summon) << row.id;
        // No summon cost has a fraction, so the tie rule never changes a value.
        double exact = static_cast<double>(unit->myudUnitCost()) * unit->myudHitPoint() * 2;
        // An exact comparison of doubles is meant here. A cost that gave a fraction, say 300.5,
        // would pass the check of the rounded value above but fail this one.
        EXPECT_EQ(exact, static_cast<double>(row.summon)) << row.id;
    }
}

TEST_F(Catalogue, EveryWeaponBelongsToTheUnitTypeItNames) {
    auto weapons = WeaponsById();
    // Seventy-two distinct IDs with 0 as the lowest and 71 as the highest leave no room for a gap.
    ASSERT_EQ(weapons.size(), 72u);
    EXPECT_EQ(weapons.begin()->first, 0);
    EXPECT_EQ(weapons.rbegin()->first, 71);
    // Restates the ownership rule apart from the table. Up to 18 the weapon ID equals the unit ID;
    // 19 and 20 also belong to unit 18, which shifts the next ones by two, so weapon 25 belongs to
    // unit 23. The last four are extra weapons of units 7, 6 and 41.
    auto expectedOwner = [](int weapon) {
        if (weapon <= 18) return weapon;
        if (weapon <= 20) return 18;
        if (weapon <= 67) return weapon - 2;
        if (weapon == 68) return 7;
        if (weapon <= 70) return 6;
        return 41;
    };
    for (int id = 0; id <= Data().UboundOfUnitData(); ++id) {
        auto unit = Data().UnitData(id);
        EXPECT_GE(unit->myudWeaponCount(), 1) << id;
        for (int i = 0; i < unit->myudWeaponCount(); ++i) {
            const UnitWeapon* weapon = unit->myudWeaponRef(i);
            // The owner stored in the weapon must agree with the unit that lists it, since the two
            // are separate fields.
            EXPECT_EQ(weapon->myudID(), id);
            EXPECT_EQ(expectedOwner(weapon->mywpID()), id) << "weapon " << weapon->mywpID();
        }
    }
}

TEST_F(Catalogue, WeaponCodesStayWithinTheSetsInUse) {
    // Whole codes and not single bits: 33 is the pair 1 + 32, and a new combination such as 3
    // would fail until it is added here.
    const std::set<int> effectsInUse = {0, 1, 2, 4, 16, 32, 33, 64};
    for (const auto& [id, weapon] : WeaponsById()) {
        // The blank weapon has type 0 and would fail the range check below.
        if (id == 0) continue;
        EXPECT_GE(weapon->mywpType(), 1) << id;
        // Type 8 has a display text, but no weapon of the catalogue may use it.
        EXPECT_LE(weapon->mywpType(), 7) << id;
        EXPECT_FALSE(weapon->DisplayType().empty()) << id;
        EXPECT_EQ(effectsInUse.count(weapon->mywpAdditionalEffect()), 1u) << id;
        // A weapon with elemental power must name an element from 1 to 5, and one without must
        // name none. Weapons 31 and 50 are the exceptions: they carry element 3 with no elemental
        // power.
        if (weapon->mywpFieldAttack() > 0) {
            EXPECT_GE(weapon->mywpAttackType(), 1) << id;
            EXPECT_LE(weapon->mywpAttackType(), 5) << id;
        } else if (id == 31 || id == 50) {
            EXPECT_EQ(weapon->mywpAttackType(), 3) << id;
        } else {
            EXPECT_EQ(weapon->mywpAttackType(), 0) << id;
        }
    }
}

// Whole weapon rows with the texts made from their codes, among them two without any power, one
// with the combined effect 33 and the last ID of the table.
TEST_F(Catalogue, WeaponsOfInterest) {
    const struct {
        WeaponFields fields;
        const char* type;
        const char* effect;
    } cases[] = {
        {{7, 4, 2, 0, 0, 200, 2, 4, 7}, "貫通", "朦朧"},              // BlueDragon
        {{41, 2, 3, 0, 0, 0, 0, 0, 39}, "遠距離", "なし"},            // FlyingPolyp: no power at all
        {{46, 5, 4, 0, 0, 80, 4, 0, 44}, "対地広域", "なし"},         // Sorcerer
        {{47, 6, 4, 0, 0, 120, 2, 0, 45}, "対空貫通", "なし"},        // Sorceress
        {{57, 1, 2, 0, 0, 40, 5, 64, 55}, "近接", "病気"},            // Imp
        {{58, 1, 1, 0, 0, 0, 0, 0, 56}, "近接", "なし"},              // SnowMan: no power at all
        {{63, 1, 1, 80, 0, 0, 0, 33, 61}, "近接", "毒、麻痺"},        // Viper
        {{70, 1, 1, 500, 0, 0, 0, 0, 6}, "近接", "なし"},             // RedDragon's bite
        {{71, 7, 3, 0, 200, 0, 0, 0, 41}, "波状攻撃", "なし"},        // WhiteDragon
    };
    auto weapons = WeaponsById();
    for (const auto& c : cases) {
        // The first field of the row is the ID. at() throws on an unknown ID, which fails the test
        // instead of passing a null pointer on.
        const UnitWeapon* weapon = weapons.at(c.fields[0]);
        EXPECT_EQ(Fields(*weapon), c.fields);
        EXPECT_EQ(weapon->DisplayType(), c.type) << c.fields[0];
        EXPECT_EQ(weapon->DisplayEffect(), c.effect) << c.fields[0];
    }
}

TEST_F(Catalogue, RedDragonRowReadsBackWhole) {
    auto dragon = Data().UnitData(6);
    EXPECT_EQ(dragon->myudName(), "RedDragon");
    EXPECT_EQ(dragon->myudUnitCost(), 1.5f);
    EXPECT_EQ(Fields(*dragon), (UnitFields{6, 1000, 3, 75, 0, 1, 24, 5, 0, 2, 42}));
    EXPECT_EQ(dragon->myudText(), "灼熱の炎を宿した紅き竜。");
    EXPECT_EQ(dragon->myudAttackText(), "の火炎ブレスが大地を覆う！");
    ASSERT_EQ(dragon->myudWeaponCount(), 3);
    EXPECT_EQ(dragon->myudWeaponRef(0)->mywpID(), 6);
    EXPECT_EQ(dragon->myudWeaponRef(1)->mywpID(), 69);
    EXPECT_EQ(dragon->myudWeaponRef(2)->mywpID(), 70);
    // One past the last weapon gives null, so a loop that runs too far meets a null pointer and
    // not a stray record.
    EXPECT_EQ(dragon->myudWeaponRef(3), nullptr);
    // Defensive code 2, the tenth field of the row, is the single immunity bit behind this text.
    EXPECT_EQ(dragon->DisplayDefensiveSkill(), "糸 朦朧 無効");
    EXPECT_EQ(dragon->DisplayOffensiveSkill(), "なし");
}

TEST_F(Catalogue, RowsOfInterest) {
    const struct {
        UnitFields fields;
        const char* name;
        float cost;
        const char* attackText;
    } cases[] = {
        {{1, 180, 3, 75, 0, 0, 32, 1, 0, 0, 26}, "Knight", 1.0f, "は剣で斬りつけた！"},
        {{18, 350, 3, 0, 0, 1, 16, 2, 0, 2, 8}, "Chimera", 3.0f, "は炎を吐き、呪い、牙を剥く！"},
        {{31, 250, 3, 100, 0, 0, 40, 4, 1, 15, 57}, "StarVampire", 4.0f, "が血を求める！"},
        {{32, 800, 2, 0, 0, 3, 8, 1, 0, 0, 51}, "Slug", 0.25f, "が獲物を溶かす！"},
        {{34, 150, 4, 0, 0, 1, 16, 1, 0, 1, 25}, "Jacko'Lantern", 1.0f, "の口から火炎が飛び出す！"},
        {{38, 500, 3, 75, 0, 0, 32, 4, 20, 2, 4}, "Asura", 2.0f, "の多腕が全てを破壊する！"},
        {{40, 120, 4, 0, 0, 2, 16, 1, 0, 4, 31}, "Man-o'-war", 2.0f, "は雷を発した！"},
        {{42, 80, 4, 0, 0, 4, 56, 1, 0, 9, 17}, "FreezeSour", 4.0f, "が凍てつく風を起こす！"},
        {{56, 400, 3, 0, 0, 4, 8, 1, 0, 1, 53}, "SnowMan", 0.25f, "は空を見つめている……"},
        {{57, 300, 4, 0, 75, 4, 32, 1, 0, 0, 1}, "AlbinoPenguin", 0.75f, "のフライングボディアタック！"},
        {{63, 120, 3, 0, 75, 0, 32, 1, 0, 0, 39}, "Older-Elf", 3.0f, "は魔力の矢を放った！"},
        {{65, 180, 5, 0, 75, 0, 88, 1, 1, 0, 38}, "Ninja-Master", 2.5f, "は影となり忍び寄る！"},
    };
    for (const auto& c : cases) {
        // The row's first field is the unit ID, so it both selects the record and takes part in
        // the comparison.
        auto unit = Data().UnitData(c.fields[0]);
        EXPECT_EQ(Fields(*unit), c.fields);
        EXPECT_EQ(unit->myudName(), c.name);
        EXPECT_EQ(unit->myudUnitCost(), c.cost) << c.name;
        EXPECT_EQ(unit->myudAttackText(), c.attackText) << c.name;
    }
    // Asura's code 20 = 4 + 16 and StarVampire's 15 = 8 + 4 + 2 + 1 tie the stored bits to the
    // displayed texts; the second covers all four defensive bits at once.
    EXPECT_EQ(Data().UnitData(38)->DisplayOffensiveSkill(), "６回攻撃、防御力無視");
    EXPECT_EQ(Data().UnitData(31)->DisplayDefensiveSkill(),
              "飛行、毒 呪い 無効、糸 朦朧 無効、麻痺 石化 無効");
}

TEST_F(Catalogue, DescriptionsOfTheListedRows) {
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {0, "－"},
        {1, "鋼の鎧を身に着けた重装騎士。前衛に立ち、味方を守る盾となる。"},
        {6, "灼熱の炎を宿した紅き竜。"},
        {39, "...keketaketakekerakeke"},
        {44, "魔術師。大地を割り地上の敵に大ダメージ。"},
        {45, "魔術師。烈風を操り飛行している敵に大ダメージ。"},
        {56, "ゆきだるま。"},
        {57, "巨大で狂暴なペンギン。氷で閉ざされた山脈に住む。"},
    };
    for (const auto& c : cases) EXPECT_EQ(Data().UnitData(c.id)->myudText(), c.text) << c.id;
    // The table above holds a few descriptions word for word; for the remaining rows it is enough
    // that neither text is empty.
    for (int id = 0; id <= Data().UboundOfUnitData(); ++id) {
        EXPECT_FALSE(Data().UnitData(id)->myudText().empty()) << id;
        EXPECT_FALSE(Data().UnitData(id)->myudAttackText().empty()) << id;
    }
}

// Pictures 1 to 68 less the three unused ones leave 65, exactly one for each unit type from 1 to
// 65. Two units sharing a picture would show up as one count of 2 and another of 0.
TEST_F(Catalogue, PicturesAreUsedOnceEachExceptThreeUnusedOnes) {
    std::map<int, int> uses;
    for (int id = 1; id <= Data().UboundOfUnitData(); ++id) ++uses[Data().UnitData(id)->myudImageNumber()];
    // The placeholder keeps picture 0 and is therefore not counted above.
    EXPECT_EQ(Data().UnitData(0)->myudImageNumber(), 0);
    for (int image = 1; image <= 68; ++image) {
        int expected = (image == 27 || image == 35 || image == 48) ? 0 : 1;
        EXPECT_EQ(uses[image], expected) << "image " << image;
    }
    // The loop has just created an entry for each number from 1 to 68, reading an absent key as 0.
    // A smaller first key or a larger last key can thus come only from a unit with a picture
    // outside that range.
    EXPECT_EQ(uses.begin()->first, 1);
    EXPECT_EQ(uses.rbegin()->first, 68);
}

TEST_F(Catalogue, UnitCodesStayWithinTheirSets) {
    int largestOffensive = 0;
    for (int id = 1; id <= Data().UboundOfUnitData(); ++id) {
        auto unit = Data().UnitData(id);
        // 31 would set all five offensive bits at once, which the display accepts but no unit type
        // may have.
        EXPECT_NE(unit->myudOffensiveSkill(), 31) << id;
        // Masking with the complement leaves the bits outside the set, so the result is 0 when
        // just the five known bits are used. The next line does the same for the four defensive
        // bits.
        EXPECT_EQ(unit->myudOffensiveSkill() & ~31, 0) << id;
        EXPECT_EQ(unit->myudDefensiveSkill() & ~15, 0) << id;
        EXPECT_GE(unit->myudFieldDefenseType(), 0) << id;
        EXPECT_LE(unit->myudFieldDefenseType(), 5) << id;
        EXPECT_GE(unit->myudSize(), 1) << id;
        EXPECT_GT(unit->myudHitPoint(), 0) << id;
        largestOffensive = std::max<int>(largestOffensive, unit->myudOffensiveSkill());
    }
    // Pins the highest code in use. A unit type with a larger one, for instance 21, passes the bit
    // checks above and is caught here.
    EXPECT_EQ(largestOffensive, 20);
}

}  // namespace
}  // namespace vasq::model
