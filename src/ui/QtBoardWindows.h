#pragma once
// Makes the board's windows as Qt child windows of the main window. Every window shares the
// factory's BoardLink; set link().board once the board exists so their events reach it.

#include <memory>

#include "board/Ports.h"
#include "ui/BoardLink.h"

namespace vasq::ui {

class frmMain;

class QtBoardWindows : public board::BoardWindows {
public:
    explicit QtBoardWindows(frmMain& main);

    BoardLink& link() { return link_; }

    std::unique_ptr<board::MapViewPort> CreateMapView() override;
    std::unique_ptr<board::FieldStatusPort> CreateFieldStatus() override;
    std::unique_ptr<board::UnitDetailPort> CreateUnitDetail() override;
    std::unique_ptr<board::CombatResultPort> CreateCombatResult() override;
    std::unique_ptr<board::AllArmiesPort> CreateAllArmies() override;
    std::unique_ptr<board::SummonChoicePort> CreateSummonChoice() override;

private:
    frmMain& main_;
    BoardLink link_;
};

}  // namespace vasq::ui
