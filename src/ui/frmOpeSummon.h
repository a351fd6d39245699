#pragma once
// The summon choice window: a modal dialog listing the army's units that can be summoned. It
// checks the chosen unit against the army's free capacity and MP, asks for confirmation and
// reports the choice (SummonUnit) or a cancel (SummonCancel) to the board.

#include <cstdint>
#include <memory>
#include <string>

#include <QDialog>
#include <QString>

#include "board/Ports.h"

class QPushButton;
class QTableWidget;

namespace vasq::ui {

class frmMain;
class QtHostServices;
struct BoardLink;

class frmOpeSummon : public QDialog, public board::SummonChoicePort {
    Q_OBJECT

public:
    static constexpr int kColumns = 4;

    // Message boxes go to the Qt host services.
    frmOpeSummon(frmMain& main, BoardLink& link);
    // Message boxes go to host.
    frmOpeSummon(frmMain& main, BoardLink& link, board::HostServices& host);
    ~frmOpeSummon() override;

    void AddItem(const std::string& row) override;
    void RemoveItem(std::int32_t row) override;
    std::int32_t Rows() const override;
    std::string TextMatrix(std::int32_t row, std::int32_t col) const override;

    void nowTeamNumber(std::int32_t value) override { nowTeamNumber_ = value; }
    void NowMaxMP(std::int32_t value) override { NowMaxMP_ = value; }
    void NowRestUnitPoint(std::int32_t value) override { NowRestUnitPoint_ = value; }
    std::int32_t nowTeamNumber() const { return nowTeamNumber_; }
    std::int32_t NowMaxMP() const { return NowMaxMP_; }
    std::int32_t NowRestUnitPoint() const { return NowRestUnitPoint_; }

    void ShowModal() override;

    // Index of a cell in the grid's flat cell list.
    std::int32_t faIndex(std::int16_t row, std::int16_t col) const { return kColumns * row + col; }

    // The handlers, also reached from the controls. Rows count the header as row 0.
    void comDecide_Click();
    void comCnacel_Click();
    void msfgSummonList_Click(std::int32_t row, std::int32_t col);
    void msfgSummonList_SelChange();

    // The remembered row (the data row last clicked) and a column's sort state (0 none,
    // 1 ascending, 2 descending).
    std::int32_t RememberedRow() const { return rememberedRow_; }
    std::int32_t SortState(std::int32_t col) const;

    QTableWidget* msfgSummonList() const { return msfgSummonList_; }
    QPushButton* comDecide() const { return comDecide_; }
    QPushButton* comCnacel() const { return comCnacel_; }

signals:
    void SummonUnit(std::int32_t UnitID, std::int32_t Cost);
    void SummonCancel();

protected:
    // The close box and Escape cancel, so that a closed window never leaves a choice behind.
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void SortOn(std::int32_t col);
    // The cells of a data row as the grid shows them.
    QString Cell(std::int32_t row, std::int32_t col) const;
    // Ends the modal display and marks the window unloaded.
    void Unload();

    frmMain& main_;
    BoardLink& link_;
    std::unique_ptr<QtHostServices> ownHost_;
    board::HostServices& host_;
    QTableWidget* msfgSummonList_ = nullptr;
    QPushButton* comDecide_ = nullptr;
    QPushButton* comCnacel_ = nullptr;

    std::int32_t nowTeamNumber_ = 0;
    std::int32_t NowMaxMP_ = 0;
    std::int32_t NowRestUnitPoint_ = 0;
    std::int32_t rememberedRow_ = 1;
    std::int32_t sortState_[3] = {};
    std::int32_t lastShownRow_ = 0;
    bool eventRaised_ = false;
    bool unloaded_ = false;
};

}  // namespace vasq::ui
