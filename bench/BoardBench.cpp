// Drawing, turn change, combat, save text, map files, game start, loading and attacks on large
// maps, each against its baseline in the same run.

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>

#include "bench/BenchTable.h"
#include "bench/BenchWorld.h"
#include "board/CombatData.h"
#include "board/ControlSaveData.h"
#include "model/InitializeData.h"
#include "model/MapData.h"
#include "model/UnitData.h"
#include "model/UnitInformation.h"
#include "platform/ProgramFolder.h"
#include "ui/QtPictureLoader.h"

namespace vasq::bench {
namespace {

constexpr int kSizes[] = {10, 50, 100, 200};

// One started game per map size, kept for the whole run: building a 200 x 200 game is slow.
std::map<std::int32_t, std::unique_ptr<BigGame>> gGames;

BigGame& StartedGame(std::int32_t size) {
    auto& game = gGames[size];
    if (!game) {
        game = std::make_unique<BigGame>(size, 200);
        game->StartGame();
    }
    game->Use();
    return *game;
}

void BM_FullRedraw(benchmark::State& state) {
    BigGame& game = StartedGame(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        game.Board().RedrawCells({});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(game.Board().MapPicture().Pixels().size() * 4));
}

// A plain copy of as many bytes as the map picture of the size holds.
void BM_CopyPictureBytes(benchmark::State& state) {
    const auto size = static_cast<std::int32_t>(state.range(0));
    const std::size_t width = static_cast<std::size_t>(model::RoundHalfEven((size + 0.5) * 33 + 1));
    const std::size_t pixels = width * (static_cast<std::size_t>(size) * 33 + 1);
    std::vector<std::uint32_t> from(pixels, 0x123456), to(pixels, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * 4);
        benchmark::ClobberMemory();
    }
}

void BM_TurnChange(benchmark::State& state) {
    BigGame& game = StartedGame(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) game.Board().NextTurn(false, false);
}

// Thirteen catalogue units around an attacker and its target, all in full health again before
// every combat.
void BM_Combat13(benchmark::State& state) {
    model::InitializeData catalogue;
    model::GlobalStatus status;
    status.Create(4, 0);
    board::ImageLoad back, master0, master1, unit0, unit1;
    const auto folder = std::filesystem::path(VASQ_SOURCE_DIR) / "assets";
    const ui::QtPictureLoader pictures;
    back.Create(folder / "BackColor.bmp", 32, 32, pictures);
    master0.Create(folder / "AllMaster0.bmp", 32, 32, pictures);
    master1.Create(folder / "AllMaster1.bmp", 32, 32, pictures);
    unit0.Create(folder / "AllUnit0.bmp", 32, 32, pictures);
    unit1.Create(folder / "AllUnit1.bmp", 32, 32, pictures);
    std::vector<model::UnitInformation> units(13);
    board::CombatSlots slots{};
    for (int slot = 0; slot < 13; ++slot) {
        // Slots 0 to 4 and 5, 6 stand with the attacker (slot 5), the rest with the target (7).
        const int army = (slot <= 6 && slot != 7) ? 0 : 1;
        units[slot].CreateUnitInfo(slot, army, catalogue.UnitData(1 + (slot * 5) % 60).get(), slot);
        slots[slot] = &units[slot];
    }
    auto reset = [&] {
        for (auto& unit : units) {
            unit.Reset(unit.myuuNowPosition());
            unit.myuuAttackAbleFlag(true);
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        board::CombatData combat;
        combat.Create(back, master0, master1, unit0, unit1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(combat.MakeCombatResult(0, slots, status));
    }
}

// Build, parse and check of the save text of four armies of 200 units.
void BM_SaveText(benchmark::State& state) {
    BigGame& game = StartedGame(static_cast<std::int32_t>(state.range(0)));
    auto parsed = game.rig.NewSaveData();
    model::InitializeData catalogue;
    const auto view = board::MapViewOf(game.Board().NowMapData(), *catalogue.GetdicName2Index());
    if (!view) {
        state.SkipWithError("the map gives no view");
        return;
    }
    for (auto _ : state) {
        game.Board().RefreshSaveText();
        if (!parsed->ParseSaveData(game.rig.saveData.SaveData()) || !parsed->ValidateForMap(*view)) {
            state.SkipWithError("the save text does not read back");
            break;
        }
    }
}

// Reading a map file as the game does: the header (Init), then the whole detail.
void BM_MapDetail(benchmark::State& state) {
    BigGame& game = StartedGame(static_cast<std::int32_t>(state.range(0)));
    const std::string file = "MAP\\" + game.mapName + ".ini";
    for (auto _ : state) {
        model::MapData map;
        map.Init(file);
        if (!map.IsUsable()) {
            state.SkipWithError(map.UnusableReason().c_str());
            break;
        }
    }
}

void BM_ReadMapBytes(benchmark::State& state) {
    BigGame& game = StartedGame(static_cast<std::int32_t>(state.range(0)));
    const auto path = platform::ResolveProgramPath("MAP\\" + game.mapName + ".ini");
    for (auto _ : state) benchmark::DoNotOptimize(platform::ReadWholeFile(*path));
}

// Game開始 after the map and Blue's deck were chosen: a fresh map object, as the map list
// hands it over, and the computer decks read from their files.
void BM_NewGame(benchmark::State& state) {
    BigGame& game = StartedGame(static_cast<std::int32_t>(state.range(0)));
    const auto deck = BigDeck(game.map.layout.maxSummonUnit);
    const std::string file = "MAP\\" + game.mapName + ".ini";
    for (auto _ : state) {
        state.PauseTiming();
        game.Board().ResetBoard(true);
        auto map = std::make_shared<model::MapData>();
        map->Init(file);
        state.ResumeTiming();
        game.rig.status.ResetPlayers();
        game.Board().SetMapData(map);
        game.rig.status.Create(map->TeamCount(), 0);
        game.Board().SetDeckData(deck, 0);
        game.Board().StartGame();
    }
    if (game.Board().GameMode() < 8) state.SkipWithError("the game did not start");
}

// 保存されたゲーム: read the save file into a fresh save data object and start from it.
void BM_LoadGame(benchmark::State& state) {
    BigGame& game = StartedGame(static_cast<std::int32_t>(state.range(0)));
    const std::string file = (game.rig.folder.Path() / "Save" / "big.dat").string();
    std::filesystem::create_directories(game.rig.folder.Path() / "Save");
    game.Board().RefreshSaveText();
    game.rig.saveData.OutputSaveData(file);
    for (auto _ : state) {
        state.PauseTiming();
        game.Board().ResetBoard(true);
        state.ResumeTiming();
        auto loaded = game.rig.NewSaveData();
        if (!loaded->LoadSaveData(file)) {
            state.SkipWithError("the save does not load");
            break;
        }
        game.Board().StartGame(loaded.get());
    }
    if (game.Board().GameMode() < 8) state.SkipWithError("the saved game did not start");
}

// Army 0's units attack the army 1 units two cells to their right, one pair after another; a
// fresh game is dealt (untimed) when every pair has fought.
void BM_Attack(benchmark::State& state) {
    BigGame& game = StartedGame(static_cast<std::int32_t>(state.range(0)));
    game.Board().ResetBoard(true);
    game.StartGame();
    std::int32_t pair = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::int32_t attacker = -1, target = -1;
        for (int tries = 0; attacker < 0; ++tries) {
            if (pair >= game.map.unitsPerArmy) {
                game.Board().ResetBoard(true);
                game.StartGame();
                pair = 0;
                if (tries > 2 * game.map.unitsPerArmy) break;
            }
            const std::int32_t from = StartCell(game.map, 0, pair);
            const std::int32_t to = StartCell(game.map, 1, pair);
            if (game.Board().Field().Unit(from) && game.Board().Field().Unit(to)) {
                // Units fresh on the field have not got their attack yet.
                game.Board().Field().Unit(from)->myuuAttackAbleFlag(true);
                attacker = from;
                target = to;
            } else {
                ++pair;
            }
        }
        state.ResumeTiming();
        if (attacker < 0 || !game.Board().ExecuteAttack(attacker, target, false)) {
            state.SkipWithError("the attack was refused");
            break;
        }
    }
}

BENCHMARK(BM_FullRedraw)->ArgName("size")->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPictureBytes)->ArgName("size")->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnChange)->ArgName("size")->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Combat13)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveText)->ArgName("size")->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapDetail)->ArgName("size")->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMapBytes)->ArgName("size")->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewGame)->ArgName("size")->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGame)->ArgName("size")->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Attack)->ArgName("size")->Arg(200)->Unit(benchmark::kMillisecond);


}  // namespace
}  // namespace vasq::bench

