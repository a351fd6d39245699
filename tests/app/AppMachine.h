#pragma once
// One player's whole program for the network game tests: the main window with the board's real
// windows (QtBoardWindows) and network play as the program wires it (NetworkPlay: the client, its
// lobby window and the game bridge), over a real socket to the test lobby server, in a program
// folder of its own that holds the strips, the maps "Two" and "Three" and the deck "my.dec".
//
// The player acts through the main window's menu items and shortcuts, the map picture and the
// lobby window's menus and popups; only message boxes, input boxes and file dialogs are answered
// from the host's script. The board is read, never driven, by the tests.
//
// The program folder is process-wide: every machine's folder holds the same maps and strips, the
// last machine made is the current one, and machines go in the reverse order of their making.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

#include "app/NetworkPlay.h"
#include "board/GameTestField.h"
#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "net/frmConnectionClient.h"
#include "net/QtSocket.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "support/FakePorts.h"
#include "support/TempFolder.h"
#include "support/lobby/LobbyServer.h"
#include "ui/MapChoiceWindows.h"
#include "ui/OfferedItems.h"
#include "ui/QtBoardWindows.h"
#include "ui/frmMain.h"
#include "ui/frmMapForm.h"

namespace vasq::app::test {

using board::MsgAnswer;
using testsupport::LobbyServer;

// The items of the main window that a player can reach now (by menu or by shortcut), by label.
inline std::string Offered(const ui::frmMain& window) {
    static const std::pair<const char*, const char*> kItems[] = {
        {"mnuFileNew", "New"},          {"mnuFileOpen", "Open"},      {"mnuOperateStart", "Start"},
        {"mnuGameSave", "Save"},        {"mnuGameTurnEnd", "TurnEnd"}, {"mnuGameGameEnd", "GameEnd"},
        {"mnuOpeMove", "Move"},         {"mnuOpeAttack", "Attack"},   {"mnuOpeSummon", "Summon"},
        {"mnuOpeRepair", "Repair"},     {"mnuOpeData", "Data"}};
    return vasq::test::OfferedItems(window, kItems);
}

// What the main window offers: before network play, in network play without a game, on the
// player's own turn with his Master selected, and on another army's turn.
inline const std::string kBeforeNetworkPlay = "New Open";
inline const std::string kNoGame;
inline const std::string kOwnTurnWithMaster = "Save TurnEnd GameEnd Move Summon Repair Data";
inline const std::string kOtherTurn = "Save GameEnd Data";

// Boxes answered from the script; a socket error box is allowed where a test cuts a connection.
class ScriptHost : public vasq::test::FakeHost {
public:
    MsgAnswer MsgBox(const board::MsgBoxRequest& box) override {
        if (tolerateSocketError && box.prompt.rfind("Error !\r\n", 0) == 0) {
            ++socketErrorBoxes;
            return MsgAnswer::OK;
        }
        return FakeHost::MsgBox(box);
    }
    bool tolerateSocketError = false;
    int socketErrorBoxes = 0;
};

class AppMachine {
public:
    AppMachine(std::string handle, const std::vector<std::int32_t>& deck, quint16 port)
        : handle_(std::move(handle)), previousFolder_(platform::ProgramFolder()) {
        for (const char* strip : {"AllMap.bmp", "AllMaster0.bmp", "AllMaster1.bmp", "AllUnit0.bmp",
                                  "AllUnit1.bmp", "BackColor.bmp"}) {
            std::filesystem::copy_file(std::filesystem::path(VASQ_PROGRAM_DIR) / strip, folder.Path() / strip);
        }
        folder.Write("MAP/Two.ini", platform::Utf8ToAnsi(vasq::test::MapFileText(vasq::test::FieldMap("Two", 2))));
        folder.Write("MAP/Three.ini",
                     platform::Utf8ToAnsi(vasq::test::MapFileText(vasq::test::FieldMap("Three", 3))));
        std::string deckText = std::to_string(deck.size()) + "\r\n";
        for (std::int32_t id : deck) deckText += "\"" + std::to_string(id) + "\",\"unit\"\r\n";
        folder.Write("my.dec", deckText);
        std::filesystem::create_directories(folder.Path() / "Save");
        platform::SetProgramFolder(folder.Path());

        // As main() wires the program.
        windows = std::make_unique<ui::QtBoardWindows>();
        main = std::make_unique<ui::frmMain>(host, windows.get());
        windows->SetMainWindow(*main);
        NetworkPlay::Options options;
        options.socket = [] { return std::make_unique<net::QtSocket>(); };
        options.connectionDialog = [this, port](net::TCLIENT_INFO& record, QWidget*) {
            record.HandleName = handle_;
            record.RemoteIP = "127.0.0.1";
            record.RemotePort = port;
            return 1;
        };
        play = std::make_unique<NetworkPlay>(*main, host, std::move(options));
        main->SetNetworkPlayStarter([this] { play->Start(); });
        QObject::connect(main.get(), &ui::frmMain::Unloaded, [this] { windows->link().board = nullptr; });
        main->MDIForm_Load();
        windows->link().board = main->gSpriteMap();
        main->show();
    }

