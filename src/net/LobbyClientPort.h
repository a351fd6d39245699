#pragma once
// What the lobby window raises towards the network client: its four events. The window holds
// this interface only, never the client's concrete class, so that it can be built and tested on
// its own. The window gets the port from the LobbyWindowFactory call that creates it
// (LobbyWindowPort.h); the port outlives the window.

#include <string>

namespace vasq::net {

class LobbyClientPort {
public:
    virtual ~LobbyClientPort() = default;

    // Disconnect requested: the menu item "切断(&D)", or the window unloading.
    virtual void CloseA() = 0;
    // Connect requested: the menu item "接続(&C)". The client shows the connection dialog.
    virtual void Connect() = 0;
    // The window has been unloaded; network play ends (the main window releases the client).
    virtual void Unloaded() = 0;
    // A protocol line or a chat text to send. A text that begins with "/" goes out unchanged;
    // any other becomes a chat line on channel 2 when GroupFlag is true (the Team tab), else on
    // the game room's or the lobby's channel.
    virtual void SendCommand(const std::string& Command, bool GroupFlag) = 0;
};

}  // namespace vasq::net
