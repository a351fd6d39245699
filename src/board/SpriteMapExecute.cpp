// The five game commands: move, occupation, attack, summon and repair, executed in one place. A
// local command in a network game is only handed to the network port; every machine applies it
// when the server sends it back, with the same code.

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

}  // namespace

bool SpriteMap::IsNetworkGame() const { return globalStatus_.IsNetworkGame(); }

std::int32_t SpriteMap::RoundNumber() const {
    return globalStatus_.RoundNumber(NowMap_ ? NowMap_->TeamCount() : 0);
}

bool SpriteMap::Execute(const GameCommand& command, bool fromNetwork) {
    TransactionScope transaction(*NowTransactionFlag_, host_);
    const bool sending = IsNetworkGame() && !fromNetwork;
    if (!PreTest(command, sending)) return false;
    if (sending) {
        // Without a client the line goes nowhere, as a sender without a connection drops it.
        if (network_) network_->CCCCommand(command);
        return true;
    }
    // A relayed command ends whatever command mode the player is in, and it leaves that mode
    // first, so that its highlight goes while the work maps still describe it.
    if (fromNetwork && GameMode_ >= cmMove && GameMode_ <= cmRepair) SetMode(cmIdle);
    switch (command.Verb) {
        case GameVerb::Move: return ApplyMove(command, fromNetwork);
        case GameVerb::Occupation: return ApplyOccupation(command);
        case GameVerb::Attack: return ApplyAttack(command, fromNetwork);
        case GameVerb::Summon: return ApplySummon(command, fromNetwork);
        case GameVerb::Heal: return ApplyHeal(command);
    }
    return false;
}

// A command that names a cell outside the map, that would break the board, or whose acting
// unit is not of the army whose turn it is, is refused on every machine alike, before it is
// sent; these checks read only the command and the board.
bool SpriteMap::PreTest(const GameCommand& command, bool sending) const {
    // The unit that acts stands on the command's first cell (a summon names a slot of the
    // current army instead).
    const UnitRef& actor = Field_.Unit(command.First);
    const bool currentArmyActs = actor && actor->myuuTeamNumber() == CurrentTeam_;
    switch (command.Verb) {
        case GameVerb::Move:
            // Nothing to move, or a cell that another unit (or the unit itself) already holds.
            return currentArmyActs && Field_.InMap(command.Second) && !Field_.Unit(command.Second);
        case GameVerb::Occupation:
            // Sent right after the move that brings the unit onto the gate, before that move
            // has come back: the unit is looked for only when the command is applied.
            return model::IsGateTerrain(Field_.TerrainID(command.First)) && (sending || currentArmyActs);
        case GameVerb::Attack: {
            if (!currentArmyActs || !Field_.InMap(command.Second)) return false;
            // The target must lie exactly two steps away over cells of the map, as the attack
            // ring has it.
            bool twoStepsAway = false;
            for (std::int32_t d = 0; d < 6; ++d) {
                const std::int32_t between = Field_.Neighbour(d, command.First);
                if (between == command.Second) return false;
                for (std::int32_t e = 0; between >= 0 && e < 6; ++e) {
                    twoStepsAway = twoStepsAway || Field_.Neighbour(e, between) == command.Second;
                }
            }
            return twoStepsAway && command.Second != command.First;
        }
        case GameVerb::Summon: {
            const std::int32_t slot = command.First;
            if (!NowMap_ || slot < 0 || slot > NowMap_->MaxSummonUnit()) return false;
            const UnitRef unit = uiAllUnit(CurrentTeam_, slot);
            const UnitRef master = uiAllUnit(CurrentTeam_, 0);
            // Slot 0 is the Master itself; a unit already on the field cannot come twice; the
            // cell must be free; and without its Master on the field nobody pays.
            return slot != 0 && unit && unit->myuuUnitConstantData() && unit->myuuNowPosition() < 0 &&
                   Field_.InMap(command.Second) && !Field_.Unit(command.Second) && master &&
                   Field_.Unit(master->myuuNowPosition()) == master;
        }
        case GameVerb::Heal: {
            const UnitRef master = uiAllUnit(CurrentTeam_, 0);
            // A Master's hit points are its army's MP: it is never repaired. Without the army's
            // Master on the field nobody pays.
            return currentArmyActs && !actor->IsMaster() && master &&
                   Field_.Unit(master->myuuNowPosition()) == master;
        }
    }
    return false;
}

bool SpriteMap::ApplyMove(const GameCommand& command, bool fromNetwork) {
    const std::int32_t fromCell = command.First;
    const std::int32_t toCell = command.Second;
    bool result = true;
    const UnitRef unit = Field_.Unit(fromCell);
    if (fromNetwork) {
        Field_.FillMove(-1);
        SpreadRange(fromCell, unit->myuuRestMovePoint(), unit->myuuUnitConstantData());
    }
    const std::int32_t pointsLeft = Field_.Move(toCell);
    // A target the unit cannot reach: the move is applied all the same, so that every machine
    // keeps the same field.
    if (pointsLeft < 0) result = false;
    unit->myuuRestMovePoint(pointsLeft);
    unit->myuuNowPosition(toCell);
    Field_.SetUnit(toCell, unit);
    Field_.SetUnit(fromCell, nullptr);
    if (frmAllStatus_) frmAllStatus_->AddRenewData(CurrentTeam_, unit->myuuID());
    SetMode(cmIdle);
    // Repaints the emptied cell on machines where another cell was selected.
    if (fromNetwork && IsNetworkGame()) SelectCell(fromCell);
    SelectCell(toCell);
    RefreshStatus();
    return result;
}

