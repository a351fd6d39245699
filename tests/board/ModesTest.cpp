/*
 * Sends requests through the board's SetMode and checks the mode it ends in, the modes told on the
 * way, the refusals and the turn count. A request is told first, even when it is refused, and a
 * follow-up mode such as 8 or 9 comes after it. In a local game request 14 changes the turn at
 * once; in a network game it sends "Turn", and the turn changes when request 15 arrives. Further
 * tests cover the menus between those two steps, the tiles a selection moves, and commands relayed
 * while a highlight mode is on.
 */
#include "ModesFixture.h"

namespace vasq::test {
namespace {

using model::GlobalStatus;
using Modes = std::vector<std::int32_t>;

class ModesTest : public ModesFixture {};

// In the row {8, 14, 8, {14, 8}, 1} the turn end is told as 14, one turn passes and the board
// settles in 8. A command refused in mode 9, such as 11, is told but leaves the mode alone. The
// numbers 99 and -3 simply become the mode, and none of the requests tried from 16 leaves it.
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
        // A new game for each row puts the turn count back to 0, so afterwards it equals the row's
        // turn changes.
        StartLocal();
        Board().SelectCell(kMoverCell);
        if (c.from != 8) Board().SetMode(c.from);
        ASSERT_EQ(Board().GameMode(), c.from);
        // Copied before the request, so that a start request which built new units would show in
        // the comparison below.
        const std::vector<board::UnitRef> field = Board().Units();
        // Drops what was told while the game started and while the board went to the row's first
        // mode.
        Told().clear();

        Board().SetMode(c.request);

        EXPECT_EQ(Board().GameMode(), c.after);
        EXPECT_EQ(Told(), c.told);
        EXPECT_EQ(rig.status.TrunCount(), c.turns);
        // Two armies take turns: an even count means Blue's turn, an odd one Red's.
        EXPECT_EQ(Board().CurrentTeam(), c.turns % 2);
        // A start request in a running game does not build the field again.
        EXPECT_EQ(Board().Units(), field);
        // Modes 10 to 13 paint a highlight of their own. In the others nothing may be left,
        // neither from the mode just left nor from a refused request.
        if (c.after < 10 || c.after > 13) ExpectNoHighlight();
    }
}

