/*
 * Plays the start of a summon up to the click that places the unit, and checks which deck slots
 * are offered, what the choice window holds and which mode the board is left in. BeginSummon runs
 * the whole dialog before it returns, so the tests that look into the window hook its creation
 * first. That hook installs a second one on the modal show, where the rows are copied and the
 * player's action is played. The copies are compared after the call, when the window is already
 * unloaded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ClickFixture.h"
#include "model/UnitData.h"

namespace vasq::test {
namespace {

using Rows = std::vector<std::string>;

// Rows from SummonRowText begin with a tab, so the slot number that the list puts in front of them
// falls into the first of these four columns.
const std::string kHeader = "ID\t名前\tコスト\tサイズ";
const Box kNothingBox{"召喚できるユニットが存在しません。", board::MsgButtons::OKOnly,
                      board::MsgIcon::Information, "召喚できません"};

// Blue's deck is Knight, Archer, Scorpion in slots 1 to 3 (the field's last slot); Blue's
// Master on cell 0 is selected.
class SummonStartTest : public ClickFixture {
protected:
    void StartSummonGame() {
        // The old board goes before a new game starts, which lets the looping tests call this once
        // per case.
        rig.board.reset();
        rig.StartLocalGame("Two", {kKnight, kArcher, kScorpion});
        Forget();
    }
    // What the player does in the choice window; what the window held then is kept.
    void WhileOpen(std::function<void()> player) {
        // The outer hook runs when the window is created, the inner one when it is shown. Both run
        // after WhileOpen has returned, so player is captured by value. An empty player closes the
        // window without choosing or cancelling.
        rig.ports.windows.onSummonChoice = [this, player](FakeSummonChoice& window) {
            window.onShowModal = [this, player](FakeSummonChoice& shown) {
                shownRows = shown.rows;
                modeWhileOpen = Board().GameMode();
                if (player) player();
            };
        };
    }
    FakeBoardWindows& Windows() { return rig.ports.windows; }

    Rows shownRows;
    // Stays -1 as long as no hook has run, which is how a test proves that the window was not
    // shown.
    std::int32_t modeWhileOpen = -1;
};

model::UnitDataRef MadeType(float cost, std::int32_t hp, std::int16_t size) {
    auto type = std::make_shared<model::UnitData>();
    EXPECT_TRUE(type->initUnitData(7, "Made", cost, hp, 3, 0, 0, 0, 10, size, 0, 0, "", "", 0, 0, {}));
    return type;
}

// The expected prices are twice the cost per hit point times the hit points, rounded half to even.
// The Knight's 2 x 1 x 180 gives 360, 2 x 0.25 x 5 is 2.5 and gives 2, 2 x 0.25 x 7 is 3.5 and
// gives 4, and 2 x 0.2 x 1 is 0.4 and gives 0. A price of 0 yields an empty row, which means the
// unit is not offered.
TEST_F(SummonStartTest, SummonRowOffersUnitsInReserveOrDeadAtTheirRoundedCost) {
    StartSummonGame();
    const model::UnitData* knight = Board().UnitData(kKnight).get();
    struct Case {
        const char* what;
        model::UnitDataRef made;  // else the Knight
        std::int16_t condition;
        std::string row;
    } cases[] = {
        {"in reserve", nullptr, model::ucNotSummoned, "\tKnight\t360\t1"},
        {"dead", nullptr, model::ucDead, "\tKnight\t360\t1"},
        {"on the field", nullptr, model::ucNormal, ""},
        {"poisoned", nullptr, model::ucPoisoned, ""},
        {"weakened", nullptr, model::ucWeakened, ""},
        {"disabled", nullptr, model::ucDisabled, ""},
        {"poisoned and weakened", nullptr, 6, ""},
        {"half rounds down to even", MadeType(0.25f, 5, 2), model::ucNotSummoned, "\tMade\t2\t2"},
        {"half rounds up to even", MadeType(0.25f, 7, 3), model::ucNotSummoned, "\tMade\t4\t3"},
        {"costs nothing", MadeType(0.0f, 100, 1), model::ucNotSummoned, ""},
        {"rounds to nothing", MadeType(0.2f, 1, 1), model::ucDead, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Board().SummonRowText(c.made ? c.made.get() : knight, c.condition), c.row);
    }
    EXPECT_EQ(Board().SummonRowText(nullptr, model::ucNotSummoned), "");
}

TEST_F(SummonStartTest, ListHoldsTheCallableSlotsInSlotOrderAndTheArmysMeans) {
    StartSummonGame();
    Place(0, 1, 1);
    // Death keeps slot 3 on the list while standing on the field takes slot 1 off it, so rows 2
    // and 3 remain.
    Slot(0, 3)->SetConditionDirect(model::ucDead);
    const std::int32_t mp = Slot(0, 0)->myuuHitPoint();
    std::int32_t team = -1, maxMP = -1, rest = -1;
    rig.ports.windows.onSummonChoice = [&](FakeSummonChoice& window) {
        window.onShowModal = [&](FakeSummonChoice& shown) {
            shownRows = shown.rows;
            team = shown.team;
            maxMP = shown.maxMP;
            rest = shown.restUnitPoint;
            modeWhileOpen = Board().GameMode();
            // The summon targets are marked while the player chooses.
            EXPECT_EQ(Tile(1), model::GlobalStatus::gcArrayNormal(0));
            EXPECT_EQ(Tile(5), model::GlobalStatus::gcArrayNormal(0));
            EXPECT_TRUE(Board().Field().Summon(5));
            EXPECT_FALSE(Board().Field().Summon(1)) << "the Knight stands there";
        };
    };

    Board().BeginSummon();

    EXPECT_EQ(shownRows, (Rows{kHeader, "2\tArcher\t360\t1", "3\tScorpion\t300\t1"}));
    EXPECT_EQ(modeWhileOpen, 12);
    EXPECT_EQ(team, 0);
    EXPECT_EQ(maxMP, mp);
    EXPECT_EQ(rest, rig.status.RestUnitCount(0));
    EXPECT_EQ(Windows().summonChoice, nullptr) << "unloaded when the summon start ends";
    EXPECT_EQ(Windows().created[FakeBoardWindows::kSummonChoice], 1);
    EXPECT_EQ(Windows().unloaded[FakeBoardWindows::kSummonChoice], 1);
}

TEST_F(SummonStartTest, ListStopsAtTheFirstEmptySlot) {
    StartSummonGame();
    // Emptying slot 2 also hides the Scorpion in slot 3, although it could be called: the walk
    // over the slots ends at the first null.
    Board().Armies()[0][2] = nullptr;
    WhileOpen({});
    Board().BeginSummon();
    EXPECT_EQ(shownRows, (Rows{kHeader, "1\tKnight\t360\t1"}));
}

TEST_F(SummonStartTest, GridsStartRowGoesOnlyWhenItIsEmptyOrZero) {
    struct Case {
        Rows start;
        Rows shown;
    } cases[] = {
        {{kHeader, ""}, {kHeader, "1\tKnight\t360\t1"}},
        {{kHeader, "0"}, {kHeader, "1\tKnight\t360\t1"}},
        {{kHeader}, {kHeader, "1\tKnight\t360\t1"}},
        {{kHeader, "9\tKept"}, {kHeader, "9\tKept", "1\tKnight\t360\t1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.back());
        StartSummonGame();
        // With slot 2 empty the Knight's is the one row added, so the cases differ just by what
        // the grid held at the start.
        Board().Armies()[0][2] = nullptr;
        shownRows.clear();
        rig.ports.windows.onSummonChoice = [&](FakeSummonChoice& window) {
            window.rows = c.start;
            window.onShowModal = [&](FakeSummonChoice& shown) { shownRows = shown.rows; };
        };
        Board().BeginSummon();
        EXPECT_EQ(shownRows, c.shown);
    }
}

TEST_F(SummonStartTest, ChosenUnitIsSummonedByTheNextClickOnAMarkedCell) {
    StartSummonGame();
    board::UnitRef master = Slot(0, 0);
    const std::int32_t mp = master->myuuHitPoint();
    WhileOpen([this] { Board().frmSelectSummonUnit_SummonUnit(2, 360); });

    Board().BeginSummon();

    EXPECT_EQ(Board().GameMode(), 12);
    EXPECT_EQ(Board().SummonUnitIndex(), 2);
    EXPECT_EQ(Board().SummonCost(), 360);
    // The answer has to be queued before the click, because the confirmation box is shown and
    // answered inside it.
    Host().ExpectBox("召喚確認", MsgAnswer::OK);
    Click(5);
    EXPECT_EQ(At(5), Slot(0, 2));
    // The price is paid from the Master's hit points, which serve as the army's MP.
    EXPECT_EQ(master->myuuHitPoint(), mp - 360);
    EXPECT_EQ(Board().GameMode(), 8);
}

TEST_F(SummonStartTest, ChoiceWindowLeftWithoutAChoiceEndsTheSummonMode) {
    struct Case {
        const char* what;
        std::function<void()> before;  // what happened before the summon start
        bool cancel;                   // else closed by its frame
    } cases[] = {
        {"cancelled", {}, true},
        {"closed by its frame", {}, false},
        {"closed by its frame after an earlier choice",
         [this] {
             // Leaves slot 2 and its price stored from a first summon start. The second start must
             // drop them, or closing the window by its frame would look like a choice of the
             // Archer.
             WhileOpen([this] { Board().frmSelectSummonUnit_SummonUnit(2, 360); });
             Board().BeginSummon();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSummonGame();
        if (c.before) c.before();
        WhileOpen(c.cancel ? std::function<void()>([this] { Board().frmSelectSummonUnit_SummonCancel(); })
                           : std::function<void()>());

        Board().BeginSummon();

        EXPECT_EQ(modeWhileOpen, 12);
        EXPECT_EQ(Board().GameMode(), 8);
        EXPECT_EQ(Board().SummonUnitIndex(), 0);
        ExpectNoHighlight();
        // A click on a formerly marked cell only selects it.
        Click(5);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(At(5), nullptr);
        EXPECT_EQ(Board().SelectedCell(), 5);
    }
}

TEST_F(SummonStartTest, ArmyWithNothingToCallIsToldSoAndKeepsItsMode) {
    StartSummonGame();
    Place(0, 1, 1);
    Place(0, 2, 5);
    Place(0, 3, 10);
    WhileOpen({});
    Host().ExpectBox(kNothingBox.title);

    Board().BeginSummon();

    EXPECT_EQ(Boxes(), std::vector<Box>{kNothingBox});
    EXPECT_EQ(modeWhileOpen, -1) << "the window is not shown";
    EXPECT_EQ(Board().GameMode(), 8);
    EXPECT_EQ(Main().modes, std::vector<std::int32_t>{});
    EXPECT_EQ(Windows().summonChoice, nullptr);
    // The window is created and unloaded even when the list turns out empty; just the modal show
    // is left out.
    EXPECT_EQ(Windows().unloaded[FakeBoardWindows::kSummonChoice], 1);
}

}  // namespace
}  // namespace vasq::test
