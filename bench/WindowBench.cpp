// The player's steps through the real windows: the main window with its menus and the board's
// Qt windows on the offscreen platform, only message boxes and file dialogs answered. A step is
// timed from its menu command (or its confirmed click) until every window has handled the
// events it caused, repaints included. On a 200 x 200 map with four armies of 200 units:
// Game開始 from the set-up menu (the first game of a process, in fresh processes, and a later
// game), loading a saved game, an attack and a turn end; and the peak memory of a whole game,
// in a process of its own.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "bench/BenchTable.h"
#include "bench/BenchWorld.h"
#include "board/SpriteMap.h"
#include "model/MapList.h"
#include "model/UnitInformation.h"
#include "platform/ProgramFolder.h"
#include "ui/InterfaceFonts.h"
#include "ui/QtBoardWindows.h"
#include "ui/QtHostServices.h"
#include "ui/frmMain.h"

extern char** environ;

namespace vasq::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kSize = 200;
constexpr std::int32_t kUnitsPerArmy = 200;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Lets every window handle what a step caused: posted events, layouts and repaints.
void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

// The real host services, except that boxes are answered OK (Yes when asked Yes/No) and file
// dialogs with the next prepared answer; every box prompt is kept.
class AnsweringHost : public ui::QtHostServices {
public:
    board::MsgAnswer MsgBox(const board::MsgBoxRequest& box) override {
        prompts.push_back(box.prompt);
        return box.buttons == board::MsgButtons::YesNoCancel || box.buttons == board::MsgButtons::YesNo
                   ? board::MsgAnswer::Yes
                   : board::MsgAnswer::OK;
    }
    std::string ShowFileDialog(board::FileDialogKind, const board::FileDialogRequest&) override {
        if (files.empty()) return {};
        std::string file = files.front();
        files.pop_front();
        return file;
    }

    std::vector<std::string> prompts;
    std::deque<std::string> files;
};

class Program;
bool StartAGame(Program& program);

// The program as it runs: a program folder with the shipped strips, the icon library, the map
// "Big200" and the computer decks; the main window loaded and shown, the board's windows made by
// the Qt window factory.
class Program {
public:
    Program() : game_(kSize, kUnitsPerArmy) {
        fs::copy_file(fs::path(VASQ_PROGRAM_DIR) / "Vasq_Unit.icl", Folder() / "Vasq_Unit.icl",
                      fs::copy_options::overwrite_existing);
        game_.rig.WriteDeck("player.deck", BigDeck(game_.map.layout.maxSummonUnit));
        main_ = std::make_unique<ui::frmMain>(host_, &windows_);
        windows_.SetMainWindow(*main_);
        main_->MDIForm_Load();
        windows_.link().board = main_->gSpriteMap();
        main_->show();
        Settle();
    }
    ~Program() {
        main_->close();
        main_.reset();
    }

    const fs::path& Folder() const { return game_.rig.folder.Path(); }
    ui::frmMain& Main() { return *main_; }
    board::SpriteMap& Board() { return *main_->gSpriteMap(); }
    AnsweringHost& Host() { return host_; }
    const BigMap& Map() const { return game_.map; }

    // false when the item cannot be reached (hidden or disabled, itself or a menu above it).
    bool Choose(const char* item) {
        QAction* action = main_->MenuItem(item);
        if (!action || !main_->Reachable(action)) return false;
        action->trigger();
        return true;
    }

    // シングルプレイ, the map chosen in the map list, the player's deck through its dialog: the
    // set-up menu's Game開始 is ready.
    bool SetUp() {
        if (!Choose("mnuFileNewSingle") || !Choose("mnuOperateMap") || !main_->mvarmlMapdisplay()) return false;
        main_->mvarmlMapdisplay()->Mapdecide(game_.mapName);
        host_.files.push_back((Folder() / "player.deck").string());
        if (!Choose("mnuOperateDeck")) return false;
        Settle();
        return main_->ItemEnabled("mnuOperateStart");
    }
    std::int32_t CurrentArmy() const { return main_->gGlobalStatus()->TrunCount() % 4; }
    bool AllArmiesShown() const {
        for (const QMdiSubWindow* child : main_->MdiArea()->subWindowList()) {
            if (child->isVisible() && child->windowTitle() == QStringLiteral("全軍の情報")) return true;
        }
        return false;
    }
    bool Playing() const { return main_->gSpriteMap()->GameMode() >= board::cmIdle; }

    // Seconds of the set-up menu's Game開始; -1 when the game did not start.
    __attribute__((noinline)) double TimeGameStart() {
        const double start = Now();
        if (!Choose("mnuOperateStart")) return -1;
        Settle();
        const double seconds = Now() - start;
        return Playing() ? seconds : -1;
    }
    // ゲーム終了, its question answered OK.
    bool EndGame() {
        if (!Choose("mnuGameGameEnd")) return false;
        Settle();
        return Board().GameMode() == board::cmNoGame;
    }
    bool Save(const std::string& file) {
        host_.files.push_back(file);
        return Choose("mnuGameSave") && fs::exists(file);
    }
    // 保存されたゲーム, its dialog answered with the file; -1 when the game did not start.
    __attribute__((noinline)) double TimeLoad(const std::string& file) {
        host_.files.push_back(file);
        const double start = Now();
        if (!Choose("mnuFileOpen")) return -1;
        Settle();
        const double seconds = Now() - start;
        return Playing() ? seconds : -1;
    }

