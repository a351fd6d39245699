#include "board/SaveText.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "model/MapList.h"

namespace vasq::board {
namespace {

constexpr std::size_t kHeaderLines = 9;
constexpr std::int32_t kArmies = 4;

// The lines of a text in which every line ends with CR LF, taken one at a time: a lone CR or
// LF, or a last line without its CR LF (a text cut short), makes the text bad.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    std::size_t Offset() const { return at_; }
    void SkipTo(std::size_t offset) { at_ = offset; }

    // The next line; false at the end or when the text is bad there.
    bool Next(std::string_view& line) {
        if (AtEnd()) return false;
        // Every LF must be the end of a CR LF, so the next LF ends the line or the text is bad.
        const std::size_t lf = text_.find('\n', at_);
        if (lf == std::string_view::npos || lf == at_ || text_[lf - 1] != '\r') return false;
        line = text_.substr(at_, lf - 1 - at_);
        if (line.find('\r') != std::string_view::npos) return false;
        at_ = lf + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// One whole number at text[at]: an optional "-" and one to ten digits, within 32 bits; at moves
// past it. What follows is left to the caller.
inline bool ReadDigits(std::string_view text, std::size_t& at, std::int32_t& number) {
    const char* p = text.data() + at;
    const char* const end = text.data() + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    // Eleven digits are enough to tell a number that has too many.
    const char* const stop = end - p > 11 ? p + 11 : end;
    std::uint64_t value = 0;
    for (; p != stop; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    at = static_cast<std::size_t>(p - text.data());
    if (p == digits || p - digits > 10 || value > (negative ? 2147483648ULL : 2147483647ULL)) return false;
    number = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
    return true;
}

// The whole number from text[at] up to the next "," or the end, read as ReadWholeNumber reads
// it, in one pass; at moves to that "," or the end. nullopt for a field that is no number.
std::optional<std::int32_t> ReadNumberField(std::string_view text, std::size_t& at) {
    std::int32_t value = 0;
    if (!ReadDigits(text, at, value) || (at < text.size() && text[at] != ',')) return std::nullopt;
    return value;
}

// A line of exactly N whole numbers separated by ",".
template <std::size_t N>
bool ReadNumbers(std::string_view line, std::array<std::int32_t, N>& values) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) {
            if (at >= line.size() || line[at] != ',') return false;
            ++at;
        }
        auto value = ReadNumberField(line, at);
        if (!value) return false;
        values[i] = *value;
    }
    return at == line.size();
}

// "a,b" with two whole numbers.
std::optional<std::pair<std::int32_t, std::int32_t>> ReadPair(std::string_view line) {
    std::array<std::int32_t, 2> value{};
    if (!ReadNumbers(line, value)) return std::nullopt;
    return std::pair{value[0], value[1]};
}

std::optional<std::vector<std::int32_t>> ReadGateLine(std::string_view line) {
    std::vector<std::int32_t> cells;
    if (line.empty()) return cells;
    for (std::size_t at = 0;; ++at) {  // each turn ends on a "," or the end
        auto cell = ReadNumberField(line, at);
        if (!cell || *cell < 0) return std::nullopt;
        cells.push_back(*cell);
        if (at == line.size()) return cells;
    }
}

// -1 not summoned, 0 normal, 1 dead, or a sum of the status bits 2, 4 and 8.
bool IsCondition(std::int32_t value) {
    return value == -1 || value == 0 || value == 1 || (value >= 2 && value <= 14 && value % 2 == 0);
}

// A unit line read straight from the text at `at`, through its CR LF: six whole numbers parted by
// ",", as a line of its own would be read. The unit lines are most of a save text, so they are
// not cut into lines first.
std::optional<SaveUnitLine> ReadUnitLine(std::string_view text, std::size_t& at, std::int32_t unitTypeCount) {
    std::array<std::int32_t, 6> value{};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!ReadDigits(text, at, value[i]) || at >= text.size()) return std::nullopt;
        const char end = i + 1 < value.size() ? ',' : '\r';
        if (text[at++] != end) return std::nullopt;
    }
    if (at >= text.size() || text[at++] != '\n') return std::nullopt;
    SaveUnitLine unit;
    unit.Slot = value[0];
    unit.TypeID = value[1];
    unit.HitPoint = value[2];
    unit.DisableTurn = value[4];
    unit.Cell = value[5];
    if (unit.Slot < 0 || unit.HitPoint < 0 || unit.DisableTurn < 0 || unit.Cell < -1) return std::nullopt;
    if (unit.TypeID < -kArmies || unit.TypeID >= unitTypeCount) return std::nullopt;
    // Slot 0 is the Master and only the Master: a second one would break the army's defeat.
    if ((unit.Slot == 0) != (unit.TypeID < 0)) return std::nullopt;
    if (!IsCondition(value[3])) return std::nullopt;
    unit.Condition = static_cast<std::int16_t>(value[3]);
    return unit;
}

}  // namespace

std::optional<std::int32_t> ReadWholeNumber(std::string_view text) {
    std::size_t at = 0;
    std::int32_t value = 0;
    if (!ReadDigits(text, at, value) || at != text.size()) return std::nullopt;
    return value;
}

