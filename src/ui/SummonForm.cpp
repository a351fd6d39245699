/*
 * Runs the deck editor, a child window with two grids: the unit types of the board on the left,
 * the deck on the right. The buttons change deck_ and then write the right grid anew from it, so
 * that grid is a mere view whose rows match the deck by position. The left grid holds its own
 * rows, which sorting moves, and a unit there is found by the ID in its cell. Row numbers of the
 * methods start at 1, with 0 for the header, while Qt and deck_ count from 0. A changed selection
 * in either grid shows its unit in the main window.
 */
#include "ui/SummonForm.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <utility>

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "board/SpriteMap.h"
#include "model/DeckFile.h"
#include "model/TextFields.h"
#include "model/UnitData.h"
#include "platform/ProgramFolder.h"
#include "qtkit/QtText.h"
#include "qtkit/Twips.h"
#include "ui/FixedChildForm.h"
#include "ui/IconLoad.h"
#include "ui/InterfaceFonts.h"
#include "ui/frmMain.h"
#include "ui/QtHostServices.h"

namespace vasq::ui {

using qtkit::PixelsToTwips;
using qtkit::ToQt;
using qtkit::TwipsRect;
using qtkit::TwipsToPixels;

namespace {

using board::MsgAnswer;
using board::MsgButtons;
using board::MsgIcon;

namespace text {
constexpr char kCaption[] = "Deck作成";
constexpr std::array<const char*, SummonForm::kColumns> kHeaders = {"ID", "名前", "コスト", "サイズ"};

struct ButtonText {
    const char* name;
    const char* caption;
    const char* tip;
};
constexpr ButtonText kPlus{"comPlus", "->", "選択しているデータを追加"};
constexpr ButtonText kPlus2{"comPlus2", ">>", "選択しているデータを複数追加"};
constexpr ButtonText kMinus{"comMinus", "<-", "選択しているデータを削除"};
constexpr ButtonText kMinus2{"comMinus2", "<<", "データを全てクリア"};
// The two move buttons share one object name; the code tells them apart by their index in
// cmdDataMove_, 0 for up and 1 for down.
constexpr ButtonText kMoveUp{"cmdDataMove", "↑", "選択したデータを上に移動"};
constexpr ButtonText kMoveDown{"cmdDataMove", "↓", "選択したデータを下に移動"};
constexpr ButtonText kDecision{"comDecision", "保存", "現在のユニットデータを保存"};
constexpr ButtonText kOpen{"comOpen", "開く", "作成済みユニットデータファイルを開く"};

// Shown at the start and put back whenever the box holds an unusable number. It has to lie within
// 1 to 9 itself, because updPlus_Change does not test what it puts back.
constexpr char kInitialNumber[] = "2";
constexpr char kHint[] =
    "マップによって最大ユニット数が異なります。\r\n"
    "ユニット数超過の場合は、後から選択されたユニットから使えなくなります。";
constexpr char kHintFirstLine[] = "マップによって最大ユニット数が異なります。";
constexpr char kCountEnd[] = "体選択されています。\r\nこれでよろしければ右の保存を押して下さい。";
constexpr char kNoUnits[] = "ユニットが選択されておりません｡";

constexpr char kBadNumber[] = "入力されている値が不正です。\r\n1～9 しか受け付けられません。";
constexpr char kBadNumberTitle[] = "入力値エラー";
constexpr char kNothingToSave[] = "ユニットが選択されておりません。\r\n選択してから保存してください。";
constexpr char kNothingToSaveTitle[] = "確認";
constexpr char kReplaceQuestion[] = "現在選択されているユニットは消去されます。\r\nよろしいですか？";
constexpr char kReplaceTitle[] = "データ置き換え確認";
constexpr char kErrorTitle[] = "エラー発生";

constexpr char kDeckExtension[] = ".dec";
constexpr char kDeckFilter[] = "Deckファイル(*.dec)|*.dec";
}  // namespace text

// These numbers index kHeaders, kAlignments, sortState_ and the column table in SortGrid, so a new
// or moved column has to change in all of them.
enum Column { colID = 0, colName = 1, colCost = 2, colSize = 3 };
constexpr Qt::Alignment kAlignments[SummonForm::kColumns] = {Qt::AlignRight, Qt::AlignLeft,
                                                             Qt::AlignRight, Qt::AlignRight};

// Sizes and places of the layout, in twips.
constexpr std::int32_t kWindowWidth = 9600;
constexpr std::int32_t kWindowHeight = 6300;
constexpr std::int32_t kEdgeGap = 105;
constexpr std::int32_t kFileButtonWidth = 975;
constexpr std::int32_t kFileButtonHeight = 495;
constexpr std::int32_t kMoveButtonSize = 495;
constexpr std::int32_t kMoveUpTop = 1320;
constexpr std::int32_t kMoveDownTop = 1920;
constexpr std::int32_t kFrameWidth = 735;
constexpr std::int32_t kFrameHeight = 2475;
// Left, top, width and height inside frmButton_. BuildControls takes the entries by position, so
// their order matters.
constexpr TwipsRect kFrameControls[] = {
    {120, 240, 495, 375},   // ->
    {120, 675, 495, 375},   // >>
    {120, 1110, 300, 375},  // the number box, its spin control right of it
    {120, 1545, 495, 375},  // <-
    {120, 1980, 495, 375},  // <<
};
constexpr std::int32_t kSpinWidth = 195;

constexpr std::int32_t kLowestPlusNumber = 1;
constexpr std::int32_t kHighestPlusNumber = 9;
// One below the lowest number that can be used: a step down from 1 reaches 0, which updPlus_Change
// then replaces with the initial number.
constexpr std::int32_t kLowestSpinValue = 0;

void Place(QWidget* control, TwipsRect at) { control->setGeometry(qtkit::PixelRect(at)); }
void Place(QWidget* control, std::int32_t left, std::int32_t top, std::int32_t width,
           std::int32_t height) {
    Place(control, TwipsRect{left, top, width, height});
}

QPushButton* MakeButton(QWidget* parent, const text::ButtonText& layout) {
    auto* button = new QPushButton(ToQt(layout.caption), parent);
    button->setObjectName(QString::fromUtf8(layout.name));
    button->setToolTip(ToQt(layout.tip));
    button->setAutoDefault(false);
    return button;
}

QTableWidget* MakeGrid(QWidget* parent, int initialRows) {
    auto* grid = new QTableWidget(initialRows, SummonForm::kColumns, parent);
    grid->setObjectName(QStringLiteral("msfgUnitList"));
    grid->setFont(QFont(kPGothicFamily, kDefaultPointSize));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 6);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The selection has to be one unbroken block: SelectionEnds reduces it to two ends, and
    // adding, removing and moving act on every row between them.
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setWordWrap(false);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    for (int col = 0; col < SummonForm::kColumns; ++col) {
        auto* item = new QTableWidgetItem(ToQt(text::kHeaders[col]));
        item->setTextAlignment(kAlignments[col] | Qt::AlignVCenter);
        grid->setHorizontalHeaderItem(col, item);
        // The name takes what the numbers leave.
        header->setSectionResizeMode(
            col, col == colName ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    return grid;
}

// A decimal number: sign, digits with an optional fraction, optional exponent, blanks around.
std::optional<double> DecimalNumber(std::string_view text) {
    text = model::TextFields::TrimBlanks(text);
    // from_chars takes a leading minus but no plus, so the plus is taken off here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // from_chars would also read words such as "inf" and "nan"; the test of the first character
    // keeps them out. "-inf" gets past it and is refused by the isfinite test below.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) ||
                          text.front() == '.' || text.front() == '-')) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // The number must use up the whole text: "2.5" and "1e1" are taken, "3x" stops before its end
    // and is refused.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Numbers compare by value, any other text by its characters.
int CompareCells(const QString& left, const QString& right) {
    const auto leftValue = DecimalNumber(left.toStdString());
    const auto rightValue = DecimalNumber(right.toStdString());
    // Gives 1, 0 or -1. By value "10" comes after "9", where a comparison of characters would put
    // it first. When only one side is a number, both are compared as text.
    if (leftValue && rightValue) return (*leftValue > *rightValue) - (*leftValue < *rightValue);
    return QString::compare(left, right);
}

// A cell that sorts as the grids sort: numbers by value, other text by its characters. Qt's sort
// is stable, so equal cells keep their order.
class GridCell : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // sortItems orders the rows of the unit grid through this operator.
    bool operator<(const QTableWidgetItem& other) const override {
        return CompareCells(text(), other.text()) < 0;
    }
};

void SetCell(QTableWidget& grid, int row, int col, const std::string& cell) {
    // Has to be a GridCell: a plain item would compare its text by characters, and costs would
    // sort as 1, 10, 2. The grid owns the item once it is set.
    auto* item = new GridCell(ToQt(cell));
    item->setTextAlignment(kAlignments[col] | Qt::AlignVCenter);
    grid.setItem(row, col, item);
}

// Appends the row of a unit type: ID, name, summon cost and size.
void AppendUnitRow(QTableWidget& grid, const model::UnitData& unit) {
    const int row = grid.rowCount();
    grid.insertRow(row);
    SetCell(grid, row, colID, std::to_string(unit.myudID()));
    SetCell(grid, row, colName, unit.myudName());
    SetCell(grid, row, colCost, std::to_string(unit.myudSummonCost()));
    SetCell(grid, row, colSize, std::to_string(unit.myudSize()));
}

QString CellText(const QTableWidget& grid, int qtRow, int col) {
    // A cell that was never filled has no item and reads as empty text; FillUnitGrid knows the
    // grid's first row by this.
    const QTableWidgetItem* item = grid.item(qtRow, col);
    return item ? item->text() : QString();
}

// Writes a row of a unit type, or the empty row without one, reusing the row's cells.
void ShowUnitRow(QTableWidget& grid, int qtRow, const model::UnitData* unit) {
    const std::string cells[SummonForm::kColumns] = {
        unit ? std::to_string(unit->myudID()) : std::string(), unit ? unit->myudName() : std::string(),
        unit ? std::to_string(unit->myudSummonCost()) : std::string(),
        unit ? std::to_string(unit->myudSize()) : std::string()};
    for (int col = 0; col < SummonForm::kColumns; ++col) {
        if (QTableWidgetItem* item = grid.item(qtRow, col)) {
            item->setText(ToQt(cells[col]));
        } else {
            SetCell(grid, qtRow, col, cells[col]);
        }
    }
}

}  // namespace

