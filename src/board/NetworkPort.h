#pragma once
// What the board needs of network play: the senders through which a local command or turn end
// of a network game travels to the server. The network layer implements it; the start-up code
// hands it to the board while network play is active (SpriteMap::SetNetworkPort). The board
// never applies a local command of a network game itself: it applies what the server relays.

#include <cstdint>
#include <string>

#include "board/GameCommand.h"

namespace vasq::board {

class NetworkPort {
public:
    virtual ~NetworkPort() = default;

    // "/turn": ends the local army's turn on every machine when the server relays it.
    virtual void CCCTurn() = 0;
    // "/change <turn> <save text>": hands the game state over at a turn change.
    virtual void CCCChange(std::int32_t TurnCount, const std::string& SaveData) = 0;
    // "/game <command>": one game command in the text form of FormatGameCommand; it stands for
    // the senders of the five verbs (move, occupation, attack, summon, repair).
    virtual void CCCCommand(const GameCommand& command) = 0;
};

}  // namespace vasq::board
