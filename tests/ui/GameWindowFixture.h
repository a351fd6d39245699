#pragma once
// A shown main window without a board of its own, beside a board (with recording fakes for its
// own windows and host) that runs a small local game. The window under test is linked to that
// board, so its events can be seen arriving there.
//
// The field has five columns and four rows (cell = row x 5 + column): Blue's Master on cell 0,
// Red's on cell 19. Blue's deck is Knight, Archer; Red's Knight, Archer, Scorpion.

#include <gtest/gtest.h>

#include <memory>

#include "support/BoardRig.h"
#include "support/FakePorts.h"
#include "ui/BoardLink.h"
#include "ui/frmMain.h"

namespace vasq::test {

inline constexpr std::int32_t kKnightType = 1;
inline constexpr std::int32_t kArcherType = 4;
inline constexpr std::int32_t kScorpionType = 9;

class GameWindowTest : public ::testing::Test {
protected:
    GameWindowTest() : rig(BoardRig::Assets::StripsOnly) {
        MapLayout layout;
        layout.name = "Two";
        layout.starts = {{0, 0, 0, 0}, {1, 0, 6, 3}};
        rig.WriteMap("Two.ini", layout);
        rig.WriteDeck("~COM1.deck", {kKnightType, kArcherType, kScorpionType});
        main = std::make_unique<ui::frmMain>(host, nullptr);
        main->MDIForm_Load();
        main->show();
        rig.StartLocalGame("Two", {kKnightType, kArcherType});
        link.board = rig.board.get();
    }

    BoardUnderTest& Board() { return *rig.board; }

    BoardRig rig;
    FakeHost host;
    std::unique_ptr<ui::frmMain> main;
    ui::BoardLink link;
};

}  // namespace vasq::test
