#pragma once
// Makes the board's windows as Qt child windows of the main window. Every window shares the
// factory's BoardLink; set link().board once the board exists so their events reach it.
//
// The main window takes the factory in its constructor and has the board create the windows in
// its load step, so the factory can also be made first and given the main window afterwards:
//     QtBoardWindows windows;
//     frmMain main(host, &windows);
//     windows.SetMainWindow(main);
//     main.MDIForm_Load();
//     windows.link().board = main.gSpriteMap();

#include <memory>

#include "board/Ports.h"
#include "ui/BoardLink.h"

namespace vasq::ui {

class frmMain;

class QtBoardWindows : public board::BoardWindows {
public:
    QtBoardWindows() = default;
    explicit QtBoardWindows(frmMain& main) : main_(&main) {}

    // Needed before the first window is made.
    void SetMainWindow(frmMain& main) { main_ = &main; }
    BoardLink& link() { return link_; }

    std::unique_ptr<board::MapViewPort> CreateMapView() override;
    std::unique_ptr<board::FieldStatusPort> CreateFieldStatus() override;
    std::unique_ptr<board::UnitDetailPort> CreateUnitDetail() override;
    std::unique_ptr<board::CombatResultPort> CreateCombatResult() override;
    std::unique_ptr<board::AllArmiesPort> CreateAllArmies() override;
    std::unique_ptr<board::SummonChoicePort> CreateSummonChoice() override;

private:
    frmMain& Main() const;

    frmMain* main_ = nullptr;
    BoardLink link_;
};

}  // namespace vasq::ui
