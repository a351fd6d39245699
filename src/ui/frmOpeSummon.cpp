/*
 * Lets the player pick a unit to summon from a grid and reports the choice, or a cancel, to the
 * board and through signals. Rows come in as tab-separated text; a second click on the same row or
 * the decide button checks the unit's size and cost against the limits held in the dialog, then
 * asks for confirmation. Rows are numbered from 1 with 0 as the header, while the Qt table counts
 * its rows from 0, so calls between the two shift by one. Every way out ends in Unload, after
 * which the dialog does not open again.
 */
#include "ui/frmOpeSummon.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>

#include "board/SpriteMap.h"
#include "model/UnitInformation.h"
#include "qtkit/QtText.h"
#include "qtkit/Twips.h"
#include "ui/BoardLink.h"
#include "ui/IconLoad.h"
#include "ui/QtHostServices.h"
#include "ui/frmMain.h"

namespace vasq::ui {

using qtkit::ToQt;
using qtkit::TwipsToPixels;

namespace {

constexpr char kCaption[] = "召喚ユニット選択";
constexpr char kDecideCaption[] = "決定";
constexpr char kCancelCaption[] = "キャンセル";
constexpr const char* kHeaders[frmOpeSummon::kColumns] = {"ID", "名前", "コスト", "サイズ"};
constexpr Qt::Alignment kAlignments[frmOpeSummon::kColumns] = {Qt::AlignRight, Qt::AlignLeft,
                                                               Qt::AlignRight, Qt::AlignRight};
constexpr char kNamePrefix[] = "ID: ";
constexpr char kNameInfix[] = ", Name: ";
constexpr char kNoCapacity[] = " を召喚するには 魔法陣が足りません。";
constexpr char kNoMP[] = " を召喚するには MP が足りません。";
constexpr char kConfirm[] = " を召喚します。";
constexpr char kRefusedTitle[] = "召喚できません";
constexpr char kConfirmTitle[] = "召喚ユニット確認";

enum Column { colID = 0, colName = 1, colCost = 2, colSize = 3 };
// The first three columns sort; the size column does not.
constexpr int kSortableColumns = 3;

// Spacing of the buttons in twips: below them, between them, right of the last one.
constexpr std::int32_t kGapBelowTwips = 30;
// Measured from the window's bottom edge to the grid, beyond the button's height, so it includes
// the gap below: 60 - 30 leaves 30 twips between grid and buttons.
constexpr std::int32_t kGapAboveTwips = 60;
constexpr std::int32_t kGapBetweenTwips = 60;
constexpr std::int32_t kGapRightTwips = 135;
constexpr std::int32_t kGapLeftTwips = 105;
constexpr int kInitialWidth = 360;
constexpr int kInitialHeight = 300;

// Reads a text only if all of it is one 32-bit whole number. " 12 " gives 12; "12a", "+5", an
// empty text and a number too large give nothing.
std::optional<std::int32_t> WholeNumber(const QString& text) {
    const std::string digits = text.trimmed().toStdString();
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// The grid's generic order: numbers by value before texts, texts by their characters.
bool GenericLess(const QString& left, const QString& right) {
    // "9" comes before "10" because both are numbers, and "10" before "abc". An empty cell counts
    // as a text, so it follows the numbers.
    const auto leftNumber = WholeNumber(left);
    const auto rightNumber = WholeNumber(right);
    if (leftNumber && rightNumber) return *leftNumber < *rightNumber;
    if (leftNumber || rightNumber) return leftNumber.has_value();
    return left < right;
}

}  // namespace

// Makes its own message box service. host_ refers to the object in ownHost_, so ownHost_ must be
// declared before host_ in the class.
frmOpeSummon::frmOpeSummon(frmMain& main, BoardLink& link)
    : QDialog(&main),
      main_(main),
      link_(link),
      ownHost_(std::make_unique<QtHostServices>()),
      host_(*ownHost_) {
    Form_Load();
}

// Uses the caller's service, which is only referred to here and must outlive the dialog.
frmOpeSummon::frmOpeSummon(frmMain& main, BoardLink& link, board::HostServices& host)
    : QDialog(&main), main_(main), link_(link), host_(host) {
    Form_Load();
}

frmOpeSummon::~frmOpeSummon() = default;

void frmOpeSummon::Form_Load() {
    SetFormIcon(*this, -1);
    setWindowTitle(ToQt(kCaption));
    setModal(true);
    setSizeGripEnabled(true);

    // The grid starts with one empty row, which AddItem does not fill: it adds below it.
    msfgSummonList_ = new QTableWidget(1, kColumns, this);
    msfgSummonList_->setObjectName(QStringLiteral("msfgSummonList"));
    msfgSummonList_->verticalHeader()->hide();
    msfgSummonList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msfgSummonList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    msfgSummonList_->setSelectionMode(QAbstractItemView::SingleSelection);
    msfgSummonList_->horizontalHeader()->setSectionsClickable(true);
    // SortOn does the sorting, so Qt's own indicator stays off.
    msfgSummonList_->horizontalHeader()->setSortIndicatorShown(false);
    for (int col = 0; col < kColumns; ++col) {
        auto* header = new QTableWidgetItem(ToQt(kHeaders[col]));
        header->setTextAlignment(kAlignments[col] | Qt::AlignVCenter);
        msfgSummonList_->setHorizontalHeaderItem(col, header);
    }
    // The name takes what the numbers leave.
    for (int col = 0; col < kColumns; ++col) {
        msfgSummonList_->horizontalHeader()->setSectionResizeMode(
            col, col == colName ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    msfgSummonList_->verticalHeader()->setDefaultSectionSize(
        msfgSummonList_->fontMetrics().height() + 6);

    comDecide_ = new QPushButton(ToQt(kDecideCaption), this);
    comDecide_->setObjectName(QStringLiteral("comDecide"));
    // Otherwise the Enter key could press a button in a QDialog.
    comDecide_->setAutoDefault(false);
    comCnacel_ = new QPushButton(ToQt(kCancelCaption), this);
    comCnacel_->setObjectName(QStringLiteral("comCnacel"));
    comCnacel_->setAutoDefault(false);
    // The minimum size below and Form_Resize both read the button sizes, so they are set first.
    for (QPushButton* button : {comDecide_, comCnacel_}) button->resize(button->sizeHint());

    connect(comDecide_, &QPushButton::clicked, this, [this] { comDecide_Click(); });
    connect(comCnacel_, &QPushButton::clicked, this, [this] { comCnacel_Click(); });
    // The table's row 0 becomes row 1 here; the header's click below passes row 0.
    connect(msfgSummonList_, &QTableWidget::cellClicked, this,
            [this](int row, int col) { msfgSummonList_Click(row + 1, col); });
    connect(msfgSummonList_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int col) { msfgSummonList_Click(0, col); });
    // Only the player's own moves report units; filling the grid before it shows does not.
    connect(msfgSummonList_, &QTableWidget::currentCellChanged, this, [this] {
        if (isVisible()) msfgSummonList_SelChange();
    });

    // At the smallest width the buttons keep 105 twips to their left; at the smallest height the
    // grid shrinks to nothing.
    const int lowestWidth = comDecide_->width() + comCnacel_->width() +
                            TwipsToPixels(kGapLeftTwips + kGapBetweenTwips + kGapRightTwips);
    const int lowestHeight = comDecide_->height() + TwipsToPixels(kGapAboveTwips);
    setMinimumSize(lowestWidth, lowestHeight);
    resize(kInitialWidth, kInitialHeight);

    // The dialog is not visible yet, so this reports no unit. With row 1 remembered, the decide
    // button works before any click, and a first click on row 1 already counts as the second.
    msfgSummonList_->setCurrentCell(0, 0);
    rememberedRow_ = 1;
}

void frmOpeSummon::AddItem(const std::string& row) {
    const int at = msfgSummonList_->rowCount();
    msfgSummonList_->insertRow(at);
    // Each pass takes the text up to the next tab. Missing fields become empty cells, and anything
    // after the fourth field is dropped.
    std::string_view rest = row;
    for (int col = 0; col < kColumns; ++col) {
        const std::size_t tab = rest.find('\t');
        auto* item = new QTableWidgetItem(ToQt(rest.substr(0, tab)));
        item->setTextAlignment(kAlignments[col] | Qt::AlignVCenter);
        msfgSummonList_->setItem(at, col, item);
        rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
    }
}

void frmOpeSummon::RemoveItem(std::int32_t row) {
    // The header row stays; a row outside the grid is not there to remove.
    if (row < 1 || row > msfgSummonList_->rowCount()) return;
    msfgSummonList_->removeRow(row - 1);
}

// The header counts too: three table rows give 4, and valid unit rows run from 1 to Rows() - 1.
std::int32_t frmOpeSummon::Rows() const { return msfgSummonList_->rowCount() + 1; }

QString frmOpeSummon::Cell(std::int32_t row, std::int32_t col) const {
    if (col < 0 || col >= kColumns) return {};
    if (row == 0) return msfgSummonList_->horizontalHeaderItem(col)->text();
    // A row outside the grid, or a cell never filled, has no item and reads as an empty text.
    const QTableWidgetItem* item = msfgSummonList_->item(row - 1, col);
    return item ? item->text() : QString();
}

std::string frmOpeSummon::TextMatrix(std::int32_t row, std::int32_t col) const {
    return Cell(row, col).toStdString();
}

std::int32_t frmOpeSummon::SortState(std::int32_t col) const {
    // 0 is unsorted, 1 ascending, 2 descending; a column that does not sort reads as 0.
    return col >= 0 && col < kSortableColumns ? sortState_[col] : 0;
}

void frmOpeSummon::ShowModal() {
    // A dialog unloaded before it was shown must not open.
    if (unloaded_) return;
    exec();
}

void frmOpeSummon::Unload() {
    unloaded_ = true;
    // Summoning and cancelling both set eventRaised_, so both end as Accepted. Rejected means that
    // the dialog was unloaded without either.
    done(eventRaised_ ? Accepted : Rejected);
}

void frmOpeSummon::comDecide_Click() {
    const std::int32_t row = rememberedRow_;
    if (row < 1 || row >= Rows()) return;
    // The remembered row decides, not the current cell, which the keyboard may have moved. The
    // selection is put back on it so that the player sees which unit is meant.
    msfgSummonList_->setCurrentCell(row - 1, 0);
    const QString id = Cell(row, colID);
    const QString name = Cell(row, colName);
    const auto slot = WholeNumber(id);
    const auto cost = WholeNumber(Cell(row, colCost));
    const auto size = WholeNumber(Cell(row, colSize));
    // A row without a unit (the grid's empty first row) offers nothing to summon.
    if (!slot || !cost || !size) return;

    const std::string unit = kNamePrefix + id.toStdString() + kNameInfix + name.toStdString();
    // Room is checked before MP, and an exact fit passes: with 3 points left, size 3 goes on and
    // size 4 is refused.
    if (NowRestUnitPoint_ < *size) {
        host_.MsgBox({unit + kNoCapacity, board::MsgButtons::OKOnly, board::MsgIcon::Critical,
                      kRefusedTitle});
        return;
    }
    // The cost has to be below the limit, not equal to it: with 10, a cost of 9 goes on to the
    // question and a cost of 10 falls through to the MP message.
    if (*cost < NowMaxMP_) {
        const board::MsgAnswer answer =
            host_.MsgBox({unit + kConfirm, board::MsgButtons::OKCancel, board::MsgIcon::Question,
                          kConfirmTitle});
        // The dialog may have been unloaded while the question was open, and then nothing may be
        // summoned.
        if (answer != board::MsgAnswer::OK || unloaded_) return;
        // Set before the signal, so that a receiver calling Unload already gets the result
        // Accepted.
        eventRaised_ = true;
        emit SummonUnit(*slot, *cost);
        if (link_.board) link_.board->frmSelectSummonUnit_SummonUnit(*slot, *cost);
        Unload();
        return;
    }
    host_.MsgBox(
        {unit + kNoMP, board::MsgButtons::OKOnly, board::MsgIcon::Critical, kRefusedTitle});
}

void frmOpeSummon::comCnacel_Click() {
    // Once unloaded, a further cancel must not reach the board.
    if (unloaded_) return;
    eventRaised_ = true;
    emit SummonCancel();
    if (link_.board) link_.board->frmSelectSummonUnit_SummonCancel();
    Unload();
}

// QDialog sends the Escape key and the close box here, so both count as a cancel.
void frmOpeSummon::reject() { comCnacel_Click(); }

void frmOpeSummon::msfgSummonList_Click(std::int32_t row, std::int32_t col) {
    if (row == 0) {
        SortOn(col);
        return;
    }
    if (row < 1 || row >= Rows()) return;
    // The first click on row 3 only remembers it, the next one decides. After a refusal the row
    // stays remembered, so one more click tries again.
    if (row == rememberedRow_) comDecide_Click();
    rememberedRow_ = row;
}

void frmOpeSummon::SortOn(std::int32_t col) {
    for (int column = 0; column < kSortableColumns; ++column) {
        // Clicks on one header run through 1, 2, 0, 1, and the other columns go back to 0. At 0
        // the function returns below and the rows stay in their last order.
        sortState_[column] = column == col ? (sortState_[column] + 1) % 3 : 0;
    }
    if (col < 0 || col >= kSortableColumns || sortState_[col] == 0) return;

    std::vector<std::vector<QString>> rows;
    for (int row = 1; row < Rows(); ++row) {
        std::vector<QString> cells;
        for (int column = 0; column < kColumns; ++column) cells.push_back(Cell(row, column));
        rows.push_back(std::move(cells));
    }
    const bool ascending = sortState_[col] == 1;
    // Descending swaps the arguments instead of reversing the result, so equal rows keep their
    // order both ways: sorting by name and then by cost leaves equal costs ordered by name.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& left, const auto& right) {
        return ascending ? GenericLess(left[col], right[col]) : GenericLess(right[col], left[col]);
    });
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int column = 0; column < kColumns; ++column) {
            msfgSummonList_->item(row, column)->setText(rows[row][column]);
        }
    }
}

