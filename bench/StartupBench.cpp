// Start-up of the program to the first paint of its main window, against a Qt program that
// shows a main window with one menu and one Japanese label in the interface font. Both run as
// fresh processes on the offscreen platform; each reports the monotonic clock once its main
// window has been painted, and the time counts from just before the process was spawned. The
// program timed is the one of the build this benchmark belongs to (its "bin" folder beside the
// benchmark's folder).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "bench/BenchTable.h"
#include "ui/InterfaceFonts.h"

extern char** environ;

namespace vasq::bench {
namespace {

namespace fs = std::filesystem;

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Seconds from the spawn of the program to the idle moment it reports; -1 when it reports none.
double TimeToIdle(const std::string& program, const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen", "VASQ_QUIT_WHEN_IDLE=1"};
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0) environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const long long start = MonotonicNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    const auto at = output.find("idle ");
    if (at == std::string::npos) return -1;
    return static_cast<double>(std::stoll(output.substr(at + 5)) - start) / 1e9;
}

std::string gSelf;

// The program folder of this benchmark's build.
fs::path BuiltProgramFolder() { return fs::path(gSelf).parent_path().parent_path() / "bin"; }

// The program copied with its assets into a temporary program folder, so that its settings
// file and saves stay out of the build.
struct ProgramCopy {
    ProgramCopy() {
        folder = fs::temp_directory_path() / ("vasq-bench-" + std::to_string(getpid()));
        fs::create_directories(folder);
        fs::copy(BuiltProgramFolder(), folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ~ProgramCopy() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string Program() const { return (folder / "vasq").string(); }
    fs::path folder;
};

// Each iteration starts the program and the baseline window one after the other, so that both
// meet the same load on a shared machine; the baseline's time is the counter "baseline_s".
void BM_StartProgram(benchmark::State& state) {
    static ProgramCopy copy;
    double baselineTotal = 0;
    for (auto _ : state) {
        const double baseline = TimeToIdle(gSelf, {"--baseline-window"});
        const double seconds = TimeToIdle(copy.Program(), {});
        if (seconds < 0 || baseline < 0) {
            state.SkipWithError("a program reported no first paint");
            break;
        }
        baselineTotal += baseline;
        state.SetIterationTime(seconds);
    }
    state.counters["baseline_s"] = benchmark::Counter(baselineTotal, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_StartProgram)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The baseline program: one menu, one Japanese label in the interface font.
int BaselineWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    ui::InstallInterfaceFonts();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vasq"));
    window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"))->addAction(QStringLiteral("終了(&X)"));
    auto* label = new QLabel(QStringLiteral("準備完了"), &window);
    label->setFont(QFont(ui::kPGothicFamily, ui::kDefaultPointSize));
    window.setCentralWidget(label);
    window.resize(667, 500);
    window.show();
    // As the program does: the clock once the main window has been painted.
    class FirstPaintClock : public QObject {
    public:
        explicit FirstPaintClock(QWidget& window) : window_(window) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() != QEvent::Paint || !widget || widget->window() != &window_) return false;
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [] {
                std::printf("idle %lld\n", MonotonicNanoseconds());
                std::fflush(stdout);
                QCoreApplication::quit();
            }, Qt::QueuedConnection);
            return false;
        }

    private:
        QWidget& window_;
    } clock(window);
    application.installEventFilter(&clock);
    return QApplication::exec();
}

}  // namespace
}  // namespace vasq::bench

int main(int argc, char** argv) {
    using namespace vasq::bench;
    if (argc > 1 && std::strcmp(argv[1], "--baseline-window") == 0) return BaselineWindow(argc, argv);
    gSelf = fs::canonical("/proc/self/exe").string();
    const Timings t = RunBenchmarks(argc, argv);
    const std::string name = "BM_StartProgram/iterations:20/manual_time";
    PrintRatioRow("start to first paint vs one-label Qt window", Find(t, name), Find(t, name + "#baseline_s"), 1.3);
    return 0;
}
