// Network play through the start-up unit, with a real main window: opening and ending it, a game
// left by a cut connection or a left room, and a local game on the board when it opens.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QPushButton>

#include "app/PlayerWindow.h"
#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "support/lobby/LobbyServer.h"
#include "ui/MapChoiceWindows.h"

namespace vasq::test {
namespace {

using board::MsgAnswer;
using Lines = std::vector<std::string>;

// The server sets up a two-army game on "Two" in a new room with the players seated in order
// (two Knight-and-Archer decks), and starts it.
void PlayGameIn(PlayerWindow& player, const std::string& room, const std::string& seats) {
    player.play->Client()->SendCommand("/create " + room + " 0.0602");
    player.Arrive("/ack create");
    player.ports.host.AnswerFileDialog(player.DeckPath());
    player.Arrive("/mapconfirm Two\r\n1.0\r\nTester\r\n2");
    player.Arrive("/deckconfirm " + seats);
    std::string first = seats.substr(0, seats.find(' '));
    std::string second = seats.substr(seats.find(' ') + 1);
    for (const std::string& name : {first, second}) player.Arrive("/deck " + name + " 2 1 1\r\n2 4\r\n");
    player.Arrive("/start");
}

TEST(NetworkPlayTest, MultiPlayOpensTheLobbyAndItsCloseEndsNetworkPlay) {
    PlayerWindow ann("Ann");
    ASSERT_TRUE(ann.Trigger("mnuFileNewMulti"));
    ASSERT_NE(ann.play->Client(), nullptr);
    net::frmConnectionClient* lobby = PlayerWindow::Lobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(ann.window->gSpriteMap()->HasNetworkClient());
    EXPECT_FALSE(ann.window->ItemEnabled("mnuFileNew"));
    ASSERT_TRUE(ann.LogOn());
    EXPECT_EQ(ann.window->PanelText("status"), "Connect");

    lobby->close();  // the window unloads once the close event is over
    QCoreApplication::processEvents();
    EXPECT_TRUE(ann.window->ItemEnabled("mnuFileNew"));
    EXPECT_TRUE(ann.window->ItemEnabled("mnuFileOpen"));
    EXPECT_EQ(ann.play->Client(), nullptr);
    EXPECT_FALSE(ann.window->gSpriteMap()->HasNetworkClient());
    // The client goes from the event loop, with its lobby window and its connection.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ann.socket->destroyed);
    EXPECT_EQ(PlayerWindow::Lobby(), nullptr);

    // Network play opens again.
    ASSERT_TRUE(ann.Trigger("mnuFileNewMulti"));
    EXPECT_NE(PlayerWindow::Lobby(), nullptr);
    EXPECT_TRUE(ann.ports.host.ScriptDone());
}

// The program's own socket: the player logs on to the test lobby server through the menus.
TEST(NetworkPlayTest, ThePlayerLogsOnThroughTheLobbyWindowOverTcp) {
    testsupport::LobbyServer server;
    ASSERT_TRUE(server.Start());
    PlayerWindow ann("Ann", server.Port());
    ASSERT_TRUE(ann.Trigger("mnuFileNewMulti"));
    net::frmConnectionClient* lobby = PlayerWindow::Lobby();
    ASSERT_NE(lobby, nullptr);
    lobby->mnuFileConnect_Click();
    EXPECT_TRUE(testsupport::LobbyServer::PumpUntil(
        [&] { return lobby->myChatGameMode() == net::LobbyInLobby; }));
    EXPECT_EQ(ann.window->PanelText("status"), "Connect");
}

// A game that this machine left (the connection was cut, or the player left the room) stays on
// the board but never sends again, and the next start begins the new game in its place.
TEST(NetworkPlayTest, AStaleGameSendsNothingAndTheNextStartBeginsTheNewGame) {
    const struct {
        const char* what;
        std::function<void(PlayerWindow&)> leave;
        bool cut;
    } cases[] = {
        {"the connection is cut",
         [](PlayerWindow& p) {
             p.socket->state = net::sckClosed;
             p.socket->events.CloseA();
         },
         true},
        {"the player leaves the room",
         [](PlayerWindow& p) {
             p.play->Client()->SendCommand("/exit");
             p.Arrive("/ack exit");
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerWindow ann("Ann");
        ASSERT_TRUE(ann.Trigger("mnuFileNewMulti"));
        ASSERT_TRUE(ann.LogOn());
        PlayGameIn(ann, "g1", "Ann Bob");
        board::SpriteMap& board = *ann.window->gSpriteMap();
        model::GlobalStatus& status = *ann.window->gGlobalStatus();
        ASSERT_EQ(board.GameMode(), board::cmIdle);
        ASSERT_EQ(status.MyTeam(), 0);

        c.leave(ann);
        ann.TakeSent();
        // Kept, but a turn end of the stale game goes nowhere.
        EXPECT_EQ(board.GameMode(), board::cmIdle);
        EXPECT_TRUE(ann.Trigger("mnuGameTurnEnd"));
        EXPECT_TRUE(ann.TakeSent().empty());

        if (c.cut) {
            ASSERT_TRUE(ann.LogOn());
        }
        PlayGameIn(ann, "g2", "Bob Ann");
        // The new game: Bob's turn first, Ann holding the second army.
        EXPECT_EQ(status.MyTeam(), 1);
        EXPECT_EQ(status.TrunCount(), 0);
        EXPECT_EQ(status.sTeamName(0), "Bob");
        EXPECT_EQ(board.GameMode(), board::cmOtherTurn);
        EXPECT_TRUE(ann.window->ItemVisible("mnuGame"));
        ann.TakeSent();

        // Bob's turn ends: Ann's machine hands over the new game's state, and only that.
        ann.Arrive("/turn");
        const Lines sent = ann.TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].rfind("/change 1 ", 0), 0u) << sent[0];
        EXPECT_NE(sent[0].find("\r\n0,Bob\r\n"), std::string::npos);
        EXPECT_EQ(board.GameMode(), board::cmIdle);
        EXPECT_TRUE(ann.ports.host.ScriptDone());
    }
}

// MultiPlay with a game on the board asks first, as the game end command does; a network game
// is then never built over a local one.
TEST(NetworkPlayTest, MultiPlayWithAGameOnTheBoardAsksBeforeItGoes) {
    for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::OK}) {
        SCOPED_TRACE(answer == MsgAnswer::OK ? "OK" : "Cancel");
        PlayerWindow ann("Ann");
        ASSERT_TRUE(ann.Trigger("mnuFileNewSingle"));
        ASSERT_TRUE(ann.Trigger("mnuOperateMap"));
        ui::MapChoiceForm* list = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<ui::MapChoiceForm*>(widget);
            if (form && form->isVisible()) list = form;
        }
        ASSERT_NE(list, nullptr);
        list->comChoose()->click();
        ann.ports.host.AnswerFileDialog(ann.DeckPath());
        ASSERT_TRUE(ann.Trigger("mnuOperateDeck"));
        ASSERT_TRUE(ann.Trigger("mnuOperateStart"));
        board::SpriteMap& board = *ann.window->gSpriteMap();
        ASSERT_EQ(board.GameMode(), board::cmIdle);

