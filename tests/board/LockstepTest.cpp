// Two machines of a network game in one process: each board only sends its player's commands,
// and both apply what the "server" relays back, in the same order. Their save texts must never
// part.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
        for (BoardRig* sender : {&blue, &red}) {
            std::vector<std::string> lines;
            lines.swap(sender->ports.network.sent);
            for (const std::string& line : lines) RelayLine(line);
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

}  // namespace
}  // namespace vasq::test
