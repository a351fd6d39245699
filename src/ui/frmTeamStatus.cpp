/*
 * Shows every army's units in tabbed grids and keeps them current while rewriting as little as it
 * can. DataSet keeps the unit table and rewrites all rows; AddRenewData only queues an army and
 * slot, and DataRefresh later turns the queue into single row rewrites. Both routes build a unit's
 * row with MakeRowText and end in WriteRow, which compares it with the text last shown. While the
 * window is hidden a full rewrite is only noted in rowsWaiting_, and the frame's Show event or a
 * later refresh carries it out. A second click on a row sends the cell number from the hidden last
 * column to the board.
 */
#include "ui/frmTeamStatus.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "board/SpriteMap.h"
#include "model/UnitInformation.h"
#include "qtkit/FormLifetime.h"
#include "qtkit/QtText.h"
#include "qtkit/Twips.h"
#include "ui/BoardLink.h"
#include "ui/IconLoad.h"
#include "ui/InterfaceFonts.h"
#include "ui/frmMain.h"

namespace vasq::ui {

using qtkit::GeometryKeys;
using qtkit::ToQt;
using qtkit::TwipsToPixels;

namespace {

namespace Settings = model::Settings;

// All three texts are read as UTF-8. The key is stored as the tab's data and is not displayed.
struct TabEntry {
    const char* caption;
    const char* key;
    const char* tip;
};

constexpr char kCaption[] = "全軍の情報";
// The position here is the army number, which also indexes grids_, shownTexts_ and unitTable_, so
// reordering the entries would put units under the wrong colour.
constexpr TabEntry kTabs[frmTeamStatus::kArmies] = {
    {"Blue", "blue", "青軍のユニット情報"},
    {"Red", "red", "赤軍のユニット情報"},
    {"Yellow", "yellow", "黄軍のユニット情報"},
    {"Green", "green", "緑軍のユニット情報"},
};
// ">" right-aligns a column; the blanks set the column widths.
constexpr std::string_view kGridFormat =
    ">番号| 名前         |>HP/MHP  |>残移 |>攻撃 |>状態  ";
constexpr char kAttackAble[] = "可";
constexpr char kAttackUnable[] = "不可";

constexpr std::int32_t kWidthTwips = 4800;
// Lowest grid area the window keeps below its tab headers.
constexpr std::int32_t kMinimumGridTwips = 300;
// Column 6, the last piece MakeRowText writes. msfgTeamStatus_Click reads the unit's cell from it,
// so the two must keep the same position.
constexpr int kHiddenColumn = frmTeamStatus::kColumns - 1;
// Room beside a cell's text for the grid's margins and lines, in pixels.
constexpr int kCellPadding = 12;

// Reading names no width key, so the width set in the constructor stands; writing names both width
// and height.
const GeometryKeys kReadGeometry{nullptr, nullptr, nullptr, &Settings::StatusHeight};
const GeometryKeys kWriteGeometry{nullptr, nullptr, &Settings::StatusWidth,
                                  &Settings::StatusHeight};

struct GridColumn {
    QString header;
    // The header with its blanks, which sets the column's width.
    QString widthText;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The columns of the grid format; the hidden last column has no entry in it.
const std::vector<GridColumn>& GridColumns() {
    // Parsed once, on first use. The five bars give six columns: ">残移 " becomes a right-aligned
    // column with the header "残移", while its width text keeps the trailing blank.
    static const std::vector<GridColumn> columns = [] {
        std::vector<GridColumn> parsed;
        std::string_view rest = kGridFormat;
        for (;;) {
            // For the last piece find gives npos and substr then takes all that is left, so that
            // column is still added before the loop ends.
            const std::size_t bar = rest.find('|');
            std::string_view piece = rest.substr(0, bar);
            GridColumn column;
            if (!piece.empty() && piece.front() == '>') {
                column.alignment = Qt::AlignRight;
                piece.remove_prefix(1);
            }
            column.widthText = ToQt(piece);
            column.header = column.widthText.trimmed();
            parsed.push_back(column);
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        return parsed;
    }();
    return columns;
}

// Columns past the format, here only the hidden one, fall back to left alignment instead of
// reading beyond the vector.
Qt::Alignment ColumnAlignment(int column) {
    const auto& columns = GridColumns();
    return (column < static_cast<int>(columns.size()) ? columns[column].alignment : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

QTableWidget* MakeGrid(QWidget* parent) {
    auto* grid = new QTableWidget(1, frmTeamStatus::kColumns, parent);
    grid->setFont(QFont(kPGothicFamily, kDefaultPointSize));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 6);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // KeepMinimumHeight gets this limit back through the tab widget's minimum size hint.
    grid->setMinimumHeight(TwipsToPixels(kMinimumGridTwips));
    const QFontMetrics metrics(grid->font());
    for (int column = 0; column < frmTeamStatus::kColumns; ++column) {
        const auto& columns = GridColumns();
        const bool described = column < static_cast<int>(columns.size());
        auto* header = new QTableWidgetItem(described ? columns[column].header : QString());
        header->setTextAlignment(ColumnAlignment(column));
        grid->setHorizontalHeaderItem(column, header);
        if (described) {
            grid->setColumnWidth(column, metrics.horizontalAdvance(columns[column].widthText) + 8);
        }
    }
    grid->setColumnHidden(kHiddenColumn, true);
    return grid;
}

// The piece of a TAB-separated row text before its next TAB; rest moves past the TAB.
std::string_view NextCell(std::string_view& rest) {
    // Without a further TAB the whole rest is the cell and rest becomes empty, so later calls
    // return empty cells: "12\tab" gives "12", "ab", then "".
    const std::size_t tab = rest.find('\t');
    const std::string_view cell = rest.substr(0, tab);
    rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
    return cell;
}

}  // namespace

frmTeamStatus::frmTeamStatus(frmMain& main, BoardLink& link)
    : main_(main), link_(link) {
    SetFormIcon(*this, -1);
    setWindowTitle(ToQt(kCaption));
    tabTeamView_ = new QTabWidget(this);
    tabTeamView_->setObjectName(QStringLiteral("tabTeamView"));
    for (int army = 0; army < kArmies; ++army) {
        grids_[army] = MakeGrid(tabTeamView_);
        grids_[army]->setObjectName(QStringLiteral("msfgTeamStatus(%1)").arg(army));
        const int tab = tabTeamView_->addTab(grids_[army], QString::fromUtf8(kTabs[army].caption));
        tabTeamView_->tabBar()->setTabData(tab, QString::fromUtf8(kTabs[army].key));
        tabTeamView_->setTabToolTip(tab, QString::fromUtf8(kTabs[army].tip));
        // Qt counts data rows from 0, the click handler from 1.
        connect(grids_[army], &QTableWidget::cellClicked, this,
                [this, army](int row, int) { msfgTeamStatus_Click(army, row + 1); });
    }
    tabTeamView_->setCurrentIndex(0);
    // MakeGrid gives every grid the same font, so one set of metrics measures the cells of all
    // four.
    metrics_.emplace(grids_[0]->font());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabTeamView_);

    frame_ = main.AddChildForm(this);
    frame_->installEventFilter(this);
    lifetime_.emplace(*frame_, kReadGeometry, kWriteGeometry);
    frame_->setGeometry(0, 0, TwipsToPixels(kWidthTwips), frame_->height());
    lifetime_->Load();
    KeepMinimumHeight();
}

frmTeamStatus::~frmTeamStatus() {
    // Unloading comes first because it still needs the frame. The filter is then removed so that
    // no event reaches this object during its destruction, and setWidget(nullptr) detaches it,
    // since deleting the frame would otherwise delete its child a second time.
    Form_Unload();
    if (frame_) {
        frame_->removeEventFilter(this);
        frame_->setWidget(nullptr);
        delete frame_;
    }
}

QTableWidget* frmTeamStatus::msfgTeamStatus(int index) const {
    return index >= 0 && index < kArmies ? grids_[index] : nullptr;
}

// The order of the cells must follow kGridFormat, with the cell number last for the hidden column.
// A unit on cell 23 gives a text ending in "\t23". Callers take an empty text as no unit.
std::string frmTeamStatus::MakeRowText(const model::UnitInformation* unit) {
    if (!unit) return {};
    std::string text = std::to_string(unit->myuuID());
    for (const std::string& cell :
         {unit->myuuName(), unit->DisplayHitPoint(), std::to_string(unit->myuuRestMovePoint()),
          std::string(unit->myuuAttackAbleFlag() ? kAttackAble : kAttackUnable),
          unit->DisplaySimpleCondition(), std::to_string(unit->myuuNowPosition())}) {
        text += '\t';
        text += cell;
    }
    return text;
}

std::int32_t frmTeamStatus::DataSet(const board::ArmyUnitTable& UnitData) {
    unitTable_ = UnitData;
    dataSetFlag_ = true;
    // Queued slots refer to the previous table and the full rewrite covers every row, so they are
    // dropped.
    ClearRenewQueue();
    RewriteEveryRow();
    return 0;
}

std::int32_t frmTeamStatus::AddRenewData(std::int32_t TeamNumber, std::int32_t Index) {
    // The count is the index of the last queued entry: it starts at -1, so the first call returns
    // 0 and the second 1. Nothing is checked here; RewriteRow ignores pairs out of range, and a
    // duplicate finds its text already shown.
    ++renewCount_;
    renewQueue_.emplace_back(TeamNumber, Index);
    return renewCount_;
}

void frmTeamStatus::WriteRow(std::int32_t army, std::int32_t row, const std::string& text) {
    QTableWidget& grid = *grids_[army];
    std::string& shown = shownTexts_[army][static_cast<std::size_t>(row)];
    // An empty shown text marks a new row whose items do not exist yet, so it is always written.
    if (!shown.empty() && shown == text) return;
    std::string_view before = shown;
    std::string_view after = text;
    for (int column = 0; column < grid.columnCount(); ++column) {
        const std::string_view was = NextCell(before);
        const std::string_view now = NextCell(after);
        QTableWidgetItem* item = grid.item(row, column);
        // The item test matters for new rows: an empty new cell equals the empty old text, yet
        // still needs its item and alignment.
        if (item && was == now) continue;
        const QString cellText = ToQt(now);
        if (item) {
            item->setText(cellText);
        } else {
            item = new QTableWidgetItem(cellText);
            item->setTextAlignment(ColumnAlignment(column));
            grid.setItem(row, column, item);
        }
        // A column grows to fit a cell wider than the blanks of its format allow (the longest
        // unit names), and never shrinks.
        if (column == kHiddenColumn) continue;
        const int fits = metrics_->horizontalAdvance(cellText) + kCellPadding;
        if (fits > grid.columnWidth(column)) grid.setColumnWidth(column, fits);
    }
    // This must come last, because before is a view into shown and assigning earlier could leave
    // it dangling.
    shown = text;
}

void frmTeamStatus::RewriteRow(std::int32_t army, std::int32_t slot) {
    if (army < 0 || army >= kArmies || static_cast<std::size_t>(army) >= unitTable_.size()) return;
    const auto& armySlots = unitTable_[static_cast<std::size_t>(army)];
    if (slot < 0 || static_cast<std::size_t>(slot) >= armySlots.size()) return;
    const std::string text = MakeRowText(armySlots[static_cast<std::size_t>(slot)].get());
    if (text.empty() || slot >= grids_[army]->rowCount() ||
        static_cast<std::size_t>(slot) >= shownTexts_[army].size()) {
        return;
    }
    WriteRow(army, slot, text);
}

void frmTeamStatus::RewriteEveryRow() {
    // Hidden, the rows wait until the window is shown: nobody sees them before.
    if (!Visible()) {
        rowsWaiting_ = true;
        return;
    }
    rowsWaiting_ = false;
    setCursor(Qt::WaitCursor);
    for (int army = 0; army < kArmies; ++army) {
        // A row per unit in slot order; an army without units shows no row at all rather than
        // the grid's empty first one.
        std::vector<std::string> texts;
        if (static_cast<std::size_t>(army) < unitTable_.size()) {
            for (const board::UnitRef& unit : unitTable_[static_cast<std::size_t>(army)]) {
                std::string text = MakeRowText(unit.get());
                if (!text.empty()) texts.push_back(std::move(text));
            }
        }
        // Grid rows and shown texts change size together, before WriteRow indexes both. Going from
        // three units to two drops the third row and its text; back at three, the new row starts
        // with an empty text and is written in full.
        grids_[army]->setRowCount(static_cast<int>(texts.size()));
        shownTexts_[army].resize(texts.size());
        for (std::size_t row = 0; row < texts.size(); ++row) WriteRow(army, static_cast<std::int32_t>(row), texts[row]);
    }
    unsetCursor();
}

void frmTeamStatus::ClearRenewQueue() {
    renewQueue_.clear();
    renewCount_ = -1;
}

void frmTeamStatus::DataRefresh() {
    // A hidden window keeps its queue, so the changes are written by a later call once it is
    // visible.
    if (!dataSetFlag_ || !Visible()) return;
    if (rowsWaiting_) {
        // The waiting full rewrite holds every queued row as it is now.
        RewriteEveryRow();
        ClearRenewQueue();
        return;
    }
    if (renewCount_ == -1) return;
    setCursor(Qt::WaitCursor);
    for (const auto& [army, slot] : renewQueue_) RewriteRow(army, slot);
    unsetCursor();
    ClearRenewQueue();
}

void frmTeamStatus::DataAllRefresh() {
    if (!dataSetFlag_) return;
    RewriteEveryRow();
    // Clearing is right even when the rewrite was put off, since the waiting rewrite covers every
    // queued row.
    ClearRenewQueue();
}

void frmTeamStatus::ShowData() {
    // Showing comes first, because DataRefresh does nothing while the window is hidden.
    lifetime_->Show();
    DataRefresh();
}

void frmTeamStatus::Hide() { frame_->hide(); }

// Tells whether the frame would be seen once the main window is shown, so it can be true before
// the main window itself is on screen.
bool frmTeamStatus::Visible() const { return frame_->isVisibleTo(&main_); }

bool frmTeamStatus::Minimized() const { return lifetime_->Minimized(); }

std::int32_t frmTeamStatus::Width() const { return lifetime_->Width(); }

std::int32_t frmTeamStatus::Height() const { return lifetime_->Height(); }

void frmTeamStatus::msfgTeamStatus_Click(int index, std::int32_t row) {
    QTableWidget* grid = msfgTeamStatus(index);
    if (!grid || row <= 0 || row > grid->rowCount()) return;
    // One remembered row for all four grids: the same row number in another army's grid
    // counts as the second click.
    if (row != lastClickedRow_) {
        lastClickedRow_ = row;
        return;
    }
    const QTableWidgetItem* hidden = grid->item(row - 1, kHiddenColumn);
    const std::string text = hidden ? hidden->text().toStdString() : std::string();
    std::int32_t cell = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cell);
    // The whole text must be a number: empty text or "12x" is refused, and -1 is taken as no cell
    // to show.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || cell == -1) {
        return;
    }
    emit UnitShow(cell);
    if (link_.board) link_.board->frmAllStatus_UnitShow(cell);
}

void frmTeamStatus::KeepMinimumHeight() {
    if (lifetime_->Minimized()) return;
    const QMargins border = frame_->contentsMargins();
    const int lowest = border.top() + border.bottom() + tabTeamView_->minimumSizeHint().height();
    // The resize sends another Resize event through eventFilter; that pass finds the height
    // already at the limit and stops.
    if (frame_->height() < lowest) frame_->resize(frame_->width(), lowest);
}

bool frmTeamStatus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_ && event->type() == QEvent::Resize) KeepMinimumHeight();
    // However the window comes into view, the rows that waited are written before it paints.
    if (watched == frame_ && event->type() == QEvent::Show && rowsWaiting_ && dataSetFlag_) {
        // At its Show event the frame already counts as visible, so the rewrite runs now instead
        // of being put off again.
        RewriteEveryRow();
        ClearRenewQueue();
    }
    return QWidget::eventFilter(watched, event);
}

void frmTeamStatus::closeEvent(QCloseEvent* event) {
    // The user's close box only hides the window; it closes for good with the main window.
    if (!main_.Closing()) {
        // Ignoring the event also keeps the surrounding frame from closing, so the table and grids
        // remain for the next ShowData.
        event->ignore();
        frame_->hide();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmTeamStatus::Form_Unload() {
    // Runs from closeEvent and again from the destructor, so every step here must bear repeating.
    lifetime_->Unload();
    unitTable_.clear();
    rowsWaiting_ = false;
    ClearRenewQueue();
}

}  // namespace vasq::ui
