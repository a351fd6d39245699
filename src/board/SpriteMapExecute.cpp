// The five game commands: move, occupation, attack, summon and repair. A local command in a
// network game is only handed to the main window's sender; every machine applies it when the
// server sends it back, with the same code.

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "board/CombatData.h"
#include "board/CommandTransaction.h"
#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/MapData.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

namespace text {
constexpr char CaptionTurn[] = "ターン目";
constexpr char CaptionArmy[] = "軍 ";
constexpr char CaptionCombat[] = "戦目";
}  // namespace text

// Army k's gate is terrain "B" + k; the neutral gate lies just below "B".
constexpr std::int32_t kNeutralGate = 1;

// Holds the command transaction open for the executor's whole run, on every path.
class TransactionScope {
public:
    TransactionScope(CommandTransaction& transaction, HostServices& host) : transaction_(transaction) {
        while (!transaction_.StartTransaction()) host.DoEvents();
    }
    ~TransactionScope() { transaction_.EndTransaction(); }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

private:
    CommandTransaction& transaction_;
};

// The Master pays MP. Paying its last MP leaves it at 0 but does not kill it: it stays on the
// field, takes part in combats as a living unit and recovers at the turn change.
void PayFromMaster(model::UnitInformation& master, std::int32_t cost) {
    const std::int64_t left = static_cast<std::int64_t>(master.myuuHitPoint()) - cost;
    master.myuuHitPoint(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(left, 0, std::numeric_limits<std::int32_t>::max())));
    master.myuuRestMovePoint(master.myuuRestMovePoint() - 1);
}

// A command that names a cell outside the map, or that would break the board, is refused on
// every machine alike; these checks read only the command and the board.
struct CommandBoard {
    const std::vector<UnitRef>& cellUnit;

    bool InMap(std::int32_t cell) const {
        return cell >= 0 && static_cast<std::size_t>(cell) + 1 < cellUnit.size();
    }
    // The unit on a cell of the map; nullptr for an empty cell or one outside the map.
    const UnitRef* UnitOn(std::int32_t cell) const {
        if (!InMap(cell) || !cellUnit[static_cast<std::size_t>(cell)]) return nullptr;
        return &cellUnit[static_cast<std::size_t>(cell)];
    }
};

bool IsMasterUnit(const model::UnitInformation& unit) {
    return unit.myuuUnitConstantData() && unit.myuuUnitConstantData()->IsMaster();
}

}  // namespace

bool SpriteMap::ExecuteMove(std::int32_t fromCell, std::int32_t toCell, bool fromNetwork) {
    TransactionScope transaction(*NowTransactionFlag_, host_);
    const CommandBoard field{CellUnit_};
    const UnitRef* moving = field.UnitOn(fromCell);
    // Nothing to move, or a cell that another unit (or the unit itself) already holds.
    if (!moving || !field.InMap(toCell) || field.UnitOn(toCell)) return false;
    if (globalStatus_.ThisGameMode() == 1 && !fromNetwork) {
        mainWindow_.CCCCommandMove(fromCell, toCell);
        return true;
    }

    bool result = true;
    UnitRef unit = *moving;
    if (fromNetwork) {
        MoveMap_.assign(MoveMap_.size(), -1);
        SpreadRange(fromCell, unit->myuuRestMovePoint(), unit->myuuUnitConstantData());
    }
    const std::int32_t pointsLeft = MoveMap_[static_cast<std::size_t>(toCell)];
    // A target the unit cannot reach: the move is applied all the same, so that every machine
    // keeps the same field.
    if (pointsLeft < 0) result = false;
    unit->myuuRestMovePoint(pointsLeft);
    unit->myuuNowPosition(toCell);
    CellUnit_[static_cast<std::size_t>(toCell)] = unit;
    CellUnit_[static_cast<std::size_t>(fromCell)] = nullptr;
    if (frmAllStatus_) frmAllStatus_->AddRenewData(CurrentTeam_, unit->myuuID());
    SetMode(cmIdle);
    // Repaints the emptied cell on machines where another cell was selected.
    if (fromNetwork && globalStatus_.ThisGameMode() == 1) SelectCell(fromCell);
    SelectCell(toCell);
    RefreshStatus();
    return result;
}

