#pragma once
// The all-armies window: one tab per army, one grid row per unit slot with hit points, move
// points left, whether it may still attack, its condition and, hidden, its cell. A second click
// on the row of a unit on the map asks the board to select and show that unit.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QFontMetrics>
#include <QWidget>

#include "board/BoardTypes.h"
#include "board/Ports.h"
#include "qtkit/FormLifetime.h"

class QMdiSubWindow;
class QTableWidget;
class QTabWidget;

namespace vasq::model {
class UnitInformation;
}  // namespace vasq::model

namespace vasq::ui {

class frmMain;
struct BoardLink;

class frmTeamStatus : public QWidget, public board::AllArmiesPort {
    Q_OBJECT

public:
    static constexpr int kArmies = 4;
    static constexpr int kColumns = 7;

    // Loads the window into the main window's MDI area, hidden, at the top left, 4800 twips wide
    // and as high as the settings file says.
    frmTeamStatus(frmMain& main, BoardLink& link);
    // Unloads the window (its size written unless minimised) and removes its frame.
    ~frmTeamStatus() override;

    std::int32_t DataSet(const board::ArmyUnitTable& UnitData) override;
    std::int32_t AddRenewData(std::int32_t TeamNumber, std::int32_t Index) override;
    void DataRefresh() override;
    void DataAllRefresh() override;
    void ShowData() override;
    void Hide() override;
    bool Visible() const override;
    bool Minimized() const override;
    std::int32_t Width() const override;
    std::int32_t Height() const override;

    // Index of a cell in a grid's flat cell list.
    std::int32_t faIndex(std::int16_t Row, std::int16_t Col) const { return kColumns * Row + Col; }

    // The seven cells of a unit's row joined by TAB; empty for no unit.
    static std::string MakeRowText(const model::UnitInformation* unit);

    // The controls, for the frame that holds them and for tests.
    QTabWidget* tabTeamView() const { return tabTeamView_; }
    QTableWidget* msfgTeamStatus(int index) const;
    QMdiSubWindow* Frame() const { return frame_; }

    // A click on a grid row (row 0 is the header, data rows from 1).
    void msfgTeamStatus_Click(int index, std::int32_t row);

signals:
    // The user asks to see the unit on that cell.
    void UnitShow(std::int32_t Index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rewrites the row of one slot from the kept table; nothing for a slot outside it.
    void RewriteRow(std::int32_t army, std::int32_t slot);
    // A grid row shows the row text: the cells whose text changed take the new text, the others
    // keep their items (and are not measured again).
    void WriteRow(std::int32_t army, std::int32_t row, const std::string& text);
    // Every army's rows from the kept table, one per unit in slot order; while the window is
    // hidden this waits until it is shown.
    void RewriteEveryRow();
    void ClearRenewQueue();
    void KeepMinimumHeight();
    void Form_Unload();

    frmMain& main_;
    BoardLink& link_;
    QTabWidget* tabTeamView_ = nullptr;
    QTableWidget* grids_[kArmies] = {};
    QMdiSubWindow* frame_ = nullptr;
    std::optional<qtkit::FormLifetime> lifetime_;

    std::optional<QFontMetrics> metrics_;

    board::ArmyUnitTable unitTable_;
    // The row texts each grid shows, by row.
    std::vector<std::string> shownTexts_[kArmies];
    // Rows were given or changed while the window was hidden; they are written when it shows.
    bool rowsWaiting_ = false;
    bool dataSetFlag_ = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> renewQueue_;
    std::int32_t renewCount_ = -1;
    std::int32_t lastClickedRow_ = 0;
};

}  // namespace vasq::ui
