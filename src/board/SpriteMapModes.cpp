// The command mode switch and the selection of a cell.

#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/UnitInformation.h"

namespace vasq::board {

void SpriteMap::SetMode(std::int32_t request) {
    // The main window hears every request, also one that is then refused.
    mainWindow_.NowGameMode(request);
    if (GameMode_ == cmGameOver) return;
    if (GameMode_ == cmOtherTurn && request >= cmMove && request <= cmRepair) return;

    switch (request) {
        case cmStartGame:
            if (GameMode_ == cmNoGame) BuildField();
            SetMode(cmIdle);
            return;
        case cmIdle:
            if (globalStatus_.ThisGameMode() == 1 && globalStatus_.MyTeam() != CurrentTeam_) {
                SetMode(cmOtherTurn);
            } else {
                GameMode_ = cmIdle;
            }
            return;
        case cmTurnEnd:
            NextTurn(false, false);
            SetMode(cmIdle);
            return;
        case cmTurnEndFromNetwork:
            NextTurn(false, true);
            SetMode(cmIdle);
            return;
        case cmMove:
        case cmAttack:
        case cmSummon:
        case cmRepair:
            // The command modes come with their highlights.
            return;
        default:
            GameMode_ = request;
            return;
    }
}

void SpriteMap::SelectCell(std::int32_t cell) {
    const std::int32_t old = SelectedCell_;
    SelectedCell_ = cell;
    UpdateMenus();
    if (old >= 0 && old != cell) {
        RestoreCellColour(old);
        RedrawCells({old});
    }
    if (cell >= 0 && static_cast<std::size_t>(cell) < CellColour_.size() &&
        static_cast<std::size_t>(cell) < CellUnit_.size()) {
        const UnitRef& unit = CellUnit_[static_cast<std::size_t>(cell)];
        CellColour_[static_cast<std::size_t>(cell)] =
            unit ? model::GlobalStatus::gcArraySelected(unit->myuuTeamNumber()) : 1;
        RedrawCells({cell});
    }
}

}  // namespace vasq::board
