#pragma once
// What the network client needs of the lobby window (frmConnectionClient): its mode, its text
// pages, the game list and room view, the member list, its caption, showing and unloading.
//
// How the window comes to be: CClientCommand is given a LobbyWindowFactory when it is made; its
// constructor calls the factory once with the client's LobbyClientPort (through which the
// window raises its events) and then shows the window. The program's factory builds the Qt
// window; tests pass one that builds a recording fake. The client owns the window it gets and
// unloads it when it is released.
//
// Every text passed here may come from the network: the window shows it as plain text.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace vasq::net {

class LobbyClientPort;

// Lobby modes (myChatGameMode): 0 offline, 1 lobby, 2 game room, 4 map confirmation,
// 5 deck confirmation, 7 playing, 8 game room after a game or a refused turn change.
enum LobbyMode : std::int32_t {
    LobbyOffline = 0,
    LobbyInLobby = 1,
    LobbyGameRoom = 2,
    LobbyMapConfirm = 4,
    LobbyDeckConfirm = 5,
    LobbyPlaying = 7,
    LobbyAfterGame = 8,
};

// Chat channels of WriteChat: -2 command log, -1 system notices, 0 lobby, 1 game room, 2 team.
enum ChatChannel : std::int32_t {
    ChannelCommand = -2,
    ChannelSystem = -1,
    ChannelLobby = 0,
    ChannelGame = 1,
    ChannelTeam = 2,
};

class LobbyWindowPort {
public:
    virtual ~LobbyWindowPort() = default;

    // ChangeMode(0).
    virtual void Init() = 0;
    // Stores the mode and applies its menu and display states; the caption is accepted and
    // not used.
    virtual void ChangeMode(std::int32_t Mode, const std::string& Caption) = 0;
    virtual std::int32_t myChatGameMode() const = 0;

    // One line on the page of a channel; System true sends it to the system page whatever the
    // channel.
    virtual void WriteChat(std::int32_t lChannel, const std::string& Msg, bool System) = 0;
    // One line on the command page.
    virtual void WriteCommand(const std::string& Msg) = 0;

    // Game list view: lMode 0 clear, 1 add, bit 2 set the status, bit 4 set the map name.
    virtual void SetGameList(std::int32_t lMode, const std::string& sGameName,
                             const std::string& sStatus, const std::string& sMapName) = 0;
    // Room view: the map row, four fields separated by tabs.
    virtual void SetGameListMap(const std::string& sMapInfo) = 0;
    // Room view: seat lNumber (1 to 4) gets the player; 0 takes him out of every seat.
    virtual void SetGameListTeam(std::int32_t lNumber, const std::string& sPlayerName) = 0;
    // Room view: "Deck OK" under a seated player.
    virtual void SetGameListDeck(const std::string& sPlayerName) = 0;
    // Member list: lMode 0 clear, 1 add, 2 remove the first equal name.
    virtual void SetMemberList(std::int32_t lMode, const std::string& sPlayerName) = 0;

    // The window's caption ("Vasq_Client - Opened [host:port]", "Closed - Vasq_Client").
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void Show() = 0;
    // Unloads the window as closing it does: it raises CloseA and then Unloaded through the
    // client port, once; a second call does nothing.
    virtual void Unload() = 0;

    // Tells the player that the room's map (name, version and author as the server gave them)
    // is not in his map folder, or, with a reason, is there but cannot be played.
    virtual void ShowMapMissing(const std::string& MapName, const std::string& MapVersion,
                                const std::string& Author, const std::string& Reason) = 0;

    // The window as the owner of the connection dialog and of boxes; nullptr in tests.
    virtual QWidget* OwnerWidget() { return nullptr; }
};

// Builds the lobby window for a client. Called once, by the client's constructor.
using LobbyWindowFactory = std::function<std::unique_ptr<LobbyWindowPort>(LobbyClientPort& client)>;

}  // namespace vasq::net
