#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestField.h"
#include "board/CommandTransaction.h"

namespace vasq::test {
namespace {

using model::GlobalStatus;

// Whole local games played through the board's own procedures, each command entered as the
// click handling enters it: select, enter the mode, then the executor.
class FullGameTest : public GameTest {
protected:
    FullGameTest() : GameTest(BoardRig::Assets::Shipped) {}

    void Summon(std::int32_t army, std::int32_t slot, std::int32_t cell) {
        SCOPED_TRACE("summon " + std::to_string(slot) + " at " + std::to_string(cell));
        Board().SelectCell(Slot(army, 0)->myuuNowPosition());
        Board().SetMode(12);
        ASSERT_TRUE(Board().Field().Summon(cell));
        // What the summon choice hands back for the chosen row.
        Board().SummonUnitIndex() = slot;
        Board().SummonCost() = Slot(army, slot)->myuuUnitConstantData()->myudSummonCost();
        ASSERT_TRUE(Board().ExecuteSummon(slot, cell, false));
        EXPECT_EQ(At(cell), Slot(army, slot));
    }

    void Move(std::int32_t from, std::int32_t to) {
        SCOPED_TRACE("move " + std::to_string(from) + " to " + std::to_string(to));
        board::UnitRef unit = At(from);
        ASSERT_TRUE(unit);
        Board().SelectCell(from);
        Board().SetMode(10);
        const std::int32_t left = Board().Field().Move(to);
        ASSERT_GE(left, 0);
        ASSERT_TRUE(Board().ExecuteMove(from, to, false));
        EXPECT_EQ(At(to), unit);
        EXPECT_EQ(unit->myuuRestMovePoint(), left);
    }

    void Repair(std::int32_t army, std::int32_t cell) {
        SCOPED_TRACE("repair at " + std::to_string(cell));
        Board().SelectCell(Slot(army, 0)->myuuNowPosition());
        Board().SetMode(13);
        ASSERT_EQ(Board().Field().Repair(cell), -1);
        const std::int32_t cost = At(cell)->CalcRepairCost();
        ASSERT_LT(cost, Slot(army, 0)->myuuHitPoint());
        ASSERT_TRUE(Board().ExecuteHeal(cell, false));
        EXPECT_EQ(At(cell)->myuuHitPoint(), At(cell)->myuuUnitConstantData()->myudHitPoint());
    }

    // The preview of the click (combat area, a new combat in the log, its dry run), then the
    // attack on that very combat. Returns the combat's log.
    std::string Attack(std::int32_t from, std::int32_t to, const std::string& caption) {
        SCOPED_TRACE("attack " + std::to_string(from) + " to " + std::to_string(to));
        Board().SelectCell(from);
        Board().SetMode(11);
        EXPECT_EQ(Board().Field().Move(to), 0);
        EXPECT_GT(PreviewAttack(from, to), 0);
        const std::int32_t slot = Board().CombatCount();

        EXPECT_TRUE(Board().ExecuteAttack(from, to, false));

        FakeCombatResult& window = *rig.ports.windows.combatResult;
        EXPECT_EQ(window.captions.back(), caption);
        EXPECT_EQ(Board().dicCombat().at(caption), slot);
        EXPECT_EQ(Board().CombatCount(), slot);  // fought on the preview's combat
        EXPECT_EQ(window.resultText, Combat(slot).LogText());
        EXPECT_TRUE(window.visible);
        return Combat(slot).LogText();
    }

