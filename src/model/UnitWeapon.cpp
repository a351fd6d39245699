/*
 * Stores the values of one weapon and turns the numeric codes of weapons and unit types into
 * display texts. Two kinds of code exist: plain numbers that index a table through CodeText, and
 * flag sets whose names JoinSetBits strings together. The public text functions only pair a code
 * with its table, so a change of wording or order is made in the tables.
 */
#include "model/UnitWeapon.h"

#include <array>
#include <string_view>
#include <utility>

namespace vasq::model {

namespace {

// Display texts of the code sets; bit lists are in display order.
constexpr std::string_view kNone = "なし";
constexpr std::string_view kJoin = "、";

// The position is the code, so an entry inserted in the middle would rename the codes after it.
// The empty first entry gives code 0 a blank text.
constexpr std::array<std::string_view, 9> kWeaponTypes = {
    "", "近接", "遠距離", "広域", "貫通", "対地広域", "対空貫通", "波状攻撃", "特殊"};

// These bits must agree with the effect bits that UnitInformation::EffectDamage tests, or the text
// shown would differ from the effect applied.
constexpr std::array<std::pair<int, std::string_view>, 7> kEffects = {{
    {1, "毒"}, {2, "糸"}, {4, "朦朧"}, {8, "呪い"}, {16, "石化"}, {32, "麻痺"}, {64, "病気"}}};

constexpr std::array<std::pair<int, std::string_view>, 5> kOffensiveSkills = {{
    {1, "２回攻撃"}, {2, "３回攻撃"}, {4, "６回攻撃"}, {8, "高ＨＰ狙い"}, {16, "防御力無視"}}};

// Flying comes first although its bit is the highest.
constexpr std::array<std::pair<int, std::string_view>, 4> kDefensiveSkills = {{
    {8, "飛行"}, {1, "毒 呪い 無効"}, {2, "糸 朦朧 無効"}, {4, "麻痺 石化 無効"}}};

constexpr std::array<std::string_view, 6> kFieldTypes = {"無", "火", "風", "水", "地", "心"};

// Walks the table rather than the bits, so table order decides the text: defensive flags 9 give
// "飛行、毒 呪い 無効". Bits without an entry are passed over, and effect flags of 128 alone give "なし".
template <std::size_t N>
std::string JoinSetBits(int flags, const std::array<std::pair<int, std::string_view>, N>& bits) {
    std::string text;
    for (const auto& [bit, name] : bits) {
        if ((flags & bit) == 0) continue;
        if (!text.empty()) text += kJoin;
        text += name;
    }
    return text.empty() ? std::string(kNone) : text;
}

template <std::size_t N>
std::string CodeText(int code, const std::array<std::string_view, N>& texts) {
    // The sign is tested before the cast, which would turn a negative code into a huge index. With
    // the six field types, 5 is the last code that gives a text.
    if (code < 0 || static_cast<std::size_t>(code) >= N) return {};
    return std::string(texts[static_cast<std::size_t>(code)]);
}

}  // namespace

// Stores codes unchecked; an unknown weapon type shows up later as an empty text from DisplayType.
void UnitWeapon::initWeaponData(std::int32_t ID, std::int16_t wType, std::int16_t Range,
                                std::int32_t ATP, std::int32_t MAP, std::int32_t FAP,
                                std::int16_t AType, std::int16_t Effect, std::int32_t udID) {
    id_ = ID;
    type_ = wType;
    range_ = Range;
    attackPower_ = ATP;
    magicAttack_ = MAP;
    fieldAttack_ = FAP;
    attackType_ = AType;
    effect_ = Effect;
    udID_ = udID;
}

std::string UnitWeapon::DisplayType() const { return WeaponTypeText(type_); }

std::string UnitWeapon::DisplayEffect() const { return AdditionalEffectText(effect_); }

std::string WeaponTypeText(int weaponType) { return CodeText(weaponType, kWeaponTypes); }

std::string AdditionalEffectText(int effectFlags) { return JoinSetBits(effectFlags, kEffects); }

std::string OffensiveSkillText(int skillFlags) { return JoinSetBits(skillFlags, kOffensiveSkills); }

std::string DefensiveSkillText(int skillFlags) { return JoinSetBits(skillFlags, kDefensiveSkills); }

std::string FieldTypeText(int fieldType) { return CodeText(fieldType, kFieldTypes); }

}  // namespace vasq::model
