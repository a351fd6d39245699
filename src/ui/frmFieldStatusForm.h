#pragma once
// The field status window: the terrain of the selected cell, the turn and field power, and the
// unit standing on the cell. The board fills it; its "詳細" button asks the board for the unit
// detail window.

#include <map>
#include <vector>

#include "board/Ports.h"
#include "ui/BoardLink.h"
#include "ui/FixedChildForm.h"

class QPushButton;

namespace vasq::ui {

class PictureBox;

class frmFieldStatusForm : public FixedChildForm, public board::FieldStatusPort {
    Q_OBJECT

public:
    // Loads the window hidden as a child of the main window.
    frmFieldStatusForm(frmMain& main, BoardLink& link);

    void SetText(Text control, const std::string& text) override;
    void SetPicture(Picture control, const platform::Raster& image) override;
    void ShowUnitPart(bool withUnit) override;
    void MoveTo(std::int32_t left, std::int32_t top) override;
    void Show() override;
    bool Visible() const override;

    std::string TextOf(Text control) const;
    PictureBox* PictureOf(Picture control) const;
    QPushButton* comDetail() const { return comDetail_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Places the turn line for its text: when the text is set, and when the window is first
    // shown.
    void FitTurnLine(QWidget& line) const;
    // Gives the control its font when the window is first shown.
    void SetFontWhenShown(QWidget* control, double points, bool bold);

    struct ShownFont {
        QWidget* control;
        double points;
        bool bold;
    };
    std::vector<ShownFont> shownFonts_;

    std::map<Text, QWidget*> texts_;
    QWidget* turnLine_ = nullptr;
    bool turnLineFitted_ = false;
    std::map<Picture, PictureBox*> pictures_;
    QPushButton* comDetail_ = nullptr;
};

}  // namespace vasq::ui
