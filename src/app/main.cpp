// Start-up: the splash window, the main window and the program-wide services.

#include <time.h>

#include <cstdio>
#include <memory>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "board/ControlSaveData.h"
#include "board/SpriteMap.h"
#include "net/CClientCommand.h"
#include "net/FConnectionDialog.h"
#include "net/NetworkBridge.h"
#include "net/QtSocket.h"
#include "net/frmConnectionClient.h"
#include "platform/ProgramFolder.h"
#include "ui/IconLoad.h"
#include "ui/MapChoiceWindows.h"
#include "ui/frmAbout.h"
#include "ui/InterfaceFonts.h"
#include "ui/QtBoardWindows.h"
#include "ui/QtHostServices.h"
#include "ui/Random.h"
#include "ui/frmMain.h"
#include "ui/frmSplash.h"

namespace {

// The boxes and dialogs of the main window, its board and the network game; and those of the
// lobby window, which open over it.
std::unique_ptr<vasq::ui::QtHostServices> gHostServices;
std::unique_ptr<vasq::ui::QtHostServices> gLobbyHostServices;
// Makes the board's windows; it outlives the main window, which holds the board.
std::unique_ptr<vasq::ui::QtBoardWindows> gBoardWindows;
// The main window, from start-up to the end of the process.
std::unique_ptr<vasq::ui::frmMain> gMainForm;
// The network client (the main window's CCC) while network play lasts, from "MultiPlay" to the
// unload of the lobby window; and the lobby's modal map list.
std::unique_ptr<vasq::net::CClientCommand> gNetworkClient;
std::unique_ptr<vasq::ui::MapChoiceWindows> gLobbyMapWindows;

// The main window as the network game needs it.
class MainWindowForNetwork : public vasq::net::NetworkMainWindow {
public:
    vasq::board::SpriteMap* gSpriteMap() const override { return Form() ? Form()->gSpriteMap() : nullptr; }
    vasq::model::GlobalStatus* gGlobalStatus() const override {
        return Form() ? Form()->gGlobalStatus() : nullptr;
    }
    vasq::board::ControlSaveData* gControlSaveData() const override {
        return Form() ? Form()->gControlSaveData() : nullptr;
    }
    void SetPanelText(std::string_view key, const std::string& text) override {
        if (Form()) Form()->SetPanelText(key, text);
    }
    void ShowMapInPanel(const vasq::model::MapData& map) override {
        if (Form()) Form()->ShowMapInPanel(map);
    }
    void SetItemEnabled(std::string_view name, bool enabled) override {
        if (Form()) Form()->SetItemEnabled(name, enabled);
    }
    void ResetMenus() override {
        if (Form()) Form()->ResetMenus();
    }

private:
    static vasq::ui::frmMain* Form() { return gMainForm.get(); }
};

MainWindowForNetwork gMainWindowForNetwork;
// The game events of the network client, for as long as there is one.
std::unique_ptr<vasq::net::NetworkBridge> gNetworkBridge;

std::unique_ptr<vasq::net::LobbyWindowPort> CreateLobbyWindow(vasq::net::LobbyClientPort& client) {
    vasq::net::LobbyWindowServices services;
    services.Host = gLobbyHostServices.get();
    services.MapWindows = gLobbyMapWindows.get();
    if (gMainForm->gControlSaveData() != nullptr) {
        services.SaveContext = gMainForm->gControlSaveData()->Context();
    }
    services.GiveWindowIcon = [](QWidget& window) { vasq::ui::SetFormIcon(window, -1); };
    services.VersionMajor = vasq::ui::frmAbout::kVersionMajor;
    services.VersionMinor = vasq::ui::frmAbout::kVersionMinor;
    services.VersionRevision = vasq::ui::frmAbout::kVersionRevision;
    auto window = std::make_unique<vasq::net::frmConnectionClient>(client, std::move(services));
    gLobbyHostServices->SetOwner(window.get());
    return window;
}

// "MultiPlay": the client reads its settings and opens the lobby window.
void StartNetworkPlay() {
    if (gNetworkClient) return;
    vasq::net::CClientCommand::Services services;
    services.host = gLobbyHostServices.get();
    services.lobbyWindow = &CreateLobbyWindow;
    services.socket = [] { return std::make_unique<vasq::net::QtSocket>(); };
    services.connectionDialog = [](vasq::net::TCLIENT_INFO& record, QWidget* owner) {
        vasq::net::FConnectionDialog dialog(*gLobbyHostServices, owner);
        vasq::ui::SetFormIcon(dialog, -1);
        return dialog.ModalDialogShow(record);
    };
    gNetworkClient = std::make_unique<vasq::net::CClientCommand>(std::move(services));
    // One bridge for the whole run: a client whose release is still pending may raise events.
    if (!gNetworkBridge) {
        gNetworkBridge = std::make_unique<vasq::net::NetworkBridge>(gMainWindowForNetwork, *gHostServices);
    }
    gNetworkBridge->SetClient(gNetworkClient.get());
    vasq::net::CClientCommand::Events events;
    gNetworkBridge->Attach(events);
    events.Connect = [] { gMainForm->CCC_Connect(); };
    events.ConnectClose = [] { gMainForm->CCC_ConnectClose(); };
    events.Unloaded = [] {
        gMainForm->CCC_Unloaded();
        // Released from the event loop, never from inside the client's own call; the client
        // itself waits for any of its calls still on the stack.
        vasq::net::CClientCommand* ended = gNetworkClient.get();
        QMetaObject::invokeMethod(qApp, [ended] {
            if (gNetworkClient.get() != ended) return;
            // A network game left on the board sends nothing from now on.
            if (gMainForm->gSpriteMap() != nullptr) gMainForm->gSpriteMap()->SetNetworkPort(nullptr);
            // The client's events lead to the bridge until the client has gone.
            gNetworkBridge->SetClient(nullptr);
            vasq::net::CClientCommand::Release(std::move(gNetworkClient));
        }, Qt::QueuedConnection);
    };
    gNetworkClient->SetEvents(std::move(events));
    // The board sends the local player's commands and turn ends through the client.
    if (gMainForm->gSpriteMap() != nullptr) gMainForm->gSpriteMap()->SetNetworkPort(gNetworkClient.get());
}

void Main() {
    auto splash = std::make_unique<vasq::ui::frmSplash>();
    splash->ShowNow();

    gBoardWindows = std::make_unique<vasq::ui::QtBoardWindows>();
    gMainForm = std::make_unique<vasq::ui::frmMain>(*gHostServices, gBoardWindows.get());
    gHostServices->SetOwner(gMainForm.get());
    gBoardWindows->SetMainWindow(*gMainForm);
    gLobbyMapWindows = std::make_unique<vasq::ui::MapChoiceWindows>();
    gMainForm->SetNetworkPlayStarter(&StartNetworkPlay);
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
    gLobbyHostServices = std::make_unique<vasq::ui::QtHostServices>();

    Main();
    QuitWhenIdleIfAsked();
    const int result = QApplication::exec();

    // Its destruction unloads the lobby window and writes the client settings.
    if (gMainForm && gMainForm->gSpriteMap() != nullptr) gMainForm->gSpriteMap()->SetNetworkPort(nullptr);
    if (gNetworkBridge) gNetworkBridge->SetClient(nullptr);
    vasq::net::CClientCommand::Release(std::move(gNetworkClient));
    gMainForm.reset();
    gLobbyMapWindows.reset();
    gBoardWindows.reset();
    gHostServices.reset();
    gLobbyHostServices.reset();
    return result;
}
