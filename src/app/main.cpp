// Start-up: the splash window, the main window and the program-wide services.

#include <time.h>

#include <cstdio>
#include <memory>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/ProgramFolder.h"
#include "ui/InterfaceFonts.h"
#include "ui/QtBoardWindows.h"
#include "ui/QtHostServices.h"
#include "ui/Random.h"
#include "ui/frmMain.h"
#include "ui/frmSplash.h"

namespace {

std::unique_ptr<vasq::ui::QtHostServices> gHostServices;
// Makes the board's windows; it outlives the main window, which holds the board.
std::unique_ptr<vasq::ui::QtBoardWindows> gBoardWindows;
// The main window, from start-up to the end of the process.
std::unique_ptr<vasq::ui::frmMain> gMainForm;

void Main() {
    auto splash = std::make_unique<vasq::ui::frmSplash>();
    splash->ShowNow();

    gBoardWindows = std::make_unique<vasq::ui::QtBoardWindows>();
    gMainForm = std::make_unique<vasq::ui::frmMain>(*gHostServices, gBoardWindows.get());
    gBoardWindows->SetMainWindow(*gMainForm);
    // The unload step released the board; its windows went with it.
    QObject::connect(gMainForm.get(), &vasq::ui::frmMain::Unloaded,
                     [] { gBoardWindows->link().board = nullptr; });
    // The program ends with its main window, whatever other window is still open.
    QObject::connect(gMainForm.get(), &vasq::ui::frmMain::Unloaded, qApp, &QCoreApplication::quit);
    gMainForm->MDIForm_Load();
    // The board made its windows in its constructor; from now on their events reach it.
    gBoardWindows->link().board = gMainForm->gSpriteMap();
    gMainForm->show();

    splash.reset();
    // Windows made so far took their icons from the unseeded sequence.
    vasq::ui::Randomize();
}

// With VASQ_QUIT_WHEN_IDLE set (by the start-up benchmark) the program writes the monotonic
// clock at its first idle moment after start-up, "idle" and the nanoseconds, and quits as its
// close command would.
void QuitWhenIdleIfAsked() {
    if (!qEnvironmentVariableIsSet("VASQ_QUIT_WHEN_IDLE")) return;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [connection] {
        QObject::disconnect(*connection);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("idle %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        gMainForm->close();
    });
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
    gHostServices = std::make_unique<vasq::ui::QtHostServices>();

    Main();
    QuitWhenIdleIfAsked();
    const int result = QApplication::exec();

    gMainForm.reset();
    gBoardWindows.reset();
    gHostServices.reset();
    return result;
}