// A refused request must land in refusedModes and leave the mode, the turn count and the network
// untouched. For accepted requests the test checks just that no refusal was recorded; their
// effects are covered by the other tests.
TEST_F(ModesTest, EveryRequestIsToldWithTheBoardsVerdict) {
    // Negative, so that neither marker can be mistaken for an army number, which starts at 0.
    constexpr std::int32_t kLocal = -1;
    constexpr std::int32_t kNoGame = -2;  // a fresh board without map
    struct Case {
        const char* what;
        std::int32_t myTeam;  // or kLocal, kNoGame
        std::int32_t from, request;
        Modes refused;
        bool turnEndSent = false;  // the local turn end went to the server and has not come back
    } cases[] = {
        {"a turn end without a game", kNoGame, 0, 14, {14}},
        {"the server's turn change without a game", kNoGame, 0, 15, {15}},
        {"a start without a game or a map", kNoGame, 0, 1, {1}},
        {"a second turn end before the first comes back", 0, 8, 14, {14}, true},
        {"a move once the turn end is sent", 0, 8, 10, {10}, true},
        {"a repair once the turn end is sent", 0, 8, 13, {13}, true},
        {"the turn change from the server once the turn end is sent", 0, 8, 15, {}, true},
        {"a command in a local game", kLocal, 8, 10, {}},
        {"any request after the game is over", kLocal, 16, 8, {8}},
        {"a command while waiting", kLocal, 9, 11, {11}},
        {"a turn end on the own turn", 0, 8, 14, {}},
        {"a turn end on another army's turn", 1, 9, 14, {14}},
        {"a command on another army's turn", 1, 9, 12, {12}},
        {"the turn change from the server while waiting", 1, 9, 15, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dropping the board keeps a turn end that was never answered in one case from causing
        // refusals in the next.
        rig.board.reset();
        if (c.myTeam == kNoGame) {
            rig.MakeBoard();
        } else if (c.myTeam == kLocal) {
            StartLocal();
        } else {
            StartNetwork(c.myTeam);
        }
        if (c.from != Board().GameMode()) Board().SetMode(c.from);
        // Sends the turn end as setup. The mode stays 8 until the server answers, so the assertion
        // below still holds.
        if (c.turnEndSent) Board().SetMode(14);
        ASSERT_EQ(Board().GameMode(), c.from);
        // Refusals and messages from the setup, such as the "Turn" just sent, must not count for
        // the request under test.
        rig.ports.mainWindow.refusedModes.clear();
        rig.ports.network.sent.clear();
        const std::int32_t turn = rig.status.TrunCount();
        Board().SetMode(c.request);
        EXPECT_EQ(rig.ports.mainWindow.refusedModes, c.refused);
        if (!c.refused.empty()) {
            EXPECT_EQ(Board().GameMode(), c.from);
            EXPECT_EQ(rig.status.TrunCount(), turn);
            EXPECT_TRUE(rig.ports.network.sent.empty());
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
    // The count is -1 before a game exists and 0 once one has started, so even a single turn
    // change would show here.
    EXPECT_EQ(rig.status.TrunCount(), -1);
}

// On another army's turn the board passes through 8 and drops to 9 at once. That holds for the
// start and for a later request for 8, whereas a local game stays in 8 when asked for it from 9.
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

// Sending and changing are two steps: request 14 leaves the count at 0 and the mode at 8, and
// request 15 raises the count to 1 and makes Blue's machine wait in 9.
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

TEST_F(ModesTest, NetworkTurnEndIsSentOnceUntilItsTurnChangeComesBack) {
    FakeMainWindow& main = rig.ports.mainWindow;
    const std::vector<std::string> oneTurn{"Turn"};
    StartNetwork(0);
    ASSERT_EQ(Board().SelectedCell(), kBlueMasterCell);
    ASSERT_TRUE(main.menuEnabled[MenuItem::mnuGameTurnEnd]);

    // From a command mode too (a held Ctrl+E, a click on the menu before it greys): one turn end.
    Board().SetMode(10);
    Board().SetMode(14);
    // Comes while the first turn end is unanswered. Sending it as well would end two turns once
    // both were relayed back.
    Board().SetMode(14);
    EXPECT_EQ(rig.ports.network.sent, oneTurn);
    EXPECT_EQ(Board().GameMode(), 8);
    // Until then the menus offer no turn end and grey the commands, for every unit selected.
    for (std::int32_t cell : {kBlueMasterCell, kMoverCell}) {
        SCOPED_TRACE(cell);
        // The menus are set again on a selection, so this step too has to respect the unanswered
        // turn end, not just the moment of sending.
        Board().SelectCell(cell);
        EXPECT_FALSE(main.menuEnabled[MenuItem::mnuGameTurnEnd]);
        EXPECT_TRUE(main.menuVisible[MenuItem::mnuOpeMove]);
        for (MenuItem item : {MenuItem::mnuOpeMove, MenuItem::mnuOpeAttack, MenuItem::mnuOpeSummon,
                              MenuItem::mnuOpeRepair}) {
            EXPECT_FALSE(main.menuEnabled[item]) << static_cast<int>(item);
        }
    }

    // The relayed turn change ends one turn; when Blue's turn comes again he may end it again.
    Board().SetMode(15);
    EXPECT_EQ(rig.status.TrunCount(), 1);
    // It is Red's turn now, so this is refused. It must not count as sent, or Blue's own turn end
    // further down would be held back.
    Board().SetMode(14);
    Board().SetMode(15);
    ASSERT_EQ(Board().GameMode(), 8);
    EXPECT_TRUE(main.menuEnabled[MenuItem::mnuGameTurnEnd]);
    EXPECT_TRUE(main.menuEnabled[MenuItem::mnuOpeMove]);
    rig.ports.network.sent.clear();
    Board().SetMode(14);
    EXPECT_EQ(rig.ports.network.sent, oneTurn);

    // A restart from a save text (a "change" that differs) begins the turn afresh.
    Board().SetMode(14);
    auto save = rig.NewSaveData();
    ASSERT_TRUE(save->ParseSaveData(rig.saveData.SaveData()));
    // The turn end sent just before is still unanswered. The restart has to forget it; otherwise
    // the menu would stay grey and the next request would send nothing.
    Board().StartGame(save.get());
    ASSERT_EQ(Board().GameMode(), 8);
    EXPECT_TRUE(main.menuEnabled[MenuItem::mnuGameTurnEnd]);
    rig.ports.network.sent.clear();
    Board().SetMode(14);
    EXPECT_EQ(rig.ports.network.sent, oneTurn);

    // So does the next game after a reset.
    Board().ResetBoard(true);
    // Again a turn end is unanswered, this time across a reset, and the new game must not inherit
    // it.
    StartNetwork(0);
    rig.ports.network.sent.clear();
    Board().SetMode(14);
    EXPECT_EQ(rig.ports.network.sent, oneTurn);
}

TEST_F(ModesTest, TurnChangeOffersNoCommandsOfTheNextArmyOnTheMachineWhoseTurnEnded) {
    // The moment a relayed turn change selects Red's Master on Blue's machine: the turn is Red's
    // and the board still holds Blue's idle mode.
    FakeMainWindow& main = rig.ports.mainWindow;
    StartNetwork(0);
    // Set directly and not through SetMode, so the mode stays 8. The mode is idle and the selected
    // Master belongs to the army whose turn it is, so neither fact can hide the commands; what
    // hides them is that this machine plays army 0.
    Board().CurrentTeam() = 1;
    Board().SelectCell(kRedMasterCell);
    EXPECT_TRUE(main.menuEnabled[MenuItem::mnuOpe]);
    EXPECT_FALSE(main.menuEnabled[MenuItem::mnuGameTurnEnd]);
    for (MenuItem item : {MenuItem::mnuOpeMove, MenuItem::mnuOpeAttack, MenuItem::mnuOpeSummon,
                          MenuItem::mnuOpeRepair, MenuItem::mnuOpeHr1}) {
        EXPECT_FALSE(main.menuVisible[item]) << static_cast<int>(item);
    }
}

TEST_F(ModesTest, TurnEndFromAHighlightLeavesTheNextMasterSelected) {
    // Red's Master stands next to the selected Blue unit, inside the cells that the attack and
    // summon highlights repaint when they are removed.
    StartLocal();
    const board::UnitRef redMaster = Unit(1, 0);
    const std::int32_t besideMover = 15;
    // The field and the unit both hold the position, so the move by hand has to clear the old cell
    // and its tile, then update the unit and the new cell.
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
        // Holds if the highlight is removed before the next Master is selected. In the reverse
        // order the removal would paint cell 15 with Red's normal tile over the selection.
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
    // One area for the cell that loses the selection and one for the cell that gains it.
    EXPECT_EQ(MapView().changedAreas.size(), 2u);
    EXPECT_TRUE(main.menuEnabled[MenuItem::mnuOpe]);
    EXPECT_TRUE(main.menuVisible[MenuItem::mnuOpeAttack]);

    // A Red unit shows Red's selection tile.
    Board().SelectCell(kRedCell);
    EXPECT_EQ(Board().Field().Tile(kRedCell), GlobalStatus::gcArraySelected(1));
    // Blue has the turn, so selecting Red's unit offers no move command.
    EXPECT_FALSE(main.menuVisible[MenuItem::mnuOpeMove]);

    Board().SelectCell(0);
    EXPECT_EQ(Board().Field().Tile(kRedCell), GlobalStatus::gcArrayNormal(1));
    // An empty cell has no army, so its selection tile is 1 and not one of the army tiles.
    EXPECT_EQ(Board().Field().Tile(0), 1);
    EXPECT_FALSE(main.menuEnabled[MenuItem::mnuOpe]);

    // The cell already selected stays highlighted.
    Board().SelectCell(0);
    // Would fail if the old cell's tile were reset after the new one was painted, since both are
    // cell 0 here.
    EXPECT_EQ(Board().Field().Tile(0), 1);

    // No selection: the old cell loses its tile; the menus take cell 0 as the selected cell.
    Board().SelectCell(kMoverCell);
    Board().SelectCell(-1);
    EXPECT_EQ(Board().Field().Tile(kMoverCell), GlobalStatus::gcArrayNormal(0));
    EXPECT_EQ(Board().SelectedCell(), 0);
    // Cell 0 counts as selected but keeps tile 0, unlike the 1 it showed when it was picked
    // itself.
    EXPECT_EQ(Board().Field().Tile(0), 0);
}

}  // namespace
}  // namespace vasq::test

namespace vasq::test {
namespace {

// A relayed command can arrive while the player has a highlight open. It has to end that mode and
// leave the board in 8 with the highlight gone, whether or not the command is of the same kind as
// the mode.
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
        // The highlight spreads from cell 14 while the command acts on the ally's cell. Its
        // targets, cells 2 and 12, both lie in the attack ring of cell 14, so the command touches
        // highlighted cells.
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
