// Turn hand-overs as the players see them in the main window's menus: after every hand-over the
// player whose turn begins is offered his commands and the turn end, the others only the unit
// detail; a turn end asked for on another army's turn goes nowhere, by menu, shortcut or request.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "board/ControlSaveData.h"
#include "board/GameCommand.h"
#include "board/NetworkPort.h"
#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/MapData.h"
#include "model/MapList.h"
#include "ui/MainWindowFixture.h"
#include "ui/MapFolder.h"
#include "ui/OfferedItems.h"

namespace vasq::test {
namespace {

using ui::frmMain;

constexpr std::int32_t kKnight = 1;
// The Masters of the small map.
constexpr std::int32_t kBlueMasterCell = 5;
constexpr std::int32_t kRedMasterCell = 13;

// The items a player can reach in the game and operation menus now (by menu or by shortcut).
std::string Offered(const frmMain& window) {
    static const std::pair<const char*, const char*> kItems[] = {
        {"mnuGameTurnEnd", "TurnEnd"}, {"mnuOpeMove", "Move"},     {"mnuOpeAttack", "Attack"},
        {"mnuOpeSummon", "Summon"},    {"mnuOpeRepair", "Repair"}, {"mnuOpeData", "Data"}};
    return OfferedItems(window, kItems);
}

const std::string kOwnTurnWithMaster = "TurnEnd Move Summon Repair Data";
const std::string kOtherTurn = "Data";


// Ctrl+E held down: the first press and then the key's repeats.
void HoldShortcut(frmMain& window, const char* item, int repeats) {
    QApplication::setActiveWindow(&window);
    const QKeyCombination key = window.MenuItem(item)->shortcut()[0];
    for (int press = 0; press <= repeats; ++press) {
        QKeyEvent event(QEvent::KeyPress, key.key(), key.keyboardModifiers(), QString(), press > 0);
        QApplication::sendEvent(&window, &event);
    }
    QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
    QApplication::sendEvent(&window, &release);
}

class TurnHandOverTest : public MainWindowTest {
protected:
    // One player's machine: its main window with a real board, and its line to the server.
    struct Machine : board::NetworkPort {
        explicit Machine(TurnHandOverTest& test) : test(test) {}
        void CCCTurn() override { test.Send("Turn"); }
        void CCCChange(std::int32_t, const std::string& text) override { changes.push_back(text); }
        void CCCCommand(const board::GameCommand& command) override {
            test.Send(board::FormatGameCommand(command));
        }

        TurnHandOverTest& test;
        FakePorts ports;
        std::unique_ptr<frmMain> window;
        std::vector<std::string> changes;
        board::SpriteMap& Board() const { return *window->gSpriteMap(); }
    };

    void SetUp() override {
        MainWindowTest::SetUp();
        WriteMapFile(folder_, "small.ini", SmallMap("小さな野原", 3), "練習用の野原");
        MapLayout three = SmallMap("三つ巴", 3);
        three.teamMP = {500, 500, 500};
        three.starts.push_back({2, 0, 4, 0});
        WriteMapFile(folder_, "three.ini", three, "三軍の野原");
        folder_.Write("~COM1.deck", "1\r\n\"1\",\"Knight\"\r\n");
    }

    void TearDown() override {
        for (Machine* machine : {&blue_, &red_, &yellow_}) {
            if (machine->window) {
                EXPECT_TRUE(machine->ports.host.ScriptDone());
            }
            machine->window.reset();
        }
        MainWindowTest::TearDown();
    }

    frmMain& Load(Machine& machine) {
        machine.window = std::make_unique<frmMain>(machine.ports.host, &machine.ports.windows);
        machine.window->MDIForm_Load();
        machine.window->show();
        return *machine.window;
    }

    static board::MapDataRef MapData(const std::string& name) {
        model::MapList maps;
        return maps.GetMapData(name);
    }
    static board::MapDataRef SmallMapData() { return MapData("小さな野原"); }

