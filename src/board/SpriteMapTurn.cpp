// The turn change, and the defeat of an army whose Master has fallen.

#include <algorithm>
#include <limits>
#include <vector>

#include "board/CommandTransaction.h"
#include "board/ControlSaveData.h"
#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/MapData.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

namespace text {
constexpr char MasterDied[] = "軍のマスターが死亡しました。";
constexpr char SummonedSentBack[] = "死亡したマスターによって召喚されたユニットは送還されます。";
constexpr char ArmyDefeatedTitle[] = "軍敗北";
constexpr char OurArmyFell[] = "我が軍は全滅しました。";
constexpr char DefeatTitle[] = "敗北";
constexpr char EnemyArmyFell[] = "敵軍は全滅しました。";
constexpr char VictoryTitle[] = "勝利";
}  // namespace text

}  // namespace

void SpriteMap::TurnEndRefused() {
    if (!TurnEndSent_) return;
    TurnEndSent_ = false;
    FitMenus();
}

void SpriteMap::NextTurn(bool isStart, bool fromNetwork) {
    while (!NowTransactionFlag_->StartTransaction()) host_.DoEvents();

    // A local turn end in a network game only asks the server; its turn change comes back.
    if (!fromNetwork && !isStart && IsNetworkGame()) {
        if (network_) network_->CCCTurn();
        TurnEndSent_ = true;
        NowTransactionFlag_->EndTransaction();
        // The mode stays; the turn end and the commands are out of reach until the turn changes.
        FitMenus();
        return;
    }
    TurnEndSent_ = false;

    // A start from a save text resumes the saved turn: the saving army's turn is not skipped, and
    // every machine of a network game stays on the same army.
    if (!isStart) globalStatus_.TurnPlus();
    BattlesThisTurn_ = 0;
    CurrentTeam_ = globalStatus_.TrunCount() % NowMap_->TeamCount();
    RefreshFieldUnits(isStart);
    RefreshUnitsOffField();
    if (!isStart) RecoverMasters();
    RefreshSaveText();
    NowTransactionFlag_->EndTransaction();

    BeginCurrentTurn(isStart, fromNetwork);
}

void SpriteMap::RefreshFieldUnits(bool isStart) {
    std::vector<std::int32_t> changed;
    for (std::int32_t cell = 0; cell < Field_.CellCount(); ++cell) {
        const UnitRef& unit = Field_.Unit(cell);
        const std::int32_t tile = Field_.Tile(cell);
        if (!unit) {
            if (tile != 0) {
                Field_.SetTile(cell, 0);
                changed.push_back(cell);
            }
            continue;
        }
        unit->NewTurn(isStart);
        // A unit that poison has killed leaves as a combat death does; a Master at 0 MP stays
        // and gets its recovery below.
        if (unit->myuuHitPoint() <= 0 && !unit->IsMaster()) {
            if (unit->myuuUnitConstantData()) {
                globalStatus_.DeadUnit(unit->myuuTeamNumber(), unit->myuuUnitConstantData()->myudSize());
            }
            // Held here: taking it off empties the field's own reference.
            const UnitRef leaving = unit;
            TakeOffField(leaving);
            Field_.SetTile(cell, 0);
            changed.push_back(cell);
        } else if (tile != model::GlobalStatus::gcArrayNormal(unit->myuuTeamNumber())) {
            Field_.SetTile(cell, model::GlobalStatus::gcArrayNormal(unit->myuuTeamNumber()));
            changed.push_back(cell);
        }
    }
    if (!changed.empty()) RedrawCells(changed);
}

void SpriteMap::RefreshUnitsOffField() {
    for (const auto& slots : uiAllUnit_) {
        for (const UnitRef& unit : slots) {
            if (!unit || Field_.Unit(unit->myuuNowPosition()) == unit) continue;
            // Neither value is in the save text: a machine restarted from it rebuilds a unit off
            // the field with its type's move points and no attack, and every machine must hold
            // the same when such a unit is summoned (again) and moves.
            const model::UnitData* type = unit->myuuUnitConstantData();
            unit->myuuRestMovePoint(type ? type->myudMoveCount() : 0);
            unit->myuuAttackAbleFlag(false);
        }
    }
}

void SpriteMap::RecoverMasters() {
    for (std::int32_t army = 0; army < NowMap_->TeamCount(); ++army) {
        UnitRef master = uiAllUnit(army, 0);
        if (!master) continue;
        std::int64_t mp = static_cast<std::int64_t>(master->myuuHitPoint()) +
                          static_cast<std::int64_t>(globalStatus_.GateCount(army)) * NowMap_->MpRecovery();
        mp = std::clamp<std::int64_t>(mp, 1, std::numeric_limits<std::int32_t>::max());
        master->myuuHitPoint(static_cast<std::int32_t>(mp));
    }
}