SummonForm::SummonForm(frmMain& main, const board::SpriteMap& board, board::HostServices& host)
    : main_(main),
      board_(board),
      // The program's host gives the editor boxes and dialogs of its own, which open over it.
      ownHost_(dynamic_cast<QtHostServices*>(&host) ? std::make_unique<QtHostServices>() : nullptr),
      host_(ownHost_ ? *ownHost_ : host) {
    Form_Load();
    // frame_ exists only after Form_Load, so the owner cannot be set any earlier. A host of
    // another kind is used as it was passed in, without an owner being set.
    if (ownHost_) ownHost_->SetOwner(frame_);
}

SummonForm::~SummonForm() {
    // The frame goes with the window. The window may go from inside the frame's own close, or
    // with the frame when the main window's area goes, so the frame is only asked to go later.
    frameObject_->removeEventFilter(this);
    // The event filter is off by now, so the frame, which lives on until the event loop deletes
    // it, sends no more events to this window.
    frameObject_->deleteLater();
}

void SummonForm::Form_Load() {
    SetFormIcon(*this, -1);
    setObjectName(QStringLiteral("SummonForm"));
    setWindowTitle(ToQt(text::kCaption));
    BuildControls();
    // The frame never sits below the save button.
    setMinimumHeight(TwipsToPixels(kFrameHeight + kFileButtonHeight));

    // The controls must be built before this point, because the resize below leads to Form_Resize,
    // which places them all. While frame_ is still unset Form_Resize does nothing, so resize
    // events that come during this call are harmless to the layout.
    frame_ = main_.AddChildForm(this);
    frameObject_ = frame_;
    frame_->resize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));
    frame_->installEventFilter(this);

    txtPlusNumber_->setText(ToQt(text::kInitialNumber));
    FillUnitGrid();
    ShowStatus(false);
}