bool SpriteMap::ApplyOccupation(const GameCommand& command) {
    const std::int32_t cell = command.First;
    const UnitRef& unit = Field_.Unit(cell);

    bool result = true;
    if (unit->myuuRestMovePoint() < 1) result = false;
    unit->myuuRestMovePoint(unit->myuuRestMovePoint() - 1);
    globalStatus_.ObtainGate(CurrentTeam_, model::GateOwner(Field_.TerrainID(cell)));
    Field_.SetTerrain(cell, MapFieldData(model::ArmyGateTerrain(CurrentTeam_)));
    RedrawCells({cell});
    SetMode(cmIdle);
    // Leaving the move mode repaints the move range, the selected unit's cell included.
    if (Field_.InMap(SelectedCell_)) SelectCell(SelectedCell_);
    RefreshStatus();
    return result;
}

std::int32_t SpriteMap::PrepareCombat(std::int32_t attacker, std::int32_t target) {
    CombatCount(CombatCount_ + 1);
    auto combat = std::make_shared<CombatData>();
    combat->Create(*ilBack_, *ilMaster_[0], *ilMaster_[1], *ilUnit_[0], *ilUnit_[1]);
    CombatArray_[static_cast<std::size_t>(CombatCount_)] = combat;
    const std::int32_t shape = TargetShape(attacker, target);
    return combat->MakeCombatResult(shape, BuildCombatFormation(shape, attacker, target), globalStatus_, true);
}

std::int32_t SpriteMap::PreviewAttack(std::int32_t attacker, std::int32_t target) {
    ShowCombatArea(attacker, target, true);
    const std::int32_t attacks = PrepareCombat(attacker, target);
    PreviewedAttack_ = PreparedAttack{attacker, target, CombatCount_};
    return attacks;
}

bool SpriteMap::ApplyAttack(const GameCommand& command, bool fromNetwork) {
    const std::int32_t attackerCell = command.First;
    const std::int32_t targetCell = command.Second;
    bool result = true;
    // Outside the attack mode the move map holds nothing of this attack; left as it is, its
    // stale zeros would take the attack highlight when the combat area is removed.
    if (GameMode_ != cmAttack) Field_.FillMove(-1);
    const std::int32_t shape = TargetShape(attackerCell, targetCell);
    // A local command fights on the combat its preview prepared, while that is the latest one
    // of the log; any other attack prepares its own and never fights again on an old one.
    const bool previewed = !fromNetwork && PreviewedAttack_ && PreviewedAttack_->attacker == attackerCell &&
                           PreviewedAttack_->target == targetCell && PreviewedAttack_->slot == CombatCount_;
    PreviewedAttack_.reset();
    // The combat area is marked as the preview marks it, so that removing the marks afterwards
    // repaints exactly the cells of this combat (the participants lose their attack tile).
    if (!previewed) ShowCombatArea(attackerCell, targetCell, true);
    if (!previewed && PrepareCombat(attackerCell, targetCell) == 0 && fromNetwork) {
        // Nothing to hit: the combat is fought all the same, so that every machine keeps the
        // same field.
        result = false;
    }
    CombatData& combat = *CombatArray_[static_cast<std::size_t>(CombatCount_)];
    combat.MakeCombatResult(shape, BuildCombatFormation(shape, attackerCell, targetCell), globalStatus_,
                            false);
    ++BattlesThisTurn_;

    const std::string caption = std::to_string(RoundNumber()) + text::CaptionTurn +
                                globalStatus_.sTeamName(CurrentTeam_) + text::CaptionArmy +
                                std::to_string(BattlesThisTurn_) + text::CaptionCombat;
    dicCombat_[caption] = CombatCount_;
    if (frmShowCombat_) {
        frmShowCombat_->AddCombatCaption(caption);
        frmShowCombat_->SelectCombatCaption(frmShowCombat_->CombatCaptionCount() - 1);
    }

    RemoveDeadAfterCombat(attackerCell, targetCell);
    ShowCombatArea(attackerCell, targetCell, false);
    if (const UnitRef& attacker = Field_.Unit(attackerCell)) {
        attacker->myuuRestMovePoint(attacker->myuuRestMovePoint() - 1);
    }
    ShowCombatWindow(1);
    if (frmAllStatus_) frmAllStatus_->DataAllRefresh();
    // Only the combat area can look different now: its tiles, and the units that fell there.
    std::vector<std::int32_t> area{attackerCell, targetCell};
    for (std::int32_t d = 0; d < 6; ++d) {
        area.push_back(Field_.Neighbour(d, attackerCell));
        area.push_back(Field_.Neighbour(d, targetCell));
    }
    RedrawCells(area);
    SetMode(cmIdle);
    RefreshStatus();
    return result;
}

bool SpriteMap::ApplySummon(const GameCommand& command, bool fromNetwork) {
    const std::int32_t slot = command.First;
    const std::int32_t cell = command.Second;
    const UnitRef unit = uiAllUnit(CurrentTeam_, slot);
    const UnitRef master = uiAllUnit(CurrentTeam_, 0);
    bool result = true;
    unit->Reset(cell);
    Field_.SetUnit(cell, unit);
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

bool SpriteMap::ApplyHeal(const GameCommand& command) {
    const std::int32_t cell = command.First;
    const UnitRef unit = Field_.Unit(cell);
    const UnitRef master = uiAllUnit(CurrentTeam_, 0);
    const std::int32_t cost = unit->CalcRepairCost();
    unit->Reset(cell);
    PayFromMaster(*master, cost);
    if (frmAllStatus_) frmAllStatus_->AddRenewData(CurrentTeam_, unit->myuuID());
    RestoreCellColour(SelectedCell_);
    SetMode(cmIdle);
    SelectCell(cell);
    RefreshStatus();
    return true;
}

}  // namespace vasq::board
