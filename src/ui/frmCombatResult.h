#pragma once
// The combat result window: the picture of one combat's 13 slots above its log, and below them
// the list of every combat fought in the game with a button that shows the chosen one. The
// window holds no combat data: the board draws into its picture and answers ChangeResult.

#include <cstdint>
#include <optional>
#include <string>

#include <QWidget>

#include "board/CombatData.h"
#include "board/Ports.h"
#include "platform/Raster.h"
#include "qtkit/FormLifetime.h"

class QComboBox;
class QLabel;
class QMdiSubWindow;
class QPushButton;
class QTextEdit;

namespace vasq::ui {

class frmMain;
struct BoardLink;

class frmCombatResult : public QWidget, public board::CombatResultPort {
    Q_OBJECT

public:
    static constexpr int kPictureWidth = board::kCombatPictureWidth;
    static constexpr int kPictureHeight = board::kCombatPictureHeight;

    // Loads the window into the main window's MDI area, hidden, at its stored place; without
    // one it is first shown beside the map window, so that it does not hide the board.
    frmCombatResult(frmMain& main, BoardLink& link);
    ~frmCombatResult() override;

    platform::Raster& CombatPicture() override { return picture_; }
    void CombatPictureChanged() override;
    void SetResultText(const std::string& text) override;

    void AddCombatCaption(const std::string& caption) override;
    std::int32_t CombatCaptionCount() const override;
    std::string CombatCaption(std::int32_t index) const override;
    void SelectCombatCaption(std::int32_t index) override;

    void Show() override;
    void Hide() override;
    bool Visible() const override;
    void BringToFront() override;

    // Raises ChangeResult for the list's current entry unless it was the last one reported:
    // 1 when it raised the event, else 0.
    std::int32_t DataRefresh();

    // The controls, for tests.
    QLabel* picCombatField() const { return picCombatField_; }
    QTextEdit* rtbResultMsg() const { return rtbResultMsg_; }
    QComboBox* cmbSelectCombat() const { return cmbSelectCombat_; }
    QPushButton* cmdChange() const { return cmdChange_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QMdiSubWindow* Frame() const { return frame_; }

signals:
    // The caption of the combat the user asked to see.
    void ChangeResult(const std::string& Name);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Snaps the frame back to the picture's width and to the lowest height that shows it.
    void KeepFrameSize();
    // Places the controls in the inner area.
    void Form_Resize();
    // Right of the map window, and of the field status window beside it when there is room.
    void PlaceBesideTheMap();

    frmMain& main_;
    BoardLink& link_;
    platform::Raster picture_{kPictureWidth, kPictureHeight, board::kCombatPictureBackColour};
    QLabel* picCombatField_ = nullptr;
    QTextEdit* rtbResultMsg_ = nullptr;
    QComboBox* cmbSelectCombat_ = nullptr;
    QPushButton* cmdChange_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QMdiSubWindow* frame_ = nullptr;
    std::optional<qtkit::FormLifetime> lifetime_;
    // The settings file held a place for the window; the window has been shown (and placed).
    bool placeStored_ = false;
    bool placed_ = false;
    std::int32_t lastReported_ = -1;
};

}  // namespace vasq::ui
