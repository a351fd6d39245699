// Start-up: the splash window, the main window and the program-wide services.

#include <time.h>

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/NetworkPlay.h"
#include "platform/ProgramFolder.h"
#include "ui/InterfaceFonts.h"
#include "ui/QtBoardWindows.h"
#include "ui/QtHostServices.h"
#include "ui/Random.h"
#include "ui/frmMain.h"
#include "ui/frmSplash.h"

namespace {

// The program-wide objects, made by Main and destroyed in reverse order.
struct Program {
    // The boxes and dialogs of the main window, its board and the network game; and those of the
    // lobby window, which open over it.
    vasq::ui::QtHostServices hostServices;
    vasq::ui::QtHostServices lobbyHostServices;
    // Makes the board's windows; it outlives the main window, which holds the board.
    std::unique_ptr<vasq::ui::QtBoardWindows> boardWindows;
    // The main window, from start-up to the end of the process.
    std::unique_ptr<vasq::ui::frmMain> mainForm;
    // Ends before the main window: its end unloads the lobby window and writes the client
    // settings.
    std::unique_ptr<vasq::app::NetworkPlay> networkPlay;
};

void Main(Program& program) {
    auto splash = std::make_unique<vasq::ui::frmSplash>();
    splash->ShowNow();

    program.boardWindows = std::make_unique<vasq::ui::QtBoardWindows>();
    program.mainForm = std::make_unique<vasq::ui::frmMain>(program.hostServices, program.boardWindows.get());
    vasq::ui::frmMain& mainForm = *program.mainForm;
    program.hostServices.SetOwner(&mainForm);
    program.boardWindows->SetMainWindow(mainForm);
    vasq::app::NetworkPlay::Options networkOptions;
    networkOptions.lobbyHost = &program.lobbyHostServices;
    program.networkPlay =
        std::make_unique<vasq::app::NetworkPlay>(mainForm, program.hostServices, std::move(networkOptions));
    mainForm.SetNetworkPlayStarter([&program] { program.networkPlay->Start(); });
    // The unload step released the board; its windows went with it.
    QObject::connect(&mainForm, &vasq::ui::frmMain::Unloaded,
                     [&program] { program.boardWindows->link().board = nullptr; });
    // The program ends with its main window, whatever other window is still open.
    QObject::connect(&mainForm, &vasq::ui::frmMain::Unloaded, qApp, &QCoreApplication::quit);
    mainForm.MDIForm_Load();
    // The board made its windows in its constructor; from now on their events reach it.
    program.boardWindows->link().board = mainForm.gSpriteMap();
    mainForm.show();

    splash.reset();
    // Windows made so far took their icons from the unseeded sequence.
    vasq::ui::Randomize();
}

// With VASQ_QUIT_WHEN_IDLE set (by the start-up benchmark) the program writes the monotonic
// clock once the main window has been painted for the first time, "idle" and the nanoseconds,
// and quits as its close command would.
class FirstPaintClock : public QObject {
public:
    FirstPaintClock(vasq::ui::frmMain& mainForm, QObject* parent) : QObject(parent), mainForm_(mainForm) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !widget || widget->window() != &mainForm_) return false;
        qApp->removeEventFilter(this);
        // Queued: it runs once the whole window has been painted and put on the screen.
        QMetaObject::invokeMethod(this, [this] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("idle %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            mainForm_.close();
        }, Qt::QueuedConnection);
        return false;
    }

private:
    vasq::ui::frmMain& mainForm_;
};

void QuitWhenIdleIfAsked(vasq::ui::frmMain& mainForm) {
    if (!qEnvironmentVariableIsSet("VASQ_QUIT_WHEN_IDLE")) return;
    qApp->installEventFilter(new FirstPaintClock(mainForm, qApp));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vasq"));
    QApplication::setQuitOnLastWindowClosed(false);
    vasq::platform::SetProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    vasq::ui::InstallInterfaceFonts();
    // Qt's own dialogs (file dialogs, standard buttons) speak Japanese like the rest of the game.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }

    auto program = std::make_unique<Program>();
    Main(*program);
    QuitWhenIdleIfAsked(*program->mainForm);
    const int result = QApplication::exec();
    program.reset();
    return result;
}
