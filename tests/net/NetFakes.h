#pragma once
// Recording fakes of the lobby window and the socket for the network client's tests.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/LobbyClientPort.h"
#include "net/LobbyWindowPort.h"
#include "net/SocketPort.h"
#include "platform/CodePage.h"

namespace vasq::net::test {

// Records every call as a short text; keeps the mode, the caption and the pages.
class FakeLobbyWindow : public LobbyWindowPort {
public:
    explicit FakeLobbyWindow(LobbyClientPort& client) : client_(client) {}

    void Init() override { ChangeMode(0, ""); }
    void ChangeMode(std::int32_t Mode, const std::string&) override {
        mode = Mode;
        calls.push_back("ChangeMode " + std::to_string(Mode));
    }
    std::int32_t myChatGameMode() const override { return mode; }
    void WriteChat(std::int32_t lChannel, const std::string& Msg, bool System) override {
        const std::int32_t channel = System ? -1 : lChannel;
        calls.push_back("WriteChat " + std::to_string(channel) + " " + Msg);
        pages[channel + 2].push_back(Msg);
    }
    void WriteCommand(const std::string& Msg) override { pages[0].push_back(Msg); }
    void SetGameList(std::int32_t lMode, const std::string& sGameName, const std::string& sStatus,
                     const std::string& sMapName) override {
        calls.push_back("SetGameList " + std::to_string(lMode) + " " + sGameName + "|" + sStatus +
                        "|" + sMapName);
    }
    void SetGameListMap(const std::string& sMapInfo) override {
        calls.push_back("SetGameListMap " + sMapInfo);
    }
    void SetGameListTeam(std::int32_t lNumber, const std::string& sPlayerName) override {
        calls.push_back("SetGameListTeam " + std::to_string(lNumber) + " " + sPlayerName);
    }
    void SetGameListDeck(const std::string& sPlayerName) override {
        calls.push_back("SetGameListDeck " + sPlayerName);
    }
    void SetMemberList(std::int32_t lMode, const std::string& sPlayerName) override {
        calls.push_back("SetMemberList " + std::to_string(lMode) + " " + sPlayerName);
    }
    void SetCaption(const std::string& text) override { caption = text; }
    void ShowMapMissing(const std::string& MapName, const std::string& MapVersion, const std::string& Author,
                        const std::string& Reason) override {
        calls.push_back("ShowMapMissing " + MapName + "|" + MapVersion + "|" + Author + "|" + Reason);
    }
    void Show() override { shown = true; }
    void Unload() override {
        if (unloaded) return;
        unloaded = true;
        client_.CloseA();
        client_.Unloaded();
    }

    // What the window raises.
    LobbyClientPort& client() { return client_; }

    std::int32_t mode = -1;
    std::string caption;
    bool shown = false;
    bool unloaded = false;
    std::vector<std::string> calls;
    // Pages by channel + 2: 0 command log, 1 system, 2 lobby, 3 game room, 4 team.
    std::vector<std::string> pages[5];

    // The calls since the last Take.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

private:
    LobbyClientPort& client_;
};

// A socket whose events the test raises.
class FakeSocket : public SocketPort {
public:
    struct Shared {
        // Bytes come in and the notice is raised, as the socket does.
        void Receive(const std::string& bytes) {
            held += bytes;
            if (auto raise = events.DataArrival) raise();
        }
        // Bytes come in without a notice, as while a notice is being handled.
        void Hold(const std::string& bytes) { held += bytes; }

        Events events;
        std::string held;  // received and not yet read
        std::int32_t state = sckClosed;
        std::string host;
        std::int32_t port = 0;
        std::vector<std::string> sent;  // bytes of each Send
        int connects = 0;
        int closes = 0;
        bool destroyed = false;
    };

    explicit FakeSocket(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    // The lines sent since the last call, decoded; none without a socket.
    static std::vector<std::string> TakeSent(Shared* shared) {
        std::vector<std::string> lines;
        if (!shared) return lines;
        for (const std::string& bytes : shared->sent) {
            lines.push_back(platform::AnsiToUtf8(bytes.substr(0, bytes.size() - 1)));
        }
        shared->sent.clear();
        return lines;
    }
    ~FakeSocket() override { shared_->destroyed = true; }

    void SetEvents(Events events) override { shared_->events = std::move(events); }
    bool Connect(const std::string& host, std::int32_t port) override {
        ++shared_->connects;
        shared_->host = host;
        shared_->port = port;
        shared_->state = sckConnecting;
        shared_->held.clear();
        return true;
    }
    void Close() override {
        ++shared_->closes;
        shared_->state = sckClosed;
        shared_->held.clear();
    }
    void Send(const std::string& bytes) override { shared_->sent.push_back(bytes); }
    std::string ReadAll() override { return std::exchange(shared_->held, {}); }
    std::int32_t SocketState() const override { return shared_->state; }
    std::string RemoteHost() const override { return shared_->host; }
    std::int32_t RemotePort() const override { return shared_->port; }

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace vasq::net::test
