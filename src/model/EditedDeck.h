#pragma once
// The deck being edited in the deck editor: the unit types in deck order, with the edits the
// editor offers. The editor's deck grid only shows it. Rows are counted from 0 in deck order.

#include <cstdint>
#include <vector>

namespace vasq::model {

class UnitData;

class EditedDeck {
public:
    // The columns a deck is shown and sorted by.
    enum class Column { ID, Name, Cost, Size };

    // The count is 16 bits wide, as the editor shows it; a deck that long is beyond any map.
    static constexpr std::int32_t kMaxCount = 32767;

    std::int32_t Count() const { return static_cast<std::int32_t>(units_.size()); }
    bool Empty() const { return units_.empty(); }
    // The unit type of a row; nullptr outside the deck.
    const UnitData* Unit(std::int32_t row) const;
    const std::vector<const UnitData*>& Units() const { return units_; }
    // The rows the grid shows: the units, or one empty row once the deck has held a unit.
    std::int32_t ShownRows() const;

    // Appends the unit type; false when the deck is full.
    bool Add(const UnitData& unit);
    // Appends it times times in a row; the number added.
    std::int32_t AddTimes(const UnitData& unit, std::int32_t times);
    // False for a row that holds no unit.
    bool Remove(std::int32_t row);
    // Removes the rows first to last, in either order; the number removed.
    std::int32_t RemoveRows(std::int32_t first, std::int32_t last);
    void Clear();
    // Moves the rows first to last (in either order) one row up or down; false, with nothing
    // changed, when they already reach the deck's end or lie outside it.
    bool MoveUp(std::int32_t first, std::int32_t last);
    bool MoveDown(std::int32_t first, std::int32_t last);
    // Sorts by the column, numbers by value and names by their characters; units that compare
    // equal keep their order.
    void Sort(Column column, bool ascending);

private:
    std::vector<const UnitData*> units_;
    bool heldUnits_ = false;
};

}  // namespace vasq::model
