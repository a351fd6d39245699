#pragma once
// A network client on fakes: the lobby window records, the socket is raised by the test, boxes
// are answered from the host's script, and the settings file lives in a temporary folder.

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEvent>

#include "model/PrivateProfile.h"
#include "net/CClientCommand.h"
#include "net/MessageFramer.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "support/FakePorts.h"
#include "support/TempFolder.h"
#include "net/NetFakes.h"

namespace vasq::net::test {

// The host of the rig: a socket error box may be allowed, for a connection that is cut.
class NetHost : public vasq::test::FakeHost {
public:
    board::MsgAnswer MsgBox(const board::MsgBoxRequest& box) override {
        if (answerEverything) return board::MsgAnswer::OK;
        if (tolerateSocketError && box.prompt.rfind("Error !\r\n", 0) == 0) {
            ++socketErrorBoxes;
            return board::MsgAnswer::OK;
        }
        return FakeHost::MsgBox(box);
    }
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override {
        if (answerEverything) return {};
        return FakeHost::InputBox(prompt, title, defaultAnswer);
    }
    // A file dialog that the script does not expect fails the test and runs this first: the
    // deck dialog opens again after a cancel, so something has to end the set-up.
    std::string ShowFileDialog(board::FileDialogKind kind,
                               const board::FileDialogRequest& request) override {
        if (FileAnswersLeft() == 0 && unexpectedFileDialog) unexpectedFileDialog();
        return FakeHost::ShowFileDialog(kind, request);
    }
    std::function<void()> unexpectedFileDialog;
    bool tolerateSocketError = false;
    // Every box is answered OK and every input box cancelled (for the fuzz test).
    bool answerEverything = false;
    int socketErrorBoxes = 0;
};

class ClientRig {
public:
    ClientRig() : previousFolder_(platform::ProgramFolder()) {
        platform::SetProgramFolder(folder.Path());
    }
    ~ClientRig() {
        client.reset();
        CClientCommand::DestroyReleased();
        // Sockets go with deleteLater, which a test's event pumping never reaches.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::SetProgramFolder(previousFolder_);
    }

    void Create() {
        CClientCommand::Services services;
        services.host = &host;
        services.lobbyWindow = [this](LobbyClientPort& port) -> std::unique_ptr<LobbyWindowPort> {
            if (realWindow) return realWindow(port);
            auto made = std::make_unique<FakeLobbyWindow>(port);
            window = made.get();
            return made;
        };
        services.socket = [this]() -> std::unique_ptr<SocketPort> {
            if (realSocket) return realSocket();
            socket = std::make_shared<FakeSocket::Shared>();
            return std::make_unique<FakeSocket>(socket);
        };
        services.connectionDialog = [this](TCLIENT_INFO& record, QWidget*) {
            ++dialogs;
            if (editDialog) editDialog(record);
            return dialogAnswer;
        };
        client = std::make_unique<CClientCommand>(std::move(services));
        host.unexpectedFileDialog = [this] {
            if (client && client->CTVC()) client->CTVC()->ConnectClose();
        };
        CClientCommand::Events e;
        e.Connect = [this] { events.push_back("Connect"); };
        e.ConnectClose = [this] { events.push_back("ConnectClose"); };
        e.Unloaded = [this] { events.push_back("Unloaded"); };
        e.GetStart = [this](const CGAME_DATA& game) {
            events.push_back("GetStart " + std::to_string(game.UserTeam()));
        };
        e.GetTurn = [this] { events.push_back("GetTurn"); };
        e.GetSaveConfirm = [this](std::int32_t t, const std::string& s) {
            events.push_back("GetSaveConfirm " + std::to_string(t) + " " + s);
        };
        e.GetSetUpSaveConfirm = [this](std::int32_t t, const std::string& s) {
            events.push_back("GetSetUpSaveConfirm " + std::to_string(t) + " " + s);
            return false;
        };
        e.GetChange = [this](std::int32_t t, const std::string& s) {
            events.push_back("GetChange " + std::to_string(t) + " " + s);
        };
        e.GetGameCommand = [this](const std::string& c) { events.push_back("GetGameCommand " + c); };
        e.GetEnd = [this] { events.push_back("GetEnd"); };
        if (adjustEvents) adjustEvents(e);
        client->SetEvents(std::move(e));
    }

    // Connect request answered OK, then the socket connects.
    void Open() {
        window->client().Connect();
        socket->state = sckConnected;
        socket->events.Connect();
    }
    // Open, and the server accepts the logon.
    void LogOn() {
        Open();
        Arrive("/ack connect");
        TakeSent();
        window->Take();
        events.clear();
    }
    void Arrive(const std::string& line) { socket->Receive(MessageFramer::Frame(line)); }
    void ArriveBytes(const std::string& bytes) { socket->Receive(bytes); }

    // The lines sent since the last call, decoded.
    std::vector<std::string> TakeSent() { return FakeSocket::TakeSent(socket.get()); }

    vasq::test::TempFolder folder;
    NetHost host;
    // When set, the client gets this lobby window in place of the fake (window stays null).
    LobbyWindowFactory realWindow;
    // When set, connections use this socket in place of the fake.
    std::function<std::unique_ptr<SocketPort>()> realSocket;
    std::unique_ptr<CClientCommand> client;
    FakeLobbyWindow* window = nullptr;
    std::shared_ptr<FakeSocket::Shared> socket;
    std::int32_t dialogAnswer = 1;
    std::function<void(TCLIENT_INFO&)> editDialog;
    // Changes the recording events before the client gets them (a game bridge takes some).
    std::function<void(CClientCommand::Events&)> adjustEvents;
    int dialogs = 0;
    std::vector<std::string> events;

private:
    std::filesystem::path previousFolder_;
};

}  // namespace vasq::net::test
