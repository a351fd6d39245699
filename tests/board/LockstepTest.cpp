// Two machines of a network game in one process: each board only sends its player's commands,
// and both apply what the "server" relays back, in the same order. Their save texts must never
// part.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/CombatData.h"
#include "board/GameCommand.h"
#include "board/SpriteMap.h"
#include "support/BoardRig.h"
#include "GameTestField.h"

namespace vasq::test {
namespace {

class LockstepTest : public ::testing::Test {
protected:
    LockstepTest() {
        // Both program folders hold the same files; the later rig's folder is the one in use.
        for (BoardRig* rig : {&blue, &red}) rig->WriteMap("Two.ini", FieldMap("Two", 2));
        for (BoardRig* rig : {&blue, &red}) {
            rig->ConnectNetwork();
            rig->StartNetworkGame("Two", {{kKnight, kArcher}, {kKnight, kArcher, kScorpion}},
                                  rig == &blue ? 0 : 1);
            rig->ports.network.sent.clear();
        }
    }

    // Delivers every line the two machines sent, in order, to both boards, as the server echoes
    // it to every player of the room; then both save texts must be the same.
    void Relay() {
        // A relayed line may make a machine send (a turn change its hand-over): until quiet.
        while (!blue.ports.network.sent.empty() || !red.ports.network.sent.empty()) {
            for (BoardRig* sender : {&blue, &red}) {
                std::vector<std::string> lines;
                lines.swap(sender->ports.network.sent);
                for (const std::string& line : lines) RelayLine(line);
            }
        }
        ExpectInStep();
    }
    void RelayLine(const std::string& line) {
        SCOPED_TRACE(line);
        relayed.push_back(line);
        if (line == "Turn") {
            for (BoardRig* rig : {&blue, &red}) rig->board->SetMode(board::cmTurnEndFromNetwork);
            return;
        }
        // The hand-over of the state at a turn change: the receivers hold the same text already.
        if (line.rfind("Change ", 0) == 0) return;
        const std::optional<board::GameCommand> command = board::ParseGameCommand(line);
        ASSERT_TRUE(command);
        for (BoardRig* rig : {&blue, &red}) rig->board->Execute(*command, true);
    }
    void ExpectInStep() {
        for (BoardRig* rig : {&blue, &red}) rig->board->RefreshSaveText();
        EXPECT_EQ(blue.saveData.SaveData(), red.saveData.SaveData());
    }
    void Click(BoardRig& rig, std::int32_t cell) {
        const board::PixelRect at = rig.board->CellRect(cell);
        rig.board->picMapDisplay_MouseUp(1, 0, static_cast<float>(at.x + 15), static_cast<float>(at.y + 16));
    }

    // Puts an army's unit on a cell on both machines, as a relayed summon would, without paying.
    void PlaceOnBoth(std::int32_t army, std::int32_t slot, std::int32_t cell) {
        for (BoardRig* rig : {&blue, &red}) {
            const board::UnitRef unit = rig->board->uiAllUnit(army, slot);
            ASSERT_TRUE(unit);
            unit->Reset(cell);
            rig->board->Field().SetUnit(cell, unit);
            rig->status.SummonUnit(army, unit->myuuUnitConstantData()->myudSize());
        }
    }