bool SpriteMap::ExecuteOccupation(std::int32_t cell, bool fromNetwork) {
    TransactionScope transaction(*NowTransactionFlag_, host_);
    const CommandBoard field{CellUnit_};
    const std::int32_t armyGate = dicName2Index_ ? dicName2Index_->Lookup("B") : 0;
    const model::MapFieldDataRef terrain = field.InMap(cell) ? mdThisMapData(cell) : nullptr;
    const std::int32_t terrainId = terrain ? terrain->mymdID() : -1;
    const bool gate = terrainId == kNeutralGate ||
                      (terrainId >= armyGate && terrainId < armyGate + model::GlobalStatus::kTeamMax);
    if (!gate) return false;
    if (globalStatus_.ThisGameMode() == 1 && !fromNetwork) {
        mainWindow_.CCCCommandOcupation(cell);
        return true;
    }
    const UnitRef* occupying = field.UnitOn(cell);
    if (!occupying) return false;

    bool result = true;
    model::UnitInformation& unit = **occupying;
    if (unit.myuuRestMovePoint() < 1) result = false;
    unit.myuuRestMovePoint(unit.myuuRestMovePoint() - 1);
    const std::int32_t previousOwner = terrainId == kNeutralGate ? -1 : terrainId - armyGate;
    globalStatus_.ObtainGate(CurrentTeam_, previousOwner);
    mdThisMapData_[static_cast<std::size_t>(cell)] = MapFieldData(armyGate + CurrentTeam_);
    RedrawCells({cell});
    SetMode(cmIdle);
    RefreshStatus();
    return result;
}

bool SpriteMap::ExecuteAttack(std::int32_t attackerCell, std::int32_t targetCell, bool fromNetwork) {
    TransactionScope transaction(*NowTransactionFlag_, host_);
    const CommandBoard field{CellUnit_};
    if (!field.UnitOn(attackerCell) || !field.InMap(targetCell)) return false;
    // The target must lie exactly two steps away over cells of the map, as the attack ring has it.
    bool twoStepsAway = false;
    for (std::int32_t d = 0; d < 6; ++d) {
        const std::int32_t between = NeighbourCell(d, attackerCell);
        if (between == targetCell) return false;
        for (std::int32_t e = 0; between >= 0 && e < 6; ++e) {
            twoStepsAway = twoStepsAway || NeighbourCell(e, between) == targetCell;
        }
    }
    if (!twoStepsAway || targetCell == attackerCell) return false;
    if (globalStatus_.ThisGameMode() == 1 && !fromNetwork) {
        mainWindow_.CCCCommandAtack(attackerCell, targetCell);
        return true;
    }

    bool result = true;
    // Outside the attack mode the move map holds nothing of this attack; left as it is, its
    // stale zeros would take the attack highlight when the combat area is removed.
    if (GameMode_ != cmAttack) MoveMap_.assign(MoveMap_.size(), -1);
    const std::int32_t shape = TargetShape(attackerCell, targetCell);
    const bool previewed = CombatCount_ >= 0 &&
                           static_cast<std::size_t>(CombatCount_) < CombatArray_.size() &&
                           CombatArray_[static_cast<std::size_t>(CombatCount_)];
    // A local command fights on the combat its preview created; one from the network (or a
    // local one that had no preview) takes the next slot of the log.
    if (fromNetwork || !previewed) {
        CombatCount(CombatCount_ + 1);
        auto combat = std::make_shared<CombatData>();
        combat->Create(*ilBack_, *ilMaster_[0], *ilMaster_[1], *ilUnit_[0], *ilUnit_[1]);
        CombatArray_[static_cast<std::size_t>(CombatCount_)] = combat;
        if (fromNetwork &&
            combat->MakeCombatResult(shape, BuildCombatFormation(shape, attackerCell, targetCell),
                                     globalStatus_, true) == 0) {
            // Nothing to hit: the combat is fought all the same, so that every machine keeps
            // the same field.
            result = false;
        }
    }
    CombatData& combat = *CombatArray_[static_cast<std::size_t>(CombatCount_)];
    combat.MakeCombatResult(shape, BuildCombatFormation(shape, attackerCell, targetCell), globalStatus_,
                            false);
    ++BattlesThisTurn_;

    const std::string caption = std::to_string(globalStatus_.TrunCount() / NowMap_->TeamCount() + 1) +
                                text::CaptionTurn + globalStatus_.sTeamName(CurrentTeam_) +
                                text::CaptionArmy + std::to_string(BattlesThisTurn_) +
                                text::CaptionCombat;
    dicCombat_[caption] = CombatCount_;
    if (frmShowCombat_) {
        frmShowCombat_->AddCombatCaption(caption);
        frmShowCombat_->SelectCombatCaption(frmShowCombat_->CombatCaptionCount() - 1);
    }

    RemoveDeadAfterCombat(attackerCell, targetCell);
    ShowCombatArea(attackerCell, targetCell, false);
    if (const UnitRef* attacker = field.UnitOn(attackerCell)) {
        (*attacker)->myuuRestMovePoint((*attacker)->myuuRestMovePoint() - 1);
    }
    ShowCombatWindow(1);
    if (frmAllStatus_) frmAllStatus_->DataAllRefresh();
    RedrawCells({});
    SetMode(cmIdle);
    RefreshStatus();
    return result;
}