std::optional<SaveTextFields> ReadSaveText(std::string_view text, std::int32_t UnitTypeCount) {
    LineCursor lines(text);
    std::array<std::string_view, kHeaderLines + 1> line;
    for (std::string_view& header : line) {
        if (!lines.Next(header)) return std::nullopt;
    }

    SaveTextFields fields;
    fields.MapName = std::string(line[0]);
    // Read as the map catalogue reads a map file's version, so the identities compare alike.
    auto version = model::MapList::VersionNumber(line[1]);
    if (!version) return std::nullopt;
    fields.MapVersion = *version;
    fields.Author = std::string(line[2]);

    auto turn = ReadPair(line[3]);
    if (!turn || turn->first < 0 || (turn->second != 0 && turn->second != 1)) return std::nullopt;
    fields.TurnCount = turn->first;
    fields.GameMode = turn->second;
    auto power = ReadPair(line[4]);
    if (!power || power->first < 0 || power->first > 5 || power->second < 0) return std::nullopt;
    fields.FieldType = power->first;
    fields.FieldPower = power->second;

    for (std::size_t army = 0; army < fields.GateCells.size(); ++army) {
        std::string_view gateLine = line[5 + army];
        auto cells = ReadGateLine(gateLine);
        if (!cells) return std::nullopt;
        fields.GateCells[army] = std::move(*cells);
        if (army > 0) fields.ObtainedGateIndex += "\r\n";
        fields.ObtainedGateIndex += gateLine;
    }
    if (!line[kHeaderLines].empty()) return std::nullopt;

    // Army blocks: a header line, the unit lines, an empty line. An empty line where a header
    // would stand ends the blocks; only empty lines may follow.
    std::string_view header;
    while (!lines.AtEnd()) {
        if (!lines.Next(header)) return std::nullopt;
        if (header.empty()) break;
        const std::size_t comma = header.find(',');
        auto army = comma != std::string_view::npos ? ReadWholeNumber(header.substr(0, comma)) : std::nullopt;
        if (!army || *army != static_cast<std::int32_t>(fields.Armies.size()) || *army >= kArmies) {
            return std::nullopt;
        }
        // The name is the rest of the line: a name holding "," comes back whole, as the machine
        // that wrote the text holds it.
        SaveArmyBlock block{std::string(header.substr(comma + 1)), {}};
        std::size_t at = lines.Offset();
        for (;;) {
            if (at == text.size()) return std::nullopt;  // the block's empty line is missing
            if (text.compare(at, 2, "\r\n") == 0) break;
            auto unit = ReadUnitLine(text, at, UnitTypeCount);
            if (!unit) return std::nullopt;
            block.Units.push_back(*unit);
        }
        lines.SkipTo(at + 2);
        fields.Armies.push_back(std::move(block));
    }
    for (std::string_view rest; !lines.AtEnd();) {
        if (!lines.Next(rest) || !rest.empty()) return std::nullopt;
    }
    return fields;
}

bool StandsOnField(std::int16_t condition, std::int32_t cell) {
    return cell >= 0 && condition != 1 && condition != -1;
}

bool FitsMap(const SaveTextFields& fields, const SaveMapView& map) {
    if (map.TeamCount < 1 || map.TeamCount > kArmies || map.MaxColumn < 1 || map.MaxRow < 1 ||
        map.MaxSummonUnit < 0) {
        return false;
    }
    std::int64_t cellCount = static_cast<std::int64_t>(map.MaxColumn) * map.MaxRow;
    if (cellCount > std::numeric_limits<std::int32_t>::max() ||
        map.Gate.size() != static_cast<std::size_t>(cellCount)) {
        return false;
    }
    if (fields.Armies.size() != static_cast<std::size_t>(map.TeamCount)) return false;

    std::vector<bool> listedGate(map.Gate.size(), false);
    for (const auto& cells : fields.GateCells) {
        for (std::int32_t cell : cells) {
            if (cell >= cellCount || !map.Gate[cell] || listedGate[cell]) return false;
            listedGate[cell] = true;
        }
    }

    std::vector<bool> occupied(map.Gate.size(), false);
    for (const SaveArmyBlock& block : fields.Armies) {
        std::vector<bool> slotUsed(static_cast<std::size_t>(map.MaxSummonUnit) + 1, false);
        for (const SaveUnitLine& unit : block.Units) {
            if (unit.Slot > map.MaxSummonUnit || slotUsed[unit.Slot]) return false;
            slotUsed[unit.Slot] = true;
            if (unit.Cell >= cellCount) return false;
            // A living unit that stands nowhere can never be beaten: with a Master among them,
            // its army would stay in play for good.
            if (unit.Condition != 1 && unit.Condition != -1 && unit.Cell < 0) return false;
            if (StandsOnField(unit.Condition, unit.Cell)) {
                if (occupied[unit.Cell]) return false;
                occupied[unit.Cell] = true;
            }
        }
        if (!block.Units.empty() && !slotUsed[0]) return false;
    }
    return true;
}

std::string NormaliseLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    if (!text.empty() && text.back() != '\r' && text.back() != '\n') out += "\r\n";
    return out;
}

}  // namespace vasq::board