    // Everything a machine holds of the game, but its own seat and the mode that follows
    // from it (8 on the machine whose army has the turn, 9 on the others).
    static std::string StateOf(BoardRig& rig) {
        BoardUnderTest& b = *rig.board;
        const model::GlobalStatus& s = rig.status;
        std::ostringstream out;
        out << "turn " << s.TrunCount() << " current " << b.CurrentTeam() << " kind " << s.ThisGameMode()
            << " selected " << b.SelectedCell() << " battles " << b.BattlesThisTurn() << " power "
            << s.FieldPowerType() << "," << s.FieldPowerCount() << "\n";
        for (std::int32_t army = 0; army < model::GlobalStatus::kTeamMax; ++army) {
            out << "army " << army << " " << s.EnableTeam(army) << " gates " << s.GateCount(army) << " size "
                << s.UnitCount(army) << " name " << s.sTeamName(army) << "\n";
        }
        for (std::int32_t army = 0; army <= b.uiAllUnit_UBound(1); ++army) {
            for (std::int32_t slot = 0; slot <= b.uiAllUnit_UBound(2); ++slot) {
                const board::UnitRef unit = b.uiAllUnit(army, slot);
                if (!unit) continue;
                out << "unit " << army << "/" << slot << " id " << unit->myuuID() << " team "
                    << unit->myuuTeamNumber() << " type " << unit->myuuUnitConstantData()->myudID() << " "
                    << unit->myuuName() << " at " << unit->myuuNowPosition() << " move "
                    << unit->myuuRestMovePoint() << " hp " << unit->myuuHitPoint() << " condition "
                    << unit->myuuCondition() << " disabled " << unit->myuuDisableTurn() << " attack "
                    << unit->myuuAttackAbleFlag() << "\n";
            }
        }
        for (std::int32_t cell = 0; cell < b.Field().CellCount(); ++cell) {
            const board::UnitRef& unit = b.Field().Unit(cell);
            out << "cell " << cell << " terrain " << b.Field().TerrainID(cell) << " tile " << b.Field().Tile(cell);
            if (unit) out << " unit " << unit->myuuTeamNumber() << "/" << unit->myuuID();
            out << "\n";
        }
        // The log's slots differ on purpose (a preview takes one on the clicking machine only);
        // the combats listed under their captions do not.
        for (const auto& [caption, slot] : b.dicCombat()) {
            const std::shared_ptr<board::CombatData>& combat = b.CombatArray()[static_cast<std::size_t>(slot)];
            out << "combat " << caption << " " << (combat ? combat->LogText() : "none") << "\n";
        }
        b.RefreshSaveText();
        out << rig.saveData.SaveData();
        return out.str();
    }

