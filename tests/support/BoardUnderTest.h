#pragma once
// The battle board with its own steps and state opened up for tests.

#include "board/SpriteMap.h"

namespace vasq::test {

class BoardUnderTest : public board::SpriteMap {
public:
    using SpriteMap::SpriteMap;

    using SpriteMap::CanEnterCell;
    using SpriteMap::CellAt;
    using SpriteMap::CellRect;
    using SpriteMap::CellX;
    using SpriteMap::CellY;
    using SpriteMap::CombatCount;
    using SpriteMap::HitTestCell;
    using SpriteMap::NeighbourCell;
    using SpriteMap::RestoreCellColour;
    using SpriteMap::SpreadRange;

    using SpriteMap::SelectCell;
    using SpriteMap::ShowAttackTargets;
    using SpriteMap::ShowHealTargets;
    using SpriteMap::ShowMoveRange;
    using SpriteMap::ShowSummonTargets;

    using SpriteMap::BuildCombatFormation;
    using SpriteMap::GetUnitAt;
    using SpriteMap::RemoveDeadAfterCombat;
    using SpriteMap::RemoveIfDead;
    using SpriteMap::ShowCombatArea;
    using SpriteMap::TargetShape;

    using SpriteMap::BuildField;
    using SpriteMap::LoadMapByIdentity;
    using SpriteMap::RestoreFieldPower;
    using SpriteMap::RestoreObtainedGates;
    using SpriteMap::RestoreTurn;

    using SpriteMap::DrawCell;
    using SpriteMap::DrawCellWithUnit;
    using SpriteMap::RedrawCells;

    using SpriteMap::ShowContextMenu;
    using SpriteMap::SummonRowText;
    using SpriteMap::UpdateMenus;

    using SpriteMap::DefeatArmy;
    using SpriteMap::NextTurn;
    using SpriteMap::RefreshSaveText;

    // State, read and written by tests that set up a position.
    std::int32_t& SelectedCell() { return SelectedCell_; }
    std::int32_t& CurrentTeam() { return CurrentTeam_; }
    std::int32_t& BattlesThisTurn() { return BattlesThisTurn_; }
    std::int32_t& SummonUnitIndex() { return SummonUnitIndex_; }
    std::int32_t& SummonCost() { return SummonCost_; }
    std::vector<board::UnitRef>& CellUnit() { return CellUnit_; }
    std::vector<std::int32_t>& CellColour() { return CellColour_; }
    std::vector<std::int32_t>& MoveMap() { return MoveMap_; }
    std::vector<std::int32_t>& RepairMap() { return RepairMap_; }
    // SummonMap(-1 .. MaxIndex).
    char& SummonMap(std::int32_t cell) { return SummonMap_.at(static_cast<std::size_t>(cell + 1)); }
    std::vector<model::MapFieldDataRef>& Terrain() { return mdThisMapData_; }
    board::ArmyUnitTable& Armies() { return uiAllUnit_; }
    std::array<std::optional<std::vector<board::UnitRef>>, 4>& DeckList() { return DeckList_; }
    std::vector<std::shared_ptr<board::CombatData>>& CombatArray() { return CombatArray_; }
    std::map<std::string, std::int32_t>& dicCombat() { return dicCombat_; }
    const std::optional<std::int32_t>& LastHoverCell() const { return LastHoverCell_; }
    board::CommandTransaction* Transaction() const { return NowTransactionFlag_.get(); }
    const board::ImageLoad* ilMap() const { return ilMap_.get(); }
    const board::ImageLoad* ilMaster(int sheet) const { return ilMaster_.at(sheet).get(); }
    const board::ImageLoad* ilUnit(int sheet) const { return ilUnit_.at(sheet).get(); }
    const board::ImageLoad* ilBack() const { return ilBack_.get(); }
    bool StripsLoaded() const { return stripsLoaded_; }
};

}  // namespace vasq::test
