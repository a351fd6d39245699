// The command mode switch and the selection of a cell.

#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/UnitInformation.h"

namespace vasq::board {

void SpriteMap::SetMode(std::int32_t request) {
    // The main window hears every request with the board's verdict, also one that is refused.
    const bool refused = RefusesMode(request);
    mainWindow_.NowGameMode(request, refused ? ModeVerdict::Refused : ModeVerdict::Taken);
    if (refused) return;
    const bool noGame = GameMode_ == cmNoGame;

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
            if (LocalArmysTurn()) {
                StoreMode(cmIdle);
            } else {
                SetMode(cmOtherTurn);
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
            StoreMode(request);
            return;
    }
    GameMode_ = request;
    HighlightShown_ = true;
}

void SpriteMap::StoreMode(std::int32_t mode) {
    const bool changed = GameMode_ != mode;
    GameMode_ = mode;
    // A turn change selects the next Master while the board still holds the mode of the turn
    // that ended; entering the waiting or the idle mode fits the menus to the mode now held.
    if (changed && (mode == cmIdle || mode == cmOtherTurn)) FitMenus();
}

bool SpriteMap::LocalArmysTurn() const {
    return !IsNetworkGame() || globalStatus_.MyTeam() == CurrentTeam_;
}

bool SpriteMap::RefusesMode(std::int32_t request) const {
    if (GameMode_ == cmGameOver) return true;
    const bool turnEnd = request == cmTurnEnd;
    // Without a game there is no field to build and no turn to end.
    if (GameMode_ == cmNoGame &&
        ((request == cmStartGame && !NowMap_) || turnEnd || request == cmTurnEndFromNetwork)) {
        return true;
    }
    // Another army's turn is played on its own machine: a command or a turn end asked for here
    // would be sent, and the server would apply it on every machine. Once this turn's end is
    // sent, the turn is over here too: a second one would end the next army's turn.
    const bool command = request >= cmMove && request <= cmRepair;
    if ((command || turnEnd) && TurnEndSent_) return true;
    if (command && (GameMode_ == cmOtherTurn || !LocalArmysTurn())) return true;
    return turnEnd && !LocalArmysTurn();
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
