#pragma once
// The deck editor: a child window of the main window in which the user composes a deck from the
// catalogue's unit types, reorders it, saves it to a deck file or opens a saved one. The deck
// lives only in the window, in its deck model, which the deck grid shows; closing the window
// unloads it and raises CloseWindow.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "board/Ports.h"
#include "model/EditedDeck.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vasq::model {
class UnitData;
}  // namespace vasq::model

namespace vasq::board {
class SpriteMap;
}  // namespace vasq::board

namespace vasq::ui {

class QtHostServices;

class frmMain;

class SummonForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumns = 4;
    // The grids of msfgUnitList: the catalogue's unit types and the deck.
    static constexpr int kUnitGrid = 0;
    static constexpr int kDeckGrid = 1;

    // Loads the window into the main window's MDI area, hidden. The unit types come from the
    // board's catalogue; message boxes and file dialogs go to host.
    SummonForm(frmMain& main, const board::SpriteMap& board, board::HostServices& host);
    ~SummonForm() override;

    // Shows the window, modeless, in front of the other child windows.
    void Show();
    QMdiSubWindow* Frame() const { return frame_; }

    // Index of a cell in grid Index's flat cell list; both grids have the same columns.
    std::int32_t faIndex([[maybe_unused]] std::int16_t Index, std::int16_t Row, std::int16_t Col) const {
        return kColumns * Row + Col;
    }

    // --- The grids, rows counted with the header as row 0. ---
    std::int32_t Rows(int Index) const;
    // "" for a cell outside the grid.
    std::string TextMatrix(int Index, std::int32_t Row, std::int32_t Col) const;
    // The selection of a grid: Row where it began (the current row), RowSel its other end;
    // both 0 when the grid has no row below its header.
    std::int32_t Row(int Index) const;
    std::int32_t RowSel(int Index) const;
    // Selects the rows from Row to RowSel as a mouse drag from Row to RowSel does; rows outside
    // the grid are refused.
    void Select(int Index, std::int32_t Row, std::int32_t RowSel);

    // --- State. ---
    std::int16_t DeckCount() const { return static_cast<std::int16_t>(deck_.Count()); }
    const model::EditedDeck& Deck() const { return deck_; }
    // 0 none, 1 ascending, 2 descending.
    std::int32_t SortState(int Index, int Col) const;
    bool HintFlag() const { return hintFlag_; }
    // The status label's text, lines ended by CR LF.
    std::string StatusText() const;

    // --- The controls' events. ---
    void comPlus_Click();
    void comPlus2_Click();
    void comMinus_Click();
    void comMinus2_Click();
    // 0 moves the selected deck rows up, 1 down.
    void cmdDataMove_Click(int Index);
    void comDecision_Click();
    void comOpen_Click();
    void labStatus_Click();
    // The spin control stepped by delta, then its Change event.
    void updPlus_Step(int delta);
    void updPlus_Change();
    // A click on a header cell of grid Index.
    void msfgUnitList_HeaderClick(int Index, int Col);
    void msfgUnitList_SelChange(int Index);

    // --- Controls. ---
    QTableWidget* msfgUnitList(int Index) const;
    QPushButton* comPlus() const { return comPlus_; }
    QPushButton* comPlus2() const { return comPlus2_; }
    QLineEdit* txtPlusNumber() const { return txtPlusNumber_; }
    QWidget* updPlus() const { return updPlus_; }
    QPushButton* comMinus() const { return comMinus_; }
    QPushButton* comMinus2() const { return comMinus2_; }
    QPushButton* cmdDataMove(int Index) const;
    QPushButton* comDecision() const { return comDecision_; }
    QPushButton* comOpen() const { return comOpen_; }
    QLabel* labStatus() const { return labStatus_; }
    QGroupBox* frmButton() const { return frmButton_; }

signals:
    // The window unloads.
    void CloseWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void BuildControls();
    void FillUnitGrid();
    void Form_Resize();

    // The unit type of a row's ID cell; nullptr for an empty or unknown ID.
    const model::UnitData* UnitOfRow(int Index, std::int32_t row) const;
    std::vector<std::int32_t> SelectedRowsInOrder(int Index) const;
    // N of the number box when it is a whole number from 1 to 9.
    std::optional<std::int32_t> PlusNumber() const;

    // The deck grid shows the deck again; after an add or a removal the status text follows.
    void ShowDeck();
    void DeckChanged();
    void SortGrid(int Index, int Col);
    // The grid's rows changed under the remembered row.
    void RowsChanged(int Index);

    void ShowStatus(bool hint);
    void ShowError(const std::string& prompt);
    board::FileDialogRequest DeckDialogRequest(const std::string& proposedFile) const;

    frmMain& main_;
    const board::SpriteMap& board_;
    std::unique_ptr<QtHostServices> ownHost_;
    board::HostServices& host_;
    // The frame in the main window's area, which holds the window: it outlives the window, or
    // is being destroyed while it takes the window with it. Then only the frame's object part
    // may be touched, through frameObject_.
    QMdiSubWindow* frame_ = nullptr;
    QObject* frameObject_ = nullptr;

    QTableWidget* grids_[2] = {};
    QGroupBox* frmButton_ = nullptr;
    QPushButton* comPlus_ = nullptr;
    QPushButton* comPlus2_ = nullptr;
    QLineEdit* txtPlusNumber_ = nullptr;
    QWidget* updPlus_ = nullptr;
    QToolButton* updPlusUp_ = nullptr;
    QToolButton* updPlusDown_ = nullptr;
    QPushButton* comMinus_ = nullptr;
    QPushButton* comMinus2_ = nullptr;
    QPushButton* cmdDataMove_[2] = {};
    QPushButton* comDecision_ = nullptr;
    QPushButton* comOpen_ = nullptr;
    QLabel* labStatus_ = nullptr;

    model::EditedDeck deck_;
    std::int32_t sortState_[2][kColumns] = {};
    bool hintFlag_ = false;
    // The row last shown in the main window's status bar, with its grid; forgotten when the
    // rows of that grid change, so that the row's new unit is shown at the next selection.
    int shownGrid_ = -1;
    std::int32_t shownRow_ = 0;
    // The spin control's own position, used while the number box holds no whole number.
    std::int32_t updPlusValue_ = 2;
    // The file last opened or saved, proposed by the save dialog.
    std::string lastFile_;
    bool unloaded_ = false;
};

}  // namespace vasq::ui
