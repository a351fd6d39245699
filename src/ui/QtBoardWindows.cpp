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
    if (!main_) qFatal("The board's windows were asked for before the main window was given.");
    return *main_;
}

std::unique_ptr<board::MapViewPort> QtBoardWindows::CreateMapView() {
    return std::make_unique<frmMapForm>(Main(), link_);
}

std::unique_ptr<board::FieldStatusPort> QtBoardWindows::CreateFieldStatus() {
    return std::make_unique<frmFieldStatusForm>(Main(), link_);
}

std::unique_ptr<board::UnitDetailPort> QtBoardWindows::CreateUnitDetail() {
    return std::make_unique<frmDetailDataForm>(Main(), link_);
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
