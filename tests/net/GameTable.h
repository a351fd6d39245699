#pragma once
// The test lobby server and the machines playing at it over loopback TCP: connecting, opening
// a room, starting, and relayed play and turn hand-overs checked on every machine.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameCommand.h"
#include "net/GameMachine.h"
#include "support/lobby/LobbyServer.h"

namespace vasq::net::test {

using testsupport::LobbyServer;

// The server and the machines at it.
class Table {
public:
    explicit Table(LobbyServer::Delivery delivery) {
        EXPECT_TRUE(server.Start());
        server.SetDelivery(delivery);
    }
    ~Table() {
        // The program folder is process-wide: the machines go in the reverse order of their
        // making.
        while (!machines.empty()) machines.pop_back();
    }

    Machine& Add(const std::string& handle, std::vector<std::int32_t> deck) {
        machines.push_back(std::make_unique<Machine>(handle, std::move(deck), server.Port()));
        Machine& m = *machines.back();
        m.rig.window->client().Connect();
        EXPECT_TRUE(LobbyServer::PumpUntil([&] { return m.rig.window->mode == LobbyInLobby; }));
        return m;
    }

    // The first machine opens the room (or resumes it with a save text), the others join, and
    // the players take the seats in order; then the map, the decks and the start.
    bool OpenRoom(const std::string& game, const std::vector<Machine*>& players,
                  const std::string& resumeText = {}) {
        Machine& owner = *players.front();
        owner.Say(resumeText.empty() ? "/create " + game + " 0.0602"
                                     : "/resume " + game + " 0.0602 " + resumeText);
        for (Machine* m : players) {
            if (m != &owner) m->Say("/join " + game + " 0.0602");
        }
        if (!LobbyServer::PumpUntil([&] { return server.Members(game).size() == players.size(); })) {
            return false;
        }
        for (std::size_t seat = 0; seat < players.size(); ++seat) {
            owner.Say("/team " + std::to_string(seat + 1) + " " + Handle(*players[seat]));
        }
        const std::size_t armies = players.size();
        owner.Say("/map " + std::string(armies == 2 ? "Two" : "Three") + "\r\n1.0\r\nTester\r\n" +
                  std::to_string(armies));
        return true;
    }

    bool Start(const std::vector<Machine*>& players) {
        std::vector<int> startsBefore;
        for (Machine* m : players) {
            m->rig.host.AnswerFileDialog(m->DeckPath());
            startsBefore.push_back(m->starts);
        }
        players.front()->Say("/start");
        return LobbyServer::PumpUntil([&] {
            for (std::size_t k = 0; k < players.size(); ++k) {
                if (players[k]->starts == startsBefore[k] || !players[k]->Playing()) return false;
            }
            return true;
        });
    }

    // Every playing machine's save text is the same.
    void ExpectInStep(const std::vector<Machine*>& players) {
        const std::string first = players.front()->SaveText();
        for (Machine* m : players) EXPECT_EQ(m->SaveText(), first) << Handle(*m);
    }

    // The sender's command goes out and changes nothing until the server relays it back;
    // then it is applied on every machine.
    void Play(Machine& sender, const board::GameCommand& command, const std::vector<Machine*>& players) {
        SCOPED_TRACE(board::FormatGameCommand(command));
        std::vector<int> before;
        for (Machine* m : players) before.push_back(m->commands);
        const std::string text = sender.SaveText();
        EXPECT_TRUE(sender.Board().Execute(command, false));
        EXPECT_EQ(sender.SaveText(), text);
        ASSERT_TRUE(LobbyServer::PumpUntil([&] {
            for (std::size_t k = 0; k < players.size(); ++k) {
                if (players[k]->commands == before[k]) return false;
            }
            return true;
        }));
        EXPECT_NE(sender.SaveText(), text);
        ExpectInStep(players);
    }

    // The turn ends on every machine; the machine whose army's turn begins hands its state
    // to the others, who hold the same text already.
    void EndTurn(Machine& sender, const std::vector<Machine*>& players) {
        std::vector<int> turns;
        std::vector<int> changes;
        for (Machine* m : players) {
            turns.push_back(m->turns);
            changes.push_back(m->changes);
        }
        const std::int32_t next = (sender.Board().CurrentTeam() + 1) % static_cast<std::int32_t>(players.size());
        sender.Board().SetMode(board::cmTurnEnd);
        ASSERT_TRUE(LobbyServer::PumpUntil([&] {
            for (std::size_t k = 0; k < players.size(); ++k) {
                const bool handsOver = players[k]->board.status.MyTeam() == next;
                if (players[k]->turns == turns[k]) return false;
                if (!handsOver && players[k]->changes == changes[k]) return false;
            }
            return true;
        }));
        for (Machine* m : players) EXPECT_EQ(m->Board().CurrentTeam(), next);
        ExpectInStep(players);
    }

    static std::string Handle(const Machine& m) { return m.rig.client->ClientInfo().HandleName; }

    LobbyServer server;
    std::vector<std::unique_ptr<Machine>> machines;
};

}  // namespace vasq::net::test