    ~AppMachine() {
        host.ClearScript();
        play.reset();
        main.reset();
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::SetProgramFolder(previousFolder_);
    }
    AppMachine(const AppMachine&) = delete;
    AppMachine& operator=(const AppMachine&) = delete;

    const std::string& Handle() const { return handle_; }
    std::string DeckPath() const { return (folder.Path() / "my.dec").string(); }
    std::string SavePath(const std::string& name) const { return (folder.Path() / "Save" / name).string(); }

    // Read only: what the board and the game status hold now.
    const board::SpriteMap& Board() const { return *main->gSpriteMap(); }
    const model::GlobalStatus& Status() const { return *main->gGlobalStatus(); }
    // The save text of the game as last taken (at the start and at every turn change).
    std::string SaveText() const { return main->gControlSaveData()->SaveData(); }
    bool Playing() const {
        return Status().IsNetworkGame() && (Board().GameMode() == board::cmIdle ||
                                            Board().GameMode() == board::cmOtherTurn);
    }
    std::string Offers() const { return Offered(*main); }

    // --- The main window ---

    // Runs a menu item as the player does: only one that the menus offer now.
    void Trigger(const char* item) {
        QAction* action = main->MenuItem(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(main->Reachable(action)) << handle_ << ": " << item << " is not offered";
        action->trigger();
    }
    // The item's key pressed in the active main window.
    void PressShortcut(const char* item) {
        main->activateWindow();
        vasq::test::PressShortcut(*main, item);
    }
    // A click with the left button in the middle of a cell of the map picture.
    void ClickCell(std::int32_t cell) {
        auto* map = main->findChild<ui::frmMapForm*>();
        ASSERT_NE(map, nullptr);
        QWidget* picture = map->picMapBackground();
        ASSERT_NE(picture, nullptr);
        // Tiles of 33 pixels, five columns, odd rows shifted half a tile.
        const std::int32_t row = cell / 5;
        const std::int32_t column = cell % 5;
        const QPointF point(column * 33 + 16 * (row % 2) + 15, row * 33 + 16);
        QMouseEvent press(QEvent::MouseButtonPress, point, picture->mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, picture->mapToGlobal(point), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &release);
    }
    // Selects the unit on a cell as a player does: a click on another cell, then on it.
    void SelectUnit(std::int32_t cell) {
        ClickCell(cell == 0 ? 1 : 0);
        ClickCell(cell);
    }
    // The move of the unit on from to the free cell to: its move mode, the click on the cell and
    // the confirmation. The command goes to the server; the board changes when it comes back.
    void Move(std::int32_t from, std::int32_t to) {
        SelectUnit(from);
        Trigger("mnuOpeMove");
        if (::testing::Test::HasFatalFailure()) return;
        host.ExpectBox("ここに移動します。", MsgAnswer::OK);
        ClickCell(to);
    }

    // "MultiPlay" by its shortcut: the lobby window opens.
    void OpenNetworkPlay() {
        const QWidgetList before = QApplication::topLevelWidgets();
        PressShortcut("mnuFileNewMulti");
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<net::frmConnectionClient*>(widget);
            if (window && !before.contains(widget)) lobby = window;
        }
        ASSERT_NE(lobby, nullptr) << handle_;
        EXPECT_TRUE(lobby->isVisible());
    }

    // --- The lobby window ---

