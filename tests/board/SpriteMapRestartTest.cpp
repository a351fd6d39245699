/*
 * Plays a game, turns it into save text, parses that text into save data and starts the board from
 * it, then compares the result with the game before. State travels through the text, so a change
 * made directly on the board needs RefreshSaveText or a turn end before the text is read. Units,
 * terrain, turn and field power come back from the text, while gate counts and army sizes are
 * counted again from the restored field. A save that cannot be applied must leave the running game
 * as it was.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "model/MapData.h"
#include "platform/ProgramFolder.h"
#include "model/UnitInformation.h"
#include "support/BoardRig.h"

namespace vasq::test {
namespace {

using model::GlobalStatus;

constexpr std::int32_t kKnight = 1;
constexpr std::int32_t kArcher = 4;

// What a restart must rebuild: per cell the terrain and the unit, per army the counts.
struct FieldState {
    // In order: terrain id, unit type, army, unit id, hit points, condition.
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t>> cells;
    std::vector<std::tuple<bool, std::int32_t, std::int32_t, std::string>> armies;
    std::int32_t turn, current, fieldType, fieldPower;
    bool operator==(const FieldState&) const = default;
};

// The cell bound is used as exclusive and the army bound as inclusive: with two armies
// uiAllUnit_UBound(1) is 1, and the loop visits 0 and 1.
FieldState StateOf(BoardUnderTest& board, const GlobalStatus& status) {
    FieldState state{{}, {}, status.TrunCount(), board.CurrentTeam(), status.FieldPowerType(),
                     status.FieldPowerCount()};
    for (std::int32_t cell = 0; cell < board.mdThisMapData_UBound(); ++cell) {
        const board::UnitRef& unit = board.Field().Unit(cell);
        // An empty cell is recorded as 99, -1, -1, 0, 0. No army has the number -1, so it cannot
        // be mistaken for a cell with a unit.
        state.cells.emplace_back(board.mdThisMapData(cell)->mymdID(),
                                 unit ? unit->myuuUnitConstantData()->myudID() : 99,
                                 unit ? unit->myuuTeamNumber() : -1, unit ? unit->myuuID() : -1,
                                 unit ? unit->myuuHitPoint() : 0, unit ? unit->myuuCondition() : 0);
    }
    for (std::int32_t army = 0; army <= board.uiAllUnit_UBound(1); ++army) {
        state.armies.emplace_back(status.EnableTeam(army), status.GateCount(army), status.UnitCount(army),
                                  status.sTeamName(army));
    }
    return state;
}

// Puts the first unit in reserve of the army on a free cell next to its Master, as a summon does.
void SummonNextToMaster(BoardUnderTest& board, GlobalStatus& status, std::int32_t army) {
    const board::UnitRef master = board.uiAllUnit(army, 0);
    for (std::int32_t slot = 1; slot <= board.uiAllUnit_UBound(2); ++slot) {
        board::UnitRef unit = board.uiAllUnit(army, slot);
        // Slots that a short deck left empty are null, and a position of 0 or more means the unit
        // is already on the field.
        if (!unit || unit->myuuNowPosition() >= 0) continue;
        for (std::int32_t d = 0; d < 6; ++d) {
            std::int32_t cell = board.NeighbourCell(d, master->myuuNowPosition());
            // A negative cell means there is no neighbour in that direction, so this is ruled out
            // before the field is asked.
            if (cell < 0 || board.Field().Unit(cell) ||
                !board.CanEnterCell(cell, unit->myuuUnitConstantData())) {
                continue;
            }
            // The unit, the field and the army's size all record the summon. If one were left out,
            // the state before the save could differ from the restored one, whose sizes are
            // counted from the field.
            unit->Reset(cell);
            board.Field().SetUnit(cell, unit);
            status.SummonUnit(army, unit->myuuUnitConstantData()->myudSize());
            // One unit per call. If no cell suits a unit, the next one in reserve is tried, and if
            // none fits nothing happens.
            return;
        }
    }
}

// The rig is built with its default assets, unlike the one in SmallRestartTest, because the test
// reads the maps in the program's MAP folder.
class RestartTest : public ::testing::Test {
protected:
    BoardUnderTest& Board() { return *rig.board; }

    // Saves through the save dialog and loads the file back into a fresh save data object.
    std::unique_ptr<board::ControlSaveData> SaveAndLoad() {
        const std::string file = (rig.folder.Path() / "Save" / "game.dat").string();
        // The answer is queued before the call that asks for it, once for saving and once for
        // loading. Both give the same path, so the file just written is read back.
        rig.ports.host.AnswerFileDialog(file);
        EXPECT_TRUE(rig.saveData.OutputSaveData());
        auto loaded = rig.NewSaveData();
        rig.ports.host.AnswerFileDialog(file);
        EXPECT_TRUE(loaded->LoadSaveData());
        return loaded;
    }

    BoardRig rig;
};

TEST_F(RestartTest, EveryShippedMapSavesAndRestartsToTheSameGameByteForByte) {
    std::vector<std::string> names;
    // StartLocalGame takes a map by its name and not by its file, so the names are read from the
    // files first.
    for (const auto& file : platform::ListProgramFolder("MAP")) {
        auto map = std::make_shared<model::MapData>();
        map->Init("MAP\\" + file);
        names.push_back(map->MapName());
    }
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        rig.board.reset();
        rig.StartLocalGame(name, {kKnight, kArcher, kKnight, kArcher});
        ASSERT_EQ(Board().GameMode(), 8);
        const std::int32_t teams = Board().uiAllUnit_UBound(1) + 1;

        // Play a little: every army summons, one unit is hurt and poisoned, Blue takes a gate,
        // the field power moves, and the turn goes round once.
        for (std::int32_t army = 0; army < teams; ++army) SummonNextToMaster(Board(), rig.status, army);
        board::UnitRef hurt = Board().uiAllUnit(0, 1);
        // Slot 1 is on the field through a start record or through the summon above. Harm done to
        // a unit in reserve would not test the field.
        ASSERT_TRUE(hurt && hurt->myuuNowPosition() >= 0);
        hurt->Damage(50);
        hurt->myuuCondition(model::ucPoisoned);
        // Terrain 1 is a gate without an owner and 2 is Blue's. The first one found changes in the
        // field and in the count, with -1 for no former owner. A map without such a gate skips the
        // step.
        for (std::int32_t cell = 0; cell < Board().mdThisMapData_UBound(); ++cell) {
            if (Board().mdThisMapData(cell)->mymdID() == 1) {
                Board().Field().SetTerrain(cell, Board().MapFieldData(2));
                rig.status.ObtainGate(0, -1);
                break;
            }
        }
        rig.status.SetFieldPower(30, 1);
        // One turn end more than a full round: with two armies in play the game then stands at
        // turn 3 with army 1 to move, so the save is not taken on the first army's turn.
        for (std::int32_t t = 0; t < teams + 1; ++t) Board().SetMode(14);

        // Copied, so that the restart cannot change it. RefreshSaveText is not called here, so the
        // test relies on the last turn end having left the text current.
        const std::string saved = rig.saveData.SaveData();
        const FieldState before = StateOf(Board(), rig.status);
        auto loaded = SaveAndLoad();
        Board().StartGame(loaded.get());

        EXPECT_EQ(rig.saveData.SaveData(), saved);
        EXPECT_EQ(StateOf(Board(), rig.status), before);
        EXPECT_EQ(Board().GameMode(), 8);
        // FieldState does not hold the selection. After a restart it falls on the Master of the
        // army to move.
        EXPECT_EQ(Board().SelectedCell(), Board().uiAllUnit(Board().CurrentTeam(), 0)->myuuNowPosition());
    }
}

// Two armies on a small open map, Blue's Master at cell 0, Red's at cell 23.
MapLayout SmallMap() {
    // Six columns by four rows, with cell = row * 6 + column. A start record is army, slot, x, y,
    // and on row 3 x is two more than the column: Red's 7,3 is column 5, so 3 * 6 + 5 = 23. The
    // neutral gate N is cell 3.
    MapLayout layout;
    layout.name = "Small";
    layout.rows = {",,,N,,", ",,,,,", ",,,,,", ",,,,,"};
    layout.starts = {{0, 0, 0, 0}, {1, 0, 7, 3}, {0, 1, 1, 0}};
    return layout;
}

class SmallRestartTest : public ::testing::Test {
protected:
    // The map has two armies, so a local game reads the second one's deck from ~COM1.deck and
    // would not start without it.
    SmallRestartTest() {
        rig.WriteMap("Small.ini", SmallMap());
        rig.WriteDeck("~COM1.deck", {kKnight});
    }
    BoardUnderTest& Board() { return *rig.board; }
    BoardRig rig{BoardRig::Assets::StripsOnly};

    std::unique_ptr<board::ControlSaveData> Parse(const std::string& text) {
        auto save = rig.NewSaveData();
        EXPECT_TRUE(save->ParseSaveData(text));
        return save;
    }
};

TEST_F(SmallRestartTest, RestartResumesTheSavedTurnWithoutTurnEffects) {
    rig.StartLocalGame("Small", {kKnight});
    // Five turn ends give turn 5, and with two armies 5 % 2 = 1 makes it Red's.
    for (int t = 0; t < 5; ++t) Board().SetMode(14);
    ASSERT_EQ(rig.status.TrunCount(), 5);
    board::UnitRef knight = Board().uiAllUnit(0, 1);
    // Poisoned after the last turn end, so that a loss of hit points found below can only come
    // from the restart. No turn end follows to update the text, hence the RefreshSaveText.
    knight->myuuCondition(model::ucPoisoned);
    const std::int32_t knightHp = knight->myuuHitPoint();
    Board().RefreshSaveText();
    auto save = Parse(rig.saveData.SaveData());
    const std::int32_t redMp = Board().uiAllUnit(1, 0)->myuuHitPoint();

    Board().StartGame(save.get());
    EXPECT_EQ(rig.status.TrunCount(), 5);
    EXPECT_EQ(Board().CurrentTeam(), 1);
    EXPECT_EQ(Board().uiAllUnit(1, 0)->myuuHitPoint(), redMp);  // no MP recovery
    // Fetched again, because the checks concern the unit the restarted board holds and not the one
    // from before.
    knight = Board().uiAllUnit(0, 1);
    EXPECT_EQ(knight->myuuHitPoint(), knightHp);  // no poison bite
    EXPECT_TRUE(knight->myuuAttackAbleFlag());
    EXPECT_EQ(knight->myuuRestMovePoint(), knight->myuuUnitConstantData()->myudMoveCount());
    EXPECT_EQ(Board().SelectedCell(), 23);
}

// Which object StartGame receives decides about the log. The game's own save data keeps it, while
// another object with the same text clears it and brings a new result window.
TEST_F(SmallRestartTest, SaveLoadedFromAFileStartsWithAnEmptyCombatLogTheOwnSaveTextKeepsIt) {
    const std::string caption = "1ターン目Blue軍 1戦目";
    for (const bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "file" : "own save text");
        rig.StartLocalGame("Small", {kKnight});
        // One combat of this game, filed and listed.
        Board().CombatCount(1);
        Board().dicCombat()[caption] = 1;
        rig.ports.windows.combatResult->AddCombatCaption(caption);
        const int combatWindows = rig.ports.windows.created[FakeBoardWindows::kCombatResult];
        auto file = Parse(rig.saveData.SaveData());
        // A network game parses the text it is kept in step with into its own save data.
        if (!fromFile) {
            // The argument is a separate copy, so the parse does not read from the text of the
            // object it is filling.
            ASSERT_TRUE(rig.saveData.ParseSaveData(std::string(rig.saveData.SaveData())));
        }

        Board().StartGame(fromFile ? file.get() : &rig.saveData);

        ASSERT_EQ(Board().GameMode(), 8);
        EXPECT_EQ(Board().CombatCount(), fromFile ? 0 : 1);
        EXPECT_EQ(Board().dicCombat().size(), fromFile ? 0u : 1u);
        EXPECT_EQ(rig.ports.windows.created[FakeBoardWindows::kCombatResult], combatWindows + (fromFile ? 1 : 0));
        EXPECT_EQ(rig.ports.windows.combatResult->captions.size(), fromFile ? 0u : 1u);
        Board().ResetBoard(true);
    }
}

TEST_F(SmallRestartTest, NetworkSaveWithoutConnectionGoesOnLocallyAtTheSameTurn) {
    // ConnectNetwork is not called, so the save describes a network game that cannot go on as one.
    rig.StartNetworkGame("Small", {{kKnight}, {kKnight}}, 0);
    // Turn 3 with two armies is Red's (3 % 2 = 1), while the local player is army 0. As a network
    // game this would wait in view mode 9.
    rig.status.SetTurnCount(3);
    rig.status.SetFieldPower(40, 2);
    Board().RefreshSaveText();
    auto save = Parse(rig.saveData.SaveData());
    Board().ResetBoard(true);

    rig.ports.host.ExpectBox("このデータはネットワーク対戦時のセーブデータです。\r\n"
                             "現在接続されていないため、ローカルゲームモードで開きます");
    Board().StartGame(save.get());
    EXPECT_EQ(rig.ports.host.boxes.back().title, "確認");
    EXPECT_EQ(rig.ports.host.boxes.back().icon, board::MsgIcon::None);
    EXPECT_EQ(rig.status.ThisGameMode(), 0);
    EXPECT_EQ(rig.status.TrunCount(), 3);
    EXPECT_EQ(rig.status.FieldPowerCount(), 40);
    EXPECT_EQ(rig.status.FieldPowerType(), 2);
    EXPECT_EQ(Board().GameMode(), 8);  // Red's turn, but a local game shows no view mode
}

TEST_F(SmallRestartTest, ArmyWithoutUnitLinesIsOutAndItsTurnsAreSkipped) {
    rig.StartLocalGame("Small", {kKnight});
    // An army that is out gets no unit lines in the text, and the restart takes their absence to
    // mean that it is out.
    rig.status.SetDisableTeam(1);
    Board().RefreshSaveText();
    auto save = Parse(rig.saveData.SaveData());

    Board().StartGame(save.get());
    EXPECT_EQ(rig.status.TrunCount(), 0);
    EXPECT_FALSE(rig.status.EnableTeam(1));
    EXPECT_EQ(Board().uiAllUnit(1, 0), nullptr);
    EXPECT_EQ(Board().Field().Unit(23), nullptr);
    // Turn 1 would be Red's, so a single turn end goes from 0 to 2.
    Board().SetMode(14);
    EXPECT_EQ(rig.status.TrunCount(), 2);
    EXPECT_EQ(Board().CurrentTeam(), 0);
}

TEST_F(SmallRestartTest, GateCountsAndSizesComeFromTheRestoredField) {
    rig.StartLocalGame("Small", {kKnight});
    // Only the terrain changes here. ObtainGate is not called, so the 1 expected for Red below has
    // to be counted from the field.
    Board().Field().SetTerrain(3, Board().MapFieldData(3));  // Red holds the neutral gate
    Board().RefreshSaveText();
    auto save = Parse(rig.saveData.SaveData());
    Board().ResetBoard(true);
    Board().StartGame(save.get());
    EXPECT_EQ(rig.status.GateCount(1), 1);
    EXPECT_EQ(rig.status.GateCount(0), 0);
    // Blue has its Master and one Knight on the field. The size equals the Knight's alone, so a
    // Master adds nothing to it.
    EXPECT_EQ(rig.status.UnitCount(0), Board().UnitData(kKnight)->myudSize());
    EXPECT_EQ(Board().mdThisMapData(3)->mymdID(), 3);
}

TEST_F(SmallRestartTest, FourArmiesThatEachHoldAGateGetEveryGateBack) {
    // Four neutral gates in the corners; each army holds a different one, so no gate comes back
    // from the map file alone.
    MapLayout corners;
    corners.name = "Corners";
    corners.rows = {"N,,,,,N", ",,,,,", ",,,,,", "N,,,,,N"};
    corners.teamMP = {500, 400, 300, 200};
    corners.starts = {{0, 0, 1, 0}, {1, 0, 4, 0}, {2, 0, 3, 3}, {3, 0, 6, 3}};
    rig.WriteMap("Corners.ini", corners);
    rig.WriteDeck("~COM2.deck", {kKnight});
    rig.WriteDeck("~COM3.deck", {kKnight});
    rig.StartLocalGame("Corners", {kKnight});
    // The cells fall while the army numbers rise, so gates written in cell order instead of army
    // order would go to the wrong owners.
    const std::int32_t held[4] = {23, 18, 5, 0};  // by Blue, Red, Yellow, Green
    for (std::int32_t army = 0; army < 4; ++army) {
        // Terrain 2 + army is the gate of that army: 2 for Blue, up to 5 for Green.
        Board().Field().SetTerrain(held[army], Board().MapFieldData(2 + army));
        rig.status.ObtainGate(army, -1);
    }
    Board().RefreshSaveText();
    const std::string text = rig.saveData.SaveData();
    // One line per army holds its gate cell, then a blank line follows before the unit lines.
    EXPECT_NE(text.find("\r\n23\r\n18\r\n5\r\n0\r\n\r\n0,"), std::string::npos) << text;

    auto save = Parse(text);
    Board().ResetBoard(true);
    Board().StartGame(save.get());
    for (std::int32_t army = 0; army < 4; ++army) {
        SCOPED_TRACE(army);
        EXPECT_EQ(Board().mdThisMapData(held[army])->mymdID(), 2 + army);
        EXPECT_EQ(rig.status.GateCount(army), 1);
    }
    Board().RefreshSaveText();
    EXPECT_EQ(rig.saveData.SaveData(), text);
}

TEST_F(SmallRestartTest, SaveThatNoLongerFitsItsMapIsRefusedAndChangesNothing) {
    rig.StartLocalGame("Small", {kKnight});
    Board().RefreshSaveText();
    const std::string text = rig.saveData.SaveData();
    struct Case {
        const char* what;
        std::function<void()> change;  // what happens to the map folder after the parse
    } cases[] = {
        {"map removed", [&] { std::filesystem::remove(rig.folder.Path() / "MAP" / "Small.ini"); }},
        {"map now smaller", [&] {
             // Three rows leave the cells 0 to 17, but the text still has Red's Master on 23.
             MapLayout smaller = SmallMap();
             smaller.rows.pop_back();
             smaller.starts = {{0, 0, 0, 0}, {1, 0, 6, 2}};
             rig.WriteMap("Small.ini", smaller);
         }},
        {"gate gone", [&] {
             // Cell 3 becomes plain ground, but the text lists it as Blue's gate.
             MapLayout plain = SmallMap();
             plain.rows[0] = ",,,,,";
             rig.WriteMap("Small.ini", plain);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before changed the map folder, so the original map is written again first.
        rig.WriteMap("Small.ini", SmallMap());
        // With no gate held, the four gate lines are empty and form a run of line ends. Putting a
        // line end and 3 in place of the first one turns "\r\n\r\n" into "\r\n3\r\n", which fills
        // the first gate line, Blue's.
        std::string withGate = text;
        // Blue owns the neutral gate of cell 3 in the saved text.
        withGate.replace(withGate.find("\r\n\r\n\r\n\r\n\r\n"), 2, "\r\n3");
        // Parsed while the map still fits, so the clash can only show in StartGame.
        auto save = Parse(withGate);
        c.change();
        // One game runs through all the cases, so a refused start must leave its text, mode, units
        // and map alone for the next case as well.
        const std::string before = rig.saveData.SaveData();
        const std::size_t modes = rig.ports.mainWindow.modes.size();
        const auto cells = Board().Units();
        const board::MapDataRef map = Board().NowMap();
        rig.ports.host.ExpectBox("保存されているデータが不正です。\r\nゲームを開始できません。");
        Board().StartGame(save.get());
        EXPECT_EQ(rig.ports.host.boxes.back().title, "エラー発生");
        EXPECT_EQ(rig.saveData.SaveData(), before);
        EXPECT_EQ(rig.ports.mainWindow.modes.size(), modes);
        EXPECT_EQ(Board().Units(), cells);
        EXPECT_EQ(Board().NowMap(), map);
        EXPECT_EQ(Board().GameMode(), 8);
        EXPECT_EQ(rig.status.TrunCount(), 0);
    }
}

}  // namespace
}  // namespace vasq::test

namespace vasq::test {
namespace {

TEST_F(SmallRestartTest, DeadOrReserveUnitStandsNowhereAfterARestartAndCanBeSummonedAgain) {
    for (const std::int16_t condition : {model::ucDead, model::ucNotSummoned}) {
        SCOPED_TRACE(condition);
        rig.StartLocalGame("Small", {kKnight});
        // The Knight's line names its old cell 1, as a text written by hand or by an older game may.
        Board().uiAllUnit(0, 1)->SetConditionDirect(condition);
        Board().RefreshSaveText();
        auto save = Parse(rig.saveData.SaveData());
        ASSERT_NE(rig.saveData.SaveData().find("1,1,"), std::string::npos);

        Board().StartGame(save.get());
        const board::UnitRef knight = Board().uiAllUnit(0, 1);
        // A dead or reserve unit has no cell, whatever its line says. If it kept cell 1, it would
        // stand in the way of the summon below.
        EXPECT_EQ(knight->myuuNowPosition(), -1);
        EXPECT_EQ(Board().Field().Unit(1), nullptr);
        // Unit 1 is summoned to cell 1, next to Blue's Master on cell 0.
        EXPECT_TRUE(Board().ExecuteSummon(1, 1, false));
        EXPECT_EQ(Board().Field().Unit(1), knight);
    }
}

TEST_F(SmallRestartTest, RestoredDeadMasterLetsItsArmyNeitherSummonNorRepair) {
    rig.StartLocalGame("Small", {kKnight});
    Board().uiAllUnit(1, 0)->SetConditionDirect(model::ucDead);
    Board().uiAllUnit(1, 0)->myuuHitPoint(0);
    Board().RefreshSaveText();
    auto save = Parse(rig.saveData.SaveData());
    Board().StartGame(save.get());
    ASSERT_EQ(Board().uiAllUnit(1, 0)->myuuNowPosition(), -1);

    // As the server would relay them in Red's turn.
    Board().CurrentTeam() = 1;
    // Cell 22 is empty and next to 23, where Red's Master stood, and it is Red's turn, so the dead
    // Master is what is left to refuse the summon.
    EXPECT_FALSE(Board().ExecuteSummon(1, 22, true));
    EXPECT_EQ(Board().Field().Unit(22), nullptr);
    // The summon was refused, so the Knight is put on the field by hand to give the repair a
    // target.
    Board().Field().SetUnit(22, Board().uiAllUnit(1, 1));
    Board().uiAllUnit(1, 1)->Reset(22);
    EXPECT_FALSE(Board().ExecuteHeal(22, true));
}

}  // namespace
}  // namespace vasq::test
