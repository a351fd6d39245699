#pragma once
// The test lobby server and the machines playing at it over loopback TCP: connecting, opening
// a room, the set-up steps where servers differ, starting, and relayed play and turn hand-overs
// checked on every machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/GameCommand.h"
#include "net/GameMachine.h"
#include "net/ServerVariants.h"
#include "support/lobby/LobbyServer.h"

namespace vasq::net::test {

using testsupport::LobbyServer;

// The server and the machines at it.
class Table {
public:
    explicit Table(ServerVariant serverVariant) : variant(std::move(serverVariant)) {
        EXPECT_TRUE(server.Start());
        server.SetDelivery(variant.delivery);
        server.SetOptions(variant.options);
    }
    // The plain server with one delivery.
    explicit Table(LobbyServer::Delivery delivery) : Table(ServerVariant{"", delivery, {}}) {}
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
        // In the room, each machine has asked for its state before anything else is said.
        if (!LobbyServer::PumpUntil([&] { return owner.rig.window->mode == LobbyGameRoom; })) return false;
        for (Machine* m : players) {
            if (m != &owner) m->Say("/join " + game + " 0.0602");
        }
        if (!LobbyServer::PumpUntil([&] {
                return std::all_of(players.begin(), players.end(),
                                   [](Machine* m) { return m->rig.window->mode == LobbyGameRoom; });
            })) {
            return false;
        }
        for (std::size_t seat = 0; seat < players.size(); ++seat) {
            owner.Say("/team " + std::to_string(seat + 1) + " " + Handle(*players[seat]));
        }
        owner.Say("/map " + MapInfo(players));
        return true;
    }

    // The map of the machines' folders for so many players.
    static std::string MapInfo(const std::vector<Machine*>& players) {
        const std::size_t armies = players.size();
        return std::string(armies == 2 ? "Two" : "Three") + "\r\n1.0\r\nTester\r\n" +
               std::to_string(armies);
    }

    // In an open room, before the start: the steps where servers may differ.
    // - "Game情報" shows the room's state on the owner's system page, as the server gave it.
    // - Another player sets the map: the room gets it again, or the server refuses it to him.
    // - A start on a map that nobody has is called off, and every machine's room view shows
    //   the map and the seats again (asked by the client, or sent again by the server).
    void CheckRoomSetUp(const std::string& game, const std::vector<Machine*>& players) {
        Machine& owner = *players.front();
        Machine& other = *players.back();
        owner.Say("/status mode");
        EXPECT_TRUE(WaitPage(owner, 1, variant.options.statusAsSystemLine
                                           ? "0 ゲーム " + game + " の状態は Create です。"
                                           : game + " Create"));

        const std::string map = MapInfo(players);
        std::string tabs = map;
        for (std::size_t at; (at = tabs.find("\r\n")) != std::string::npos;) tabs.replace(at, 2, "\t");
        const auto& calls = owner.rig.window->calls;
        const auto called = [&](const std::string& call) {
            return LobbyServer::PumpUntil(
                [&] { return std::find(calls.begin(), calls.end(), call) != calls.end(); });
        };
        // The owner's own map is in; then the other's map, and the owner's question behind it.
        EXPECT_TRUE(called("SetGameListMap " + tabs));
        owner.rig.window->Take();
        if (variant.options.ownerOnly) other.rig.host.ExpectBox("Vasq_Client エラーを受信しました");
        const std::size_t from = server.Received().size();
        other.Say("/map " + map);
        EXPECT_TRUE(server.WaitForLine(Handle(other), "/map " + map, LobbyServer::kDefaultWaitMs, from));
        owner.Say("/team 1");
        EXPECT_TRUE(called("SetGameListTeam 1 " + Handle(owner)));
        EXPECT_TRUE(LobbyServer::PumpUntil([&] { return other.rig.host.ScriptDone(); }));
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetGameListMap " + tabs),
                  variant.options.ownerOnly ? 0 : 1);
        other.rig.host.boxes.clear();

        for (Machine* m : players) m->rig.window->Take();
        owner.Say("/map Gone\r\n1.0\r\nTester\r\n" + std::to_string(players.size()));
        owner.Say("/start");
        for (Machine* m : players) {
            SCOPED_TRACE(Handle(*m));
            ASSERT_TRUE(WaitPage(*m, 1, "/start が否定されました。"));
            std::vector<std::string> view = {"SetGameListMap Gone\t1.0\tTester\t" +
                                             std::to_string(players.size())};
            for (std::size_t seat = 0; seat < players.size(); ++seat) {
                view.push_back("SetGameListTeam " + std::to_string(seat + 1) + " " + Handle(*players[seat]));
            }
            const auto& got = m->rig.window->calls;
            EXPECT_TRUE(LobbyServer::PumpUntil([&] {
                const auto emptied = std::find(got.rbegin(), got.rend(), "ChangeMode 2");
                return emptied != got.rend() &&
                       std::all_of(view.begin(), view.end(), [&](const std::string& call) {
                           return std::find(got.rbegin(), emptied, call) != emptied;
                       });
            }));
            EXPECT_EQ(m->rig.window->mode, LobbyGameRoom);
        }
        owner.Say("/map " + map);
    }

    static bool WaitPage(Machine& m, int page, const std::string& line) {
        const auto& lines = m.rig.window->pages[page];
        return LobbyServer::PumpUntil(
            [&] { return std::find(lines.begin(), lines.end(), line) != lines.end(); });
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

    ServerVariant variant;
    LobbyServer server;
    std::vector<std::unique_ptr<Machine>> machines;
};

}  // namespace vasq::net::test