    std::int32_t LobbyMode() const { return lobby ? lobby->myChatGameMode() : -1; }
    void LobbyItem(const char* item) {
        ASSERT_NE(lobby, nullptr);
        QAction* action = lobby->Item(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << handle_ << ": " << item;
        action->trigger();
    }
    // 接続: logged on in the lobby.
    void Connect() {
        LobbyItem("mnuFileConnect");
        ASSERT_TRUE(LobbyServer::PumpUntil([&] { return LobbyMode() == 1; })) << handle_;
    }
    // ゲーム作成 with the game's name typed into the input box.
    void CreateRoom(const std::string& game) {
        host.AnswerInputBox(game);
        LobbyItem("mnuCommandCreate");
        ASSERT_TRUE(LobbyServer::PumpUntil([&] { return LobbyMode() == 2; })) << handle_;
    }
    // ゲーム再開: the game's name, then the save file.
    void ResumeRoom(const std::string& game, const std::string& saveFile) {
        host.AnswerInputBox(game);
        host.AnswerFileDialog(saveFile);
        LobbyItem("mnuCommandResume");
        ASSERT_TRUE(LobbyServer::PumpUntil([&] { return LobbyMode() == 2; })) << handle_;
    }
    // ゲームリスト取得, then ゲームに参加 from the popup over the game's row.
    void JoinRoom(const std::string& game) {
        LobbyItem("mnuCommandList");
        std::int32_t row = -1;
        ASSERT_TRUE(LobbyServer::PumpUntil([&] {
            for (std::int32_t r = 1; r < lobby->GridRows(); ++r) {
                if (lobby->TextMatrix(r, 0) == game) row = r;
            }
            return row > 0;
        })) << handle_ << " does not see " << game;
        QTableWidget* grid = lobby->msfgGameList();
        const QPoint at = grid->visualRect(grid->model()->index(row - 1, 0)).center();
        ASSERT_EQ(lobby->GridPopup(at), lobby->Menu("mnuPopup"));
        LobbyItem("mnuPopupJoin");
        ASSERT_TRUE(LobbyServer::PumpUntil([&] { return LobbyMode() == 2; })) << handle_;
    }
    // メンバー取得, then the seat from the popup over the player's name.
    void Seat(const std::string& player, int seat, LobbyServer& server, const std::string& game) {
        LobbyItem("mnuCommandGMember");
        QListWidgetItem* item = nullptr;
        ASSERT_TRUE(LobbyServer::PumpUntil([&] {
            const QList<QListWidgetItem*> found =
                lobby->lstNameList()->findItems(QString::fromStdString(player), Qt::MatchExactly);
            item = found.isEmpty() ? nullptr : found.front();
            return item != nullptr;
        })) << player << " is not in " << handle_ << "'s member list";
        const QPoint at = lobby->lstNameList()->visualItemRect(item).center();
        ASSERT_EQ(lobby->MemberListPopup(at), lobby->Menu("mnuPopupG"));
        LobbyItem(("mnuPopupGTeam" + std::to_string(seat)).c_str());
        ASSERT_TRUE(LobbyServer::PumpUntil([&] { return server.Seat(game, seat) == player; }));
    }
    // マップ設定: the map chosen in the modal map list.
    void SetMap(const std::string& mapName) {
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<ui::MapChoiceForm*>(widget);
                if (!form || !form->isVisible()) continue;
                const int index = form->cmbSelectField()->findText(QString::fromStdString(mapName));
                if (index < 0) continue;
                form->SelectEntry(index);
                form->comChoose()->click();
                chosen = true;
            }
        });
        LobbyItem("mnuCommandGMap");
        EXPECT_TRUE(chosen) << handle_ << ": no map list with " << mapName;
    }
    // A line typed into the input line and sent with Enter ("/exit" while a game runs, when the
    // room menu offers no way out).
    void TypeLine(const std::string& text) {
        ASSERT_NE(lobby, nullptr);
        lobby->txtInputMsg()->setText(QString::fromStdString(text));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(lobby->txtInputMsg(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(lobby->txtInputMsg(), &release);
    }
    // Whether any page of the lobby window shows the text.
    bool SeesOnAnyPage(const std::string& text) const {
        if (!lobby) return false;
        const QString wanted = QString::fromStdString(text);
        for (int page = 1; page <= net::frmConnectionClient::kTabCount; ++page) {
            if (lobby->txtOutputMsg(page) && lobby->txtOutputMsg(page)->toPlainText().contains(wanted)) return true;
        }
        return lobby->txtAllLog()->toPlainText().contains(wanted);
    }

    vasq::test::TempFolder folder;
    ScriptHost host;
    std::unique_ptr<ui::QtBoardWindows> windows;
    std::unique_ptr<ui::frmMain> main;
    std::unique_ptr<NetworkPlay> play;
    QPointer<net::frmConnectionClient> lobby;

private:
    std::string handle_;
    std::filesystem::path previousFolder_;
};

}  // namespace vasq::app::test
