// The command mode switch and the selection of a cell.

#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/UnitInformation.h"

namespace vasq::board {

void SpriteMap::SetMode(std::int32_t request) {
    // The main window hears every request, also one that is then refused.
    mainWindow_.NowGameMode(request);
    if (RefusesMode(request)) return;
    // Without a game there is no field to build and no turn to end.
    const bool noGame = GameMode_ == cmNoGame;
    if (noGame && ((request == cmStartGame && !NowMap_) || request == cmTurnEnd ||
                   request == cmTurnEndFromNetwork)) {
        return;
    }

    if (HighlightShown_) {
        HighlightShown_ = false;
        switch (GameMode_) {
            case cmMove:
                ShowMoveRange(false);
                break;
            case cmRepair:
                ShowHealTargets(false);
                break;
            case cmAttack:
                ShowAttackTargets(false);
                break;
            case cmSummon:
                SummonUnitIndex_ = 0;
                SummonCost_ = 0;
                ShowSummonTargets(false);
                break;
            default:
                break;
        }
    }

    switch (request) {
        case cmStartGame:
            if (noGame) BuildField();
            SetMode(cmIdle);
            return;
        case cmIdle:
            if (IsNetworkGame() && globalStatus_.MyTeam() != CurrentTeam_) {
                SetMode(cmOtherTurn);
            } else {
                GameMode_ = cmIdle;
            }
            return;
        case cmMove:
            ShowMoveRange(true);
            break;
        case cmAttack:
            ShowAttackTargets(true);
            break;
        case cmSummon:
            ShowSummonTargets(true);
            break;
        case cmRepair:
            ShowHealTargets(true);
            break;
        case cmTurnEnd:
        case cmTurnEndFromNetwork:
            NextTurn(false, request == cmTurnEndFromNetwork);
            SetMode(cmIdle);
            return;
        default:
            GameMode_ = request;
            return;
    }
    GameMode_ = request;
    HighlightShown_ = true;
}

bool SpriteMap::RefusesMode(std::int32_t request) const {
    const bool command = request >= cmMove && request <= cmRepair;
    return GameMode_ == cmGameOver || (GameMode_ == cmOtherTurn && command);
}

void SpriteMap::SelectCell(std::int32_t cell) {
    const std::int32_t old = SelectedCell_;
    SelectedCell_ = cell;
    UpdateMenus();

    std::vector<std::int32_t> changed;
    if (old >= 0 && old != cell) {
        RestoreCellColour(old);
        changed.push_back(old);
    }
    if (Field_.InMap(cell)) {
        const UnitRef& unit = Field_.Unit(cell);
        Field_.SetTile(cell, unit ? model::GlobalStatus::gcArraySelected(unit->myuuTeamNumber()) : 1);
        changed.push_back(cell);
    }
    if (!changed.empty()) RedrawCells(changed);
}

}  // namespace vasq::board
