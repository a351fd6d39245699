#pragma once
// The unit detail window: the catalogue data of a unit type, with one row of boxes per weapon.
// The board fills and shows it; "閉じる" hides it.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "board/Ports.h"
#include "ui/BoardLink.h"
#include "ui/FixedChildForm.h"

class QLineEdit;
class QPushButton;

namespace vasq::ui {

class PictureBox;

class frmDetailDataForm : public FixedChildForm, public board::UnitDetailPort {
    Q_OBJECT

public:
    static constexpr int kWeaponColumns = 7;

    // Loads the window hidden as a child of the main window.
    frmDetailDataForm(frmMain& main, BoardLink& link);

    void SetText(Text control, const std::string& text) override;
    void SetUnitPicture(const platform::Raster& image) override;
    void ClearWeaponRows() override;
    void AddWeaponRow() override;
    // A row that is not loaded is left alone.
    void SetWeaponText(std::int32_t row, WeaponColumn column, const std::string& text) override;
    void Show() override;
    void Hide() override;
    bool Visible() const override;

    std::string TextOf(Text control) const;
    std::int32_t WeaponRows() const { return static_cast<std::int32_t>(rows_.size()); }
    // nullptr for a row that is not loaded.
    QLineEdit* WeaponBox(std::int32_t row, WeaponColumn column) const;
    PictureBox* picUnitImage() const { return picUnitImage_; }
    QPushButton* comClose() const { return comClose_; }

private:
    struct WeaponRow {
        std::int32_t top = 0;  // twips
        std::array<QLineEdit*, kWeaponColumns> boxes{};
    };

    WeaponRow MakeWeaponRow(std::int32_t top);

    std::map<Text, QWidget*> texts_;
    std::vector<WeaponRow> rows_;
    PictureBox* picUnitImage_ = nullptr;
    QPushButton* comClose_ = nullptr;
};

}  // namespace vasq::ui
