// Network play over loopback TCP against the test lobby server: two machines, each with its own
// board, game status, save data and real network client. Measured: a game command from the
// sender's board to applied on both machines, and a turn hand-over ("/turn" relayed, the turn
// changing on both machines, the change text of the machine whose turn begins taken over by
// the other). The figures are medians of the single round trips.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <QApplication>

#include "bench/BenchTable.h"
#include "board/GameCommand.h"
#include "net/GameTable.h"
#include "ui/InterfaceFonts.h"

namespace vasq::bench {
namespace {

using board::GameCommand;
using net::test::Machine;
using net::test::Table;
using testsupport::LobbyServer;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> samples) {
    if (samples.empty()) return -1;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// Ann (Blue) and Bob (Red) playing on "Two", a Knight of each on the field; Ann's turn.
class Game {
public:
    Game()
        : ann_(table_.Add("Ann", {vasq::test::kKnight})), bob_(table_.Add("Bob", {vasq::test::kKnight})) {
        const std::vector<Machine*> both = {&ann_, &bob_};
        ready_ = table_.OpenRoom("bench", both) && table_.Start(both) && Relay(GameCommand::Summon(1, 1)) > 0 &&
                 HandOver() > 0 && Relay(GameCommand::Summon(1, 18)) > 0 && HandOver() > 0;
    }

    bool Ready() const { return ready_; }
    Machine& Sender() { return ann_.Board().CurrentTeam() == 0 ? ann_ : bob_; }
    bool UnitOnBothAt(std::int32_t cell) {
        return ann_.Board().Field().Unit(cell) && bob_.Board().Field().Unit(cell);
    }

    // Seconds from the sender's command to applied on both machines; -1 when it was refused,
    // never came back, or left the machines apart.
    double Relay(const GameCommand& command) {
        const int annBefore = ann_.commands;
        const int bobBefore = bob_.commands;
        const double start = Now();
        if (!Sender().Board().Execute(command, false)) return -1;
        if (!LobbyServer::PumpUntil([&] { return ann_.commands != annBefore && bob_.commands != bobBefore; })) {
            return -1;
        }
        const double seconds = Now() - start;
        return InStep() ? seconds : -1;
    }

    // Seconds from the end of the sender's turn to the change text taken over by the other
    // machine; -1 when it does not arrive or leaves the machines apart.
    double HandOver() {
        Machine& sender = Sender();
        Machine& other = &sender == &ann_ ? bob_ : ann_;
        const int senderTurns = sender.turns;
        const int otherTurns = other.turns;
        const int changes = sender.changes;
        const double start = Now();
        sender.Board().SetMode(board::cmTurnEnd);
        if (!LobbyServer::PumpUntil([&] {
                return sender.turns != senderTurns && other.turns != otherTurns && sender.changes != changes;
            })) {
            return -1;
        }
        const double seconds = Now() - start;
        return InStep() && &Sender() == &other ? seconds : -1;
    }

private:
    // Both boards hold the same game and no box came up.
    bool InStep() {
        return ann_.rig.host.boxes.empty() && bob_.rig.host.boxes.empty() && ann_.SaveText() == bob_.SaveText();
    }

    Table table_{LobbyServer::Delivery::Whole};
    Machine& ann_;
    Machine& bob_;
    bool ready_ = false;
};

// One timed round trip per iteration (seconds, or -1 when it failed); the counter "median_s" is
// their median.
template <typename RoundTrip>
void Measure(benchmark::State& state, RoundTrip roundTrip) {
    Game game;
    if (!game.Ready()) {
        state.SkipWithError("the network game did not start");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        const double seconds = roundTrip(game);
        if (seconds < 0) {
            state.SkipWithError("a step was not applied alike on both machines");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    state.counters["median_s"] = Median(samples);
}

// The player whose turn it is moves his Knight one cell (back again in his next turn) and
// repairs it four times (free, as it is unhurt); then the turn goes over, outside the timing.
void BM_RelayCommand(benchmark::State& state) {
    // Each Knight's cell, then the cell it moves to next: Blue's between 1 and 2, Red's between
    // 18 and 13.
    std::int32_t cells[2][2] = {{1, 2}, {18, 13}};
    int step = 0;
    Measure(state, [&](Game& game) {
        std::int32_t* cell = cells[game.Sender().Board().CurrentTeam()];
        const bool move = step == 0;
        const double seconds = game.Relay(move ? GameCommand::Move(cell[0], cell[1]) : GameCommand::Heal(cell[0]));
        if (move) std::swap(cell[0], cell[1]);
        if (!game.UnitOnBothAt(cell[0])) return -1.0;
        if (++step == 5) {
            step = 0;
            if (game.HandOver() < 0) return -1.0;
        }
        return seconds;
    });
}

void BM_RelayTurnHandOver(benchmark::State& state) {
    Measure(state, [](Game& game) { return game.HandOver(); });
}

BENCHMARK(BM_RelayCommand)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelayTurnHandOver)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vasq::bench

int main(int argc, char** argv) {
    using namespace vasq::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    vasq::ui::InstallInterfaceFonts();
    const Timings t = RunBenchmarks(argc, argv);
    PrintLimitRow("relayed command, 2 machines (median)",
                  Find(t, "BM_RelayCommand/iterations:500/manual_time#median_s"), 0.002, "ms");
    PrintInfoRow("turn hand-over with change text (median)",
                 Find(t, "BM_RelayTurnHandOver/iterations:200/manual_time#median_s"), "ms");
    return 0;
}
