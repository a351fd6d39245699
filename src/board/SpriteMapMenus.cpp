// The main window's Game and Operation menus, fitted to the selected cell.

#include "board/SpriteMap.h"
#include "model/UnitInformation.h"

namespace vasq::board {

void SpriteMap::UpdateMenus() {
    if (SelectedCell_ < 0) SelectedCell_ = 0;
    FitMenus();
}

void SpriteMap::FitMenus() {
    if (GameMode_ == cmGameOver) {
        mainWindow_.SetMenuVisible(MenuItem::mnuOpe, false);
        mainWindow_.SetMenuEnabled(MenuItem::mnuOpe, false);
        mainWindow_.SetMenuVisible(MenuItem::mnuGame, true);
        mainWindow_.SetMenuEnabled(MenuItem::mnuGameGameEnd, true);
        mainWindow_.SetMenuEnabled(MenuItem::mnuGameSave, false);
        mainWindow_.SetMenuEnabled(MenuItem::mnuGameTurnEnd, false);
        return;
    }
    const bool otherTurn = GameMode_ == cmOtherTurn;
    // Only the army whose turn it is ends it, whatever cell is selected, and only once.
    const bool playing = !otherTurn && LocalArmysTurn();
    mainWindow_.SetMenuEnabled(MenuItem::mnuGameTurnEnd, playing && !TurnEndSent_);
    const model::UnitInformation* unit = Field_.Unit(SelectedCell_).get();
    if (!unit) {
        mainWindow_.SetMenuEnabled(MenuItem::mnuOpe, false);
        return;
    }
    mainWindow_.SetMenuEnabled(MenuItem::mnuOpe, true);

    // A turn change selects the next army's Master before the waiting mode is entered.
    const bool ownArmy = playing && unit->myuuTeamNumber() == CurrentTeam_;
    const bool master = ownArmy && unit->IsMaster();
    mainWindow_.SetMenuVisible(MenuItem::mnuOpeMove, ownArmy);
    mainWindow_.SetMenuVisible(MenuItem::mnuOpeAttack, ownArmy && !master);
    mainWindow_.SetMenuVisible(MenuItem::mnuOpeSummon, master);
    mainWindow_.SetMenuVisible(MenuItem::mnuOpeRepair, master);
    mainWindow_.SetMenuVisible(MenuItem::mnuOpeHr1, ownArmy);

    if (otherTurn) return;
    const bool canMove = !TurnEndSent_ && unit->myuuRestMovePoint() > 0;
    mainWindow_.SetMenuEnabled(MenuItem::mnuOpeAttack, canMove && unit->myuuAttackAbleFlag());
    mainWindow_.SetMenuEnabled(MenuItem::mnuOpeMove, canMove);
    mainWindow_.SetMenuEnabled(MenuItem::mnuOpeSummon, canMove);
    mainWindow_.SetMenuEnabled(MenuItem::mnuOpeRepair, canMove);
}

}  // namespace vasq::board
