/*
 * Connects the main window, the board, the network bridge and the network client for one session
 * of network play at a time. Start builds the client, gives it to the bridge, sets its event
 * handlers and last makes the bridge the board's network port; ShutDown undoes these links before
 * it releases the client. The client asks for its lobby window through CreateLobbyWindow. The
 * session is active while client_ is set, which both Start and ShutDown test first, so a repeated
 * call does nothing.
 */
#include "app/NetworkPlay.h"

#include "board/ControlSaveData.h"
#include "board/SpriteMap.h"
#include "net/FConnectionDialog.h"
#include "net/QtSocket.h"
#include "net/frmConnectionClient.h"
#include "ui/IconLoad.h"
#include "ui/MapChoiceWindows.h"
#include "ui/QtHostServices.h"
#include "ui/frmAbout.h"
#include "ui/frmMain.h"

namespace vasq::app {

// The main window as the network game needs it.
class NetworkPlay::MainWindowForNetwork : public net::NetworkMainWindow {
public:
    explicit MainWindowForNetwork(ui::frmMain& form) : form_(form) {}

    // Asks the form at each call and keeps no pointer, so a board the form has since released is
    // not handed out.
    board::SpriteMap* gSpriteMap() const override { return form_.gSpriteMap(); }
    model::GlobalStatus* gGlobalStatus() const override { return form_.gGlobalStatus(); }
    board::ControlSaveData* gControlSaveData() const override { return form_.gControlSaveData(); }
    void SetPanelText(std::string_view key, const std::string& text) override {
        form_.SetPanelText(key, text);
    }
    void ShowMapInPanel(const model::MapData& map) override { form_.ShowMapInPanel(map); }
    void SetItemEnabled(std::string_view name, bool enabled) override {
        form_.SetItemEnabled(name, enabled);
    }
    void ResetMenus() override { form_.ResetMenus(); }
    // Runs the same form method as the Connect event set in Start.
    void ShowConnected() override { form_.CCC_Connect(); }

private:
    ui::frmMain& form_;
};

// The bridge is built on *mainWindow_, so mainWindow_ must stay declared before bridge_ in the
// class.
NetworkPlay::NetworkPlay(ui::frmMain& mainForm, board::HostServices& host, Options options)
    : mainForm_(mainForm),
      lobbyHost_(options.lobbyHost ? static_cast<board::HostServices&>(*options.lobbyHost) : host),
      options_(std::move(options)),
      mainWindow_(std::make_unique<MainWindowForNetwork>(mainForm)),
      lobbyMapWindows_(std::make_unique<ui::MapChoiceWindows>()),
      bridge_(std::make_unique<net::NetworkBridge>(*mainWindow_, host)) {
    if (!options_.socket) options_.socket = [] { return std::make_unique<net::QtSocket>(); };
    if (!options_.connectionDialog) {
        options_.connectionDialog = [this](net::TCLIENT_INFO& record, QWidget* owner) {
            net::FConnectionDialog dialog(lobbyHost_, owner);
            ui::SetFormIcon(dialog, -1);
            return dialog.ModalDialogShow(record);
        };
    }
}

NetworkPlay::~NetworkPlay() {
    ShutDown();
    // ShutDown leaves the release to the event loop, which no longer runs here.
    net::CClientCommand::DestroyReleased();
}

std::unique_ptr<net::LobbyWindowPort> NetworkPlay::CreateLobbyWindow(net::LobbyClientPort& client) {
    net::LobbyWindowServices services;
    services.Host = &lobbyHost_;
    services.MapWindows = lobbyMapWindows_.get();
    if (mainForm_.gControlSaveData() != nullptr) {
        services.SaveContext = mainForm_.gControlSaveData()->Context();
    }
    services.GiveWindowIcon = [](QWidget& window) { ui::SetFormIcon(window, -1); };
    services.VersionMajor = ui::frmAbout::kVersionMajor;
    services.VersionMinor = ui::frmAbout::kVersionMinor;
    services.VersionRevision = ui::frmAbout::kVersionRevision;
    auto window = std::make_unique<net::frmConnectionClient>(client, std::move(services));
    // Boxes opened through the lobby's own host now belong to this window; without such a host the
    // main window's owner stays untouched.
    if (options_.lobbyHost) options_.lobbyHost->SetOwner(window.get());
    return window;
}

void NetworkPlay::Start() {
    if (client_) return;
    net::CClientCommand::Services services;
    services.host = &lobbyHost_;
    services.lobbyWindow = [this](net::LobbyClientPort& client) { return CreateLobbyWindow(client); };
    // Copied, not moved: a later Start after a ShutDown needs the options again.
    services.socket = options_.socket;
    services.connectionDialog = options_.connectionDialog;
    client_ = std::make_unique<net::CClientCommand>(std::move(services));
    bridge_->SetClient(client_.get());
    net::CClientCommand::Events events;
    bridge_->Attach(events);
    // Set after Attach, so these three handlers stand whatever Attach put in events.
    events.Connect = [this] { mainForm_.CCC_Connect(); };
    events.ConnectClose = [this] { mainForm_.CCC_ConnectClose(); };
    // This runs inside an event of the client itself, so ShutDown must not destroy the client on
    // the spot.
    events.Unloaded = [this] {
        mainForm_.CCC_Unloaded();
        ShutDown();
    };
    client_->SetEvents(std::move(events));
    // The board sends the local player's commands and turn ends through the bridge.
    if (board::SpriteMap* board = mainForm_.gSpriteMap()) board->SetNetworkPort(bridge_.get());
}

// The board and the bridge hold plain pointers, so both are cleared while their targets still
// exist; the destructor relies on this, as the board outlives the bridge.
void NetworkPlay::ShutDown() {
    if (!client_) return;
    // A network game left on the board sends nothing from now on.
    if (board::SpriteMap* board = mainForm_.gSpriteMap()) board->SetNetworkPort(nullptr);
    bridge_->SetClient(nullptr);
    net::CClientCommand::Release(std::move(client_));
}

}  // namespace vasq::app