    // Every line the server relayed, in order.
    std::vector<std::string> relayed;
    BoardRig blue{BoardRig::Assets::StripsOnly};
    BoardRig red{BoardRig::Assets::StripsOnly};
};

TEST_F(LockstepTest, BothMachinesApplyTheRelayedGameAlikeAlsoWhileABoxIsOpen) {
    BoardUnderTest& b = *blue.board;
    BoardUnderTest& r = *red.board;

    // A sender's command changes nothing before the server relays it.
    const std::string before = blue.saveData.SaveData();
    EXPECT_TRUE(b.ExecuteSummon(1, 1, false));
    b.RefreshSaveText();
    EXPECT_EQ(blue.saveData.SaveData(), before);
    EXPECT_EQ(blue.ports.network.sent, std::vector<std::string>{"Summon 1 1"});
    Relay();
    ASSERT_TRUE(r.Field().Unit(1));

    // The Archer's summon is sent now and relayed while the player confirms a move of the
    // Knight: the relay selects the Archer's cell, but what goes out is the move confirmed.
    EXPECT_TRUE(b.ExecuteSummon(2, 5, false));
    b.SelectCell(1);
    b.SetMode(board::cmMove);
    blue.ports.host.ExpectBox("移動先確認", board::MsgAnswer::OK, [&] {
        std::vector<std::string> pending;
        pending.swap(blue.ports.network.sent);
        for (const std::string& line : pending) RelayLine(line);
        EXPECT_EQ(b.SelectedCell(), 5);
    });
    Click(blue, 2);
    EXPECT_EQ(blue.ports.network.sent, std::vector<std::string>{"Move 1 2"});
    Relay();
    EXPECT_TRUE(r.Field().Unit(2));
    EXPECT_TRUE(r.Field().Unit(5));

    b.SetMode(board::cmTurnEnd);
    EXPECT_EQ(blue.ports.network.sent, std::vector<std::string>{"Turn"});
    relayed.clear();
    Relay();
    ASSERT_EQ(r.CurrentTeam(), 1);
    // Only the machine whose army's turn begins hands its state over.
    EXPECT_EQ(relayed, (std::vector<std::string>{"Turn", "Change 1"}));
    EXPECT_EQ(red.ports.network.lastChangeText, blue.saveData.SaveData());

    for (const board::GameCommand& command :
         {board::GameCommand::Summon(1, 18), board::GameCommand::Move(18, 13),
          board::GameCommand::Attack(13, 2), board::GameCommand::Heal(13)}) {
        SCOPED_TRACE(board::FormatGameCommand(command));
        r.Execute(command, false);
        Relay();
    }
    r.SetMode(board::cmTurnEnd);
    Relay();
    ASSERT_EQ(b.CurrentTeam(), 0);

    // Red's Knight fought Blue's, which survived and takes the neutral gate.
    ASSERT_EQ(b.Field().Unit(2), b.uiAllUnit(0, 1));
    b.Execute(board::GameCommand::Move(2, 6), false);
    Relay();
    b.Execute(board::GameCommand::Occupation(6), false);
    Relay();
    EXPECT_EQ(r.Field().TerrainID(6), model::ArmyGateTerrain(0));
    EXPECT_EQ(r.CombatCount(), 1);
    EXPECT_EQ(b.dicCombat(), r.dicCombat());
}

TEST_F(LockstepTest, RelayedCommandOfAnotherArmysUnitIsRefusedOnBothMachines) {
    // Blue's turn; a Red Knight stands on the neutral gate, two steps from Blue's Master.
    PlaceOnBoth(1, 1, 6);
    ExpectInStep();
    const std::string before = blue.saveData.SaveData();
    const board::GameCommand commands[] = {
        board::GameCommand::Move(6, 7), board::GameCommand::Attack(6, 0),
        board::GameCommand::Occupation(6), board::GameCommand::Heal(6)};
    for (const board::GameCommand& command : commands) {
        SCOPED_TRACE(board::FormatGameCommand(command));
        for (BoardRig* rig : {&blue, &red}) {
            const std::int32_t combats = rig->board->CombatCount();
            EXPECT_FALSE(rig->board->Execute(command, true));
            EXPECT_EQ(rig->board->CombatCount(), combats);
            EXPECT_EQ(rig->board->uiAllUnit(1, 1)->myuuRestMovePoint(), 3);
        }
        ExpectInStep();
        EXPECT_EQ(blue.saveData.SaveData(), before);
        EXPECT_EQ(blue.ports.network.sent, std::vector<std::string>{});
    }
    // Red's own turn: the same Knight moves.
    blue.board->SetMode(board::cmTurnEnd);
    Relay();
    for (BoardRig* rig : {&blue, &red}) EXPECT_TRUE(rig->board->Execute(board::GameCommand::Move(6, 7), true));
    ExpectInStep();
}

TEST_F(LockstepTest, MachineRestartedFromTheHandedOverTextHoldsWhatItsSenderHolds) {
    // A name with a comma travels in the save text too.
    for (BoardRig* rig : {&blue, &red}) {
        rig->status.sTeamName(1, "赤,二");
        rig->board->RefreshSaveText();
    }
    // Blue's Knight comes out and moves; Red's Knight comes out, moves, fights Blue's and falls
    // (a combat's removal of the dead, on both machines), with move points left over.
    for (const board::GameCommand& command : {board::GameCommand::Summon(1, 1), board::GameCommand::Move(1, 2)}) {
        blue.board->Execute(command, false);
        Relay();
    }
    blue.board->SetMode(board::cmTurnEnd);
    Relay();
    for (const board::GameCommand& command : {board::GameCommand::Summon(1, 18), board::GameCommand::Move(18, 13),
                                              board::GameCommand::Attack(13, 2)}) {
        red.board->Execute(command, false);
        Relay();
    }
    for (BoardRig* rig : {&blue, &red}) {
        const board::UnitRef knight = rig->board->uiAllUnit(1, 1);
        ASSERT_EQ(rig->board->Field().Unit(13), knight);
        EXPECT_EQ(knight->myuuRestMovePoint(), 1);
        knight->Damage(1000);
        rig->board->RemoveIfDead(13);
    }
    red.board->SetMode(board::cmTurnEnd);
    relayed.clear();
    Relay();
    ASSERT_EQ(relayed, (std::vector<std::string>{"Turn", "Change 2"}));

    // Red takes over Blue's text as the bridge does with a "change" that differs.
    std::unique_ptr<board::ControlSaveData> received = red.NewSaveData();
    ASSERT_TRUE(received->ParseSaveData(blue.ports.network.lastChangeText));
    red.board->StartGame(received.get());
    EXPECT_EQ(StateOf(red), StateOf(blue));
    EXPECT_EQ(red.board->GameMode(), board::cmOtherTurn);
    EXPECT_EQ(blue.board->GameMode(), board::cmIdle);

    // On Red's next turn the fallen Knight comes out again and goes its whole way: alike on
    // both machines.
    blue.board->SetMode(board::cmTurnEnd);
    Relay();
    red.board->Execute(board::GameCommand::Summon(1, 18), false);
    Relay();
    for (BoardRig* rig : {&blue, &red}) {
        SCOPED_TRACE(rig == &blue ? "blue" : "red");
        EXPECT_TRUE(rig->board->Execute(board::GameCommand::Move(18, 15), true));
        EXPECT_EQ(rig->board->uiAllUnit(1, 1)->myuuRestMovePoint(), 0);
    }
    EXPECT_EQ(StateOf(red), StateOf(blue));
}

}  // namespace
}  // namespace vasq::test