        ann.ports.host.ExpectBox("終了確認", answer);
        ASSERT_TRUE(ann.Trigger("mnuFileNewMulti"));
        EXPECT_EQ(ann.ports.host.boxes.back().prompt, "ゲーム画面を閉じます。よろしいですか？");
        if (answer != MsgAnswer::OK) {
            EXPECT_EQ(board.GameMode(), board::cmIdle);
            EXPECT_EQ(ann.play->Client(), nullptr);
            EXPECT_TRUE(ann.window->ItemEnabled("mnuFileNew"));
            EXPECT_TRUE(ann.window->ItemEnabled("mnuFileOpen"));
            continue;
        }
        EXPECT_EQ(board.GameMode(), board::cmNoGame);
        ASSERT_NE(ann.play->Client(), nullptr);
        // No local game can be set up while network play lasts.
        EXPECT_FALSE(ann.window->Reachable(ann.window->MenuItem("mnuOperateStart")));
        EXPECT_FALSE(ann.window->Reachable(ann.window->MenuItem("mnuFileNewSingle")));
        // The server's start builds the network game on the empty board.
        ASSERT_TRUE(ann.LogOn());
        PlayGameIn(ann, "g1", "Ann Bob");
        EXPECT_TRUE(ann.window->gGlobalStatus()->IsNetworkGame());
        EXPECT_EQ(board.GameMode(), board::cmIdle);
        EXPECT_TRUE(ann.ports.host.ScriptDone());
    }
}

}  // namespace
}  // namespace vasq::test