void SummonForm::BuildControls() {
    // Starts with one empty row, which FillUnitGrid takes out again after it has appended the
    // units. The deck grid starts without rows, since ShowDeck sets their number from the deck.
    grids_[kUnitGrid] = MakeGrid(this, 1);
    grids_[kDeckGrid] = MakeGrid(this, 0);

    frmButton_ = new QGroupBox(this);
    frmButton_->setObjectName(QStringLiteral("frmButton"));
    frmButton_->resize(TwipsToPixels(kFrameWidth), TwipsToPixels(kFrameHeight));
    comPlus_ = MakeButton(frmButton_, text::kPlus);
    comPlus2_ = MakeButton(frmButton_, text::kPlus2);
    txtPlusNumber_ = new QLineEdit(frmButton_);
    txtPlusNumber_->setObjectName(QStringLiteral("txtPlusNumber"));
    comMinus_ = MakeButton(frmButton_, text::kMinus);
    comMinus2_ = MakeButton(frmButton_, text::kMinus2);
    Place(comPlus_, kFrameControls[0]);
    Place(comPlus2_, kFrameControls[1]);
    Place(txtPlusNumber_, kFrameControls[2]);
    Place(comMinus_, kFrameControls[3]);
    Place(comMinus2_, kFrameControls[4]);

    updPlus_ = new QWidget(frmButton_);
    updPlus_->setObjectName(QStringLiteral("updPlus"));
    const TwipsRect box = kFrameControls[2];
    // The spin control begins where the number box ends, at 120 + 300 = 420, and with its width of
    // 195 it ends at 615, flush with the buttons, which run from 120 to 120 + 495.
    Place(updPlus_, box.left + box.width, box.top, kSpinWidth, box.height);
    auto* arrows = new QVBoxLayout(updPlus_);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    updPlusUp_ = new QToolButton(updPlus_);
    updPlusUp_->setArrowType(Qt::UpArrow);
    updPlusDown_ = new QToolButton(updPlus_);
    updPlusDown_->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {updPlusUp_, updPlusDown_}) {
        // Ignored lets the layout press both arrows into half the height of the box each, whatever
        // size they would ask for themselves.
        arrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // A held arrow keeps sending clicked, so the number goes on stepping.
        arrow->setAutoRepeat(true);
        arrows->addWidget(arrow);
    }

    cmdDataMove_[0] = MakeButton(this, text::kMoveUp);
    cmdDataMove_[1] = MakeButton(this, text::kMoveDown);
    comDecision_ = MakeButton(this, text::kDecision);
    comOpen_ = MakeButton(this, text::kOpen);
    for (QPushButton* move : cmdDataMove_) {
        move->resize(TwipsToPixels(kMoveButtonSize), TwipsToPixels(kMoveButtonSize));
    }
    for (QPushButton* file : {comDecision_, comOpen_}) {
        file->resize(TwipsToPixels(kFileButtonWidth), TwipsToPixels(kFileButtonHeight));
    }

    labStatus_ = new QLabel(ToQt(text::kHintFirstLine), this);
    labStatus_->setObjectName(QStringLiteral("labStatus"));
    labStatus_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labStatus_->setWordWrap(true);
    // A QLabel has no signal for a click, so eventFilter looks out for the release of the left
    // button over it.
    labStatus_->installEventFilter(this);

    connect(comPlus_, &QPushButton::clicked, this, [this] { comPlus_Click(); });
    connect(comPlus2_, &QPushButton::clicked, this, [this] { comPlus2_Click(); });
    connect(comMinus_, &QPushButton::clicked, this, [this] { comMinus_Click(); });
    connect(comMinus2_, &QPushButton::clicked, this, [this] { comMinus2_Click(); });
    connect(cmdDataMove_[0], &QPushButton::clicked, this, [this] { cmdDataMove_Click(0); });
    connect(cmdDataMove_[1], &QPushButton::clicked, this, [this] { cmdDataMove_Click(1); });
    connect(comDecision_, &QPushButton::clicked, this, [this] { comDecision_Click(); });
    connect(comOpen_, &QPushButton::clicked, this, [this] { comOpen_Click(); });
    connect(updPlusUp_, &QToolButton::clicked, this, [this] { updPlus_Step(1); });
    connect(updPlusDown_, &QToolButton::clicked, this, [this] { updPlus_Step(-1); });
    for (int index : {kUnitGrid, kDeckGrid}) {
        QTableWidget* grid = grids_[index];
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, index](int col) { msfgUnitList_HeaderClick(index, col); });
        // One action can raise both this signal and currentChanged, and at the first of them the
        // current row and the selection may not agree yet. Both lead to msfgUnitList_SelChange,
        // which reads the grid afresh and drops a call for the row already shown.
        connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, index] { msfgUnitList_SelChange(index); });
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, index] { msfgUnitList_SelChange(index); });
    }
}

