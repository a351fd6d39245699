#include "board/SaveText.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "model/MapList.h"

namespace vasq::board {
namespace {

constexpr std::size_t kHeaderLines = 9;
constexpr std::int32_t kArmies = 4;

// Lines of a text in which every line ends with CR LF; nullopt for a lone CR or LF, or for a
// last line without its CR LF (a text cut short).
std::optional<std::vector<std::string_view>> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    std::size_t start = 0;
    while (start < text.size()) {
        // Every LF must be the end of a CR LF, so the next LF ends the line or the text is bad.
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos || lf == start || text[lf - 1] != '\r') return std::nullopt;
        const std::string_view line = text.substr(start, lf - 1 - start);
        if (line.find('\r') != std::string_view::npos) return std::nullopt;
        lines.push_back(line);
        start = lf + 1;
    }
    return lines;
}

// The whole number from text[at] up to the next "," or the end, read as ReadWholeNumber reads
// it, in one pass; at moves to that "," or the end. nullopt for a field that is no number.
std::optional<std::int32_t> ReadNumberField(std::string_view text, std::size_t& at) {
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    const std::size_t digitsFrom = at;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] != ','; ++at) {
        const char c = text[at];
        if (c < '0' || c > '9' || at - digitsFrom >= 10) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (at == digitsFrom) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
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

std::optional<SaveUnitLine> ReadUnitLine(std::string_view line, std::int32_t unitTypeCount) {
    std::array<std::int32_t, 6> value{};
    if (!ReadNumbers(line, value)) return std::nullopt;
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
    if (text.empty()) return std::nullopt;
    const bool negative = text.front() == '-';
    const std::size_t digitsFrom = negative ? 1 : 0;
    if (digitsFrom == text.size() || text.size() - digitsFrom > 10) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<SaveTextFields> ReadSaveText(std::string_view text, std::int32_t UnitTypeCount) {
    auto lines = SplitLines(text);
    if (!lines || lines->size() < kHeaderLines + 1) return std::nullopt;
    const auto& line = *lines;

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
    std::size_t at = kHeaderLines + 1;
    while (at < line.size() && !line[at].empty()) {
        const std::string_view header = line[at];
        const std::size_t comma = header.find(',');
        auto army = comma != std::string_view::npos ? ReadWholeNumber(header.substr(0, comma)) : std::nullopt;
        if (!army || *army != static_cast<std::int32_t>(fields.Armies.size()) || *army >= kArmies) {
            return std::nullopt;
        }
        // A name holding "," comes back cut at it.
        const std::string_view name = header.substr(comma + 1);
        SaveArmyBlock block{std::string(name.substr(0, name.find(','))), {}};
        // Room for the block's unit lines, up to the empty line that ends it.
        std::size_t blockEnd = at + 1;
        while (blockEnd < line.size() && !line[blockEnd].empty()) ++blockEnd;
        block.Units.reserve(blockEnd - at - 1);
        for (++at; at < line.size() && !line[at].empty(); ++at) {
            auto unit = ReadUnitLine(line[at], UnitTypeCount);
            if (!unit) return std::nullopt;
            block.Units.push_back(*unit);
        }
        if (at == line.size()) return std::nullopt;
        ++at;
        fields.Armies.push_back(std::move(block));
    }
    for (; at < line.size(); ++at) {
        if (!line[at].empty()) return std::nullopt;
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
