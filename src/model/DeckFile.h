#pragma once
// Deck files: a count line, then one record "id","name" per unit in deck order, CP932 with
// CR LF. One reader serves the deck editor, the local set-up, the board's computer decks and
// the network client; a file it refuses is refused as a whole.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vasq::model {

// One unit of a deck: the unit type's id, and its name for people reading the file.
struct DeckEntry {
    std::int32_t UnitID = 0;
    std::string UnitName;

    bool operator==(const DeckEntry&) const = default;
};

struct DeckReadResult {
    std::optional<std::vector<DeckEntry>> Deck;  // nothing when the file cannot be used
    std::string Reason;                          // why, for the player, when Deck is empty
    // When Deck is empty: the records read in full before the one that failed, for a reader
    // that keeps what it could read.
    std::vector<DeckEntry> ReadBefore;
};

struct DeckWriteResult {
    bool Written = false;
    std::string Reason;  // why, for the player, when nothing was written
};

namespace DeckFile {

inline constexpr std::int32_t kMaxUnits = 200;
inline constexpr std::int32_t kMinUnitID = 1;
inline constexpr std::int32_t kMaxUnitID = 65;

// The text of a deck file (CP932 bytes): the count, then exactly that many records of two
// fields; anything after them is ignored.
DeckReadResult Parse(std::string_view ansiText);
DeckReadResult Read(const std::filesystem::path& file);

// The bytes of a deck file for the deck. Only for a deck that Check accepts.
std::string Format(const std::vector<DeckEntry>& deck);
// Empty when the deck can be written so that it reads back; otherwise why not.
std::string Check(const std::vector<DeckEntry>& deck);
// Replaces the file through a temporary file and a rename; a refused deck or a failed write
// leaves the old file as it was.
DeckWriteResult Write(const std::filesystem::path& file, const std::vector<DeckEntry>& deck);

}  // namespace DeckFile

}  // namespace vasq::model