void frmOpeSummon::msfgSummonList_SelChange() {
    const std::int32_t row = msfgSummonList_->currentRow() + 1;
    // A move to another column of the same row also raises the signal, so a row already shown is
    // skipped. With no current row, currentRow() is -1 and row is 0.
    if (row < 1 || row == lastShownRow_) return;
    lastShownRow_ = row;
    const auto slot = WholeNumber(Cell(row, colID));
    // The empty first row has no number in its ID cell and shows nothing.
    if (!slot || !link_.board) return;
    const board::UnitRef unit = link_.board->uiAllUnit(nowTeamNumber_, *slot);
    if (unit && unit->myuuUnitConstantData()) main_.DisplayData(*unit->myuuUnitConstantData(), "");
}

void frmOpeSummon::resizeEvent(QResizeEvent* event) {
    // The base class places the size grip.
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmOpeSummon::Form_Resize() {
    const int buttonTop = height() - comDecide_->height() - TwipsToPixels(kGapBelowTwips);
    msfgSummonList_->setGeometry(0, 0, width(),
                                 height() - comDecide_->height() - TwipsToPixels(kGapAboveTwips));
    // The buttons are set from the right edge inwards: the cancel button first, because the decide
    // button takes its place from it.
    comCnacel_->move(width() - TwipsToPixels(kGapRightTwips) - comCnacel_->width(), buttonTop);
    comDecide_->move(comCnacel_->x() - TwipsToPixels(kGapBetweenTwips) - comDecide_->width(),
                     buttonTop);
}

}  // namespace vasq::ui