    // The machines seated (Blue on the first, Red on the second, Yellow on the third) start the
    // game as the network bridge starts it on "start".
    void StartNetworkGame(std::vector<Machine*> seated = {}) {
        seated_ = seated.empty() ? std::vector<Machine*>{&blue_, &red_} : std::move(seated);
        const board::MapDataRef map = seated_.size() == 2 ? SmallMapData() : MapData("三つ巴");
        ASSERT_TRUE(map);
        for (std::size_t seat = 0; seat < seated_.size(); ++seat) {
            Machine& machine = *seated_[seat];
            Load(machine);
            machine.Board().SetNetworkPort(&machine);
            board::SpriteMap::NetworkGameStart start;
            start.Map = map;
            for (std::size_t army = 0; army < seated_.size(); ++army) start.Decks[army] = {kKnight};
            start.LocalArmy = static_cast<std::int32_t>(seat);
            const model::GlobalStatus defaults;
            for (std::int32_t army = 0; army < 4; ++army) start.PlayerNames[army] = defaults.sTeamName(army);
            ASSERT_TRUE(machine.Board().StartNetworkGame(start));
        }
    }

    // A local game on the small map, as the local set-up leaves the board: map, game status and
    // Blue's deck.
    static void StartLocalGame(Machine& machine, const std::vector<std::int32_t>& deck) {
        const board::MapDataRef map = SmallMapData();
        ASSERT_TRUE(map);
        machine.Board().SetMapData(map);
        machine.window->gGlobalStatus()->Create(map->TeamCount(), model::gkLocal);
        machine.Board().SetDeckData(deck, 0);
        machine.Board().StartGame();
    }

    // The server: a line reaches every machine once the call that sent it has returned.
    void Send(const std::string& line) { outbox_.push_back(line); }
    void Deliver() {
        while (!outbox_.empty()) {
            const std::string line = outbox_.front();
            outbox_.pop_front();
            delivered_.push_back(line);
            for (Machine* machine : seated_) {
                // What the network bridge does with "turn" and "game".
                if (line == "Turn") {
                    machine->Board().SetMode(board::cmTurnEndFromNetwork);
                } else {
                    const std::optional<board::GameCommand> command = board::ParseGameCommand(line);
                    ASSERT_TRUE(command) << line;
                    EXPECT_TRUE(machine->Board().Execute(*command, true)) << line;
                }
            }
        }
    }

    // A left click on a cell of the small map (five columns; odd rows shifted half a cell).
    static void ClickCell(Machine& machine, std::int32_t cell) {
        const std::int32_t row = cell / 5;
        const std::int32_t column = cell % 5;
        machine.Board().picMapDisplay_MouseUp(1, 0, static_cast<float>(column * 33 + 16 * (row % 2) + 15),
                                              static_cast<float>(row * 33 + 16));
    }

    void Trigger(Machine& machine, const char* item) {
        QAction* action = machine.window->MenuItem(item);
        ASSERT_TRUE(machine.window->Reachable(action)) << item;
        action->trigger();
    }

