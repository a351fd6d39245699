// Start of a summon: the current army's summonable units listed in the summon choice window, the
// summon mode, and the window shown modally. The summon itself follows on the next map click.

#include <string>

#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

namespace text {
constexpr char NothingPrompt[] = "召喚できるユニットが存在しません。";
constexpr char NothingTitle[] = "召喚できません";
}  // namespace text

}  // namespace

std::string SpriteMap::SummonRowText(const model::UnitData* unitType, std::int16_t condition) const {
    // Only units in reserve and dead units can be called (again).
    if (!unitType || (condition != model::ucNotSummoned && condition != model::ucDead)) return {};
    const std::int32_t cost = unitType->myudSummonCost();
    if (cost == 0) return {};
    return "\t" + unitType->myudName() + "\t" + std::to_string(cost) + "\t" +
           std::to_string(unitType->myudSize());
}

void SpriteMap::BeginSummon() {
    frmSelectSummonUnit_ = windows_.CreateSummonChoice();
    SummonChoicePort& window = *frmSelectSummonUnit_;

    std::int32_t offered = 0;
    for (std::int32_t slot = 1; slot <= uiAllUnit_UBound(2); ++slot) {
        const UnitRef unit = uiAllUnit(CurrentTeam_, slot);
        if (!unit) break;
        const std::string row = SummonRowText(unit->myuuUnitConstantData(), unit->myuuCondition());
        if (row.empty()) continue;
        window.AddItem(std::to_string(slot) + row);
        ++offered;
    }
    // The grid starts with one empty data row; it goes once a real row follows it.
    if (offered > 0 && window.Rows() > 1) {
        const std::string first = window.TextMatrix(1, 0);
        if (first.empty() || first == "0") window.RemoveItem(1);
    }

    const UnitRef master = uiAllUnit(CurrentTeam_, 0);
    window.nowTeamNumber(CurrentTeam_);
    window.NowMaxMP(master ? master->myuuHitPoint() : 0);
    window.NowRestUnitPoint(globalStatus_.RestUnitCount(CurrentTeam_));

    if (offered > 0) {
        SetMode(cmSummon);
        // Refused (game over, another army's turn): there is no summon to choose for.
        if (GameMode_ == cmSummon) {
            // Slot 0 is the Master and is never offered, so it stands for "nothing chosen yet".
            SummonUnitIndex_ = 0;
            SummonCost_ = 0;
            window.ShowModal();
            // Closed without a choice (its close box raises no event): leave the summon mode
            // rather than wait for a click that would summon slot 0.
            if (GameMode_ == cmSummon && SummonUnitIndex_ == 0) SetMode(cmIdle);
        }
    } else {
        host_.MsgBox({text::NothingPrompt, MsgButtons::OKOnly, MsgIcon::Information, text::NothingTitle, 1});
    }
    frmSelectSummonUnit_.reset();
}

}  // namespace vasq::board
