#pragma once
// A started lobby server and bare clients logged on to it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WireClient.h"
#include "support/lobby/LobbyServer.h"

namespace vasq::testsupport {

inline const std::string kVersion = "0.0602";
inline const std::string kTwoArmyMap = "Field\r\n1.0\r\nAuthor\r\n2";

class LobbyFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    WireClient& Open() {
        clients_.push_back(std::make_unique<WireClient>(server.Port()));
        EXPECT_TRUE(clients_.back()->WaitConnected());
        return *clients_.back();
    }

    WireClient& LogOn(const std::string& name) {
        WireClient& c = Open();
        c.Send("/connect " + name + " Vasq");
        EXPECT_TRUE(c.WaitFor("/ack connect")) << name;
        return c;
    }

    // Sends a line and waits for the exact answer.
    static void Expect(WireClient& c, const std::string& line, const std::string& answer) {
        c.Send(line);
        EXPECT_TRUE(c.WaitFor(answer)) << line << " -> " << answer;
    }

    // Sends a line and waits until the server has handled it, so that lines of several
    // clients are handled in the order of the test.
    void Say(WireClient& c, const std::string& handle, const std::string& line) {
        const std::size_t from = server.Received().size();
        c.Send(line);
        EXPECT_TRUE(server.WaitForLine(handle, line, LobbyServer::kDefaultWaitMs, from)) << line;
    }

    // Creates a room, lets the others join, and empties every client's lines so far.
    void Room(const std::string& game, WireClient& owner, const std::vector<WireClient*>& others) {
        Expect(owner, "/create " + game + " " + kVersion, "/ack create");
        for (WireClient* c : others) Expect(*c, "/join " + game + " " + kVersion, "/ack join");
        DrainAll();
    }

    void DrainAll() {
        for (auto& c : clients_) {
            if (!c->Closed()) c->Drain();
        }
    }

    LobbyServer server;

private:
    std::vector<std::unique_ptr<WireClient>> clients_;
};

using Lines = std::vector<std::string>;

// Names the cases of a test run once per delivery.
inline std::string DeliveryName(const ::testing::TestParamInfo<LobbyServer::Delivery>& info) {
    switch (info.param) {
    case LobbyServer::Delivery::Whole: return "Whole";
    case LobbyServer::Delivery::OneByte: return "OneByte";
    case LobbyServer::Delivery::Coalesced: return "Coalesced";
    }
    return "Unknown";
}

}  // namespace vasq::testsupport
