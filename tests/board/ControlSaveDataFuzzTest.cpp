/*
 * Feeds thousands of slightly damaged save texts to one ControlSaveData and checks that each is
 * either refused without a trace or taken whole. Mutator makes the damage from a seeded generator,
 * working on bytes, on lines split by LinesOf and put together by Joined, or on whole numbers. A
 * text that is taken goes through ExpectRestorable, which states the rules a board relies on when
 * it restarts from a save.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/ControlSaveData.h"
#include "board/ControlSaveDataFixture.h"

namespace vasq::test {
namespace {

using board::ControlSaveData;

// Each line keeps its CR LF, so Joined gives back the exact input: "a\r\n\r\nb" becomes "a\r\n",
// "\r\n" and "b". A lone CR or LF does not split. A text that is not empty gives at least one
// line, which the line edits need for Below.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at + 2 - start));
        start = at + 2;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    std::string Mutate(std::string text) {
        // One to three edits. The loop stops early once the text is empty, because Below(0) would
        // divide by zero.
        int edits = 1 + Below(3);
        for (int i = 0; i < edits && !text.empty(); ++i) text = MutateOnce(std::move(text));
        return text;
    }

private:
    int Below(std::size_t n) { return static_cast<int>(rng_() % n); }

    std::string MutateOnce(std::string text) {
        static const std::vector<std::string> pieces = {
            "0", "1", "9", ",", "-", "\r", "\n", "\r\n", " ", "a", std::string(1, '\0'), "青", "\xff", ",,"};
        static const std::vector<std::string> numbers = {
            "0", "-1", "-2", "3", "4", "11", "12", "65", "66", "-4", "-5", "16", "32767", "65536",
            "2147483647", "-2147483648", "2147483648", "99999999999999999999", "007", "-0"};
        // A byte offset, so an edit can also cut a multi-byte character in half.
        std::size_t at = static_cast<std::size_t>(Below(text.size()));
        switch (Below(7)) {
        case 0:
            text.replace(at, 1, pieces[Below(pieces.size())]);
            break;
        case 1:
            text.insert(at, pieces[Below(pieces.size())]);
            break;
        case 2:
            text.erase(at, 1 + Below(8));
            break;
        case 3: {
            auto lines = LinesOf(text);
            auto copy = lines[Below(lines.size())];
            // The + 1 lets the copy land after the last line as well.
            lines.insert(lines.begin() + Below(lines.size() + 1), copy);
            text = Joined(lines);
            break;
        }
        case 4: {
            auto lines = LinesOf(text);
            // Both picks can be the same line; the edit then changes nothing.
            std::swap(lines[Below(lines.size())], lines[Below(lines.size())]);
            text = Joined(lines);
            break;
        }
        case 5:
            text.resize(at);
            break;
        default: {
            // A whole number swapped for another, often one at or past a limit.
            std::size_t digit = text.find_first_of("0123456789", at);
            if (digit == std::string::npos) break;
            std::size_t end = text.find_first_not_of("0123456789", digit);
            // The minus belongs to the number. In "0,-2,300" with at = 1 the digit is found at 3
            // and moved back to 2, so "-2" is replaced as a whole. When at falls inside a number,
            // just its remaining digits are swapped.
            if (digit > 0 && text[digit - 1] == '-') --digit;
            text.replace(digit, (end == std::string::npos ? text.size() : end) - digit,
                         numbers[Below(numbers.size())]);
            break;
        }
        }
        return text;
    }

    std::mt19937 rng_;
};

// Besides -1, 0 and 1 these are the sums of the bits 2, 4 and 8, thus the even values up to 14; 1
// does not combine with them, so 3 is refused.
bool IsCondition(std::int16_t value) {
    return value == -1 || value == 0 || value == 1 || (value >= 2 && value <= 14 && value % 2 == 0);
}

// What a text that was taken must hold for the board to restart from it safely.
void ExpectRestorable(const ControlSaveData& save, const board::SaveMapView& map) {
    const std::int32_t cells = map.MaxColumn * map.MaxRow;
    std::vector<bool> standing(cells, false);
    // Goes past the map's own army count on purpose: an army the map does not have must show no
    // units.
    for (std::int32_t team = 0; team < 4; ++team) {
        for (std::int32_t cell : save.ObtainedGateCells(team)) {
            ASSERT_TRUE(cell >= 0 && cell < cells && map.Gate[cell]) << cell;
        }
        bool anyUnit = false;
        for (std::int32_t slot = 0; slot <= map.MaxSummonUnit; ++slot) {
            auto unit = save.UnitData(team, slot);
            if (!unit) continue;
            anyUnit = true;
            ASSERT_LT(team, map.TeamCount);
            ASSERT_EQ(unit->myuuID(), slot);
            ASSERT_EQ(unit->myuuTeamNumber(), team);
            ASSERT_NE(unit->myuuUnitConstantData(), nullptr);
            // Slot 0 holds the Master, with a negative type ID, and the other slots hold ordinary
            // units.
            ASSERT_EQ(unit->myuuUnitConstantData()->myudID() < 0, slot == 0);
            ASSERT_TRUE(unit->myuuNowPosition() >= -1 && unit->myuuNowPosition() < cells);
            ASSERT_TRUE(IsCondition(unit->myuuCondition()));
            ASSERT_GE(unit->myuuHitPoint(), 0);
            ASSERT_GE(unit->myuuDisableTurn(), 0);
            // Units off the field may share a cell with a living one, so they are left out of this
            // check.
            if (ControlSaveData::IsOnField(*unit)) {
                ASSERT_FALSE(standing[unit->myuuNowPosition()]) << "two units on one cell";
                standing[unit->myuuNowPosition()] = true;
            }
        }
        if (anyUnit) {
            ASSERT_NE(save.UnitData(team, 0), nullptr) << "an army without its Master";
        }
        ASSERT_EQ(save.UnitData(team, map.MaxSummonUnit + 1), nullptr);
    }
    ASSERT_GE(save.TurnCount(), 0);
    ASSERT_TRUE(save.GameMode() == 0 || save.GameMode() == 1);
    ASSERT_TRUE(save.FieldType() >= 0 && save.FieldType() <= 5);
    ASSERT_GE(save.FieldPower(), 0);
}

TEST_F(SaveDataTest, MutatedTextsAreTakenWholeOrNotAtAll) {
    const std::string good = kMidGameText;
    Mutator mutator(20261219);
    ControlSaveData save(context_);
    ASSERT_TRUE(save.ParseSaveData(good));
    int taken = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string text = mutator.Mutate(good);
        // The object is reused, so its state may come from an earlier mutation that was taken; a
        // refusal is compared with this and not with the good text.
        std::string before = save.SaveData();
        std::int32_t turnBefore = save.TurnCount();
        if (!save.ParseSaveData(text)) {
            ASSERT_EQ(save.SaveData(), before) << "iteration " << i;
            ASSERT_EQ(save.TurnCount(), turnBefore) << "iteration " << i;
            continue;
        }
        ++taken;
        ASSERT_EQ(save.SaveData(), text);
        ExpectRestorable(save, view_);
        // A failed ASSERT leaves just ExpectRestorable, so the test has to stop here itself to
        // show the text that caused it.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "iteration " << i << " took:\n" << text;
            return;
        }
    }
    // Changes such as another digit in the hit points keep a text valid; the success path must
    // be exercised too.
    EXPECT_GT(taken, 0);
}

}  // namespace
}  // namespace vasq::test