void SpriteMap::BeginCurrentTurn(bool isStart, bool fromNetwork) {
    const bool networkGame = IsNetworkGame();
    if (globalStatus_.EnableTeam(CurrentTeam_)) {
        if (fromNetwork && networkGame && CurrentTeam_ == globalStatus_.MyTeam() && network_) {
            network_->CCCChange(globalStatus_.TrunCount(), saveData_.SaveData());
        }
        UnitRef master = uiAllUnit(CurrentTeam_, 0);
        SelectCell(master ? master->myuuNowPosition() : -1);
        RefreshStatus();
        ScrollToSelection();
        return;
    }

    bool anyInPlay = false;
    for (std::int32_t army = 0; army < NowMap_->TeamCount(); ++army) {
        anyInPlay = anyInPlay || globalStatus_.EnableTeam(army);
    }
    if (!anyInPlay) {
        // Nobody is left to play: skipping would never end.
        SetMode(cmGameOver);
        SelectCell(-1);
        return;
    }
    // An army that is out keeps its place in the order; its turn ends at once. Every machine of
    // a network game skips it by itself, also right after a restart, so nobody sends a turn end.
    SetMode(fromNetwork || (isStart && networkGame) ? cmTurnEndFromNetwork : cmTurnEnd);
}

void SpriteMap::DefeatArmy(std::int32_t army) {
    globalStatus_.SetDisableTeam(army);
    // A second Master falling in the combat that ended the game changes the verdict no more.
    if (GameMode_ == cmGameOver) return;

    const std::int32_t groups = std::max(globalStatus_.GroupCount(), 0);
    std::vector<char> allianceInPlay(static_cast<std::size_t>(groups) + 1, 0);
    for (std::int32_t team = 0; team < model::GlobalStatus::kTeamMax; ++team) {
        const std::int32_t group = model::GlobalStatus::TeamToGroup(team);
        if (globalStatus_.EnableTeam(team) && group >= 0 && group <= groups) {
            allianceInPlay[static_cast<std::size_t>(group)] = 1;
        }
    }
    host_.DoEvents();
    // The combat that felled the Master is on the list already: it is shown before the box
    // speaks of its outcome, not the combat before it.
    if (frmShowCombat_ && frmShowCombat_->CombatCaptionCount() > 0) ShowCombatWindow(1);

    const std::int32_t group = model::GlobalStatus::TeamToGroup(army);
    const bool allianceLivesOn =
        group >= 0 && group <= groups && allianceInPlay[static_cast<std::size_t>(group)] != 0;
    if (allianceLivesOn) {
        // The units the Master summoned go back; a dead one stays dead.
        std::vector<std::int32_t> emptied;
        const std::int32_t lastSlot = uiAllUnit_UBound(2);
        for (std::int32_t slot = 1; slot <= lastSlot; ++slot) {
            UnitRef unit = uiAllUnit(army, slot);
            if (!unit) continue;
            const std::int32_t cell = unit->myuuNowPosition();
            const bool onField = Field_.Unit(cell) == unit;
            unit->myuuCondition(model::ucNotSummoned);
            TakeOffField(unit);
            if (onField) {
                Field_.SetTile(cell, 0);
                emptied.push_back(cell);
                // The army's size is what stands on the field, as a restart from the save text
                // counts it.
                if (const model::UnitData* type = unit->myuuUnitConstantData()) {
                    globalStatus_.DeadUnit(army, type->myudSize());
                }
            }
        }
        if (!emptied.empty()) RedrawCells(emptied);
        const std::string name = globalStatus_.sTeamName(army);
        host_.MsgBox({name + text::MasterDied + "\r\n" + text::SummonedSentBack, MsgButtons::OKOnly,
                      MsgIcon::Information, name + text::ArmyDefeatedTitle});
        return;
    }

    const std::int32_t playerGroup = IsNetworkGame()
                                         ? model::GlobalStatus::TeamToGroup(globalStatus_.MyTeam())
                                         : 0;
    if (group == playerGroup) {
        host_.MsgBox({text::OurArmyFell, MsgButtons::OKOnly, MsgIcon::Information, text::DefeatTitle});
    } else {
        host_.MsgBox({text::EnemyArmyFell, MsgButtons::OKOnly, MsgIcon::Information, text::VictoryTitle});
    }
    // The field status window goes on showing the cell it showed; only the selection tile goes.
    const std::int32_t shown = SelectedCell_;
    SetMode(cmGameOver);
    SelectCell(-1);
    SelectedCell_ = shown;
}

}  // namespace vasq::board
