#include "ModesFixture.h"

namespace vasq::test {
namespace {

using model::GlobalStatus;
using Modes = std::vector<std::int32_t>;

class ModesTest : public ModesFixture {};

TEST_F(ModesTest, EveryRequestIsToldAndSwitchesAsTheStateMachineSays) {
    struct Case {
        std::int32_t from, request, after;
        Modes told;
        std::int32_t turns;  // turn changes made
    } cases[] = {
        {8, 0, 0, {0}, 0},
        {8, 1, 8, {1, 8}, 0},
        {8, 8, 8, {8}, 0},
        {8, 9, 9, {9}, 0},
        {8, 10, 10, {10}, 0},
        {8, 14, 8, {14, 8}, 1},
        {8, 15, 8, {15, 8}, 1},
        {8, 16, 16, {16}, 0},
        {8, 5, 5, {5}, 0},
        {8, 99, 99, {99}, 0},
        {8, -3, -3, {-3}, 0},
        {9, 11, 9, {11}, 0},
        {9, 13, 9, {13}, 0},
        {9, 8, 8, {8}, 0},
        {9, 14, 8, {14, 8}, 1},
        {10, 10, 10, {10}, 0},
        {10, 0, 0, {0}, 0},
        {10, 15, 8, {15, 8}, 1},
        {11, 8, 8, {8}, 0},
        {11, 12, 12, {12}, 0},
        {11, 14, 8, {14, 8}, 1},
        {12, 13, 13, {13}, 0},
        {12, 16, 16, {16}, 0},
        {13, 9, 9, {9}, 0},
        {13, 1, 8, {1, 8}, 0},
        {16, 8, 16, {8}, 0},
        {16, 14, 16, {14}, 0},
        {16, 15, 16, {15}, 0},
        {16, 0, 16, {0}, 0},
        {16, 10, 16, {10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " request " + std::to_string(c.request));
        StartLocal();
        Board().SelectCell(kMoverCell);
        if (c.from != 8) Board().SetMode(c.from);
        ASSERT_EQ(Board().GameMode(), c.from);
        const std::vector<board::UnitRef> field = Board().Units();
        Told().clear();

        Board().SetMode(c.request);

        EXPECT_EQ(Board().GameMode(), c.after);
        EXPECT_EQ(Told(), c.told);
        EXPECT_EQ(rig.status.TrunCount(), c.turns);
        EXPECT_EQ(Board().CurrentTeam(), c.turns % 2);
        // A start request in a running game does not build the field again.
        EXPECT_EQ(Board().Units(), field);
        if (c.after < 10 || c.after > 13) ExpectNoHighlight();
    }
}

TEST_F(ModesTest, EveryRequestIsToldWithTheBoardsVerdict) {
    struct Case {
        const char* what;
        std::int32_t myTeam;  // -1 a local game
        std::int32_t from, request;
        Modes refused;
    } cases[] = {
        {"a command in a local game", -1, 8, 10, {}},
        {"any request after the game is over", -1, 16, 8, {8}},
        {"a command while waiting", -1, 9, 11, {11}},
        {"a turn end on the own turn", 0, 8, 14, {}},
        {"a turn end on another army's turn", 1, 9, 14, {14}},
        {"a command on another army's turn", 1, 9, 12, {12}},
        {"the turn change from the server while waiting", 1, 9, 15, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (rig.board) rig.board->ResetBoard(true);
        if (c.myTeam < 0) {
            StartLocal();
        } else {
            StartNetwork(c.myTeam);
        }
        if (c.from != Board().GameMode()) Board().SetMode(c.from);
        ASSERT_EQ(Board().GameMode(), c.from);
        rig.ports.mainWindow.refusedModes.clear();
        Board().SetMode(c.request);
        EXPECT_EQ(rig.ports.mainWindow.refusedModes, c.refused);
        if (!c.refused.empty()) {
            EXPECT_EQ(Board().GameMode(), c.from);
        }
    }
}

TEST_F(ModesTest, WithoutAGameNoTurnChangesAndNoFieldIsBuilt) {
    rig.MakeBoard();
    for (std::int32_t request : {14, 15, 1}) {
        SCOPED_TRACE(request);
        Told().clear();
        Board().SetMode(request);
        EXPECT_EQ(Told(), Modes{request});
        EXPECT_EQ(Board().GameMode(), 0);
        EXPECT_TRUE(Board().Units().empty());
    }
    EXPECT_EQ(rig.status.TrunCount(), -1);
}

TEST_F(ModesTest, NetworkGameWaitsInModeNineWhileAnotherArmyHasItsTurn) {
    StartNetwork(1);
    EXPECT_EQ(Told(), (Modes{1, 8, 9}));
    EXPECT_EQ(Board().GameMode(), 9);

    Told().clear();
    Board().SetMode(11);
    Board().SetMode(8);
    EXPECT_EQ(Told(), (Modes{11, 8, 9}));
    EXPECT_EQ(Board().GameMode(), 9);
    ExpectNoHighlight();
}

TEST_F(ModesTest, NetworkTurnEndOnlyAsksTheServerUntilTheTurnComesBack) {
    StartNetwork(0);
    ASSERT_EQ(Board().GameMode(), 8);
    Told().clear();

    Board().SetMode(14);
    EXPECT_EQ(rig.ports.network.sent, std::vector<std::string>{"Turn"});
    EXPECT_EQ(rig.status.TrunCount(), 0);
    EXPECT_EQ(Board().GameMode(), 8);

    Board().SetMode(15);
    EXPECT_EQ(rig.status.TrunCount(), 1);
    EXPECT_EQ(Board().CurrentTeam(), 1);
    EXPECT_EQ(Board().GameMode(), 9);
    EXPECT_EQ(Told(), (Modes{14, 8, 15, 8, 9}));
}

TEST_F(ModesTest, TurnEndFromAHighlightLeavesTheNextMasterSelected) {
    // Red's Master stands next to the selected Blue unit, inside the cells that the attack and
    // summon highlights repaint when they are removed.
    StartLocal();
    const board::UnitRef redMaster = Unit(1, 0);
    const std::int32_t besideMover = 15;
    Board().Field().SetUnit(kRedMasterCell, nullptr);
    Board().Field().SetTile(kRedMasterCell, 0);
    redMaster->myuuNowPosition(besideMover);
    Board().Field().SetUnit(besideMover, redMaster);
    for (std::int32_t mode : {11, 12}) {
        SCOPED_TRACE(mode);
        Board().SelectCell(kMoverCell);
        Board().SetMode(mode);
        Board().SetMode(14);
        EXPECT_EQ(Board().CurrentTeam(), 1);
        EXPECT_EQ(Board().SelectedCell(), besideMover);
        EXPECT_EQ(Board().Field().Tile(besideMover), GlobalStatus::gcArraySelected(1));
        Board().SetMode(14);  // back to Blue
    }
}

TEST_F(ModesTest, SelectionMovesItsTileAndRedrawsOnlyTheTwoCells) {
    StartLocal();
    FakeMainWindow& main = rig.ports.mainWindow;
    ASSERT_EQ(Board().SelectedCell(), kBlueMasterCell);

    MapView().changedAreas.clear();
    Board().SelectCell(kMoverCell);
    EXPECT_EQ(Board().Field().Tile(kBlueMasterCell), GlobalStatus::gcArrayNormal(0));
    EXPECT_EQ(Board().Field().Tile(kMoverCell), GlobalStatus::gcArraySelected(0));
    EXPECT_EQ(MapView().changedAreas.size(), 2u);
    EXPECT_TRUE(main.menuEnabled[MenuItem::mnuOpe]);
    EXPECT_TRUE(main.menuVisible[MenuItem::mnuOpeAttack]);

    // A Red unit shows Red's selection tile.
    Board().SelectCell(kRedCell);
    EXPECT_EQ(Board().Field().Tile(kRedCell), GlobalStatus::gcArraySelected(1));
    EXPECT_FALSE(main.menuVisible[MenuItem::mnuOpeMove]);

    Board().SelectCell(0);
    EXPECT_EQ(Board().Field().Tile(kRedCell), GlobalStatus::gcArrayNormal(1));
    EXPECT_EQ(Board().Field().Tile(0), 1);
    EXPECT_FALSE(main.menuEnabled[MenuItem::mnuOpe]);

    // The cell already selected stays highlighted.
    Board().SelectCell(0);
    EXPECT_EQ(Board().Field().Tile(0), 1);

    // No selection: the old cell loses its tile; the menus take cell 0 as the selected cell.
    Board().SelectCell(kMoverCell);
    Board().SelectCell(-1);
    EXPECT_EQ(Board().Field().Tile(kMoverCell), GlobalStatus::gcArrayNormal(0));
    EXPECT_EQ(Board().SelectedCell(), 0);
    EXPECT_EQ(Board().Field().Tile(0), 0);
}

}  // namespace
}  // namespace vasq::test

namespace vasq::test {
namespace {

TEST_F(ModesTest, CommandRelayedDuringAModeLeavesNoHighlightOfThatMode) {
    const struct {
        const char* what;
        std::int32_t mode;
        board::GameCommand command;
    } cases[] = {
        {"attack in move mode", 10, board::GameCommand::Attack(kAllyCell, 2)},
        {"move in move mode", 10, board::GameCommand::Move(kAllyCell, 12)},
        {"move in attack mode", 11, board::GameCommand::Move(kAllyCell, 12)},
        {"attack in attack mode", 11, board::GameCommand::Attack(kAllyCell, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rig.board.reset();
        StartNetwork(0);
        Board().SelectCell(kMoverCell);
        Board().SetMode(c.mode);
        ASSERT_EQ(Board().GameMode(), c.mode);
        rig.ports.host.boxes.clear();
        Board().Execute(c.command, true);
        EXPECT_EQ(Board().GameMode(), 8);
        ExpectNoHighlight();
    }
}

}  // namespace
}  // namespace vasq::test