    // A left click at the middle of a cell of the map picture (33 pixels a cell, odd rows half
    // a cell to the right), as the map window passes it on.
    void Click(std::int32_t cell) {
        const std::int32_t row = cell / kSize;
        const std::int32_t column = cell % kSize;
        Board().picMapDisplay_MouseUp(1, 0, static_cast<float>(column * 33 + (row % 2) * 16 + 17),
                                      static_cast<float>(row * 33 + 17));
    }

    // The next pair of the current army's unit and an enemy unit two cells to its right, the
    // attacker selected and the attack mode chosen through the menu; false when no pair is left.
    bool PrepareAttack() {
        const std::int32_t army = CurrentArmy();
        const std::int32_t enemy = army ^ 1;
        for (; nextPair_ < game_.map.unitsPerArmy; ++nextPair_) {
            const std::int32_t from = StartCell(game_.map, army, nextPair_);
            const std::int32_t to = StartCell(game_.map, enemy, nextPair_);
            const board::UnitRef attacker = Board().Field().Unit(from);
            if (!attacker || !Board().Field().Unit(to)) continue;
            // Units fresh on the field have not got their attack yet.
            attacker->myuuAttackAbleFlag(true);
            if (attacker->myuuRestMovePoint() < 1) attacker->myuuRestMovePoint(1);
            if (Board().GameMode() != board::cmIdle) Board().SetMode(board::cmIdle);
            Click(from);
            if (!Choose("mnuOpeAttack")) return false;
            Settle();
            attackTarget_ = to;
            ++nextPair_;
            return Board().GameMode() == board::cmAttack;
        }
        return false;
    }
    // The confirmed click on the prepared target; -1 when no combat was fought, 0 when the
    // target was out of every participant's reach (the player is told so and nothing changes).
    __attribute__((noinline)) double TimeAttack() {
        const std::size_t boxes = host_.prompts.size();
        const double start = Now();
        Click(attackTarget_);
        Settle();
        const double seconds = Now() - start;
        if (host_.prompts.size() != boxes + 1) return -1;
        if (host_.prompts.back() == "攻撃可能な目標が存在しません。") return 0;
        return host_.prompts.back() == "この範囲で戦闘を開始します。" ? seconds : -1;
    }
    void RestartPairs() { nextPair_ = 1; }

    // The next attack that finds a target; a fresh game (untimed) when every pair has fought.
    double TimeNextAttack() {
        for (int games = 0; games < 2; ++games) {
            while (PrepareAttack()) {
                const double seconds = TimeAttack();
                if (seconds != 0) return seconds;
            }
            if (!StartAGame(*this)) return -1;
            RestartPairs();
        }
        return -1;
    }

    // ターン終了; -1 when the turn did not pass.
    __attribute__((noinline)) double TimeTurnEnd() {
        const std::int32_t turn = CurrentArmy();
        const double start = Now();
        if (!Choose("mnuGameTurnEnd")) return -1;
        Settle();
        const double seconds = Now() - start;
        return CurrentArmy() != turn ? seconds : -1;
    }

private:
    BigGame game_;
    AnsweringHost host_;
    ui::QtBoardWindows windows_;
    std::unique_ptr<ui::frmMain> main_;
    // Slot 0 is the Master: a fallen Master would end its army.
    std::int32_t nextPair_ = 1;
    std::int32_t attackTarget_ = -1;
};

std::unique_ptr<Program> gProgram;

Program& TheProgram() {
    if (!gProgram) gProgram = std::make_unique<Program>();
    return *gProgram;
}

// Brings the program to a running game (after any earlier one ended).
bool StartAGame(Program& program) {
    if (program.Playing() && !program.EndGame()) return false;
    return program.SetUp() && program.TimeGameStart() >= 0;
}

