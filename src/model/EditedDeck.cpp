/*
 * Holds the deck as a list of pointers to unit types, where one type may stand in several rows,
 * and carries out the editor's changes on it. Row checks for lookup and removal go through Unit,
 * while the block moves check their own bounds before touching the list. Adding goes through Add
 * alone, which keeps the size limit and remembers that the deck has held a unit.
 */
#include "model/EditedDeck.h"

#include <algorithm>
#include <string_view>

#include "model/UnitData.h"

namespace vasq::model {

namespace {

// -1, 0 or 1 as the unit types compare by the column.
int Compare(const UnitData& left, const UnitData& right, EditedDeck::Column column) {
    // Comparing twice instead of subtracting cannot overflow: 3 against 7 gives 0 - 1 = -1.
    const auto order = [](auto a, auto b) { return (a > b) - (a < b); };
    switch (column) {
        case EditedDeck::Column::ID: return order(left.myudID(), right.myudID());
        case EditedDeck::Column::Name:
            // compare may return any positive or negative number, so its sign is taken to keep the
            // result at -1, 0 or 1.
            return order(std::string_view(left.myudName()).compare(right.myudName()), 0);
        case EditedDeck::Column::Cost: return order(left.myudSummonCost(), right.myudSummonCost());
        case EditedDeck::Column::Size: return order(left.myudSize(), right.myudSize());
    }
    return 0;
}

}  // namespace

const UnitData* EditedDeck::Unit(std::int32_t row) const {
    return row >= 0 && row < Count() ? units_[static_cast<std::size_t>(row)] : nullptr;
}

// Clear and Remove leave heldUnits_ set, so an emptied deck shows one row and a deck never filled
// shows none.
std::int32_t EditedDeck::ShownRows() const { return units_.empty() ? (heldUnits_ ? 1 : 0) : Count(); }

bool EditedDeck::Add(const UnitData& unit) {
    if (Count() >= kMaxCount) return false;
    // Only the address is kept, so the unit type must outlive its rows.
    units_.push_back(&unit);
    heldUnits_ = true;
    return true;
}

// Stops at the first refusal: 5 more on 32765 units adds 2. Zero or negative times adds nothing.
std::int32_t EditedDeck::AddTimes(const UnitData& unit, std::int32_t times) {
    std::int32_t added = 0;
    while (added < times && Add(unit)) ++added;
    return added;
}

bool EditedDeck::Remove(std::int32_t row) {
    if (!Unit(row)) return false;
    units_.erase(units_.begin() + row);
    return true;
}

std::int32_t EditedDeck::RemoveRows(std::int32_t first, std::int32_t last) {
    const auto [top, bottom] = std::minmax(first, last);
    // Rows outside the deck are not counted: rows 1 to 5 of a three-unit deck remove 2.
    std::int32_t removed = 0;
    // From the bottom up, so that the rows still to go keep their numbers.
    for (std::int32_t row = bottom; row >= top; --row) removed += Remove(row) ? 1 : 0;
    return removed;
}

void EditedDeck::Clear() { units_.clear(); }

bool EditedDeck::MoveUp(std::int32_t first, std::int32_t last) {
    const auto [top, bottom] = std::minmax(first, last);
    // The whole block must fit, or nothing moves. For A B C D, moving rows 1 to 2 up gives B C A
    // D.
    if (top < 1 || bottom >= Count()) return false;
    // The row above the block goes below it.
    std::rotate(units_.begin() + top - 1, units_.begin() + top, units_.begin() + bottom + 1);
    return true;
}

bool EditedDeck::MoveDown(std::int32_t first, std::int32_t last) {
    const auto [top, bottom] = std::minmax(first, last);
    // A row must exist below the block. For A B C D, moving rows 0 to 1 down gives C A B D.
    if (top < 0 || bottom + 1 >= Count()) return false;
    // The row below the block goes above it.
    std::rotate(units_.begin() + top, units_.begin() + bottom + 1, units_.begin() + bottom + 2);
    return true;
}

void EditedDeck::Sort(Column column, bool ascending) {
    std::stable_sort(units_.begin(), units_.end(), [&](const UnitData* left, const UnitData* right) {
        const int order = Compare(*left, *right, column);
        // Descending order turns the test round rather than reversing the list, so equal units
        // keep their order both ways. Equal units must give false here, as the sort requires.
        return ascending ? order < 0 : order > 0;
    });
}

}  // namespace vasq::model