bool SpriteMap::ExecuteSummon(std::int32_t slot, std::int32_t cell, bool fromNetwork) {
    TransactionScope transaction(*NowTransactionFlag_, host_);
    const CommandBoard field{CellUnit_};
    if (!NowMap_ || slot < 0 || slot > NowMap_->MaxSummonUnit()) return false;
    const UnitRef unit = uiAllUnit(CurrentTeam_, slot);
    const UnitRef master = uiAllUnit(CurrentTeam_, 0);
    // Slot 0 is the Master itself; a unit already on the field cannot come twice; the cell must
    // be free; and without its Master on the field nobody pays.
    if (slot == 0 || !unit || !unit->myuuUnitConstantData() || unit->myuuNowPosition() >= 0 ||
        !field.InMap(cell) || field.UnitOn(cell) || !master || master->myuuNowPosition() < 0) {
        return false;
    }
    if (globalStatus_.ThisGameMode() == 1 && !fromNetwork) {
        mainWindow_.CCCCommandSummon(slot, cell);
        return true;
    }

    bool result = true;
    unit->Reset(cell);
    CellUnit_[static_cast<std::size_t>(cell)] = unit;
    globalStatus_.SummonUnit(unit->myuuTeamNumber(), unit->myuuUnitConstantData()->myudSize());
    if (fromNetwork) {
        SummonCost_ = unit->myuuUnitConstantData()->myudSummonCost();
        // Too dear: applied all the same, so that every machine keeps the same field.
        if (SummonCost_ >= master->myuuHitPoint()) result = false;
    }
    PayFromMaster(*master, SummonCost_);
    if (frmAllStatus_) {
        frmAllStatus_->AddRenewData(CurrentTeam_, 0);
        frmAllStatus_->AddRenewData(CurrentTeam_, slot);
    }
    SetMode(cmIdle);
    SelectCell(cell);
    RefreshStatus();
    return result;
}

bool SpriteMap::ExecuteHeal(std::int32_t cell, bool fromNetwork) {
    TransactionScope transaction(*NowTransactionFlag_, host_);
    const CommandBoard field{CellUnit_};
    const UnitRef* repaired = field.UnitOn(cell);
    const UnitRef master = uiAllUnit(CurrentTeam_, 0);
    // A Master's hit points are its army's MP: it is never repaired. Without the army's Master on
    // the field nobody pays.
    if (!repaired || IsMasterUnit(**repaired) || !master || master->myuuNowPosition() < 0) return false;
    if (globalStatus_.ThisGameMode() == 1 && !fromNetwork) {
        mainWindow_.CCCCommandHeal(cell);
        return true;
    }

    model::UnitInformation& unit = **repaired;
    const std::int32_t cost = unit.CalcRepairCost();
    unit.Reset(cell);
    PayFromMaster(*master, cost);
    if (frmAllStatus_) frmAllStatus_->AddRenewData(CurrentTeam_, unit.myuuID());
    RestoreCellColour(SelectedCell_);
    SetMode(cmIdle);
    SelectCell(cell);
    RefreshStatus();
    return true;
}

}  // namespace vasq::board
