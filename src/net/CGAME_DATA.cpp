/*
 * Stores the decks and seats of a network game, turning the 1-based positions callers pass into
 * zero-based storage slots. A deck must be sized through Count before units are set, because a
 * deck without a size has no valid position and UnitID then ignores the write.
 */
#include "net/CGAME_DATA.h"

#include "model/modClassIDGenerator.h"

namespace vasq::net {

CDECK_DATA::CDECK_DATA() : classDebugID_(model::modClassIDGenerator::NextClassID()) {}

void CDECK_DATA::UnitID(std::int16_t in_nIndex, std::int16_t id) {
    if (in_nIndex < 1 || in_nIndex > Count()) return;
    units_[static_cast<std::size_t>(in_nIndex - 1)] = id;
}

std::int16_t CDECK_DATA::UnitID(std::int16_t in_nIndex) const {
    if (in_nIndex < 1 || in_nIndex > Count()) return 0;
    return units_[static_cast<std::size_t>(in_nIndex - 1)];
}

void CDECK_DATA::Count(std::int16_t count) {
    units_.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 0);
}

void CDECK_DATA::Init() {
    units_.clear();
    playerName_.clear();
    team_ = 0;
    received_ = false;
}

CGAME_DATA::CGAME_DATA() : classDebugID_(model::modClassIDGenerator::NextClassID()) {}

CDECK_DATA* CGAME_DATA::Deck(std::int16_t in_nIndex) const {
    if (in_nIndex < 1 || in_nIndex > kTeams) return nullptr;
    return decks_[static_cast<std::size_t>(in_nIndex - 1)].get();
}

void CGAME_DATA::Deck(std::int16_t in_nIndex, std::unique_ptr<CDECK_DATA> deck) {
    // A refused index still uses up the record: deck is taken by value, so it is destroyed on
    // return.
    if (in_nIndex < 1 || in_nIndex > kTeams) return;
    decks_[static_cast<std::size_t>(in_nIndex - 1)] = std::move(deck);
}

void CGAME_DATA::Init() {
    map_.reset();
    for (auto& deck : decks_) deck.reset();
    turn_ = 0;
    saveData_.clear();
    userTeam_ = 0;
    gameName_.clear();
}

}  // namespace vasq::net