void SummonForm::FillUnitGrid() {
    QTableWidget& grid = *grids_[kUnitGrid];
    // The highest index is included, and an index without a unit type adds no row.
    for (std::int32_t index = 0; index <= board_.UnitDataMaxIndex(); ++index) {
        if (const model::UnitDataRef unit = board_.UnitData(index)) AppendUnitRow(grid, *unit);
    }
    // The grid's empty first row goes, and so does unit type 0, which is no unit to bring.
    if (grid.rowCount() > 0 && CellText(grid, 0, colID).isEmpty()) grid.removeRow(0);
    // This test works only after the empty row has gone, because it looks at the first row alone:
    // with the IDs "", 0, 1, 2 the line above leaves 0, 1, 2, and this one leaves 1, 2.
    if (grid.rowCount() > 0 && CellText(grid, 0, colID) == QStringLiteral("0")) grid.removeRow(0);
}

void SummonForm::Show() {
    frame_->show();
    // The area places a new window where it overlaps the others least, even partly past its
    // right or bottom edge; the editor is brought back inside as far as it fits.
    const QSize area = main_.MdiArea()->viewport()->size();
    // In an area 800 wide, a frame 640 wide at 300 moves to 160, so that its right edge just fits.
    // A frame wider than the area gives a negative limit, and the outer max puts it at 0, with its
    // left edge in view.
    frame_->move(std::max(0, std::min(frame_->x(), area.width() - frame_->width())),
                 std::max(0, std::min(frame_->y(), area.height() - frame_->height())));
    frame_->raise();
    main_.MdiArea()->setActiveSubWindow(frame_);
}

// --- Grids ---

QTableWidget* SummonForm::msfgUnitList(int Index) const {
    // Null for any other index. Rows, TextMatrix, Row, RowSel and SortState answer that with 0 or
    // an empty text, and Select does nothing.
    return Index == kUnitGrid || Index == kDeckGrid ? grids_[Index] : nullptr;
}

QPushButton* SummonForm::cmdDataMove(int Index) const {
    return Index == 0 || Index == 1 ? cmdDataMove_[Index] : nullptr;
}

std::int32_t SummonForm::Rows(int Index) const {
    const QTableWidget* grid = msfgUnitList(Index);
    // The header counts as row 0, so a grid without data has 1 row and the last valid row number
    // is Rows - 1.
    return grid ? grid->rowCount() + 1 : 0;
}

std::string SummonForm::TextMatrix(int Index, std::int32_t Row, std::int32_t Col) const {
    const QTableWidget* grid = msfgUnitList(Index);
    if (!grid || Col < 0 || Col >= kColumns || Row < 0 || Row >= Rows(Index)) return {};
    if (Row == 0) return grid->horizontalHeaderItem(Col)->text().toStdString();
    return CellText(*grid, Row - 1, Col).toStdString();
}

