/*
 * Drives the deck editor window without a user: tests call its click handlers directly and then
 * read back grid cells, status text, saved files and the boxes and file dialogs recorded by the
 * scripted host. Answers have to be queued in ports_.host before the click that asks for them. The
 * fixture opens the editor on a loaded main window for each test. In both grids row 0 is the
 * header, so units start at row 1, and a deck that has been emptied keeps one blank row that does
 * not count as a unit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "model/DeckFile.h"
#include "model/UnitData.h"
#include "ui/InterfaceFonts.h"
#include "ui/MainWindowFixture.h"
#include "ui/SummonForm.h"

namespace vasq::test {
namespace {

using board::FileDialogKind;
using board::MsgAnswer;
using board::MsgButtons;
using board::MsgIcon;
using ui::SummonForm;

constexpr int kUnits = SummonForm::kUnitGrid;
constexpr int kDeck = SummonForm::kDeckGrid;
using Cells = std::vector<std::string>;

// This text ends in the half-width ｡, unlike the full-width 。 in CountText and in the message
// boxes, and the comparison is exact.
const std::string kNoUnits = "ユニットが選択されておりません｡";
std::string CountText(int count) {
    return std::to_string(count) + "体選択されています。\r\nこれでよろしければ右の保存を押して下さい。";
}

class DeckEditorTest : public MainWindowTest {
protected:
    // The editor is built on the main window and its sprite map, so the window has to be loaded
    // first.
    void SetUp() override {
        MainWindowTest::SetUp();
        ui::frmMain& main = Load();
        main.show();
        form = std::make_unique<SummonForm>(main, *main.gSpriteMap(), ports_.host);
        form->Show();
    }
    // The editor must go before the main window. The window destroys an editor still open in it,
    // and form would then delete it a second time. In tests that released form, the reset does
    // nothing.
    void TearDown() override {
        form.reset();
        MainWindowTest::TearDown();
    }

    // Starts below the header. A new deck gives no cells at all, while an emptied deck gives one
    // empty cell for its blank row, so {} and {""} are different results.
    Cells Column(int grid, int col) const {
        Cells cells;
        for (int row = 1; row < form->Rows(grid); ++row) cells.push_back(form->TextMatrix(grid, row, col));
        return cells;
    }
    Cells RowCells(int grid, int row) const {
        Cells cells;
        for (int col = 0; col < SummonForm::kColumns; ++col) cells.push_back(form->TextMatrix(grid, row, col));
        return cells;
    }
    Cells DeckIDs() const { return Column(kDeck, 0); }
    // The unit types in ID order, one "->" each; the unit grid is unsorted, so row = ID.
    void Add(const std::vector<int>& ids) {
        for (int id : ids) {
            // Select takes the grid, the current row and the other end of the selection; equal
            // rows select a single unit.
            form->Select(kUnits, id, id);
            form->comPlus_Click();
        }
    }
    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }
    // Answers the replace question with OK when the deck grid has rows, then the open dialog,
    // then the error box when one is expected.
    void Open(const std::string& answer, bool error = false) {
        // The header counts as a row, so a new deck grid has one row and opening a file raises no
        // question.
        if (form->Rows(kDeck) > 1) ports_.host.ExpectBox("データ置き換え確認", MsgAnswer::OK);
        ports_.host.AnswerFileDialog(answer);
        if (error) ports_.host.ExpectBox("エラー発生");
        form->comOpen_Click();
    }
    // Needs at least one recorded box, so call it only after a click that showed one.
    const MsgBoxRequest& LastBox() const { return ports_.host.boxes.back(); }

    std::unique_ptr<SummonForm> form;
};

TEST_F(DeckEditorTest, NewWindowListsUnitTypesOneToSixtyFiveBesideAnEmptyDeck) {
    EXPECT_EQ(form->windowTitle().toStdString(), "Deck作成");
    EXPECT_FALSE(form->windowIcon().isNull());
    // 65 unit types and the header row.
    ASSERT_EQ(form->Rows(kUnits), 66);
    Cells ids;
    for (int id = 1; id <= 65; ++id) ids.push_back(std::to_string(id));
    EXPECT_EQ(Column(kUnits, 0), ids);
    EXPECT_EQ(RowCells(kUnits, 1), (Cells{"1", "Knight", "360", "1"}));
    EXPECT_EQ(RowCells(kUnits, 6), (Cells{"6", "RedDragon", "3000", "5"}));
    for (int grid : {kUnits, kDeck}) {
        EXPECT_EQ(RowCells(grid, 0), (Cells{"ID", "名前", "コスト", "サイズ"}));
        EXPECT_EQ(form->msfgUnitList(grid)->font().family(), ui::kPGothicFamily);
        EXPECT_EQ(form->SortState(grid, 0), 0);
    }
    // Only the header: the blank row appears once a filled deck has been emptied.
    EXPECT_EQ(form->Rows(kDeck), 1);
    EXPECT_EQ(form->DeckCount(), 0);
    EXPECT_EQ(form->StatusText(), kNoUnits);
    EXPECT_EQ(form->txtPlusNumber()->text().toStdString(), "2");
    EXPECT_FALSE(form->HintFlag());
    // With four columns, row 2 and column 3 give 2 * 4 + 3 = 11.
    EXPECT_EQ(form->faIndex(1, 2, 3), 11);

    struct Button {
        QPushButton* button;
        const char* caption;
        const char* tip;
    };
    for (const Button& b : {Button{form->comPlus(), "->", "選択しているデータを追加"},
                            Button{form->comPlus2(), ">>", "選択しているデータを複数追加"},
                            Button{form->comMinus(), "<-", "選択しているデータを削除"},
                            Button{form->comMinus2(), "<<", "データを全てクリア"},
                            Button{form->cmdDataMove(0), "↑", "選択したデータを上に移動"},
                            Button{form->cmdDataMove(1), "↓", "選択したデータを下に移動"},
                            Button{form->comDecision(), "保存", "現在のユニットデータを保存"},
                            Button{form->comOpen(), "開く", "作成済みユニットデータファイルを開く"}}) {
        EXPECT_EQ(b.button->text().toStdString(), b.caption);
        EXPECT_EQ(b.button->toolTip().toStdString(), b.tip);
    }
    // The frame holds its controls from top to bottom, between the two grids.
    const std::vector<QWidget*> stacked = {form->comPlus(), form->comPlus2(), form->txtPlusNumber(),
                                           form->comMinus(), form->comMinus2()};
    // QRect::bottom() is y + height - 1, so a control placed directly under another has a y one
    // above that value and passes.
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        EXPECT_EQ(stacked[i]->parentWidget(), form->frmButton());
        if (i > 0) {
            EXPECT_GE(stacked[i]->y(), stacked[i - 1]->geometry().bottom());
        }
    }
    EXPECT_LE(form->msfgUnitList(kUnits)->geometry().right(), form->frmButton()->x());
    EXPECT_LE(form->frmButton()->geometry().right(), form->msfgUnitList(kDeck)->x());
    EXPECT_LE(form->msfgUnitList(kDeck)->geometry().right(), form->cmdDataMove(0)->x());

    // The window never gets lower than the frame and the save button together.
    QMdiSubWindow* frame = form->Frame();
    // 40 is far too low on purpose: the frame has to stop shrinking at the height its contents
    // need.
    frame->resize(frame->width(), 40);
    EXPECT_EQ(form->height(), form->frmButton()->height() + form->comDecision()->height());
    // The form's lower edge is mapped into the frame's coordinates to show that the frame does not
    // cut it off.
    EXPECT_LE(form->mapTo(frame, QPoint(0, form->height())).y(), frame->height());
}

TEST_F(DeckEditorTest, AddingRunsFromTheCurrentRowToTheOtherEndOfTheSelection) {
    form->Select(kUnits, 3, 1);  // made upward
    form->comPlus_Click();
    form->Select(kUnits, 5, 6);
    form->comPlus_Click();
    // Units are added from the current row towards the other end: 3 to 1 gives 3, 2, 1, and 5 to 6
    // gives 5, 6.
    EXPECT_EQ(DeckIDs(), (Cells{"3", "2", "1", "5", "6"}));
    EXPECT_EQ(RowCells(kDeck, 3), (Cells{"1", "Knight", "360", "1"}));
    EXPECT_EQ(form->DeckCount(), 5);
    EXPECT_EQ(form->StatusText(), CountText(5));

    // ">>" adds each selected unit type N times before going on to the next.
    form->txtPlusNumber()->setText("3");
    form->Select(kUnits, 1, 1);
    form->comPlus2_Click();
    form->txtPlusNumber()->setText("2");
    form->Select(kUnits, 4, 2);
    form->comPlus2_Click();
    // After the first five, unit 1 three times gives 1, 1, 1, and rows 4 to 2 twice each give 4,
    // 4, 3, 3, 2, 2: 5 + 3 + 6 = 14 units.
    EXPECT_EQ(DeckIDs(), (Cells{"3", "2", "1", "5", "6", "1", "1", "1", "4", "4", "3", "3", "2", "2"}));
    EXPECT_EQ(form->DeckCount(), 14);
    EXPECT_EQ(form->StatusText(), CountText(14));
    EXPECT_TRUE(ports_.host.boxes.empty());
}

TEST_F(DeckEditorTest, NumberBoxTakesOneToNineRoundedHalfToEvenAndResetsAnythingElse) {
    struct Case {
        const char* text;
        int added;  // 0: refused
    };
    // A half goes to the even neighbour: 2.5 adds 2, while 1.5 adds 2 and 3.5 adds 4. 0.5 becomes
    // 0 and 9.5 becomes 10, both outside 1 to 9, so they are refused. Blanks around the number and
    // a leading plus are accepted.
    const Case cases[] = {{"3", 3},  {"2.5", 2},  {"3.5", 4}, {" 9 ", 9}, {"1.5", 2},
                          {"+1", 1}, {"0.5", 0},  {"9.5", 0}, {"0", 0},   {"10", 0},
                          {"-1", 0}, {"abc", 0},  {"", 0},    {"2,5", 0}, {"inf", 0},
                          {"nan", 0}, {"1e400", 0}, {"0x3", 0}};
    form->Select(kUnits, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the deck makes the count below belong to this case alone. The selection in the
        // unit grid stays, so it is made once before the loop.
        form->comMinus2_Click();
        form->txtPlusNumber()->setText(QString::fromUtf8(c.text));
        if (c.added == 0) ports_.host.ExpectBox("入力値エラー");
        // ExpectBox only queues an answer; boxes grows when a box is really shown. The size taken
        // here therefore proves exactly one new box, or none.
        const std::size_t boxes = ports_.host.boxes.size();
        form->comPlus2_Click();
        EXPECT_EQ(form->DeckCount(), c.added);
        if (c.added == 0) {
            ASSERT_EQ(ports_.host.boxes.size(), boxes + 1);
            EXPECT_EQ(LastBox().prompt, "入力されている値が不正です。\r\n1～9 しか受け付けられません。");
            EXPECT_EQ(LastBox().icon, MsgIcon::Information);
            EXPECT_EQ(form->txtPlusNumber()->text().toStdString(), "2");
        } else {
            EXPECT_EQ(ports_.host.boxes.size(), boxes);
        }
    }
}

TEST_F(DeckEditorTest, SpinControlStepsUpToNineAndResetsAZeroSilently) {
    QLineEdit* box = form->txtPlusNumber();
    box->setText("8");
    form->updPlus_Step(1);
    EXPECT_EQ(box->text().toStdString(), "9");
    form->updPlus_Step(1);
    EXPECT_EQ(box->text().toStdString(), "9");
    box->setText("5");
    form->updPlus_Step(-1);
    EXPECT_EQ(box->text().toStdString(), "4");
    // One step down from 1 gives 0, which is put back to 2 like a refused entry, but without a
    // box.
    box->setText("1");
    form->updPlus_Step(-1);
    EXPECT_EQ(box->text().toStdString(), "2");
    EXPECT_TRUE(ports_.host.boxes.empty());
}

TEST_F(DeckEditorTest, RemovingTakesExactlyTheSelectedBlockAndKeepsOneEmptyRow) {
    Add({1, 2, 3, 4, 5, 6});
    form->Select(kDeck, 5, 3);  // made upward
    form->comMinus_Click();
    EXPECT_EQ(DeckIDs(), (Cells{"1", "2", "6"}));
    EXPECT_EQ(form->DeckCount(), 3);
    // Rows 3 to 5 are gone, and the current row is 3, where the removed block began and unit 6 now
    // stands.
    EXPECT_EQ(form->Row(kDeck), 3);
    EXPECT_EQ(form->RowSel(kDeck), 3);

    form->Select(kDeck, 1, 3);
    form->comMinus_Click();
    // Removing the last units leaves the header and one blank row, with a count of 0.
    EXPECT_EQ(DeckIDs(), (Cells{""}));
    EXPECT_EQ(form->DeckCount(), 0);
    EXPECT_EQ(form->StatusText(), kNoUnits);
    // Neither removing nor clearing may take the blank row away or push the count below 0.
    form->comMinus_Click();
    form->comMinus2_Click();
    EXPECT_EQ(form->Rows(kDeck), 2);
    EXPECT_EQ(form->DeckCount(), 0);

    // The next unit takes the empty row's place, and the deck saves as one unit.
    Add({4});
    EXPECT_EQ(DeckIDs(), (Cells{"4"}));
    EXPECT_EQ(form->DeckCount(), 1);
    ports_.host.AnswerFileDialog(Path("one.dec"));
    form->comDecision_Click();
    // The file starts with the number of units, so a blank row counted as a unit would show up
    // here.
    EXPECT_EQ(folder_.Read("one.dec"), "1\r\n\"4\",\"Archer\"\r\n");

    Add({1, 2});
    form->comMinus2_Click();
    EXPECT_EQ(DeckIDs(), (Cells{""}));
    EXPECT_EQ(form->DeckCount(), 0);
}

TEST_F(DeckEditorTest, MovesShiftTheSelectedBlockByOneAndStopAtTheEnds) {
    Add({1, 2, 3, 4, 5});
    form->Select(kDeck, 3, 2);
    form->cmdDataMove_Click(0);
    // The block of units 2 and 3 moves up past unit 1, which lands below it.
    EXPECT_EQ(DeckIDs(), (Cells{"2", "3", "1", "4", "5"}));
    // The selection travels with the block and keeps its direction, so the same button can be
    // pressed again.
    EXPECT_EQ(form->Row(kDeck), 2);
    EXPECT_EQ(form->RowSel(kDeck), 1);
    // The block already touches row 1, so a second move up changes nothing.
    form->cmdDataMove_Click(0);
    EXPECT_EQ(DeckIDs(), (Cells{"2", "3", "1", "4", "5"}));

    form->Select(kDeck, 3, 4);
    form->cmdDataMove_Click(1);
    // Rows 3 and 4 hold units 1 and 4; unit 5 below them takes row 3 and the block moves to rows 4
    // and 5.
    EXPECT_EQ(DeckIDs(), (Cells{"2", "3", "5", "1", "4"}));
    EXPECT_EQ(form->Row(kDeck), 4);
    EXPECT_EQ(form->RowSel(kDeck), 5);
    form->cmdDataMove_Click(1);
    EXPECT_EQ(DeckIDs(), (Cells{"2", "3", "5", "1", "4"}));
    EXPECT_EQ(RowCells(kDeck, 4), (Cells{"1", "Knight", "360", "1"}));
    EXPECT_EQ(form->DeckCount(), 5);
}

TEST_F(DeckEditorTest, HeaderClicksSortAscendingThenDescendingThenLeaveTheOrder) {
    Add({6, 1, 4, 2});  // costs 3000, 360, 360, 300
    // Costs sort as numbers: as text, 3000 would come before 360 and the order would be 2, 6, 1,
    // 4.
    form->msfgUnitList_HeaderClick(kDeck, 2);
    EXPECT_EQ(DeckIDs(), (Cells{"2", "1", "4", "6"}));
    // Units 1 and 4 both cost 360 and keep their order in both directions. Descending is thus a
    // sort of its own, as a plain reversal would give 6, 4, 1, 2.
    form->msfgUnitList_HeaderClick(kDeck, 2);
    EXPECT_EQ(DeckIDs(), (Cells{"6", "1", "4", "2"}));
    // The third click only resets the sort state to 0; the rows stay in descending order.
    form->msfgUnitList_HeaderClick(kDeck, 2);
    EXPECT_EQ(DeckIDs(), (Cells{"6", "1", "4", "2"}));
    EXPECT_EQ(form->SortState(kDeck, 2), 0);

    form->msfgUnitList_HeaderClick(kDeck, 2);
    // Sorting by another column clears the state of the column sorted before.
    form->msfgUnitList_HeaderClick(kDeck, 1);
    EXPECT_EQ(form->SortState(kDeck, 1), 1);
    EXPECT_EQ(form->SortState(kDeck, 2), 0);
    EXPECT_EQ(Column(kDeck, 1), (Cells{"Archer", "Knight", "Lancer", "RedDragon"}));
    EXPECT_EQ(RowCells(kDeck, 4), (Cells{"6", "RedDragon", "3000", "5"}));
    // The grid shows the deck model, row for row.
    Cells modelIDs;
    for (const model::UnitData* unit : form->Deck().Units()) modelIDs.push_back(std::to_string(unit->myudID()));
    EXPECT_EQ(DeckIDs(), modelIDs);

    // The sorted order is the deck order that is saved; the unit grid keeps its own state.
    ports_.host.AnswerFileDialog(Path("sorted.dec"));
    form->comDecision_Click();
    const model::DeckReadResult read = model::DeckFile::Read(folder_.Path() / "sorted.dec");
    ASSERT_TRUE(read.Deck);
    EXPECT_EQ(read.Deck->front(), (model::DeckEntry{4, "Archer"}));
    EXPECT_EQ(form->SortState(kUnits, 1), 0);
    // Two clicks make the order descending. IDs compare as numbers too, since as text 9 would come
    // before 65.
    form->msfgUnitList_HeaderClick(kUnits, 0);
    form->msfgUnitList_HeaderClick(kUnits, 0);
    EXPECT_EQ(form->TextMatrix(kUnits, 1, 0), "65");
}

TEST_F(DeckEditorTest, StatusClickTogglesTheHintAndDeckChangesShowTheCount) {
    const std::string hint =
        "マップによって最大ユニット数が異なります。\r\n"
        "ユニット数超過の場合は、後から選択されたユニットから使えなくなります。";
    form->labStatus_Click();
    EXPECT_EQ(form->StatusText(), hint);
    form->labStatus_Click();
    EXPECT_EQ(form->StatusText(), kNoUnits);
    form->labStatus_Click();
    // Adding a unit replaces the hint text with the count but leaves the flag set. The next click
    // therefore only clears the flag and shows the count again.
    Add({1});
    EXPECT_EQ(form->StatusText(), CountText(1));
    EXPECT_TRUE(form->HintFlag());
    form->labStatus_Click();
    EXPECT_EQ(form->StatusText(), CountText(1));
}

TEST_F(DeckEditorTest, SaveWritesTheDeckFileAndProposesTheLastFileNextTime) {
    Add({1, 1, 6});
    const std::string file = Path("three.dec");
    ports_.host.AnswerFileDialog(file);
    form->comDecision_Click();
    EXPECT_EQ(folder_.Read("three.dec"),
              "3\r\n\"1\",\"Knight\"\r\n\"1\",\"Knight\"\r\n\"6\",\"RedDragon\"\r\n");
    const model::DeckReadResult read = model::DeckFile::Read(file);
    ASSERT_TRUE(read.Deck);
    EXPECT_EQ(*read.Deck, (std::vector<model::DeckEntry>{{1, "Knight"}, {1, "Knight"}, {6, "RedDragon"}}));
    EXPECT_EQ(form->DeckCount(), 3);

    // An empty answer stands for a cancelled dialog. It is enough here, as only what the second
    // dialog proposes matters.
    ports_.host.AnswerFileDialog("");
    form->comDecision_Click();
    ASSERT_EQ(ports_.host.fileDialogs.size(), 2u);
    const auto& [firstKind, first] = ports_.host.fileDialogs[0];
    EXPECT_EQ(firstKind, FileDialogKind::Save);
    EXPECT_EQ(first.DefaultExt, ".dec");
    EXPECT_EQ(first.Filter, "Deckファイル(*.dec)|*.dec");
    EXPECT_EQ(first.InitDir, folder_.Path().string());
    // After a save, InitDir carries the whole path of the saved file and not just its folder.
    EXPECT_EQ(ports_.host.fileDialogs[1].second.InitDir, file);
    EXPECT_TRUE(ports_.host.boxes.empty());
}

TEST_F(DeckEditorTest, SaveRefusesAnEmptyDeckAndReportsAFileItCannotWrite) {
    ports_.host.ExpectBox("確認");
    form->comDecision_Click();
    EXPECT_EQ(LastBox().prompt, "ユニットが選択されておりません。\r\n選択してから保存してください。");
    EXPECT_EQ(LastBox().icon, MsgIcon::Critical);
    // The empty deck is refused before a file dialog is shown.
    EXPECT_TRUE(ports_.host.fileDialogs.empty());

    Add({1});
    ports_.host.AnswerFileDialog(Path("missing/folder.dec"));
    ports_.host.ExpectBox("エラー発生");
    form->comDecision_Click();
    EXPECT_EQ(LastBox().icon, MsgIcon::Critical);
    // A failed save must not create the folder, and the deck stays as it was.
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "missing"));
    EXPECT_EQ(DeckIDs(), (Cells{"1"}));
}

TEST_F(DeckEditorTest, OpenAsksBeforeReplacingTheDeckAndAddsTheFileUnitsInOrder) {
    // Nothing to replace yet: no question.
    folder_.Write("two.dec", "3\r\n\"1\",\"Knight\"\r\n \"4\" , \"Archer\" \r\n\"1\",\"x\"\r\n");
    ports_.host.AnswerFileDialog(Path("two.dec"));
    form->comOpen_Click();
    EXPECT_EQ(DeckIDs(), (Cells{"1", "4", "1"}));
    // The ID alone decides the unit: the third record is named "x" but shows as Knight. Blanks
    // around the quoted fields are skipped.
    EXPECT_EQ(Column(kDeck, 1), (Cells{"Knight", "Archer", "Knight"}));
    EXPECT_EQ(form->StatusText(), CountText(3));
    const auto& [kind, request] = ports_.host.fileDialogs.back();
    EXPECT_EQ(kind, FileDialogKind::Open);
    EXPECT_EQ(request.DefaultExt, ".dec");
    EXPECT_EQ(request.Filter, "Deckファイル(*.dec)|*.dec");
    EXPECT_EQ(request.InitDir, folder_.Path().string());

    // No file dialog answer is queued, because Cancel ends the command before the dialog.
    ports_.host.ExpectBox("データ置き換え確認", MsgAnswer::Cancel);
    form->comOpen_Click();
    EXPECT_EQ(LastBox().prompt, "現在選択されているユニットは消去されます。\r\nよろしいですか？");
    EXPECT_EQ(LastBox().buttons, MsgButtons::OKCancel);
    EXPECT_EQ(LastBox().icon, MsgIcon::Information);
    EXPECT_EQ(DeckIDs(), (Cells{"1", "4", "1"}));

    // The open dialog starts empty, though a file was opened before.
    Open(Path("two.dec"));
    EXPECT_EQ(DeckIDs(), (Cells{"1", "4", "1"}));
    EXPECT_EQ(ports_.host.fileDialogs.back().second.InitDir, folder_.Path().string());
    // Save proposes the file last opened.
    ports_.host.AnswerFileDialog("");
    form->comDecision_Click();
    EXPECT_EQ(ports_.host.fileDialogs.back().second.InitDir, Path("two.dec"));
}

TEST_F(DeckEditorTest, OpenOfAFileReadOnlyInPartKeepsTheUnitsReadAndThenSaysSo) {
    const std::string noSuchFile = "指定されたファイルは存在しません。";
    struct Case {
        const char* what;
        const char* bytes;   // nullptr: no such file
        const char* reason;  // nullptr: no box; "" the message alone
        Cells kept;
    };
    // The kept column lists the units read before the fault. A count of 5 with three records keeps
    // all three; a bad second ID keeps only the first.
    const Case cases[] = {
        {"missing file", nullptr, "", {""}},
        {"count above the records", "5\r\n\"1\",\"Knight\"\r\n\"2\",\"Lancer\"\r\n\"3\",\"Ninja\"\r\n",
         "デッキファイルのユニットが、ユニット数の 5 体より少なくなっています。", {"1", "2", "3"}},
        {"id not a number", "2\r\n\"1\",\"Knight\"\r\n\"x\",\"Lancer\"\r\n", "2 体目のユニットID", {"1"}},
        {"id outside the catalogue", "1\r\n\"66\",\"Lancer\"\r\n", "1 体目のユニットID", {""}},
        {"count not a number", "two\r\n", "先頭行", {""}},
        {"count of none", "0\r\n", nullptr, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Unit 6 makes the replace question appear, and its absence from the kept units shows that
        // the old deck goes even when the file cannot be read.
        Add({6});
        const std::string name = std::string(c.what) + ".dec";
        if (c.bytes) folder_.Write(name, c.bytes);
        const std::size_t boxes = ports_.host.boxes.size();
        Open(Path(name), c.reason != nullptr);
        if (c.reason) {
            const std::string& prompt = LastBox().prompt;
            // Each error box opens with this same sentence; a detailed reason, where there is one,
            // follows it.
            EXPECT_EQ(prompt.substr(0, noSuchFile.size()), noSuchFile) << prompt;
            if (*c.reason) {
                EXPECT_NE(prompt.find(c.reason), std::string::npos) << prompt;
            } else {
                EXPECT_EQ(prompt, noSuchFile);
            }
            EXPECT_EQ(LastBox().icon, MsgIcon::Critical);
        } else {
            EXPECT_EQ(ports_.host.boxes.size(), boxes + 1);  // the question only
        }
        EXPECT_EQ(DeckIDs(), c.kept);
        // A single empty cell is the blank row, so it stands for 0 units and not 1.
        const auto count = static_cast<std::int16_t>(c.kept.front().empty() ? 0 : c.kept.size());
        EXPECT_EQ(form->DeckCount(), count);
        if (count == 0) {
            EXPECT_EQ(form->StatusText(), kNoUnits);
        }
        form->comMinus2_Click();
    }
    // A cancelled dialog leaves the deck that the question emptied.
    Add({6});
    Open("");
    EXPECT_EQ(DeckIDs(), (Cells{""}));
}

TEST_F(DeckEditorTest, SelectingARowShowsItsUnitTypeInTheMainWindow) {
    ui::frmMain& main = *window_;
    Add({6, 1});
    form->Select(kUnits, 1, 1);
    EXPECT_EQ(main.PanelText("map").rfind("Knight Size:1 HP:180 移:3", 0), 0u) << main.PanelText("map");
    // A drag from a row keeps showing the row it began at.
    main.SetPanelText("map", "");
    // The panel was blanked first, so it stays empty only if this selection writes nothing: the
    // current row is still row 1 of the unit grid.
    form->Select(kUnits, 1, 3);
    EXPECT_EQ(main.PanelText("map"), "");
    // The same row number in the other grid is another unit.
    form->Select(kDeck, 1, 1);
    EXPECT_EQ(main.PanelText("map").rfind("RedDragon Size:5", 0), 0u) << main.PanelText("map");
    // After a sort the row shown holds another unit, which a new selection from it shows.
    form->msfgUnitList_HeaderClick(kDeck, 1);
    // Sorted by name, Knight stands in row 1 where RedDragon was, so the same row number has to be
    // shown anew.
    form->Select(kDeck, 1, 2);
    EXPECT_EQ(main.PanelText("map").rfind("Knight Size:1", 0), 0u) << main.PanelText("map");
    EXPECT_FALSE(main.PanelText("deck").empty());
}

TEST_F(DeckEditorTest, ClosingRaisesCloseWindowOnceAndTheOwnerMayLetTheWindowGoThen) {
    int closed = 0;
    // The handler below deletes the editor, so the fixture must give up ownership or it would
    // delete it again. The QPointers turn null when their objects are destroyed.
    QPointer<SummonForm> editor = form.release();
    QPointer<QMdiSubWindow> frame = editor->Frame();
    QObject::connect(editor, &SummonForm::CloseWindow, [&closed, editor] {
        ++closed;
        editor->deleteLater();
    });
    frame->close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(frame->isVisible());
    // The frame's close has already raised the signal, so closing the editor as well must not
    // raise it again.
    editor->close();
    EXPECT_EQ(closed, 1);
    // No event loop runs in the test, so the deletion asked for by deleteLater has to be delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    // The frame was let go by the editor's own deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
}

TEST_F(DeckEditorTest, EditorOpensInsideTheMainWindowBesideOtherWindows) {
    // Room beside and below the other windows is too small for the editor, so the area's own
    // placement would put it partly past the right edge.
    form.reset();
    ui::frmMain& main = *window_;
    main.resize(900, 700);
    QWidget* other = new QWidget;
    QMdiSubWindow* otherFrame = main.MdiArea()->addSubWindow(other);
    otherFrame->setGeometry(0, 0, 600, 300);
    otherFrame->show();
    form = std::make_unique<SummonForm>(main, *main.gSpriteMap(), ports_.host);
    form->Show();
    // A subwindow's geometry is relative to the area's viewport, so the two rectangles can be
    // compared directly.
    const QRect area = main.MdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(form->Frame()->geometry()));
}

TEST_F(DeckEditorTest, AnOpenEditorGoesWithTheMainWindow) {
    // Released first because the main window destroys the editor here; the fixture's teardown then
    // has nothing left to delete.
    QPointer<SummonForm> editor = form.release();
    window_.reset();
    EXPECT_TRUE(editor.isNull());
}

}  // namespace
}  // namespace vasq::test
