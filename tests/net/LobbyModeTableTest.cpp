// Which received word acts in which lobby mode, line by line and mode by mode, through the
// client's own handling: in a mode where a word is not expected the line changes nothing.

#include <gtest/gtest.h>

#include <functional>

#include "board/GameTestField.h"
#include "net/ClientRig.h"
#include "platform/CodePage.h"

namespace vasq::net {
namespace {

using Lines = std::vector<std::string>;

constexpr std::int32_t kModes[] = {LobbyOffline,     LobbyInLobby, LobbyGameRoom, LobbyMapConfirm,
                                   LobbyDeckConfirm, LobbyPlaying, LobbyAfterGame};

class ModeTable : public ::testing::Test {
protected:
    // A logged-on client whose program folder holds the map "Two".
    std::unique_ptr<test::ClientRig> Fresh() {
        auto rig = std::make_unique<test::ClientRig>();
        rig->folder.Write("MAP/Two.ini",
                          platform::Utf8ToAnsi(vasq::test::MapFileText(vasq::test::FieldMap("Two", 2))));
        rig->Create();
        rig->LogOn();
        return rig;
    }
};

// The set-up up to a given step, from a room.
void MapConfirmed(test::ClientRig& rig) {
    rig.window->ChangeMode(LobbyGameRoom, "");
    rig.Arrive("/mapconfirm Two\r\n1.0\r\nTester\r\n2");
}
void SeatsHandedOut(test::ClientRig& rig) {
    MapConfirmed(rig);
    rig.Arrive("/deckconfirm Bob Cid");
}
void DecksIn(test::ClientRig& rig) {
    SeatsHandedOut(rig);
    rig.Arrive("/deck Bob 1 1 1");
    rig.Arrive("/deck Cid 1 1 1");
}

TEST_F(ModeTable, EachWordActsOnlyInItsModes) {
    const std::function<void(test::ClientRig&)> none = [](test::ClientRig&) {};
    auto sent = [](const char* line) {
        return [line](test::ClientRig& rig) { rig.client->SendCommand(line); };
    };
    // The modes in which the line acts, as digits.
    const struct {
        const char* line;
        std::function<void(test::ClientRig&)> before;
        std::string modes;
    } rows[] = {
        {"/chat 0 hi", none, "0124578"},
        {"/system 0 hi", none, "0124578"},
        {"/ack connect", none, "0"},
        {"/ack join", sent("/join g1 0.0602"), "1"},
        {"/ack create", sent("/create g1 0.0602"), "1"},
        {"/ack resume", sent("/resume g1 0.0602 text"), "1"},
        // Never sent, or another request pending: no room opens.
        {"/ack join", none, ""},
        {"/ack create", sent("/join g1 0.0602"), ""},
        {"/ack resume", sent("/create g1 0.0602"), ""},
        {"/ack exit", none, "24578"},
        {"/nak start", none, "2458"},
        {"/nak change", none, "7"},
        {"/nak join", none, "0124578"},
        {"/connect Ann", none, "1"},
        {"/disconnect Ann", none, "124578"},
        {"/list g1", none, "1"},
        {"/member Ann", none, "124578"},
        {"/status g1 Isle\r\n1.5\r\nMe", none, "124578"},
        {"/join Ann", none, "24578"},
        {"/exit Ann", none, "24578"},
        {"/team 3 B", none, "24578"},
        {"/map Isle\r\n1.5\r\nMe\r\n2", none, "24578"},
        {"/mapconfirm Two\r\n1.0\r\nTester\r\n2", none, "2458"},
        {"/deckconfirm Bob Cid", MapConfirmed, "4"},
        {"/deck Bob 1 1 1", SeatsHandedOut, "5"},
        {"/start", DecksIn, "5"},
        {"/saveconfirm 1 text", MapConfirmed, "57"},
        {"/turn", none, "7"},
        {"/change 1 text", none, "7"},
        {"/game Move 1 2", none, "7"},
        {"/end", none, "78"},
    };
    for (const auto& row : rows) {
        for (std::int32_t mode : kModes) {
            SCOPED_TRACE(std::string(row.line) + " in mode " + std::to_string(mode));
            auto rig = Fresh();
            row.before(*rig);
            rig->window->ChangeMode(mode, "");
            rig->window->Take();
            rig->TakeSent();
            rig->events.clear();
            const std::size_t commandLog = rig->window->pages[0].size();

            rig->Arrive(row.line);
            Lines sentLines = rig->TakeSent();
            const bool refusedSave = !sentLines.empty() && sentLines.back() == "/nak save";
            if (refusedSave) sentLines.pop_back();
            const bool acted =
                !rig->window->Take().empty() || !sentLines.empty() || !rig->events.empty();
            const bool expected = row.modes.find(static_cast<char>('0' + mode)) != std::string::npos;
            EXPECT_EQ(acted, expected);
            if (!expected) {
                EXPECT_EQ(rig->window->mode, mode);
                EXPECT_TRUE(rig->host.boxes.empty());
                // Still on the command page; a confirmation is refused so that no server waits.
                EXPECT_EQ(rig->window->pages[0].size(), commandLog + 1 + (refusedSave ? 1 : 0));
                EXPECT_EQ(refusedSave, std::string(row.line).starts_with("/saveconfirm"));
            }
        }
    }
}

TEST_F(ModeTable, OnlyTheRoomRequestSentOpensItsRoom) {
    auto rig = Fresh();
    rig->client->SendCommand("/join g1 0.0602");
    rig->window->client().SendCommand("hello", false);  // the last line is not the request
    rig->Arrive("/ack join");
    EXPECT_EQ(rig->window->mode, LobbyGameRoom);
    EXPECT_TRUE(rig->client->ClientInfo().JoinGameFlag());
    EXPECT_EQ(rig->TakeSent(), (Lines{"/join g1 0.0602", "/chat 0 hello", "/member", "/status map",
                                      "/team 1", "/team 2", "/team 3", "/team 4"}));
    // Answered once: a second acceptance opens nothing.
    rig->client->SendCommand("/exit");
    rig->Arrive("/ack exit");
    rig->TakeSent();
    rig->Arrive("/ack join");
    EXPECT_EQ(rig->window->mode, LobbyInLobby);
    EXPECT_TRUE(rig->TakeSent().empty());
    // A refused request is no longer pending.
    rig->client->SendCommand("/create g2 0.0602");
    rig->Arrive("/nak create");
    rig->Arrive("/ack create");
    EXPECT_EQ(rig->window->mode, LobbyInLobby);
    EXPECT_FALSE(rig->client->ClientInfo().JoinGameFlag());
}

}  // namespace
}  // namespace vasq::net