template <typename Step>
void Measure(benchmark::State& state, Step step) {
    for (auto _ : state) {
        const double seconds = step();
        if (seconds < 0) {
            state.SkipWithError("the step did not do what the player asked");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// A later game: the earlier one ended through ゲーム終了, the set-up made again (untimed).
void BM_GameStartLater(benchmark::State& state) {
    Program& program = TheProgram();
    if (!StartAGame(program)) {
        state.SkipWithError("no first game");
        return;
    }
    Measure(state, [&] {
        if (!program.EndGame() || !program.SetUp()) return -1.0;
        return program.TimeGameStart();
    });
}

void BM_LoadGame(benchmark::State& state) {
    Program& program = TheProgram();
    const std::string file = (program.Folder() / "Save" / "big.dat").string();
    fs::create_directories(program.Folder() / "Save");
    if (!StartAGame(program) || !program.Save(file)) {
        state.SkipWithError("no game to save");
        return;
    }
    Measure(state, [&] {
        if (!program.EndGame()) return -1.0;
        return program.TimeLoad(file);
    });
}

void BM_Attack(benchmark::State& state) {
    Program& program = TheProgram();
    if (!StartAGame(program)) {
        state.SkipWithError("no game");
        return;
    }
    program.RestartPairs();
    Measure(state, [&] { return program.TimeNextAttack(); });
}

// The same with the all-armies window open (shown through the window menu), as a player may
// keep it: every attack rewrites the rows that changed.
void BM_AttackAllArmiesShown(benchmark::State& state) {
    Program& program = TheProgram();
    if (!StartAGame(program) || !program.Choose("mnuWindowAllStatus") || !program.AllArmiesShown()) {
        state.SkipWithError("no game");
        return;
    }
    Settle();
    program.RestartPairs();
    Measure(state, [&] {
        const double seconds = program.TimeNextAttack();
        // A fresh game (every pair fought) opens with the window hidden again.
        if (!program.AllArmiesShown() && !program.Choose("mnuWindowAllStatus")) return -1.0;
        return seconds;
    });
}

void BM_TurnEnd(benchmark::State& state) {
    Program& program = TheProgram();
    if (!StartAGame(program)) {
        state.SkipWithError("no game");
        return;
    }
    Measure(state, [&] { return program.TimeTurnEnd(); });
}

BENCHMARK(BM_GameStartLater)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Attack)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttackAllArmiesShown)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnEnd)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// --- Steps that need a process of their own ---

// The first game of the process: set-up (untimed) and Game開始. Prints "first <seconds>".
int FirstGame() {
    Program program;
    if (!program.SetUp()) return 1;
    const double seconds = program.TimeGameStart();
    std::printf("first %.9f\n", seconds);
    return seconds < 0 ? 1 : 0;
}

// A whole game through the windows: start, every window shown, an attack, a turn end round,
// a save, game end, a load of the save, and game end again. Prints "peak <bytes>".
int WholeGame() {
    Program program;
    const std::string file = (program.Folder() / "whole.dat").string();
    bool ok = StartAGame(program) && program.Choose("mnuWindowAllStatus") && program.Choose("mnuWindowCombat");
    Settle();
    ok = ok && program.TimeNextAttack() > 0;
    for (int turn = 0; ok && turn < 4; ++turn) ok = program.TimeTurnEnd() >= 0;
    ok = ok && program.Save(file) && program.EndGame() && program.TimeLoad(file) >= 0 && program.EndGame();
    std::printf("peak %.0f\n", PeakMemoryBytes());
    return ok ? 0 : 1;
}

// Runs this program again with the argument; the number after the word in its output, or -1.
double RunSelf(const std::string& argument, const std::string& word) {
    const std::string self = fs::canonical("/proc/self/exe").string();
    int ends[2];
    if (pipe(ends) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; spawned == 0 && (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    const auto at = output.find(word + " ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::stod(output.substr(at + word.size() + 1));
}

double Median(std::vector<double> samples) {
    if (samples.empty()) return -1;
    std::sort(samples.begin(), samples.end());
    if (samples.front() < 0) return -1;
    return samples[samples.size() / 2];
}

}  // namespace
}  // namespace vasq::bench

int main(int argc, char** argv) {
    using namespace vasq::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on every window shown are no part of the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication application(argc, argv);
    vasq::ui::InstallInterfaceFonts();
    if (argc > 1 && std::strcmp(argv[1], "--first-game") == 0) return FirstGame();
    if (argc > 1 && std::strcmp(argv[1], "--whole-game") == 0) return WholeGame();

    const Timings t = RunBenchmarks(argc, argv);
    // Before the program's own statics go.
    gProgram.reset();
    std::vector<double> firstGames;
    for (int run = 0; run < 5; ++run) firstGames.push_back(RunSelf("--first-game", "first"));
    const double peak = RunSelf("--whole-game", "peak");

    auto manual = [&t](const char* name, int iterations) {
        return Find(t, std::string(name) + "/iterations:" + std::to_string(iterations) + "/manual_time");
    };
    PrintLimitRow("Game開始 200x200, 800 units, first game (windows)", Median(firstGames), 0.15, "s");
    PrintLimitRow("Game開始 200x200, 800 units, later game (windows)", manual("BM_GameStartLater", 10), 0.1, "s");
    PrintLimitRow("load save 200x200, 800 units (windows)", manual("BM_LoadGame", 10), 0.1, "s");
    PrintLimitRow("attack on 200x200, confirmed click (windows)", manual("BM_Attack", 100), 0.01, "s");
    PrintInfoRow("attack, all-armies window open (windows)", manual("BM_AttackAllArmiesShown", 100), "s");
    PrintLimitRow("turn end with its repaints 200x200 (windows)", manual("BM_TurnEnd", 200), 0.001, "s");
    PrintLimitRow("peak memory of a whole 200x200 game (windows)", peak, 230e6, "MB");
    return 0;
}
