/*
 * Gives tests direct access to the inner steps and state of board::SpriteMap. Using-declarations
 * make inherited members public without changing what they do, and accessors hand out references
 * to the fields themselves. A test can thus set up a position by plain assignment, call one step
 * alone and compare snapshots of the field before and after. Writing through a reference runs none
 * of the board's own logic, so related state has to be set by the test as well.
 */
#pragma once
// The battle board with its own steps and state opened up for tests.

#include <type_traits>
#include <vector>

#include "board/SpriteMap.h"
#include "model/UnitInformation.h"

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

    using SpriteMap::PrepareCombat;
    using SpriteMap::PreviewAttack;
    using SpriteMap::DefeatArmy;
    using SpriteMap::NextTurn;
    using SpriteMap::RefreshSaveText;

    // State, read and written by tests that set up a position.
    std::int32_t& SelectedCell() { return SelectedCell_; }
    // Assigning here changes the army number alone; NextTurn is the step to call when the turn
    // change itself matters.
    std::int32_t& CurrentTeam() { return CurrentTeam_; }
    std::int32_t& BattlesThisTurn() { return BattlesThisTurn_; }
    std::int32_t& SummonUnitIndex() { return SummonUnitIndex_; }
    std::int32_t& SummonCost() { return SummonCost_; }
    // The field, to set a position up.
    using SpriteMap::Field;
    // Declaring this overload would hide the inherited Field, which the using line above keeps
    // reachable.
    board::BoardField& Field() { return Field_; }
    // Snapshots of the field, cell by cell.
    std::vector<board::UnitRef> Units() const { return Snapshot(&board::BoardField::Unit); }
    // A copy taken at the time of the call, so it can be compared with the field after a later
    // step.
    std::vector<std::int32_t> Tiles() const { return Snapshot(&board::BoardField::Tile); }
    std::vector<std::int32_t> MoveMarks() const { return Snapshot(&board::BoardField::Move); }
    std::vector<std::int32_t> RepairMarks() const { return Snapshot(&board::BoardField::Repair); }
    // Takes every unit off the field.
    void ClearField() {
        for (std::int32_t cell = 0; cell < Field_.CellCount(); ++cell) {
            // The unit is told first, while the cell still leads to it; -1 stands for no cell.
            // Armies() is not touched, so units listed there stay listed.
            if (const board::UnitRef& unit = Field_.Unit(cell)) unit->myuuNowPosition(-1);
            Field_.SetUnit(cell, nullptr);
        }
    }
    board::ArmyUnitTable& Armies() { return uiAllUnit_; }
    // One entry for each of four armies; an entry without a value is distinct from an empty deck.
    std::array<std::optional<std::vector<board::UnitRef>>, 4>& DeckList() { return DeckList_; }
    std::vector<std::shared_ptr<board::CombatData>>& CombatArray() { return CombatArray_; }
    std::map<std::string, std::int32_t>& dicCombat() { return dicCombat_; }
    const std::optional<std::int32_t>& LastHoverCell() const { return LastHoverCell_; }
    // The board keeps ownership. The pointer is null when no transaction is held, and must not be
    // kept across steps that may replace it.
    board::CommandTransaction* Transaction() const { return NowTransactionFlag_.get(); }
    const board::ImageLoad* ilMap() const { return ilMap_.get(); }
    // The sheet number is checked by at, which throws when it is out of range.
    const board::ImageLoad* ilMaster(int sheet) const { return ilMaster_.at(sheet).get(); }
    const board::ImageLoad* ilUnit(int sheet) const { return ilUnit_.at(sheet).get(); }
    const board::ImageLoad* ilBack() const { return ilBack_.get(); }
    bool StripsLoaded() const { return stripsLoaded_; }

private:
    // Takes any const BoardField reader that maps a cell number to a value. The decay turns a
    // reader's const reference result into a plain type that a vector can hold.
    template <typename Value>
    std::vector<std::decay_t<Value>> Snapshot(Value (board::BoardField::*read)(std::int32_t) const) const {
        std::vector<std::decay_t<Value>> values;
        // Cells are read in ascending order, so an index into the result is the cell number.
        for (std::int32_t cell = 0; cell < Field_.CellCount(); ++cell) values.push_back((Field_.*read)(cell));
        return values;
    }
};

}  // namespace vasq::test