    Machine blue_{*this};
    Machine red_{*this};
    Machine yellow_{*this};
    std::vector<Machine*> seated_;
    std::deque<std::string> outbox_;
    std::vector<std::string> delivered_;
};

TEST_F(TurnHandOverTest, NetworkHandOversBothWaysGiveEveryMachineTheMenusOfItsNewMode) {
    StartNetworkGame();
    // After a hand-over: the modes, menus and words of both machines, and the state handed over
    // by the machine whose turn begins, and only by it (handOvers in all, so far).
    const auto expectTurnOf = [this](Machine& playing, std::size_t handOvers) {
        for (Machine* machine : seated_) {
            SCOPED_TRACE(machine == &playing ? "playing" : "waiting");
            const bool plays = machine == &playing;
            EXPECT_EQ(machine->Board().GameMode(), plays ? board::cmIdle : board::cmOtherTurn);
            EXPECT_EQ(Offered(*machine->window), plays ? kOwnTurnWithMaster : kOtherTurn);
            EXPECT_EQ(machine->window->PanelText("status"), plays ? "GO!" : "View");
        }
        EXPECT_EQ(playing.changes.size(), handOvers);
    };
    expectTurnOf(blue_, 0);

    for (std::size_t round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Blue ends his turn through the menu; Red ends his with the shortcut.
        Trigger(blue_, "mnuGameTurnEnd");
        EXPECT_EQ(outbox_, std::deque<std::string>{"Turn"});
        Deliver();
        expectTurnOf(red_, round + 1);

        // The player whose turn begins acts at once: his Master's move mode, and back.
        Trigger(red_, "mnuOpeMove");
        EXPECT_EQ(red_.Board().GameMode(), board::cmMove);
        red_.Board().SetMode(board::cmIdle);
        EXPECT_EQ(Offered(*red_.window), kOwnTurnWithMaster);

        PressShortcut(*red_.window, "mnuGameTurnEnd");
        EXPECT_EQ(outbox_, std::deque<std::string>{"Turn"});
        Deliver();
        expectTurnOf(blue_, round + 1);
    }
    EXPECT_EQ(blue_.window->gGlobalStatus()->TrunCount(), 4);
    EXPECT_EQ(red_.window->gGlobalStatus()->TrunCount(), 4);
}

TEST_F(TurnHandOverTest, ThreePlayersEachGetTheMenusOfTheirModeAtEveryHandOver) {
    StartNetworkGame({&blue_, &red_, &yellow_});
    std::size_t turn = 0;
    for (Machine* playing : {&blue_, &red_, &yellow_, &blue_}) {
        SCOPED_TRACE(turn);
        for (Machine* machine : seated_) {
            const bool plays = machine == playing;
            EXPECT_EQ(Offered(*machine->window), plays ? kOwnTurnWithMaster : kOtherTurn);
            EXPECT_EQ(machine->Board().GameMode(), plays ? board::cmIdle : board::cmOtherTurn);
        }
        Trigger(*playing, "mnuGameTurnEnd");
        Deliver();
        ++turn;
    }
    for (Machine* machine : seated_) EXPECT_EQ(machine->window->gGlobalStatus()->TrunCount(), 4);
}

TEST_F(TurnHandOverTest, WaitingPlayerCannotEndTheOtherArmysTurnByMenuShortcutOrRequest) {
    StartNetworkGame();
    Trigger(blue_, "mnuGameTurnEnd");
    Deliver();
    frmMain& blue = *blue_.window;
    ASSERT_EQ(blue_.Board().GameMode(), board::cmOtherTurn);
    const std::vector<std::string> handedOver = red_.changes;

    // Whatever the waiting player selects (an empty cell, his Master and unit, Red's Master),
    // the turn end stays out of reach.
    for (const std::int32_t cell : {0, kBlueMasterCell, kSmallMapFirstUnitCell, kRedMasterCell}) {
        SCOPED_TRACE(cell);
        ClickCell(blue_, cell);
        EXPECT_EQ(Offered(blue), cell == 0 ? "" : kOtherTurn);
    }
    int triggered = 0;
    QObject::connect(blue.MenuItem("mnuGameTurnEnd"), &QAction::triggered, [&] { ++triggered; });
    PressShortcut(blue, "mnuGameTurnEnd");
    EXPECT_EQ(triggered, 0);

    // A request that reaches the board all the same is refused there, and the window keeps the
    // word of the mode the board stays in.
    blue_.Board().SetMode(board::cmTurnEnd);
    EXPECT_TRUE(outbox_.empty());
    EXPECT_EQ(blue_.Board().GameMode(), board::cmOtherTurn);
    EXPECT_EQ(blue.PanelText("status"), "View");
    EXPECT_EQ(blue.gGlobalStatus()->TrunCount(), 1);
    EXPECT_EQ(red_.window->gGlobalStatus()->TrunCount(), 1);
    EXPECT_EQ(red_.changes, handedOver);
}

TEST_F(TurnHandOverTest, TurnEndOnItsWayIsNotSentAgainByMenuShortcutOrRequest) {
    StartNetworkGame();
    frmMain& blue = *blue_.window;
    Trigger(blue_, "mnuGameTurnEnd");
    ASSERT_EQ(outbox_, std::deque<std::string>{"Turn"});
    // Until the server relays it, Blue's machine offers neither the turn end nor a command.
    EXPECT_EQ(Offered(blue), kOtherTurn);
    blue.MenuItem("mnuGameTurnEnd")->trigger();
    PressShortcut(blue, "mnuGameTurnEnd");
    blue_.Board().SetMode(board::cmTurnEnd);
    blue_.Board().SetMode(board::cmMove);
    EXPECT_EQ(outbox_, std::deque<std::string>{"Turn"});
    EXPECT_EQ(blue_.Board().GameMode(), board::cmIdle);

    // One turn ends on both machines: Red's begins, and Red may end it.
    Deliver();
    for (Machine* machine : seated_) EXPECT_EQ(machine->window->gGlobalStatus()->TrunCount(), 1);
    EXPECT_EQ(Offered(*red_.window), kOwnTurnWithMaster);
    EXPECT_EQ(Offered(blue), kOtherTurn);
    PressShortcut(*red_.window, "mnuGameTurnEnd");
    EXPECT_EQ(outbox_, std::deque<std::string>{"Turn"});
}

TEST_F(TurnHandOverTest, HeldTurnEndKeyEndsOneTurn) {
    frmMain& window = Load(blue_);
    StartLocalGame(blue_, {kKnight});
    ASSERT_EQ(blue_.Board().GameMode(), board::cmIdle);
    HoldShortcut(window, "mnuGameTurnEnd", 3);
    EXPECT_EQ(window.gGlobalStatus()->TrunCount(), 1);
}

TEST_F(TurnHandOverTest, MachineThatTakesOverTheHandedOverStateKeepsTheMenusOfItsMode) {
    StartNetworkGame();
    Trigger(blue_, "mnuGameTurnEnd");
    Deliver();
    ASSERT_EQ(red_.changes.size(), 1u);
    // Each machine restarts from the text handed over, as the bridge does with a "change" that
    // differs from its own.
    for (Machine* machine : {&blue_, &red_}) {
        board::ControlSaveData received(machine->window->gControlSaveData()->Context());
        ASSERT_TRUE(received.ParseSaveData(red_.changes.back()));
        machine->Board().StartGame(&received);
    }
    EXPECT_EQ(Offered(*red_.window), kOwnTurnWithMaster);
    EXPECT_EQ(Offered(*blue_.window), kOtherTurn);
    EXPECT_EQ(red_.window->PanelText("status"), "GO!");
    EXPECT_EQ(blue_.window->PanelText("status"), "View");
    PressShortcut(*blue_.window, "mnuGameTurnEnd");
    EXPECT_TRUE(outbox_.empty());
}

TEST_F(TurnHandOverTest, LocalHandOverGivesTheNextArmyItsMastersCommands) {
    frmMain& window = Load(blue_);
    StartLocalGame(blue_, {kKnight, kKnight});
    ASSERT_EQ(blue_.Board().GameMode(), board::cmIdle);
    EXPECT_EQ(Offered(window), kOwnTurnWithMaster);

    for (std::int32_t army : {1, 0, 1}) {
        SCOPED_TRACE(army);
        // From a command mode too: the turn end leaves it.
        Trigger(blue_, "mnuOpeMove");
        Trigger(blue_, "mnuGameTurnEnd");
        EXPECT_EQ(window.gGlobalStatus()->TrunCount() % 2, army);
        EXPECT_EQ(blue_.Board().GameMode(), board::cmIdle);
        EXPECT_EQ(Offered(window), kOwnTurnWithMaster);
        EXPECT_EQ(window.PanelText("status"), "GO!");
    }
}

}  // namespace
}  // namespace vasq::test
