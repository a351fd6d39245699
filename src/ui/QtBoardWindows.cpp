#include "ui/QtBoardWindows.h"

#include <QtGlobal>

#include "ui/frmCombatResult.h"
#include "ui/frmDetailDataForm.h"
#include "ui/frmFieldStatusForm.h"
#include "ui/frmMapForm.h"
#include "ui/frmOpeSummon.h"
#include "ui/frmTeamStatus.h"

namespace vasq::ui {

frmMain& QtBoardWindows::Main() const {
    // qFatal ends the program, so the dereference below is reached only with a main window set.
    if (!main_) qFatal("The board's windows were asked for before the main window was given.");
    return *main_;
}

std::unique_ptr<board::MapViewPort> QtBoardWindows::CreateMapView() {
    return std::make_unique<frmMapForm>(Main(), link_);
}

std::unique_ptr<board::FieldStatusPort> QtBoardWindows::CreateFieldStatus() {
    return std::make_unique<frmFieldStatusForm>(Main(), link_);
}

namespace {

// The unit detail window is created with the board but loaded only when it is first filled or
// shown: most games never open it, and start-up need not build it.
class UnitDetailOnFirstUse : public board::UnitDetailPort {
public:
    // Keeps references only, so the main window and the factory that holds the link must outlive
    // this object.
    UnitDetailOnFirstUse(frmMain& main, BoardLink& link) : main_(main), link_(link) {}

    void SetText(Text control, const std::string& text) override { Form().SetText(control, text); }
    void SetUnitPicture(const platform::Raster& image) override { Form().SetUnitPicture(image); }
    void ClearWeaponRows() override { Form().ClearWeaponRows(); }
    void AddWeaponRow() override { Form().AddWeaponRow(); }
    void SetWeaponText(std::int32_t row, WeaponColumn column, const std::string& text) override {
        Form().SetWeaponText(row, column, text);
    }
    void Show() override { Form().Show(); }
    // A window not loaded yet is hidden already.
    void Hide() override {
        if (form_) form_->Hide();
    }
    // Asks without building: a form that does not exist yet counts as not visible.
    bool Visible() const override { return form_ && form_->Visible(); }

private:
    // The filling calls and Show come through here, so whichever is first builds the form and
    // later ones reuse it. Hide and Visible go round it.
    frmDetailDataForm& Form() {
        if (!form_) form_ = std::make_unique<frmDetailDataForm>(main_, link_);
        return *form_;
    }

    frmMain& main_;
    BoardLink& link_;
    std::unique_ptr<frmDetailDataForm> form_;
};

}  // namespace

std::unique_ptr<board::UnitDetailPort> QtBoardWindows::CreateUnitDetail() {
    // Main() is called now, so a missing main window is noticed here and not at the first use.
    return std::make_unique<UnitDetailOnFirstUse>(Main(), link_);
}

std::unique_ptr<board::CombatResultPort> QtBoardWindows::CreateCombatResult() {
    return std::make_unique<frmCombatResult>(Main(), link_);
}

std::unique_ptr<board::AllArmiesPort> QtBoardWindows::CreateAllArmies() {
    return std::make_unique<frmTeamStatus>(Main(), link_);
}

std::unique_ptr<board::SummonChoicePort> QtBoardWindows::CreateSummonChoice() {
    return std::make_unique<frmOpeSummon>(Main(), link_);
}

}  // namespace vasq::ui
