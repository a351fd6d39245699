// Peak memory of a 200 x 200 game of four armies of 200 units: start, a turn change, an attack
// and a restart from its save, in a process of its own so nothing else counts.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchTable.h"
#include "bench/BenchWorld.h"

namespace vasq::bench {
namespace {

void BM_PeakMemory200(benchmark::State& state) {
    BigGame game(200, 200);
    for (auto _ : state) {
        game.StartGame();
        game.Board().NextTurn(false, false);
        game.Board().ExecuteAttack(StartCell(game.map, 0, 0), StartCell(game.map, 1, 0), false);
        const std::string file = (game.rig.folder.Path() / "big.dat").string();
        game.Board().RefreshSaveText();
        game.rig.saveData.OutputSaveData(file);
        auto loaded = game.rig.NewSaveData();
        if (loaded->LoadSaveData(file)) game.Board().StartGame(loaded.get());
        game.Board().ResetBoard(true);
    }
    state.counters["peak_MB"] = PeakMemoryBytes() / 1e6;
}

BENCHMARK(BM_PeakMemory200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vasq::bench

int main(int argc, char** argv) {
    using namespace vasq::bench;
    RunBenchmarks(argc, argv);
    PrintInfoRow("peak memory of a 200x200 game (board only)", PeakMemoryBytes(), "MB");
    return 0;
}
