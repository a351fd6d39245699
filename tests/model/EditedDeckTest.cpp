/*
 * Exercises the deck as the editor changes it: units are added, removed, moved and sorted by row,
 * and the result is checked mostly through the ids in order. The deck refers to units of the
 * fixture's catalogue, and ShownRows can differ from Count because an emptied deck still shows one
 * row.
 */
#include "model/EditedDeck.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "model/InitializeData.h"
#include "model/UnitData.h"

namespace vasq::model {
namespace {

// The deck editor's deck on the built-in catalogue: Knight 1, Lancer 2, Ninja 3, Archer 4, ...
class EditedDeckTest : public ::testing::Test {
protected:
    // The lookup result is dereferenced unchecked, so the id must exist in the catalogue.
    const UnitData& Type(int id) const { return *catalogue.UnitData(id); }
    std::vector<int> IDs() const {
        std::vector<int> ids;
        for (const UnitData* unit : deck.Units()) ids.push_back(unit->myudID());
        return ids;
    }
    void Fill(const std::vector<int>& ids) {
        // A failed ASSERT leaves only Fill; the calling test goes on.
        for (int id : ids) ASSERT_TRUE(deck.Add(Type(id)));
    }

    // Declared before deck so that it is destroyed after it: the deck hands out pointers to the
    // catalogue's own units.
    const InitializeData catalogue;
    EditedDeck deck;
};

TEST_F(EditedDeckTest, AddsInOrderAndKeepsAnEmptyRowOnceItHeldAUnit) {
    EXPECT_EQ(deck.Count(), 0);
    EXPECT_EQ(deck.ShownRows(), 0);  // the header alone
    Fill({6});
    EXPECT_EQ(deck.AddTimes(Type(1), 3), 3);
    EXPECT_EQ(IDs(), (std::vector<int>{6, 1, 1, 1}));
    EXPECT_EQ(deck.Count(), 4);
    EXPECT_EQ(deck.ShownRows(), 4);
    EXPECT_EQ(deck.Unit(0), &Type(6));
    EXPECT_EQ(deck.Unit(4), nullptr);
    EXPECT_EQ(deck.Unit(-1), nullptr);

    deck.Clear();
    EXPECT_EQ(deck.Count(), 0);
    EXPECT_EQ(deck.ShownRows(), 1);  // the empty row takes the units' place
    Fill({2});
    EXPECT_EQ(deck.ShownRows(), 1);  // and the next unit replaces it
    EXPECT_EQ(IDs(), (std::vector<int>{2}));
}

TEST_F(EditedDeckTest, RemovesRowsSelectedEitherWayAndNothingWithoutAUnit) {
    Fill({1, 2, 3, 4, 5});
    // Both ends count, in either order: rows 1 to 3 go, which are units 2, 3 and 4.
    EXPECT_EQ(deck.RemoveRows(3, 1), 3);  // selected upward
    EXPECT_EQ(IDs(), (std::vector<int>{1, 5}));
    EXPECT_FALSE(deck.Remove(2));
    EXPECT_EQ(deck.RemoveRows(1, 7), 1);  // past the end: only what is there
    EXPECT_TRUE(deck.Remove(0));
    EXPECT_TRUE(deck.Empty());
    EXPECT_EQ(deck.ShownRows(), 1);
    EXPECT_FALSE(deck.Remove(0));  // the empty row stays
    EXPECT_EQ(deck.RemoveRows(0, 0), 0);
}

TEST_F(EditedDeckTest, MovesABlockOneRowAndNotPastEitherEnd) {
    Fill({1, 2, 3, 4});
    EXPECT_TRUE(deck.MoveUp(2, 1));
    EXPECT_EQ(IDs(), (std::vector<int>{2, 3, 1, 4}));
    EXPECT_TRUE(deck.MoveDown(0, 1));
    EXPECT_EQ(IDs(), (std::vector<int>{1, 2, 3, 4}));
    // A move that would cross an end, or a range with a row outside 0 to 3, is refused whole; it
    // is not cut to fit as RemoveRows does.
    for (const auto& [up, first, last] : {std::tuple{true, 0, 1}, std::tuple{false, 2, 3},
                                          std::tuple{true, -1, 0}, std::tuple{false, 3, 4}}) {
        EXPECT_FALSE(up ? deck.MoveUp(first, last) : deck.MoveDown(first, last)) << first;
        EXPECT_EQ(IDs(), (std::vector<int>{1, 2, 3, 4}));
    }
    EXPECT_EQ(deck.Count(), 4);
}

TEST_F(EditedDeckTest, SortsByEachColumnAndEqualUnitsKeepTheirOrder) {
    // Knight and Archer are both of size 1; Red Dragon is larger and dearer.
    Fill({4, 6, 1});
    deck.Sort(EditedDeck::Column::ID, true);
    EXPECT_EQ(IDs(), (std::vector<int>{1, 4, 6}));
    deck.Sort(EditedDeck::Column::ID, false);
    EXPECT_EQ(IDs(), (std::vector<int>{6, 4, 1}));
    // The size sort starts from 6, 4, 1, so a stable sort leaves Archer ahead of Knight; a
    // tie-break by id would give 1, 4, 6.
    deck.Sort(EditedDeck::Column::Size, true);
    EXPECT_EQ(IDs(), (std::vector<int>{4, 1, 6})) << "Archer stays before Knight";
    deck.Sort(EditedDeck::Column::Name, true);
    EXPECT_EQ(IDs(), (std::vector<int>{4, 1, 6}));  // Archer, Knight, RedDragon
    deck.Sort(EditedDeck::Column::Cost, false);
    EXPECT_EQ(deck.Unit(0), &Type(6));
}

TEST_F(EditedDeckTest, FullDeckTakesNoMoreUnits) {
    // AddTimes adds as many as fit and returns that number, here five fewer than asked.
    EXPECT_EQ(deck.AddTimes(Type(1), EditedDeck::kMaxCount + 5), EditedDeck::kMaxCount);
    EXPECT_FALSE(deck.Add(Type(2)));
    EXPECT_EQ(deck.Count(), EditedDeck::kMaxCount);
}

}  // namespace
}  // namespace vasq::model
