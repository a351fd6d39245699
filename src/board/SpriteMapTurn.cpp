// The turn change.

#include <algorithm>
#include <limits>

#include "board/CommandTransaction.h"
#include "board/ControlSaveData.h"
#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/MapData.h"
#include "model/UnitInformation.h"

namespace vasq::board {

void SpriteMap::NextTurn(bool isStart, bool fromNetwork) {
    while (!NowTransactionFlag_->StartTransaction()) host_.DoEvents();
    const bool networkGame = globalStatus_.ThisGameMode() == 1;

    // A local turn end in a network game only asks the server; its turn change comes back.
    if (!fromNetwork && !isStart && networkGame) {
        mainWindow_.CCCTurn();
        NowTransactionFlag_->EndTransaction();
        return;
    }

    const std::int32_t teams = NowMap_->TeamCount();
    // A start from a save text resumes the saved turn: the saving army's turn is not skipped, and
    // every machine of a network game stays on the same army.
    if (!isStart) globalStatus_.TurnPlus();
    BattlesThisTurn_ = 0;
    CurrentTeam_ = globalStatus_.TrunCount() % teams;

    std::vector<std::int32_t> changed;
    for (std::size_t cell = 0; cell + 1 < CellUnit_.size(); ++cell) {
        UnitRef& unit = CellUnit_[cell];
        std::int32_t& tile = CellColour_[cell];
        if (!unit) {
            if (tile != 0) {
                tile = 0;
                changed.push_back(static_cast<std::int32_t>(cell));
            }
            continue;
        }
        unit->NewTurn(isStart);
        if (unit->myuuHitPoint() <= 0) {
            unit = nullptr;
            tile = 0;
            changed.push_back(static_cast<std::int32_t>(cell));
        } else if (tile != model::GlobalStatus::gcArrayNormal(unit->myuuTeamNumber())) {
            tile = model::GlobalStatus::gcArrayNormal(unit->myuuTeamNumber());
            changed.push_back(static_cast<std::int32_t>(cell));
        }
    }
    if (!changed.empty()) RedrawCells(changed);

    if (!isStart) {
        for (std::int32_t army = 0; army < teams; ++army) {
            UnitRef master = uiAllUnit(army, 0);
            if (!master) continue;
            std::int64_t mp = static_cast<std::int64_t>(master->myuuHitPoint()) +
                              static_cast<std::int64_t>(globalStatus_.GateCount(army)) * NowMap_->MpRecovery();
            mp = std::clamp<std::int64_t>(mp, 1, std::numeric_limits<std::int32_t>::max());
            master->myuuHitPoint(static_cast<std::int32_t>(mp));
        }
    }

    RefreshSaveText();
    NowTransactionFlag_->EndTransaction();

    if (globalStatus_.EnableTeam(CurrentTeam_)) {
        if (fromNetwork && networkGame && CurrentTeam_ == globalStatus_.MyTeam()) {
            mainWindow_.CCCChange(globalStatus_.TrunCount(), saveData_.SaveData());
        }
        UnitRef master = uiAllUnit(CurrentTeam_, 0);
        SelectCell(master ? master->myuuNowPosition() : -1);
        RefreshStatus();
        ScrollToSelection();
    } else {
        // An army that is out keeps its place in the order; its turn ends at once.
        SetMode(fromNetwork ? cmTurnEndFromNetwork : cmTurnEnd);
    }
}

}  // namespace vasq::board
