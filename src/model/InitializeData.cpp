/*
 * Turns the constant tables for terrain, weapons and unit types, and a few constants for the
 * Masters, into shared records that are afterwards only looked up by index. The constructor builds
 * everything at once, and weapons must come before unit types because each type gathers its
 * weapons by scanning the finished weapon table. A record's place in its vector is its ID, except
 * for Masters, whose IDs are negative. The accessors check an index against the fixed upper bounds
 * in the header, so those bounds, the table sizes and the row order have to change together.
 */
#include "model/InitializeData.h"

#include <array>
#include <cassert>

#include "model/modClassIDGenerator.h"

namespace vasq::model {

namespace {

// One terrain as written in the source. Rows are appended in table order and found by position, so
// a row's id must equal its place in kTerrain.
struct TerrainRow {
    std::int32_t id;
    // Not a unique key: rows 1 and 6 to 9 share the name NeutralGate, so a terrain has to be told
    // apart by its index.
    const char* name;
    const char* jName;
    // Descriptive copy of the map code. Lookups go through the dictionary filled in
    // initMapFieldData, not through this column, so a new code has to be entered in both places.
    const char* code;
    const char* text;
    const char* tile;
};

// Terrain 6 to 9 are further neutral gates, 13 and 14 are unused; none of them has a map code.
constexpr std::array<TerrainRow, 15> kTerrain = {{
    {0, "Normal", "平地", "", "普通の地形：特に何もなし", "0"},
    {1, "NeutralGate", "魔法陣（中立）", "N", "魔法陣：獲得すればＭＰ回復率アップ", "1"},
    {2, "BlueGate", "魔法陣（青）", "B", "魔法陣：青軍がすでに獲得している魔法陣です", "2"},
    {3, "RedGate", "魔法陣（赤）", "R", "魔法陣：赤軍がすでに獲得している魔法陣です", "3"},
    {4, "YellowGate", "魔法陣（黄）", "Y", "魔法陣：黄軍がすでに獲得している魔法陣です", "4"},
    {5, "GreenGate", "魔法陣（緑）", "G", "魔法陣：緑軍がすでに獲得している魔法陣です", "5"},
    {6, "NeutralGate", "魔法陣（中立）", "", "", "1"},
    {7, "NeutralGate", "魔法陣（中立）", "", "", "1"},
    {8, "NeutralGate", "魔法陣（中立）", "", "", "1"},
    {9, "NeutralGate", "魔法陣（中立）", "", "", "1"},
    {10, "Rock", "岩場", "r", "岩：飛行ユニットのみしか通行できません", "6"},
    {11, "Mist", "霧", "m", "霧：飛行ユニットは侵入不可", "7"},
    {12, "Wall", "壁", "w", "壁：ユニットの侵入不可", "8"},
    {13, "Holl", "穴", "", "", "0"},
    {14, "Metal", "鉄", "", "", "0"},
}};

// One weapon as written in the source. Its id is the slot it fills in the weapon table and its
// owner links it to a unit type; the unit rows hold no weapon list of their own.
struct WeaponRow {
    std::int32_t id;
    std::int16_t type;
    std::int16_t range;
    // The three attack values stand side by side and more than one may be set: row 33 has 100
    // attack and 100 magic. Rows 41 and 58 leave all three at 0, so a weapon without any attack
    // value is a legal row.
    std::int32_t attackPower;
    std::int32_t magicAttack;
    std::int32_t fieldAttack;
    // Holds the element, not the weapon type, which is the separate type column. Every row with an
    // elemental attack has a non-zero element here, but rows 31 and 50 also carry element 3 with a
    // plain attack.
    std::int16_t attackType;
    // Values can be sums: row 63 holds 33, which is the 32 of row 54 plus the 1 of row 9. The
    // other non-zero values are single powers of two.
    std::int16_t effect;
    // Several rows may name the same unit type, and they need not be neighbours: type 6 owns
    // weapons 6, 69 and 70. Weapon and owner numbers agree only in part of the table; weapon 21,
    // for example, belongs to type 19.
    std::int32_t owner;
};

// Counts the blank row 0 as well, so the highest weapon ID is 71 and an ID can be used directly as
// an index. The array below is sized one less; if it had fewer rows than that, the remaining ones
// would be zero-filled and would write to weapon 0.
constexpr std::size_t kWeaponRows = 72;

// Rows 1 to 71; row 0 stays blank and so becomes the one weapon of the placeholder unit type 0.
// Columns: ID, type, range, attack, magic, elemental, element, effect, owning unit type.
constexpr std::array<WeaponRow, kWeaponRows - 1> kWeapons = {{
    {1, 1, 1, 80, 0, 0, 0, 0, 1},
    {2, 1, 1, 160, 0, 0, 0, 0, 2},
    {3, 1, 2, 60, 0, 0, 0, 0, 3},
    {4, 2, 3, 60, 0, 0, 0, 0, 4},
    {5, 2, 4, 0, 120, 0, 0, 0, 5},
    {6, 3, 2, 0, 0, 300, 1, 0, 6},
    {7, 4, 2, 0, 0, 200, 2, 4, 7},
    {8, 1, 2, 120, 0, 0, 0, 0, 8},
    {9, 1, 2, 60, 0, 0, 0, 1, 9},
    {10, 1, 1, 120, 0, 0, 0, 0, 10},
    {11, 1, 1, 80, 0, 0, 0, 0, 11},
    {12, 2, 3, 60, 0, 0, 0, 2, 12},
    {13, 1, 1, 200, 0, 0, 0, 0, 13},
    {14, 3, 2, 0, 0, 200, 1, 0, 14},
    {15, 2, 3, 0, 0, 60, 1, 0, 15},
    {16, 2, 4, 0, 0, 60, 1, 0, 16},
    {17, 1, 1, 200, 0, 0, 0, 4, 17},
    {18, 1, 1, 120, 0, 0, 0, 0, 18},
    {19, 3, 2, 0, 0, 100, 1, 0, 18},
    {20, 2, 4, 0, 120, 0, 0, 0, 18},
    {21, 1, 1, 0, 0, 80, 3, 0, 19},
    {22, 3, 2, 0, 0, 80, 1, 0, 20},
    {23, 4, 2, 0, 0, 40, 3, 1, 21},
    {24, 2, 4, 0, 0, 60, 3, 0, 22},
    {25, 1, 1, 80, 0, 0, 0, 0, 23},
    {26, 1, 2, 80, 0, 0, 0, 0, 24},
    {27, 1, 1, 300, 0, 0, 0, 4, 25},
    {28, 2, 3, 0, 60, 0, 0, 0, 26},
    {29, 2, 4, 0, 0, 40, 2, 0, 27},
    {30, 1, 2, 120, 0, 0, 0, 0, 28},
    {31, 1, 2, 200, 0, 0, 3, 1, 29},
    {32, 1, 2, 400, 0, 0, 0, 0, 30},
    {33, 1, 3, 100, 100, 0, 0, 0, 31},
    {34, 1, 1, 0, 0, 20, 3, 0, 32},
    {35, 2, 4, 0, 0, 40, 5, 0, 33},
    {36, 3, 1, 0, 0, 100, 1, 0, 34},
    {37, 7, 3, 100, 100, 0, 0, 0, 35},
    {38, 1, 1, 120, 0, 0, 0, 0, 36},
    {39, 2, 4, 0, 120, 0, 0, 0, 37},
    {40, 1, 1, 80, 0, 0, 0, 0, 38},
    {41, 2, 3, 0, 0, 0, 0, 0, 39},
    {42, 1, 2, 0, 0, 100, 2, 4, 40},
    {43, 3, 2, 0, 0, 200, 4, 0, 41},
    {44, 4, 2, 0, 0, 40, 4, 0, 42},
    {45, 2, 3, 0, 0, 60, 4, 0, 43},
    {46, 5, 4, 0, 0, 80, 4, 0, 44},
    {47, 6, 4, 0, 0, 120, 2, 0, 45},
    {48, 1, 1, 200, 0, 0, 0, 0, 46},
    {49, 4, 4, 0, 0, 40, 3, 0, 47},
    {50, 1, 1, 80, 0, 0, 3, 0, 48},
    {51, 1, 1, 0, 0, 20, 3, 0, 49},
    {52, 1, 2, 80, 0, 0, 0, 16, 50},
    {53, 1, 1, 80, 0, 0, 0, 0, 51},
    {54, 2, 4, 0, 0, 40, 5, 32, 52},
    {55, 1, 1, 200, 0, 0, 0, 0, 53},
    {56, 2, 4, 0, 180, 0, 0, 0, 54},
    {57, 1, 2, 0, 0, 40, 5, 64, 55},
    {58, 1, 1, 0, 0, 0, 0, 0, 56},
    {59, 1, 1, 120, 0, 0, 0, 0, 57},
    {60, 1, 1, 120, 0, 0, 0, 0, 58},
    {61, 1, 1, 0, 0, 100, 1, 0, 59},
    {62, 2, 4, 0, 0, 60, 4, 0, 60},
    {63, 1, 1, 80, 0, 0, 0, 33, 61},
    {64, 7, 3, 60, 60, 0, 0, 0, 62},
    {65, 7, 3, 60, 60, 0, 0, 4, 63},
    {66, 1, 2, 60, 0, 0, 0, 0, 64},
    {67, 1, 3, 60, 0, 0, 0, 0, 65},
    {68, 5, 4, 0, 0, 200, 2, 0, 7},
    {69, 1, 2, 300, 0, 0, 0, 0, 6},
    {70, 1, 1, 500, 0, 0, 0, 0, 6},
    {71, 7, 3, 0, 200, 0, 0, 0, 41},
}};

// One unit type as written in the source. As with terrain, the id must equal the row's position,
// because weapons are matched by the id while UnitData finds the type by position.
struct UnitRow {
    std::int32_t id;
    const char* name;
    // A factor, not an amount. All values used are multiples of 0.25, which a float holds exactly.
    float cost;
    std::int32_t hitPoint;
    std::int16_t move;
    std::int32_t defense;
    std::int32_t magicResist;
    std::int16_t fieldType;
    std::int16_t speed;
    std::int16_t size;
    // Both skill columns pack several skills into one number: the 20 of row 38 is 16 + 4, and the
    // 9 of row 25 is 8 + 1.
    std::int16_t offensiveSkill;
    std::int16_t defensiveSkill;
    const char* text;
    // Starts with a Japanese particle in every real unit type, so it only reads as a sentence when
    // a name is put in front of it.
    const char* attackText;
    // Numbered independently of the id: type 1 uses picture 26, and type 57 uses picture 1.
    std::int32_t image;
};

// Columns: ID, name, cost factor, HP, move, defence %, magic resistance %, element, speed, size,
// offensive skills, defensive skills; description; attack phrase, picture.
constexpr std::array<UnitRow, 66> kUnits = {{
    {0, "_", 0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     "－",
     "－", 0},
    {1, "Knight", 1.0f, 180, 3, 75, 0, 0, 32, 1, 0, 0,
     "鋼の鎧を身に着けた重装騎士。前衛に立ち、味方を守る盾となる。",
     "は剣で斬りつけた！", 26},
    {2, "Lancer", 1.0f, 150, 4, 50, 0, 0, 40, 1, 0, 0,
     "長槍を操る騎士。目の前の敵に重い突きを見舞う。",
     "は槍を繰り出す！", 28},
    {3, "Ninja", 1.5f, 100, 5, 0, 50, 0, 48, 1, 0, 0,
     "闇に紛れて動く隠密。身軽で足が速い。",
     "は影となり忍び寄る！", 37},
    {4, "Archer", 1.5f, 120, 3, 50, 0, 0, 24, 1, 0, 0,
     "弓を携えた射手。離れた敵を矢で射抜く。",
     "は矢を放った！", 3},
    {5, "Wizard", 1.5f, 100, 2, 0, 0, 0, 16, 1, 0, 0,
     "魔術を学んだ者。呪文で遠くの敵を討つ。",
     "が呪文を唱える！", 66},
    {6, "RedDragon", 1.5f, 1000, 3, 75, 0, 1, 24, 5, 0, 2,
     "灼熱の炎を宿した紅き竜。",
     "の火炎ブレスが大地を覆う！", 42},
    {7, "BlueDragon", 1.5f, 1000, 4, 25, 25, 2, 40, 5, 0, 10,
     "雷をまとう蒼き竜。空を翔け、雷撃で敵を貫く。",
     "の雷撃が地を疾る！", 6},
    {8, "Valkyrie", 2.0f, 120, 4, 50, 0, 0, 40, 1, 1, 8,
     "天翔ける戦乙女。すばやい二連撃を放つ。",
     "のすばやい攻撃！", 63},
    {9, "Scorpion", 1.0f, 150, 3, 25, 0, 0, 32, 1, 8, 0,
     "砂漠に棲む大サソリ。尾の毒針は獲物を蝕む。",
     "は毒針を飛ばした！", 46},
    {10, "Mantis", 2.0f, 50, 4, 0, 0, 0, 48, 1, 1, 0,
     "巨大なカマキリ。鋭い大鎌ですばやく斬りかかる。",
     "が大鎌を振り下ろす！", 32},
    {11, "Beetle", 1.0f, 120, 4, 50, 0, 0, 32, 1, 16, 0,
     "硬い甲殻に覆われた甲虫。体当たりは守りを貫く。",
     "の体当たり！", 5},
    {12, "Spider", 3.0f, 50, 3, 50, 0, 0, 24, 1, 0, 0,
     "森に潜む大蜘蛛。吐き出す糸で獲物を絡め取る。",
     "は糸を飛ばした！", 56},
    {13, "Cerberus", 3.5f, 300, 5, 25, 0, 1, 48, 3, 2, 2,
     "三つの首を持つ地獄の番犬。炎をまとい、すばやく噛みつく。",
     "のすばやい攻撃！", 7},
    {14, "Phoenix", 3.0f, 300, 4, 0, 75, 1, 24, 2, 0, 11,
     "炎の翼を持つ不死鳥。火炎弾で辺りを焼き払う。",
     "は火炎弾を放った！", 41},
    {15, "LavaLizard", 1.5f, 100, 3, 0, 0, 1, 24, 1, 0, 0,
     "溶岩に棲むトカゲ。灼けた火山弾を吐き出す。",
     "は火山弾を放った！", 29},
    {16, "Salamander", 3.0f, 50, 2, 0, 0, 1, 16, 1, 0, 5,
     "炎の精霊。燃え盛る炎を槍と化して放つ。",
     "は炎を槍と化す！", 45},
    {17, "Golem", 5.0f, 200, 3, 75, 100, 0, 24, 3, 0, 3,
     "魔力で動く石の巨人。その拳は敵を打ち倒し、動きを封じる。",
     "の拳がうなる！", 20},
    {18, "Chimera", 3.0f, 350, 3, 0, 0, 1, 16, 2, 0, 2,
     "獅子と山羊と蛇の頭を持つ合成獣。炎と魔術と牙で戦う。",
     "は炎を吐き、呪い、牙を剥く！", 8},
    {19, "Slime", 1.5f, 120, 2, 100, 0, 3, 8, 1, 0, 5,
     "不定形の粘体。強力な酸で獲物を溶かす。",
     "は強力な酸を分泌する！", 50},
    {20, "DragonFly", 6.0f, 30, 4, 0, 0, 1, 24, 1, 0, 8,
     "炎を吐く巨大なトンボ。空を自在に飛び回る。",
     "は炎を吐いた！", 13},
    {21, "Moth", 5.0f, 30, 4, 0, 0, 3, 24, 1, 0, 8,
     "毒の鱗粉をまく巨大な蛾。",
     "は毒の粉を飛ばす！", 36},
    {22, "Undine", 3.0f, 50, 2, 0, 0, 3, 16, 1, 0, 0,
     "水の精霊。水を刃と化して敵を斬る。",
     "は水を刃と化す！", 62},
    {23, "Triceratops", 2.0f, 500, 3, 75, 0, 0, 32, 2, 16, 2,
     "三本の角を持つ巨大な恐竜。突進は守りを貫く。",
     "が突進する！", 61},
    {24, "Wolf", 2.5f, 80, 5, 0, 75, 0, 48, 1, 0, 0,
     "影のように地を駆ける狼。魔力をものともしない。",
     "が影となり地を駆ける！", 67},
    {25, "GrayBear", 2.0f, 500, 3, 25, 0, 0, 40, 3, 9, 2,
     "巨大な灰色熊。鋭い爪で最も手強い敵を狙う。",
     "の爪が振り下ろされる！", 21},
    {26, "Elf", 1.5f, 80, 3, 0, 50, 0, 24, 1, 0, 0,
     "森に住む妖精族。魔力の矢を放つ。",
     "は魔力の矢を放った！", 14},
    {27, "Sylph", 5.0f, 50, 3, 0, 0, 2, 16, 1, 0, 9,
     "風の精霊。風の刃となって敵を切り裂く。",
     "は風の刃と化す！", 59},
    {28, "Falcon", 3.0f, 50, 4, 0, 0, 0, 56, 1, 16, 8,
     "鋭い爪を持つ大鷹。急降下して守りを貫く。",
     "が急降下する！", 15},
    {29, "Wyvern", 1.0f, 500, 4, 0, 0, 0, 40, 3, 0, 10,
     "翼を持つ竜の眷属。強靭な鉤爪で毒を与える。",
     "が強靭な鉤爪で斬り裂く！", 68},
    {30, "Minotaur", 2.5f, 400, 3, 25, 0, 0, 32, 2, 0, 2,
     "牛の頭を持つ巨人。巨大な斧で敵を叩き割る。",
     "の巨大な斧が振り下ろされる！", 34},
    {31, "StarVampire", 4.0f, 250, 3, 100, 0, 0, 40, 4, 1, 15,
     "星の彼方より来た吸血の怪物。あらゆる害をはねのける。",
     "が血を求める！", 57},
    {32, "Slug", 0.25f, 800, 2, 0, 0, 3, 8, 1, 0, 0,
     "巨大なナメクジ。動きは鈍いが、しぶとい。",
     "が獲物を溶かす！", 51},
    {33, "Ghost", 4.0f, 50, 2, 90, 0, 5, 16, 1, 0, 5,
     "さまよう亡霊。苦痛の叫びが魂を苛む。",
     "は苦痛の叫びをあげる！", 18},
    {34, "Jacko'Lantern", 1.0f, 150, 4, 0, 0, 1, 16, 1, 0, 1,
     "かぼちゃ頭の妖怪。口から火炎を吐き出す。",
     "の口から火炎が飛び出す！", 25},
    {35, "TrapVine", 1.0f, 200, 1, 0, 0, 0, 40, 1, 8, 0,
     "獲物を待ち伏せる食人植物。ツタで周囲を薙ぎ払う。",
     "のツタがうなる！", 60},
    {36, "DarkYoung", 2.5f, 500, 3, 50, 0, 0, 40, 2, 2, 3,
     "森に潜む黒き仔山羊。巨大な口で生け贄を喰らう。",
     "の巨大な口が生け贄を求める！", 11},
    {37, "OldOne", 3.0f, 350, 2, 50, 0, 0, 16, 3, 1, 7,
     "太古より生きる異形の者。不思議な音で敵を惑わす。",
     "は不思議な音を発した！", 40},
    {38, "Asura", 2.0f, 500, 3, 75, 0, 0, 32, 4, 20, 2,
     "多くの腕を持つ鬼神。六度の攻撃で守りごと打ち砕く。",
     "の多腕が全てを破壊する！", 4},
    {39, "FlyingPolyp", 1.0f, 1000, 3, 50, 0, 5, 16, 3, 0, 15,
     "...keketaketakekerakeke",
     "の周囲の空間が歪む！", 16},
    {40, "Man-o'-war", 2.0f, 120, 4, 0, 0, 2, 16, 1, 0, 4,
     "海を漂うクラゲ。雷を発して獲物の意識を奪う。",
     "は雷を発した！", 31},
    {41, "WhiteDragon", 1.5f, 1000, 2, 75, 50, 4, 8, 5, 0, 2,
     "凍てつく息を吐く白き竜。",
     "のブレスが吹雪となり吹き荒れる！", 65},
    {42, "FreezeSour", 4.0f, 80, 4, 0, 0, 4, 56, 1, 0, 9,
     "氷原を吹き渡る風の魔物。凍てつく風で敵を貫く。",
     "が凍てつく風を起こす！", 17},
    {43, "Snow", 3.0f, 80, 3, 0, 0, 4, 24, 1, 0, 0,
     "雪の精。雪玉を投げつけて遊ぶ。",
     "が雪玉を投げつける！", 52},
    {44, "Sorcerer", 2.0f, 100, 2, 0, 0, 4, 8, 1, 0, 0,
     "魔術師。大地を割り地上の敵に大ダメージ。",
     "の魔力が大地を揺るがす！", 54},
    {45, "Sorceress", 2.0f, 100, 2, 0, 0, 2, 8, 1, 0, 0,
     "魔術師。烈風を操り飛行している敵に大ダメージ。",
     "の魔力が天空を引き裂く！", 55},
    {46, "SeaDrake", 2.0f, 400, 3, 25, 100, 0, 32, 2, 0, 2,
     "海に棲む竜。無造作に獲物を噛み砕く。",
     "が無造作に獲物を噛み砕く！", 47},
    {47, "Mermaid", 2.0f, 100, 2, 0, 0, 3, 16, 1, 0, 0,
     "海に住む人魚。波を走らせて敵を押し流す。",
     "は波を走らせる！", 33},
    {48, "Crab", 2.0f, 150, 3, 90, 0, 3, 32, 1, 1, 0,
     "巨大なカニ。硬い甲羅とハサミで二度襲い掛かる。",
     "の巨大なハサミが獲物を襲う！", 10},
    {49, "DeepPaste", 1.0f, 100, 2, 100, 0, 3, 8, 1, 0, 5,
     "深い沼に澱む粘体。酸で獲物を溶かす。",
     "が酸を分泌する！", 12},
    {50, "Cockatrice", 1.0f, 300, 3, 0, 0, 0, 32, 1, 0, 0,
     "鶏と蛇の姿を持つ魔獣。くちばしでつつかれた者は石と化す。",
     "がくちばしでつつく！", 9},
    {51, "Skeleton", 2.5f, 100, 3, 100, 0, 0, 32, 1, 17, 5,
     "動き回る骸骨の剣士。剣で守りごと二度斬りつける。",
     "が剣を振るう！", 49},
    {52, "Mandrake", 8.0f, 30, 2, 0, 75, 5, 16, 1, 0, 0,
     "引き抜くと絶叫する魔草。その声を聞いた者は痺れて動けなくなる。",
     "が狂おしく絶叫する！", 30},
    {53, "Rockpile", 2.0f, 150, 2, 75, 50, 4, 32, 1, 16, 0,
     "岩山に擬態する魔物。不意をつき爪で守りを貫く。",
     "が不意をつき爪を走らせる！", 43},
    {54, "Angel", 5.0f, 50, 2, 0, 50, 0, 8, 1, 0, 8,
     "天より遣わされた御使い。聖なる裁きを下す。",
     "は聖なる裁きを下す！", 2},
    {55, "Imp", 3.5f, 50, 4, 0, 0, 5, 40, 1, 0, 12,
     "小さな悪魔。不浄な爪で病をうつす。",
     "は不浄な爪で襲い掛かった！", 24},
    {56, "SnowMan", 0.25f, 400, 3, 0, 0, 4, 8, 1, 0, 1,
     "ゆきだるま。",
     "は空を見つめている……", 53},
    {57, "AlbinoPenguin", 0.75f, 300, 4, 0, 75, 4, 32, 1, 0, 0,
     "巨大で狂暴なペンギン。氷で閉ざされた山脈に住む。",
     "のフライングボディアタック！", 1},
    {58, "SwordMaster", 1.5f, 200, 4, 50, 0, 0, 32, 1, 1, 0,
     "剣の道を極めた剣士。すばやい二連撃を放つ。",
     "のすばやい攻撃！", 58},
    {59, "RuneKnight", 2.0f, 150, 4, 50, 0, 0, 32, 1, 0, 0,
     "霊剣を携えた騎士。刃に炎を宿す。",
     "の霊剣がうなる！", 44},
    {60, "Gnome", 4.0f, 50, 2, 75, 0, 4, 16, 1, 0, 1,
     "地の精霊。大地の飛礫を放つ。",
     "は地の飛礫を放った！", 19},
    {61, "Viper", 1.5f, 150, 4, 0, 0, 0, 48, 1, 0, 0,
     "毒蛇。牙は毒と痺れを与える。",
     "の牙が獲物を捉える！", 64},
    {62, "Hi-Elf", 2.0f, 120, 3, 0, 50, 0, 24, 1, 0, 0,
     "妖精族の上位種。魔力の矢を雨のように降らせる。",
     "は魔力の矢を放った！", 22},
    {63, "Older-Elf", 3.0f, 120, 3, 0, 75, 0, 32, 1, 0, 0,
     "長き時を生きた妖精族。その矢は敵の意識を奪う。",
     "は魔力の矢を放った！", 39},
    {64, "Hi-Ninja", 3.0f, 120, 5, 0, 50, 0, 64, 1, 1, 0,
     "修行を積んだ忍者。すばやく二度斬りつける。",
     "は影となり忍び寄る！", 23},
    {65, "Ninja-Master", 2.5f, 180, 5, 0, 75, 0, 88, 1, 1, 0,
     "忍びの頂点に立つ者。影となり遠くの敵にも忍び寄る。",
     "は影となり忍び寄る！", 38},
}};

// Indexed by army number. The colours run in the same order as the gates in terrain rows 2 to 5,
// so army 0 is blue and army 3 is green.
constexpr const char* kMasterNames[4] = {"BlueMaster", "RedMaster", "YellowMaster", "GreenMaster"};
constexpr const char* kMasterText = "マスター";
constexpr const char* kMasterAttackText = "は呆然としている……";
// Defence and magic resistance of -900 % make a Master take ten times the damage.
constexpr std::int32_t kMasterResistance = -900;
constexpr std::int16_t kMasterMove = 3;

}  // namespace

// Searches without inserting, so the shared dictionary never grows through lookups. A caller
// cannot tell an unknown code from the empty one, as both give 0. Case decides between real
// entries: "R" gives 3, the red gate, while "r" gives 10, rock.
std::int16_t TerrainDictionary::Lookup(const std::string& code) const {
    auto found = entries_.find(code);
    return found == entries_.end() ? std::int16_t{0} : found->second;
}

// Builds every table up front, which lets the accessors be const and do no more than a bounds
// check and a copy of a shared pointer.
InitializeData::InitializeData() : classDebugID_(modClassIDGenerator::NextClassID()) {
    initMapFieldData();
    // The weapon table must be complete before any unit type collects its weapons.
    initWeaponData();
    initUnitDataTable();
    // Depends on none of the other tables, since the Masters bring their own weapon.
    initMasterData();
}

InitializeData::~InitializeData() = default;

UnitDataRef InitializeData::MasterData(int Index) const {
    // The bound is a constant, not the vector's size. It holds because initMasterData loops up to
    // this same bound.
    if (Index < 0 || Index > UboundOfMasterData()) return nullptr;
    return masters_[static_cast<std::size_t>(Index)];
}

MapFieldDataRef InitializeData::MapFieldData(int Index) const {
    // The bound of 14 fits the 15 rows of kTerrain. Rows added to the table stay out of reach
    // until the header's bound is raised too.
    if (Index < 0 || Index > UboundOfMapFieldData()) return nullptr;
    return mapFields_[static_cast<std::size_t>(Index)];
}

UnitDataRef InitializeData::UnitData(int Index) const {
    // The bound of 65 fits the 66 rows of kUnits. Index 0 passes the check and yields the
    // placeholder type, not null.
    if (Index < 0 || Index > UboundOfUnitData()) return nullptr;
    return units_[static_cast<std::size_t>(Index)];
}

void InitializeData::initMapFieldData() {
    // The temporary is needed because make_shared cannot deduce a type for a bare braced list.
    // Terrain 6 to 9, 13 and 14 have no key, so they can be reached by index but not by a map
    // code.
    dicName2Index_ = std::make_shared<const TerrainDictionary>(TerrainDictionary{
        {"", 0}, {"N", 1}, {"B", 2}, {"R", 3}, {"Y", 4}, {"G", 5}, {"r", 10}, {"m", 11}, {"w", 12}});

    mapFields_.clear();
    for (const TerrainRow& row : kTerrain) {
        // The namespace prefix is required: inside this class the plain name MapFieldData means
        // the accessor method, which hides the type.
        auto terrain = std::make_shared<model::MapFieldData>();
        // The call stands outside the assert on purpose: with NDEBUG defined the assert vanishes
        // along with its argument, and the record would stay unfilled. The attribute silences the
        // unused variable in such builds.
        [[maybe_unused]] bool filled =
            terrain->InitMapData(row.id, row.name, row.jName, row.code, row.text, row.tile);
        assert(filled);
        mapFields_.push_back(std::move(terrain));
    }
}

// Builds new records in a local vector and swaps them in at the end instead of altering existing
// ones. A repeated call therefore leaves weapon records handed out earlier unchanged, and it does
// not rebuild the unit types.
void InitializeData::initWeaponData() {
    std::vector<std::shared_ptr<UnitWeapon>> weapons(kWeaponRows);
    // Each slot needs an object of its own; filling the vector with one shared pointer would make
    // all 72 rows the same weapon. Slot 0 keeps this freshly constructed state because no row has
    // ID 0.
    for (auto& weapon : weapons) weapon = std::make_shared<UnitWeapon>();
    for (const WeaponRow& row : kWeapons) {
        // The ID picks the slot, so the order of the rows in kWeapons does not matter, but each ID
        // must be unique and lie in 1 to 71. A repeated ID would overwrite one record and leave
        // another blank.
        weapons[static_cast<std::size_t>(row.id)]->initWeaponData(
            row.id, row.type, row.range, row.attackPower, row.magicAttack, row.fieldAttack,
            row.attackType, row.effect, row.owner);
    }
    weapons_.assign(weapons.begin(), weapons.end());
}

// Scans the whole weapon table and returns the matches in ascending weapon ID. Type 18 gets
// weapons 18, 19 and 20 in that order, and type 41 gets 43 and then 71. An ID that owns nothing
// yields an empty list.
std::vector<UnitWeaponRef> InitializeData::GetWeaponsOfUnit(std::int32_t unitID) const {
    std::vector<UnitWeaponRef> found;
    for (const UnitWeaponRef& weapon : weapons_) {
        if (weapon->myudID() == unitID) found.push_back(weapon);
    }
    return found;
}

// Joins each unit row with its weapons. It reads weapons_, so running it before initWeaponData
// would find an empty table and give every type a weapon count of 0.
void InitializeData::initUnitDataTable() {
    units_.clear();
    for (const UnitRow& row : kUnits) {
        std::vector<UnitWeaponRef> weapons = GetWeaponsOfUnit(row.id);
        auto unit = std::make_shared<model::UnitData>();
        // The weapon count is passed next to the list and is taken from that same list, so the two
        // always agree: 3 for type 6, 2 for type 7.
        [[maybe_unused]] bool filled = unit->initUnitData(
            row.id, row.name, row.cost, row.hitPoint, row.move, row.defense, row.magicResist,
            row.fieldType, row.speed, row.size, row.offensiveSkill, row.defensiveSkill, row.text,
            row.attackText, row.image, static_cast<std::int16_t>(weapons.size()), weapons);
        assert(filled);
        units_.push_back(std::move(unit));
    }
}

// The four Masters differ only in ID, name and picture; all other values are the same constants.
void InitializeData::initMasterData() {
    // One weapon record, outside the weapon table, shared by all four Masters.
    auto weapon = std::make_shared<UnitWeapon>();
    // The owner is 0, like the placeholder type, but this record never enters weapons_, so
    // GetWeaponsOfUnit(0) does not pick it up.
    weapon->initWeaponData(0, 1, 1, 0, 0, 0, 0, 0, 0);
    const std::vector<UnitWeaponRef> weapons{weapon};

    masters_.clear();
    for (std::int32_t army = 0; army <= UboundOfMasterData(); ++army) {
        auto master = std::make_shared<model::UnitData>();
        // Army 0 becomes ID -1 and army 3 becomes ID -4, which keeps Masters apart from the unit
        // types 0 to 65. The picture number is the army number, and those numbers also occur in
        // kUnits (3 is the Archer's), so only the ID tells the two kinds apart.
        [[maybe_unused]] bool filled = master->initUnitData(
            -(army + 1), kMasterNames[army], 0.0f, 0, kMasterMove, kMasterResistance,
            kMasterResistance, 0, 0, 0, 0, 0, kMasterText, kMasterAttackText, army, 1, weapons);
        assert(filled);
        masters_.push_back(std::move(master));
    }
}

}  // namespace vasq::model