namespace {

// The selection as the grid's two ends: where it began and where it ends. Qt keeps the moving
// end as its current row; the other end of a block is where the selection began.
std::pair<std::int32_t, std::int32_t> SelectionEnds(const QTableWidget& grid) {
    // Row 0 stands for no row at all; SelectedRowsInOrder and the grid and move handlers stop on
    // it.
    if (grid.rowCount() == 0) return {0, 0};
    // Qt gives -1 when there is no current row, which becomes 0 here.
    const std::int32_t current = grid.currentRow() + 1;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    for (const QTableWidgetSelectionRange& range : grid.selectedRanges()) {
        const std::int32_t rangeTop = range.topRow() + 1;
        const std::int32_t rangeBottom = range.bottomRow() + 1;
        top = top == 0 ? rangeTop : std::min(top, rangeTop);
        bottom = std::max(bottom, rangeBottom);
    }
    if (top == 0) {
        // Nothing selected: the current row alone, the first row when there is none.
        const std::int32_t row = current >= 1 ? current : 1;
        return {row, row};
    }
    // The current row at the top of a block means that it was drawn upwards: from row 5 to row 2
    // the current row is 2 and the result is {5, 2}. Drawn downwards over the same rows it is {2,
    // 5}.
    if (current == top && top != bottom) return {bottom, top};
    return {top, bottom};
}

}  // namespace

std::int32_t SummonForm::Row(int Index) const {
    const QTableWidget* grid = msfgUnitList(Index);
    // As long as the grid has rows this is at least 1, even with nothing selected, so the buttons
    // act on the current row or on the first one.
    return grid ? SelectionEnds(*grid).first : 0;
}

std::int32_t SummonForm::RowSel(int Index) const {
    const QTableWidget* grid = msfgUnitList(Index);
    return grid ? SelectionEnds(*grid).second : 0;
}

void SummonForm::Select(int Index, std::int32_t Row, std::int32_t RowSel) {
    QTableWidget* grid = msfgUnitList(Index);
    const std::int32_t last = Rows(Index) - 1;
    // A request outside the data rows leaves the selection as it is. In an empty grid last is 0,
    // so every request ends here.
    if (!grid || Row < 1 || RowSel < 1 || Row > last || RowSel > last) return;
    QItemSelectionModel* selection = grid->selectionModel();
    const QItemSelection block(grid->model()->index(std::min(Row, RowSel) - 1, 0),
                               grid->model()->index(std::max(Row, RowSel) - 1, kColumns - 1));
    // RowSel becomes the current row because SelectionEnds takes the direction of a block from it:
    // after Select(Index, 5, 2), Row gives 5 and RowSel gives 2 again. NoUpdate leaves the
    // selecting to the next line, which replaces the old selection with the whole block.
    selection->setCurrentIndex(grid->model()->index(RowSel - 1, 0), QItemSelectionModel::NoUpdate);
    selection->select(block, QItemSelectionModel::ClearAndSelect);
}

std::vector<std::int32_t> SummonForm::SelectedRowsInOrder(int Index) const {
    std::vector<std::int32_t> rows;
    const std::int32_t from = Row(Index);
    const std::int32_t to = RowSel(Index);
    if (from < 1 || to < 1) return rows;
    const std::int32_t step = to >= from ? 1 : -1;
    // The end is tested after the row is stored, so both ends are included and a single row gives
    // one entry. From 5 to 2 the rows come as 5, 4, 3, 2, and units are added to the deck in that
    // order.
    for (std::int32_t row = from;; row += step) {
        rows.push_back(row);
        if (row == to) break;
    }
    return rows;
}

const model::UnitData* SummonForm::UnitOfRow(int Index, std::int32_t row) const {
    // Deck rows stand in the order of deck_, so the position is enough, and no cell is read. The
    // unit grid is sorted in its cells alone, so there the ID has to be read from the row.
    if (Index == kDeckGrid) return deck_.Unit(row - 1);
    const auto id = model::TextFields::ParseWholeNumber(TextMatrix(Index, row, colID));
    if (!id || row < 1) return nullptr;
    return board_.UnitData(*id).get();
}

std::int32_t SummonForm::SortState(int Index, int Col) const {
    if (!msfgUnitList(Index) || Col < 0 || Col >= kColumns) return 0;
    return sortState_[Index][Col];
}

void SummonForm::RowsChanged(int Index) {
    // After the rows have changed, the same row number may hold another unit. Forgetting the shown
    // grid makes the next selection event display its unit even if the number is the same.
    if (shownGrid_ == Index) shownGrid_ = -1;
}

// --- Deck steps ---

