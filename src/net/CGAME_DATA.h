#pragma once
// The records of a network game being set up: CGAME_DATA, the game (the room's confirmed map,
// one deck per seat and the local player's seat), and CDECK_DATA, one player's deck. The
// command protocol client fills them from "mapconfirm", "deckconfirm" and "deck" and hands the
// game record to the main window at "start".

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardTypes.h"

namespace vasq::net {

class CDECK_DATA {
public:
    CDECK_DATA();
    ~CDECK_DATA() { Init(); }
    CDECK_DATA(const CDECK_DATA&) = delete;
    CDECK_DATA& operator=(const CDECK_DATA&) = delete;

    // The unit at deck position 1 to Count; another position: setting does nothing, reading
    // gives 0.
    void UnitID(std::int16_t in_nIndex, std::int16_t id);
    std::int16_t UnitID(std::int16_t in_nIndex) const;
    // Setting the count makes a new, zero-filled set of positions 1 to Count.
    void Count(std::int16_t count);
    std::int16_t Count() const { return static_cast<std::int16_t>(units_.size()); }
    const std::string& PlayerName() const { return playerName_; }
    void PlayerName(const std::string& name) { playerName_ = name; }
    std::int16_t Team() const { return team_; }
    void Team(std::int16_t team) { team_ = team; }
    // Whether the owner's deck has arrived and was accepted; a deck of 0 units is a deck too.
    bool Received() const { return received_; }
    void Received(bool received) { received_ = received; }
    void Init();
    std::int32_t ClassDebugID() const { return classDebugID_; }

private:
    std::vector<std::int16_t> units_;  // position k at index k - 1
    std::string playerName_;
    std::int16_t team_ = 0;
    bool received_ = false;
    std::int32_t classDebugID_;
};

class CGAME_DATA {
public:
    static constexpr std::int16_t kTeams = 4;

    CGAME_DATA();
    ~CGAME_DATA() { Init(); }
    CGAME_DATA(const CGAME_DATA&) = delete;
    CGAME_DATA& operator=(const CGAME_DATA&) = delete;

    const board::MapDataRef& MAP() const { return map_; }
    void MAP(board::MapDataRef map) { map_ = std::move(map); }
    // The deck record of team 1 to 4; another index: setting does nothing, reading gives none.
    CDECK_DATA* Deck(std::int16_t in_nIndex) const;
    void Deck(std::int16_t in_nIndex, std::unique_ptr<CDECK_DATA> deck);
    std::int32_t Turn() const { return turn_; }
    void Turn(std::int32_t turn) { turn_ = turn; }
    const std::string& SaveData() const { return saveData_; }
    void SaveData(const std::string& text) { saveData_ = text; }
    // The local player's team 1 to 4; 0 without a seat.
    std::int16_t UserTeam() const { return userTeam_; }
    void UserTeam(std::int16_t team) { userTeam_ = team; }
    const std::string& GameName() const { return gameName_; }
    void GameName(const std::string& name) { gameName_ = name; }
    // Releases the map and the deck records; zeros and empty texts.
    void Init();
    std::int32_t ClassDebugID() const { return classDebugID_; }

private:
    board::MapDataRef map_;
    std::array<std::unique_ptr<CDECK_DATA>, kTeams> decks_;
    std::int32_t turn_ = 0;
    std::string saveData_;
    std::int16_t userTeam_ = 0;
    std::string gameName_;
    std::int32_t classDebugID_;
};

}  // namespace vasq::net
