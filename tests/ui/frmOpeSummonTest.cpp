/*
 * Drives the summon dialog as a player would, by raising its grid's signals and clicking its
 * buttons, and checks what it asks, raises and leaves on the board. Open builds a fresh window,
 * fills the grid from tab-separated rows and records the dialog's two signals as strings in
 * events. Message boxes go through host, which answers as ExpectBox was told and keeps the
 * requests in boxes, so an answer has to be set before the click that asks. The helpers count rows
 * from 1 below the header, the table widget from 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "model/UnitInformation.h"
#include "ui/GameWindowFixture.h"
#include "ui/UnitStatusText.h"
#include "ui/frmOpeSummon.h"

namespace vasq::test {
namespace {

using board::MsgAnswer;
using board::MsgButtons;
using board::MsgIcon;
using ui::frmOpeSummon;

// Blue's deck slots 1 and 2 are a Knight and an Archer; slot 3 does not exist on this field, so
// its row is the window's own business.
class SummonChoiceTest : public GameWindowTest {
protected:
    // With the defaults of 360 MP and a capacity of 2, just one of these rows can be summoned: the
    // Knight's cost equals the MP and the Golem's size 3 exceeds the capacity, while the Archer
    // passes with 359 and 2.
    SummonChoiceTest() { Open({"1\tKnight\t360\t1", "2\tArcher\t359\t2", "3\tGolem\t90\t3"}); }

    // A fresh window filled as the board fills it: rows appended, the empty first row removed.
    void Open(const std::vector<std::string>& rows, std::int32_t maxMP = 360,
              std::int32_t restUnitPoint = 2) {
        window.reset();
        events.clear();
        window = std::make_unique<frmOpeSummon>(*main, link, host);
        for (const std::string& row : rows) window->AddItem(row);
        window->RemoveItem(1);
        window->nowTeamNumber(0);
        window->NowMaxMP(maxMP);
        window->NowRestUnitPoint(restUnitPoint);
        QObject::connect(window.get(), &frmOpeSummon::SummonUnit,
                         [this](std::int32_t slot, std::int32_t cost) {
                             events.push_back("SummonUnit " + std::to_string(slot) + " " +
                                              std::to_string(cost));
                         });
        QObject::connect(window.get(), &frmOpeSummon::SummonCancel,
                         [this] { events.push_back("SummonCancel"); });
    }

    // Raises the table's own signal instead of moving the mouse, so the table's current cell is
    // not moved by the click itself; row 2 here is the table's row 1.
    void ClickRow(int row) { emit window->msfgSummonList()->cellClicked(row - 1, 1); }
    void ClickHeader(int col) { emit window->msfgSummonList()->horizontalHeader()->sectionClicked(col); }
    std::vector<std::string> Column(int col) const {
        std::vector<std::string> cells;
        for (int row = 1; row < window->Rows(); ++row) cells.push_back(window->TextMatrix(row, col));
        return cells;
    }
    std::vector<std::string> Prompts() const {
        std::vector<std::string> prompts;
        for (const auto& box : host.boxes) prompts.push_back(box.prompt);
        return prompts;
    }

    std::unique_ptr<frmOpeSummon> window;
    std::vector<std::string> events;
};

TEST_F(SummonChoiceTest, GridHoldsTheHeaderAndTheRowsAsTheBoardAddsThem) {
    EXPECT_EQ(window->windowTitle().toStdString(), "召喚ユニット選択");
    EXPECT_EQ(window->comDecide()->text().toStdString(), "決定");
    EXPECT_EQ(window->comCnacel()->text().toStdString(), "キャンセル");
    ASSERT_EQ(window->Rows(), 4);
    std::vector<std::string> header;
    for (int col = 0; col < 4; ++col) header.push_back(window->TextMatrix(0, col));
    EXPECT_EQ(header, (std::vector<std::string>{"ID", "名前", "コスト", "サイズ"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Knight", "Archer", "Golem"}));
    EXPECT_EQ(window->TextMatrix(2, 2), "359");
    // The index runs row by row over four columns with the header as row 0: 2 * 4 + 3 = 11.
    EXPECT_EQ(window->faIndex(2, 3), 11);

    // Rows and columns that are not there.
    EXPECT_EQ(window->TextMatrix(9, 0), "");
    EXPECT_EQ(window->TextMatrix(1, 4), "");
    window->RemoveItem(0);
    window->RemoveItem(4);
    EXPECT_EQ(window->Rows(), 4);
    window->RemoveItem(3);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2"}));

    window->NowMaxMP(120);
    window->NowRestUnitPoint(3);
    window->nowTeamNumber(1);
    EXPECT_EQ(window->NowMaxMP(), 120);
    EXPECT_EQ(window->NowRestUnitPoint(), 3);
    EXPECT_EQ(window->nowTeamNumber(), 1);
}

TEST_F(SummonChoiceTest, DecisionIsCheckedAgainstCapacityAndMPThenConfirmed) {
    const std::string knight = "ID: 1, Name: Knight";
    struct Case {
        const char* what;
        std::string row;
        std::int32_t maxMP, restUnitPoint;
        MsgAnswer answer;
        MsgBoxRequest box;
        std::vector<std::string> events;
    };
    const MsgBoxRequest noCapacity{knight + " を召喚するには 魔法陣が足りません。",
                                   MsgButtons::OKOnly, MsgIcon::Critical, "召喚できません"};
    const MsgBoxRequest noMP{knight + " を召喚するには MP が足りません。", MsgButtons::OKOnly,
                             MsgIcon::Critical, "召喚できません"};
    const MsgBoxRequest confirm{knight + " を召喚します。", MsgButtons::OKCancel,
                                MsgIcon::Question, "召喚ユニット確認"};
    // The limits differ at equality: a size of 2 fits a capacity of 2, but a cost of 360 is
    // refused with 360 MP and 359 passes. The last case breaks both limits, so its prompt tells
    // which check runs first.
    const Case cases[] = {
        {"size above the free capacity", "1\tKnight\t100\t3", 360, 2, MsgAnswer::OK, noCapacity, {}},
        {"size equal to the free capacity", "1\tKnight\t100\t2", 360, 2, MsgAnswer::OK, confirm,
         {"SummonUnit 1 100"}},
        {"cost equal to the MP", "1\tKnight\t360\t1", 360, 2, MsgAnswer::OK, noMP, {}},
        {"cost above the MP", "1\tKnight\t400\t1", 360, 2, MsgAnswer::OK, noMP, {}},
        {"cost just below the MP", "1\tKnight\t359\t1", 360, 2, MsgAnswer::OK, confirm,
         {"SummonUnit 1 359"}},
        {"confirmation cancelled", "1\tKnight\t359\t1", 360, 2, MsgAnswer::Cancel, confirm, {}},
        {"capacity is checked before MP", "1\tKnight\t999\t5", 360, 2, MsgAnswer::OK, noCapacity,
         {}},
    };
    for (const Case& c : cases) {
        Open({c.row}, c.maxMP, c.restUnitPoint);
        // host outlives the windows, so boxes still holds the previous case's request, and
        // boxes[0] below must be this one's.
        host.boxes.clear();
        host.ExpectBox(c.box.title, c.answer);
        // click() runs the connected code before it returns, so by the next line the box has been
        // answered and any event recorded.
        window->comDecide()->click();
        ASSERT_EQ(host.boxes.size(), 1u) << c.what;
        const MsgBoxRequest& shown = host.boxes[0];
        EXPECT_EQ(shown.prompt, c.box.prompt) << c.what;
        EXPECT_EQ(shown.title, c.box.title) << c.what;
        EXPECT_EQ(shown.buttons, c.box.buttons) << c.what;
        EXPECT_EQ(shown.icon, c.box.icon) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
        // Refused or cancelled, the window stays for another choice; a decision ends it.
        EXPECT_EQ(window->result(), c.events.empty() ? 0 : int(QDialog::Accepted)) << c.what;
    }
}

// The window remembers a row number, which is 1 after opening; a click on that row decides it, and
// a click on another row replaces it.
TEST_F(SummonChoiceTest, SecondClickOnTheRememberedRowDecidesIt) {
    struct Case {
        const char* what;
        std::vector<int> clicks;  // data rows; 0 is 決定
        std::vector<std::string> asked;
    };
    // In the third case the click on row 2 replaces the initial 1 and the click on row 3 replaces
    // the 2, so neither click meets its own row and nothing is asked.
    const Case cases[] = {
        {"the first click on row 1 after opening", {1}, {"ID: 1, Name: Knight"}},
        {"row 2 clicked twice", {2, 2}, {"ID: 2, Name: Archer"}},
        {"row 2 once, then row 3 once", {2, 3}, {}},
        {"decide after row 3 was clicked", {3, 0}, {"ID: 3, Name: Golem"}},
        {"decide with no click takes row 1", {0}, {"ID: 1, Name: Knight"}},
    };
    for (const Case& c : cases) {
        // 1000 MP and a capacity of 5 let the three units through both checks, so a missing prompt
        // can only come from the click logic.
        Open({"1\tKnight\t360\t1", "2\tArcher\t359\t2", "3\tGolem\t90\t3"}, 1000, 5);
        host.boxes.clear();
        // One answer for each prompt expected; Cancel keeps the window open and raises no event.
        for (std::size_t i = 0; i < c.asked.size(); ++i) host.ExpectBox("召喚ユニット確認", MsgAnswer::Cancel);
        for (const int row : c.clicks) {
            if (row == 0) {
                window->comDecide()->click();
            } else {
                ClickRow(row);
            }
        }
        std::vector<std::string> asked;
        // Cuts "ID: 2, Name: Archer を召喚します。" down to "ID: 2, Name: Archer"; a prompt without the
        // separator stays whole and so fails the comparison.
        for (const std::string& prompt : Prompts()) asked.push_back(prompt.substr(0, prompt.find(" を")));
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

TEST_F(SummonChoiceTest, DecideAfterAKeyboardMoveTakesTheRowLastClicked) {
    ClickRow(2);
    window->msfgSummonList()->setCurrentCell(2, 0);  // the keyboard moves to row 3
    host.ExpectBox("召喚ユニット確認", MsgAnswer::OK);
    window->comDecide()->click();
    EXPECT_EQ(events, std::vector<std::string>{"SummonUnit 2 359"});
    // The decision also moves the table's current row back from 2 to 1, which is the remembered
    // row 2 in the window's count.
    EXPECT_EQ(window->msfgSummonList()->currentRow(), 1);
}

TEST_F(SummonChoiceTest, HeaderClicksSortAscendingDescendingThenLeaveTheOrder) {
    // Compared as text, the costs would run 1200, 250, 360, 90 and give the IDs 2, 4, 1, 3; by
    // value they give 3, 4, 1, 2.
    Open({"1\tKnight\t360\t1", "2\tArcher\t1200\t2", "3\tGolem\t90\t3", "4\tBat\t250\t1"});
    struct Step {
        int col;
        std::vector<std::string> ids;
        // 0 is unsorted, 1 ascending, 2 descending.
        std::vector<int> states;  // columns ID, 名前, コスト
    };
    // The steps build on one another in one window. The third click on a column sets its state
    // back to 0 but leaves the rows alone, so the fourth sorts ascending again.
    const Step steps[] = {
        {2, {"3", "4", "1", "2"}, {0, 0, 1}},  // by value, not by text
        {2, {"2", "1", "4", "3"}, {0, 0, 2}},
        {2, {"2", "1", "4", "3"}, {0, 0, 0}},
        {2, {"3", "4", "1", "2"}, {0, 0, 1}},
        {1, {"2", "4", "3", "1"}, {0, 1, 0}},
        {2, {"3", "4", "1", "2"}, {0, 0, 1}},  // the name click reset the cost column
        {3, {"3", "4", "1", "2"}, {0, 0, 0}},  // サイズ only resets
        {0, {"1", "2", "3", "4"}, {1, 0, 0}},
        {0, {"4", "3", "2", "1"}, {2, 0, 0}},
    };
    for (const Step& step : steps) {
        ClickHeader(step.col);
        EXPECT_EQ(Column(0), step.ids) << "after a click on column " << step.col;
        EXPECT_EQ((std::vector<int>{window->SortState(0), window->SortState(1), window->SortState(2)}),
                  step.states)
            << "after a click on column " << step.col;
    }
    // Every cell moved with its row.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Bat", "Golem", "Archer", "Knight"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"250", "90", "1200", "360"}));
    // The remembered row keeps its number: row 1 is now the Bat.
    host.ExpectBox("召喚ユニット確認", MsgAnswer::Cancel);
    // The remembered row is still 1 from opening, so a single click asks; the Bat passes both
    // checks with a cost of 250 below 360 and a size of 1.
    ClickRow(1);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"ID: 4, Name: Bat を召喚します。"});
}

TEST_F(SummonChoiceTest, MovingTheSelectionShowsTheUnitTypeInTheStatusBar) {
    const model::UnitData& archer = *Board().uiAllUnit(0, 2)->myuuUnitConstantData();
    const model::UnitData& knight = *Board().uiAllUnit(0, 1)->myuuUnitConstantData();
    const auto expected = [&](const model::UnitData& type) {
        return ui::UnitDataLines(type, "", *main->gGlobalStatus());
    };
    // If both types gave the same text, a status bar that failed to change would go unnoticed.
    ASSERT_NE(expected(archer).first, expected(knight).first);

    window->msfgSummonList()->setCurrentCell(1, 0);
    window->msfgSummonList_SelChange();
    EXPECT_EQ(main->PanelText("map"), expected(archer).first);
    EXPECT_EQ(main->PanelText("deck"), expected(archer).second);
    window->msfgSummonList()->setCurrentCell(0, 0);
    window->msfgSummonList_SelChange();
    EXPECT_EQ(main->PanelText("map"), expected(knight).first);

    // Slot 3 holds no unit on this field: the status bar keeps what it shows.
    window->msfgSummonList()->setCurrentCell(2, 0);
    window->msfgSummonList_SelChange();
    EXPECT_EQ(main->PanelText("map"), expected(knight).first);
    // Whole rows are selected.
    EXPECT_EQ(window->msfgSummonList()->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(SummonChoiceTest, ShowModalReturnsWhenThePlayerDecidesCancelsOrClosesTheWindow) {
    struct Case {
        const char* what;
        // Runs inside the modal loop and has to end the window for ShowModal to return.
        std::function<void(frmOpeSummon&)> player;
        std::vector<std::string> events;
        // A decision leaves the mode at the 12 set before; cancelling or closing turns it into 8.
        std::int32_t modeAfter;
    };
    const Case cases[] = {
        {"decides on row 2",
         [this](frmOpeSummon&) {
             ClickRow(2);
             host.ExpectBox("召喚ユニット確認", MsgAnswer::OK);
             ClickRow(2);
         },
         {"SummonUnit 2 359"}, 12},
        {"cancels", [](frmOpeSummon& w) { w.comCnacel()->click(); }, {"SummonCancel"}, 8},
        {"closes the window", [](frmOpeSummon& w) { w.close(); }, {"SummonCancel"}, 8},
    };
    for (const Case& c : cases) {
        Open({"1\tKnight\t360\t1", "2\tArcher\t359\t2"});
        Board().SetMode(12);
        ASSERT_EQ(Board().GameMode(), 12);
        frmOpeSummon& shown = *window;
        // Queued before ShowModal blocks and run by its event loop. The captured references stay
        // valid because this pass of the loop is still waiting in ShowModal.
        QTimer::singleShot(0, &shown, [&] {
            ASSERT_TRUE(shown.isVisible());
            c.player(shown);
        });
        window->ShowModal();
        EXPECT_FALSE(window->isVisible()) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_EQ(Board().GameMode(), c.modeAfter) << c.what;
        if (c.modeAfter == 12) {
            EXPECT_EQ(Board().SummonUnitIndex(), 2) << c.what;
            EXPECT_EQ(Board().SummonCost(), 359) << c.what;
        }
        // A window that has ended does not open again.
        window->ShowModal();
        // No timer is pending for the second call, so a window that opened again would wait for a
        // player; the call has to return by itself and add no event.
        EXPECT_EQ(events, c.events) << c.what;
    }
}

}  // namespace
}  // namespace vasq::test