    void EndTurn() { Board().SetMode(14); }
    std::int32_t Mp(std::int32_t army) { return Slot(army, 0)->myuuHitPoint(); }
};

// The shipped map "はじまりの草原": 9 x 8 cells, Blue's Master on 28 beside its gate 27, Red's on
// 43 beside its gate 44, a neutral gate on 31; MP 1500 each, recovery 150 per gate. Red brings
// the first computer deck: Knight, Archer, Lancer, Wizard, Scorpion.
TEST_F(FullGameTest, TwoArmiesOnTheShippedMeadowUntilRedsMasterFalls) {
    rig.StartLocalGame("はじまりの草原", {kKnight, kArcher, kArcher, kLancer});
    ASSERT_EQ(Board().GameMode(), 8);
    ASSERT_EQ(At(28), Slot(0, 0));
    ASSERT_EQ(At(43), Slot(1, 0));
    board::UnitRef blueKnight = Slot(0, 1);
    board::UnitRef blueLancer = Slot(0, 4);
    board::UnitRef redKnight = Slot(1, 1);
    board::UnitRef redScorpion = Slot(1, 5);

    // Round 1, Blue: two summons; the Knight takes the neutral gate on 31.
    Summon(0, 1, 29);
    Summon(0, 4, 19);
    EXPECT_EQ(Mp(0), 1500 - 360 - 300);
    EXPECT_EQ(Slot(0, 0)->myuuRestMovePoint(), 1);
    Move(29, 31);
    ASSERT_TRUE(Board().ExecuteOccupation(31, false));
    EXPECT_EQ(rig.status.GateCount(0), 2);
    EXPECT_EQ(Board().mdThisMapData(31)->mymdID(), 2);
    EXPECT_EQ(blueKnight->myuuRestMovePoint(), 0);
    EndTurn();
    EXPECT_EQ(Board().CurrentTeam(), 1);
    EXPECT_EQ(Mp(0), 840 + 2 * 150);
    EXPECT_EQ(Mp(1), 1500 + 150);

    // Round 1, Red: the Scorpion comes up beside Blue's Knight through the mist; the Master steps
    // forward.
    Summon(1, 5, 34);
    Move(34, 32);
    Move(43, 42);
    EndTurn();
    EXPECT_EQ(Mp(1), 1650 - 300 + 150);

    // Round 2, Blue: the Knight strikes the Scorpion, which (first from the middle cell) stings
    // and poisons it; the Lancer moves up past its Master.
    EXPECT_EQ(Attack(31, 33, "2ターン目青軍 1戦目"),
              "赤軍のScorpionは毒針を飛ばした！\r\n"
              "青軍のKnightは 15のダメージ。\r\n"
              "青軍のKnightは毒に犯された。\r\n"
              "青軍のKnightは剣で斬りつけた！\r\n"
              "赤軍のScorpionは 60のダメージ。\r\n");
    EXPECT_EQ(blueKnight->myuuHitPoint(), 165);
    EXPECT_EQ(redScorpion->myuuHitPoint(), 90);
    EXPECT_EQ(blueKnight->myuuRestMovePoint(), 2);
    Move(19, 30);
    EndTurn();
    EXPECT_EQ(blueKnight->myuuHitPoint(), 165 - 18);  // the poison bites at the turn change
    EXPECT_EQ(Mp(0), 840 + 3 * 2 * 150);

    // Round 2, Red: the Scorpion attacks across the Knight towards the Lancer; the Lancer cannot
    // reach, the Knight (first on the equal speed) hits back. Then a summon and a repair.
    EXPECT_EQ(Attack(32, 30, "2ターン目赤軍 1戦目"),
              "青軍のLancerの攻撃は届かない。。。\r\n"
              "青軍のKnightは剣で斬りつけた！\r\n"
              "赤軍のScorpionは 60のダメージ。\r\n"
              "赤軍のScorpionは毒針を飛ばした！\r\n"
              "青軍のKnightは 15のダメージ。\r\n"
              "青軍のKnightは毒に犯された。\r\n");
    EXPECT_EQ(redScorpion->myuuHitPoint(), 30);
    Summon(1, 1, 43);
    const std::int32_t redBefore = Mp(1);
    Repair(1, 32);
    EXPECT_EQ(Mp(1), redBefore - 120);
    EXPECT_FALSE(redScorpion->myuuAttackAbleFlag());
    EndTurn();
    EXPECT_EQ(Mp(1), 1650 - 360 - 120 + 150);
    EXPECT_EQ(blueKnight->myuuHitPoint(), 132 - 18);

    // Round 3, Blue: the poisoned Knight is repaired; the Lancer walks up beside Red's Master and
    // strikes it across towards Red's Knight: ten times its blow kills the Master.
    const std::int32_t blueBefore = Mp(0);
    Repair(0, 31);
    EXPECT_EQ(Mp(0), blueBefore - (66 + 45));
    Move(30, 41);
    rig.ports.host.ExpectBox("勝利", MsgAnswer::OK, [this] {
        // The box is shown in the middle of the attack, once the combat window shows the combat
        // that decided the game (not the one before it).
        EXPECT_TRUE(Board().Transaction()->NowTransaction());
        EXPECT_EQ(Slot(1, 0)->myuuNowPosition(), -1);
        const FakeCombatResult& window = *rig.ports.windows.combatResult;
        EXPECT_TRUE(window.visible);
        EXPECT_NE(window.resultText.find("赤軍のRedMasterは倒れた。"), std::string::npos) << window.resultText;
    });
    const std::string log = Attack(41, 43, "3ターン目青軍 1戦目");
    EXPECT_EQ(log,
              "青軍のLancerは槍を繰り出す！\r\n"
              "赤軍のRedMasterは 1600のダメージ。\r\n"
              "赤軍のRedMasterは倒れた。\r\n"
              "赤軍のKnightの攻撃は届かない。。。\r\n"
              "青軍のKnightはなにもできない。。。\r\n");
    const board::MsgBoxRequest& box = rig.ports.host.boxes.back();
    EXPECT_EQ(box.prompt, "敵軍は全滅しました。");
    EXPECT_EQ(box.icon, board::MsgIcon::Information);
    EXPECT_EQ(Board().GameMode(), 16);
    EXPECT_FALSE(rig.status.EnableTeam(1));
    EXPECT_EQ(Slot(1, 0)->myuuNowPosition(), -1);
    EXPECT_EQ(At(43), redKnight);  // the game is over: nothing is sent back
    EXPECT_EQ(rig.ports.windows.combatResult->captions,
              (std::vector<std::string>{"2ターン目青軍 1戦目", "2ターン目赤軍 1戦目", "3ターン目青軍 1戦目"}));
    EXPECT_EQ(At(41), blueLancer);
    EXPECT_EQ(blueLancer->myuuRestMovePoint(), 1);

    // Game over: no further command changes the mode, no turn ends.
    EndTurn();
    EXPECT_EQ(rig.status.TrunCount(), 4);
    EXPECT_EQ(Board().GameMode(), 16);
}

// Three armies on a small field (5 x 4, cell = row x 5 + column): Blue's Master on 0 beside its
// gate 5, Red's on 8 beside its gate 4, Yellow's on 16 beside its gate 15; MP 600, 800, 300,
// recovery 50. Yellow's Master falls first while Blue, its ally, plays on; then Red's.
MapLayout TrioMap() {
    MapLayout layout;
    layout.name = "Trio";
    layout.rows = {",,,,R", "B,N,,,", ",,,,", "Y,,,,"};
    layout.teamMP = {600, 800, 300};
    layout.starts = {{0, 0, 0, 0}, {1, 0, 4, 1}, {2, 0, 3, 3}};
    return layout;
}

TEST_F(FullGameTest, ThreeArmiesWhereYellowFallsWhileItsAllianceLivesOn) {
    rig.WriteMap("Trio.ini", TrioMap());
    rig.WriteDeck("~COM1.deck", {kLancer, kKnight});
    rig.WriteDeck("~COM2.deck", {kKnight, kArcher});
    rig.StartLocalGame("Trio", {kLancer, kArcher});
    ASSERT_EQ(Board().GameMode(), 8);
    board::UnitRef blueLancer = Slot(0, 1);
    board::UnitRef redLancer = Slot(1, 1);
    board::UnitRef yellowKnight = Slot(2, 1);

    // Round 1: every army summons; Red's Lancer walks up beside Yellow's Master.
    Summon(0, 1, 1);
    EndTurn();
    Summon(1, 1, 13);
    Move(13, 17);
    EndTurn();
    EXPECT_EQ(Board().CurrentTeam(), 2);
    EXPECT_EQ(Mp(2), 300 + 2 * 50);
    Summon(2, 1, 11);
    EXPECT_EQ(Mp(2), 40);
    EndTurn();

    // Round 2: Blue's Lancer comes beside Red's Master; Red's Lancer strikes Yellow's Master.
    Move(1, 7);
    EndTurn();
    EXPECT_EQ(Mp(2), 40 + 2 * 50);
    rig.ports.host.ExpectBox("黄軍敗北");
    EXPECT_EQ(Attack(17, 15, "2ターン目赤軍 1戦目"),
              "赤軍のLancerは槍を繰り出す！\r\n"
              "黄軍のYellowMasterは 1600のダメージ。\r\n"
              "黄軍のYellowMasterは倒れた。\r\n"
              "黄軍のKnightの攻撃は届かない。。。\r\n");
    EXPECT_EQ(rig.ports.host.boxes.back().prompt,
              "黄軍のマスターが死亡しました。\r\n死亡したマスターによって召喚されたユニットは送還されます。");
    EXPECT_FALSE(rig.status.EnableTeam(2));
    EXPECT_EQ(At(16), nullptr);
    EXPECT_EQ(At(11), nullptr);  // Yellow's Knight is sent back
    EXPECT_EQ(yellowKnight->myuuCondition(), model::ucNotSummoned);
    EXPECT_EQ(Board().GameMode(), 8);
    EXPECT_EQ(redLancer->myuuRestMovePoint(), 4 - 1);

    // Yellow's turn is skipped without a box; its Master still recovers.
    const std::size_t boxes = rig.ports.host.boxes.size();
    EndTurn();
    EXPECT_EQ(rig.status.TrunCount(), 6);
    EXPECT_EQ(Board().CurrentTeam(), 0);
    EXPECT_EQ(rig.ports.host.boxes.size(), boxes);
    EXPECT_EQ(Mp(2), 0 + 2 * 50);
    EXPECT_EQ(Mp(1), 800 + 50 - 300 + 5 * 50);

    // Round 3: Blue's Lancer kills Red's Master, the last of its alliance.
    rig.ports.host.ExpectBox("勝利");
    EXPECT_EQ(Attack(7, 9, "3ターン目青軍 1戦目"),
              "青軍のLancerは槍を繰り出す！\r\n"
              "赤軍のRedMasterは 1600のダメージ。\r\n"
              "赤軍のRedMasterは倒れた。\r\n");
    EXPECT_EQ(rig.ports.host.boxes.back().prompt, "敵軍は全滅しました。");
    EXPECT_EQ(Board().GameMode(), 16);
    EXPECT_EQ(At(8), nullptr);
    EXPECT_EQ(At(7), blueLancer);
}

}  // namespace
}  // namespace vasq::test