void SummonForm::ShowDeck() {
    QTableWidget& grid = *grids_[kDeckGrid];
    // deck_ already holds the new state here. A selection event raised by a change in the row
    // count therefore finds the right unit, even though the cells are written only in the next
    // line.
    grid.setRowCount(deck_.ShownRows());
    for (int row = 0; row < grid.rowCount(); ++row) ShowUnitRow(grid, row, deck_.Unit(row));
    RowsChanged(kDeckGrid);
}

void SummonForm::DeckChanged() {
    ShowDeck();
    // The number of units may have changed, so the status text is set too. Moving and sorting keep
    // the number and call ShowDeck alone.
    ShowStatus(false);
}

void SummonForm::SortGrid(int Index, int Col) {
    for (int col = 0; col < kColumns; ++col) {
        // Clicks on one column run through 1, 2 and 0, for ascending, descending and unsorted, and
        // the other columns fall back to 0. A column clicked after another one therefore starts
        // with ascending again.
        sortState_[Index][col] = col == Col ? (sortState_[Index][col] + 1) % 3 : 0;
    }
    const std::int32_t state = sortState_[Index][Col];
    // The third click leaves the rows in the order they have; it does not bring back an earlier
    // one.
    if (state == 0) return;

    if (Index == kDeckGrid) {
        static constexpr model::EditedDeck::Column kByColumn[kColumns] = {
            model::EditedDeck::Column::ID, model::EditedDeck::Column::Name,
            model::EditedDeck::Column::Cost, model::EditedDeck::Column::Size};
        // The deck itself is sorted, not just its view, so the new order is also the one that
        // comDecision_Click saves.
        deck_.Sort(kByColumn[Col], state == 1);
        ShowDeck();
        return;
    }
    grids_[Index]->sortItems(Col, state == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    RowsChanged(Index);
}

// --- Status text ---

void SummonForm::ShowStatus(bool hint) {
    std::string status;
    if (hint) {
        status = text::kHint;
    } else if (!deck_.Empty()) {
        status = std::to_string(deck_.Count()) + text::kCountEnd;
    } else {
        status = text::kNoUnits;
    }
    labStatus_->setText(qtkit::ToQtLines(status));
}

std::string SummonForm::StatusText() const {
    return qtkit::FromQtLines(labStatus_->text());
}

void SummonForm::labStatus_Click() {
    hintFlag_ = !hintFlag_;
    ShowStatus(hintFlag_);
}

// --- Buttons ---

void SummonForm::comPlus_Click() {
    bool added = false;
    for (std::int32_t row : SelectedRowsInOrder(kUnitGrid)) {
        // Add stands before the "or" on purpose: with the operands swapped, the first success
        // would keep the remaining rows from being added.
        if (const model::UnitData* unit = UnitOfRow(kUnitGrid, row)) added = deck_.Add(*unit) || added;
    }
    if (added) DeckChanged();
}

std::optional<std::int32_t> SummonForm::PlusNumber() const {
    const auto value = DecimalNumber(txtPlusNumber_->text().toStdString());
    // Far outside the range before rounding, so the rounding stays in range.
    if (!value || std::fabs(*value) > 1000.0) return std::nullopt;
    // The range is tested after rounding, so "9.4" counts as 9 and is taken, while "0.4" becomes 0
    // and is refused.
    const std::int32_t number = model::RoundHalfEven(*value);
    if (number < kLowestPlusNumber || number > kHighestPlusNumber) return std::nullopt;
    return number;
}

void SummonForm::comPlus2_Click() {
    const auto times = PlusNumber();
    // The number is tested before any unit is added, so a bad one leaves the deck untouched and
    // only resets the box.
    if (!times) {
        host_.MsgBox({text::kBadNumber, MsgButtons::OKOnly, MsgIcon::Information,
                      text::kBadNumberTitle});
        txtPlusNumber_->setText(ToQt(text::kInitialNumber));
        return;
    }
    std::int32_t added = 0;
    for (std::int32_t row : SelectedRowsInOrder(kUnitGrid)) {
        // Each selected row is added the full number of times before the next one: with A and B
        // selected and the number 3, the deck is asked for A three times, then for B three times.
        if (const model::UnitData* unit = UnitOfRow(kUnitGrid, row)) added += deck_.AddTimes(*unit, *times);
    }
    if (added > 0) DeckChanged();
}

void SummonForm::updPlus_Step(int delta) {
    const auto shown = model::TextFields::ParseWholeNumber(txtPlusNumber_->text().toStdString());
    // A whole number from 0 to 9 typed into the box becomes the base of the step: 7 typed and a
    // step up gives 8. With any other text the step starts from the last value of the spin
    // control.
    if (shown && *shown >= kLowestSpinValue && *shown <= kHighestPlusNumber) updPlusValue_ = *shown;
    updPlusValue_ = std::clamp(updPlusValue_ + delta, kLowestSpinValue, kHighestPlusNumber);
    txtPlusNumber_->setText(QString::number(updPlusValue_));
    updPlus_Change();
}

void SummonForm::updPlus_Change() {
    // After a step down from 1 the box holds 0, which PlusNumber refuses, so it shows 2 again. The
    // next step reads that 2 from the box.
    if (!PlusNumber()) txtPlusNumber_->setText(ToQt(text::kInitialNumber));
}

void SummonForm::comMinus_Click() {
    const std::vector<std::int32_t> rows = SelectedRowsInOrder(kDeckGrid);
    if (rows.empty() || Rows(kDeckGrid) < 2) return;
    // Read before the removal, because DeckChanged rewrites the grid and can change its selection.
    const std::int32_t current = Row(kDeckGrid);
    // The ends go over in the order of the selection: a block drawn from row 4 up to row 2 is
    // passed as 3 and 1.
    if (deck_.RemoveRows(rows.front() - 1, rows.back() - 1) > 0) DeckChanged();
    // Keeps a row selected near the removed ones: with rows 4 and 5 of 5 gone, min(4, 3) selects
    // row 3. An emptied deck gives 0, which Select ignores.
    const std::int32_t single = std::min(current, Rows(kDeckGrid) - 1);
    Select(kDeckGrid, single, single);
}

void SummonForm::comMinus2_Click() {
    if (deck_.Empty()) return;
    // Clears without a question; comOpen_Click asks its own before it calls this.
    deck_.Clear();
    DeckChanged();
}

void SummonForm::cmdDataMove_Click(int Index) {
    const std::int32_t from = Row(kDeckGrid);
    const std::int32_t to = RowSel(kDeckGrid);
    if (from < 1 || (Index != 0 && Index != 1)) return;
    // minmax returns references to its arguments, so from and to have to be named variables; with
    // the calls to Row and RowSel written in here, top and bottom would refer to values already
    // gone.
    const auto [top, bottom] = std::minmax(from, to);
    if (Index == 0) {
        // When the deck reports no move, the grid and its selection stay as they are.
        if (!deck_.MoveUp(top - 1, bottom - 1)) return;
        ShowDeck();
        // The selection goes along with the block and keeps its direction: 5 to 3 becomes 4 to 2,
        // so repeated clicks carry the same units further.
        Select(kDeckGrid, from - 1, to - 1);
    } else {
        if (!deck_.MoveDown(top - 1, bottom - 1)) return;
        ShowDeck();
        Select(kDeckGrid, from + 1, to + 1);
    }
}

board::FileDialogRequest SummonForm::DeckDialogRequest(const std::string& proposedFile) const {
    board::FileDialogRequest request;
    request.DefaultExt = text::kDeckExtension;
    request.Filter = text::kDeckFilter;
    // A start given as a file proposes that file in its folder.
    request.InitDir = proposedFile.empty() ? platform::ProgramFolder().string() : proposedFile;
    return request;
}

void SummonForm::ShowError(const std::string& prompt) {
    host_.MsgBox({prompt, MsgButtons::OKOnly, MsgIcon::Critical, text::kErrorTitle});
}

void SummonForm::comDecision_Click() {
    if (deck_.Empty()) {
        host_.MsgBox({text::kNothingToSave, MsgButtons::OKOnly, MsgIcon::Critical,
                      text::kNothingToSaveTitle});
        return;
    }
    const std::string file =
        host_.ShowFileDialog(board::FileDialogKind::Save, DeckDialogRequest(lastFile_));
    // An empty name means that no file was chosen.
    if (file.empty()) return;
    // The file is remembered and passed to the main window before it is written, so both keep the
    // name even if writing fails.
    lastFile_ = file;
    main_.DeckFileChosen(file);

    std::vector<model::DeckEntry> deck;
    // The entries follow the order of the deck, with the ID and name of each unit.
    for (const model::UnitData* unit : deck_.Units()) deck.push_back({unit->myudID(), unit->myudName()});
    const model::DeckWriteResult written = model::DeckFile::Write(std::filesystem::path(file), deck);
    if (!written.Written) ShowError(written.Reason);
}

void SummonForm::comOpen_Click() {
    if (Rows(kDeckGrid) > 1) {
        const MsgAnswer answer = host_.MsgBox({text::kReplaceQuestion, MsgButtons::OKCancel,
                                               MsgIcon::Information, text::kReplaceTitle});
        if (answer != MsgAnswer::OK) return;
        // From here on the deck is empty, also when the file dialog below is cancelled.
        comMinus2_Click();
    }
    ShowStatus(false);

    const std::string file = host_.ShowFileDialog(board::FileDialogKind::Open, DeckDialogRequest({}));
    if (file.empty()) return;
    // The open dialog starts in the program folder, but the file chosen in it is the one the next
    // save proposes.
    lastFile_ = file;
    main_.DeckFileChosen(file);

    const auto bytes = platform::ReadWholeFile(std::filesystem::path(file));
    if (!bytes) {
        ShowError(kFileMissingText);
        return;
    }
    // The units read before a fault stay in the deck, and the fault is told after them.
    const model::DeckReadResult read = model::DeckFile::Parse(*bytes);
    for (const model::DeckEntry& entry : read.Deck ? *read.Deck : read.ReadBefore) {
        // A unit is looked up by its ID alone; the name in the file plays no part here.
        const model::UnitData* unit = board_.UnitData(entry.UnitID).get();
        if (!unit) {
            // An ID that the board does not know ends the reading. The units added up to there
            // stay in the deck and are shown before the message box opens.
            DeckChanged();
            ShowError(kFileMissingText);
            return;
        }
        deck_.Add(*unit);
    }
    // One refresh for all the units, ahead of the message, so that the grid is already up to date
    // while the box is open.
    DeckChanged();
    if (!read.Deck) ShowError(std::string(kFileMissingText) + "\r\n" + read.Reason);
}

// --- Grid events ---

void SummonForm::msfgUnitList_HeaderClick(int Index, int Col) {
    // SortGrid uses both numbers as array indexes without a test of its own, so they are checked
    // here.
    if (!msfgUnitList(Index) || Col < 0 || Col >= kColumns) return;
    SortGrid(Index, Col);
}

void SummonForm::msfgUnitList_SelChange(int Index) {
    const std::int32_t row = Row(Index);
    // Row is where the selection began, so that end decides which unit is shown, not the moving
    // one. An empty grid gives 0 and leaves the display alone.
    if (row < 1 || (Index == shownGrid_ && row == shownRow_)) return;
    const model::UnitData* unit = UnitOfRow(Index, row);
    // Without a unit for the row, the display and the remembered row both stay as they were.
    if (!unit) return;
    main_.DisplayData(*unit, "");
    shownGrid_ = Index;
    shownRow_ = row;
}

// --- Window ---

bool SummonForm::eventFilter(QObject* watched, QEvent* event) {
    // A minimised or maximised frame is left alone, since its size is then not the user's own
    // choice of height.
    if (event->type() == QEvent::Resize && watched == frameObject_ && !frame_->isMinimized() &&
        !frame_->isMaximized()) {
        // Too low a window grows until the frame and the save button fit one above the other.
        const int lowest = frame_->minimumSizeHint().height();
        // This raises another resize event inside the current one; the height is then no longer
        // below the limit, so it ends there.
        if (frame_->height() < lowest) frame_->resize(frame_->width(), lowest);
    }
    if (watched == labStatus_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        labStatus_Click();
        // The release counts as handled and does not reach the label.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SummonForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void SummonForm::Form_Resize() {
    // Resize events can come before AddChildForm has returned the frame.
    if (!frame_ || frame_->isMinimized()) return;
    // Widths are reckoned from the frame with its borders, heights from the inside of the window.
    // kEdgeGap keeps the buttons on the right clear of the outer edge.
    const std::int32_t outerWidth = PixelsToTwips(frame_->width());
    const std::int32_t innerHeight = PixelsToTwips(height());

    const std::int32_t fileTop = innerHeight - kFileButtonHeight;
    const std::int32_t openLeft = outerWidth - kFileButtonWidth - kEdgeGap;
    const std::int32_t saveLeft = openLeft - kFileButtonWidth;
    Place(comOpen_, openLeft, fileTop, kFileButtonWidth, kFileButtonHeight);
    Place(comDecision_, saveLeft, fileTop, kFileButtonWidth, kFileButtonHeight);
    Place(labStatus_, 0, fileTop, saveLeft, kFileButtonHeight);

    const std::int32_t moveLeft = outerWidth - kMoveButtonSize - kEdgeGap;
    Place(cmdDataMove_[0], moveLeft, kMoveUpTop, kMoveButtonSize, kMoveButtonSize);
    Place(cmdDataMove_[1], moveLeft, kMoveDownTop, kMoveButtonSize, kMoveButtonSize);

    // What the button frame and the strip of move buttons leave is halved. With an outer width of
    // 9600 that is (9600 - 735 - 600) / 2 = 4132: the unit grid ends at 4132, the button frame at
    // 4867, and the deck grid runs from 9000 - 4132 = 4868 up to the move buttons at 9000.
    const std::int32_t gridWidth = (outerWidth - kFrameWidth - (kMoveButtonSize + kEdgeGap)) / 2;
    const std::int32_t gridHeight = innerHeight - kFileButtonHeight;
    Place(grids_[kUnitGrid], 0, 0, gridWidth, gridHeight);
    Place(grids_[kDeckGrid], moveLeft - gridWidth, 0, gridWidth, gridHeight);
    // Centred beside the grids. The minimum height set in Form_Load leaves the grids at least as
    // high as this frame, so its top does not become negative.
    Place(frmButton_, gridWidth, (gridHeight - kFrameHeight) / 2, kFrameWidth, kFrameHeight);
}

void SummonForm::closeEvent(QCloseEvent* event) {
    event->accept();
    if (unloaded_) return;
    // Set before the signal, so that a further close event, even one raised by a receiver of the
    // signal, does not send it again.
    unloaded_ = true;
    // The owner may let the window go from here; nothing of it is touched after this.
    emit CloseWindow();
}

}  // namespace vasq::ui