int main(int argc, char** argv) {
    using namespace vasq::bench;
    const Timings t = RunBenchmarks(argc, argv);
    // Before the program's own statics go, which the games' ends still use; each game ends in
    // its own program folder, where its board writes its window places.
    for (auto& [size, game] : gGames) {
        game->Use();
        game.reset();
    }
    auto sized = [&t](const char* name, int size) { return Find(t, std::string(name) + "/size:" + std::to_string(size)); };
    for (int size : kSizes) {
        const std::string what = "full redraw " + std::to_string(size) + "x" + std::to_string(size) + " vs memcpy";
        if (size == 100 || size == 200) {
            PrintRatioRow(what, sized("BM_FullRedraw", size), sized("BM_CopyPictureBytes", size), 2);
        } else {
            PrintInfoRow(what, sized("BM_FullRedraw", size), "s", sized("BM_CopyPictureBytes", size));
        }
    }
    for (int size : kSizes) {
        const std::string what = "map detail " + std::to_string(size) + "x" + std::to_string(size) +
                                 " (" + std::to_string(4 * UnitsThatFit(size)) + " starts) vs read";
        if (size == 200) {
            PrintRatioRow(what, sized("BM_MapDetail", size), sized("BM_ReadMapBytes", size), 20);
        } else {
            PrintInfoRow(what, sized("BM_MapDetail", size), "s", sized("BM_ReadMapBytes", size));
        }
    }
    // The board alone, on recording windows; the goals are those of the real windows' rows.
    PrintInfoRow("Game開始 200x200, 800 units (board only)", sized("BM_NewGame", 200), "s");
    PrintInfoRow("load save 200x200, 800 units (board only)", sized("BM_LoadGame", 200), "s");
    PrintInfoRow("attack on 200x200 (board only)", sized("BM_Attack", 200), "s");
    PrintLimitRow("save text build+parse+check 4x200 on 100x100", sized("BM_SaveText", 100), 0.0002, "s");
    PrintInfoRow("turn change 200x200 (board only)", sized("BM_TurnChange", 200), "s");
    PrintInfoRow("turn change 100x100 (board only)", sized("BM_TurnChange", 100), "s");
    PrintInfoRow("13-slot combat", Find(t, "BM_Combat13"), "s");
    return 0;
}
