#include "platform/Profile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"

namespace vasq::platform {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsPlainAscii(std::string_view raw) {
    // Eight bytes at a time: a byte at or above 0x80 sets its top bit.
    std::size_t i = 0;
    for (; i + 8 <= raw.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, raw.data() + i, 8);
        if (word & 0x8080808080808080ULL) return false;
    }
    for (; i < raw.size(); ++i) {
        if (static_cast<unsigned char>(raw[i]) >= 0x80) return false;
    }
    return true;
}

// A file that begins with the UTF-8 byte-order mark, as modern editors save it, is UTF-8
// throughout; every other file is CP932.
struct FileEncoding {
    bool utf8 = false;

    std::string ToText(std::string_view raw) const { return utf8 ? ValidUtf8(raw) : AnsiToUtf8(raw); }
    std::string ToFile(std::string_view text) const { return utf8 ? ValidUtf8(text) : Utf8ToAnsi(text); }
    // Whether ToText would give the bytes back unchanged: ASCII, where both encodings agree.
    bool ReadsAsIs(std::string_view raw) const { return IsPlainAscii(raw) && (utf8 || AsciiReadsTheSameInAnsi()); }
};

// Takes the mark off the front of the bytes and says how the rest is encoded.
FileEncoding TakeEncoding(std::string_view& bytes) {
    if (!bytes.starts_with(kUtf8Mark)) return {};
    bytes.remove_prefix(kUtf8Mark.size());
    return {true};
}

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Inline: every line of a file is trimmed several times.
[[gnu::always_inline]] inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of a profile file: its raw bytes (kept for writing) and what it means.
struct ProfileLine {
    std::string_view raw;         // without the line end
    std::string_view end;         // "\r\n", "\n", "\r" or empty for a last line without one
    LineKind kind = LineKind::Other;
    std::string name;             // section or key name, UTF-8, blanks trimmed
    std::string value;            // key value, UTF-8, blanks trimmed, quotes kept
    std::size_t valueOffset = 0;  // where the value starts in raw (after "=" and blanks)
};

// What one line of text (already UTF-8) means; name and value view into the text.
struct LineMeaning {
    LineKind kind = LineKind::Other;
    std::string_view name;   // section or key name, blanks trimmed
    std::string_view value;  // key value, blanks trimmed, quotes kept
};

LineMeaning Interpret(std::string_view text) {
    LineMeaning meaning;
    std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty()) {
        meaning.kind = LineKind::Blank;
        return meaning;
    }
    if (trimmed.front() == ';') {
        meaning.kind = LineKind::Comment;
        return meaning;
    }
    if (trimmed.front() == '[') {
        std::size_t close = trimmed.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            meaning.kind = LineKind::Section;
            meaning.name = TrimBlanks(trimmed.substr(1, close - 1));
            return meaning;
        }
    }
    std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos || TrimBlanks(trimmed.substr(0, equals)).empty()) {
        meaning.kind = LineKind::Other;
        return meaning;
    }
    meaning.kind = LineKind::Key;
    meaning.name = TrimBlanks(trimmed.substr(0, equals));
    meaning.value = TrimBlanks(trimmed.substr(equals + 1));
    return meaning;
}

ProfileLine ClassifyLine(std::string_view raw, std::string_view end, FileEncoding encoding) {
    ProfileLine line;
    line.raw = raw;
    line.end = end;
    // CP932 trail bytes include '[', ']' and '\', so the line is judged in UTF-8, where they cannot hide.
    std::string text = encoding.ToText(raw);
    const LineMeaning meaning = Interpret(text);
    line.kind = meaning.kind;
    line.name = meaning.name;
    line.value = meaning.value;
    if (line.kind != LineKind::Key) return line;
    // '=' is never a CP932 trail byte nor part of a UTF-8 sequence, so the first one in the raw
    // bytes is the same '='.
    std::size_t offset = raw.find('=') + 1;
    while (offset < raw.size() && IsBlank(raw[offset])) ++offset;
    line.valueOffset = offset;
    return line;
}

// Calls visit(raw, end) for each line: CR LF, LF and a lone CR all end one, and neither CR nor
// LF is ever a CP932 trail byte.
template <typename Visit>
void ForEachLine(std::string_view bytes, Visit visit) {
    // The next CR and the next LF are each looked for only once they are passed, so the scan
    // stays linear when a file uses one of them alone.
    std::size_t nextCr = bytes.find('\r'), nextLf = bytes.find('\n');
    auto next = [&bytes](std::size_t& at, std::size_t from, char c) {
        if (at != std::string_view::npos && at < from) at = bytes.find(c, from);
    };
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        next(nextCr, pos, '\r');
        next(nextLf, pos, '\n');
        const std::size_t stop = std::min(nextCr, nextLf);
        if (stop == std::string_view::npos) {
            visit(bytes.substr(pos), std::string_view());
            break;
        }
        std::size_t endLength = (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') ? 2 : 1;
        visit(bytes.substr(pos, stop - pos), bytes.substr(stop, endLength));
        pos = stop + endLength;
    }
}

std::vector<ProfileLine> SplitLines(std::string_view bytes, FileEncoding encoding) {
    std::vector<ProfileLine> lines;
    ForEachLine(bytes, [&](std::string_view raw, std::string_view end) {
        lines.push_back(ClassifyLine(raw, end, encoding));
    });
    return lines;
}

struct Lookup {
    std::optional<std::size_t> section;  // header line of the first matching section
    std::optional<std::size_t> key;      // first matching key line inside that section
    std::size_t lastEntry = 0;           // last key (or other text) line of that section, else its header
};

// Only the first section of the name counts, for reading and writing alike.
Lookup Find(const std::vector<ProfileLine>& lines, std::string_view section, std::string_view key) {
    Lookup found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ProfileLine& line = lines[i];
        if (!found.section) {
            if (line.kind == LineKind::Section && EqualsIgnoringAsciiCase(line.name, section)) {
                found.section = i;
                found.lastEntry = i;
            }
            continue;
        }
        if (line.kind == LineKind::Section) break;
        if (line.kind == LineKind::Key || line.kind == LineKind::Other) found.lastEntry = i;
        if (!found.key && line.kind == LineKind::Key && EqualsIgnoringAsciiCase(line.name, key)) found.key = i;
    }
    return found;
}

std::string_view StripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool HasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

// A name is written only when reading it back finds the same entry.
bool IsWritableName(std::string_view name, FileEncoding encoding) {
    return !name.empty() && !HasLineBreakOrNul(name) && encoding.ToText(encoding.ToFile(name)) == name;
}

}  // namespace

std::size_t ProfileIndex::NameHash::operator()(std::string_view name) const {
    std::uint64_t hash = 1469598103934665603ULL;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ULL;
    return static_cast<std::size_t>(hash);
}

bool ProfileIndex::NameEqual::operator()(std::string_view a, std::string_view b) const {
    return EqualsIgnoringAsciiCase(a, b);
}

ProfileIndex::ProfileIndex(std::string fileBytes)
    : bytes_(std::make_unique<const std::string>(std::move(fileBytes))) {
    std::string_view bytes = *bytes_;
    const FileEncoding encoding = TakeEncoding(bytes);
    entries_.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    // Keys before any section belong to no section anybody finds.
    ForEachLine(bytes, [&](std::string_view raw, std::string_view) {
        // Text in the file's encoding that is plain ASCII reads the same in UTF-8.
        std::string_view text = raw;
        if (!encoding.ReadsAsIs(raw)) text = converted_.emplace_back(encoding.ToText(raw));
        const LineMeaning meaning = Interpret(text);
        if (meaning.kind == LineKind::Section) {
            SectionKeys& section = sections_.emplace_back();
            section.name = meaning.name;
            section.begin = section.end = entries_.size();
        } else if (meaning.kind == LineKind::Key && !sections_.empty()) {
            entries_.push_back({meaning.name, StripQuotes(meaning.value)});
            sections_.back().end = entries_.size();
        }
    });
}

ProfileIndex::Section ProfileIndex::FindSection(std::string_view section) const {
    Section found;
    section = TrimBlanks(section);
    if (section.empty()) return found;
    for (const SectionKeys& keys : sections_) {
        if (EqualsIgnoringAsciiCase(keys.name, section)) {
            found.entries_ = entries_.data();
            found.keys_ = &keys;
            break;
        }
    }
    return found;
}

std::optional<std::string_view> ProfileIndex::Section::Find(std::string_view key) const {
    key = TrimBlanks(key);
    if (!keys_ || key.empty()) return std::nullopt;
    const SectionKeys& keys = *keys_;
    // A long section asked again and again gets its table, so that many questions stay linear
    // in the size of the file.
    constexpr std::size_t kShortSection = 16;
    constexpr std::size_t kSearchesBeforeTable = 8;
    if (!keys.table && keys.end - keys.begin > kShortSection && ++keys.searches > kSearchesBeforeTable) {
        auto table = std::make_unique<Keys>();
        table->reserve(keys.end - keys.begin);
        for (std::size_t i = keys.begin; i < keys.end; ++i) table->try_emplace(entries_[i].name, entries_[i].value);
        keys.table = std::move(table);
    }
    if (keys.table) {
        auto value = keys.table->find(key);
        if (value == keys.table->end()) return std::nullopt;
        return value->second;
    }
    // The first key of the name wins.
    for (std::size_t i = keys.begin; i < keys.end; ++i) {
        if (EqualsIgnoringAsciiCase(entries_[i].name, key)) return entries_[i].value;
    }
    return std::nullopt;
}

std::optional<std::string_view> ProfileIndex::Find(std::string_view section, std::string_view key) const {
    return FindSection(section).Find(key);
}

ProfileIndex::NumberedKeys::NumberedKeys(Section section, std::string_view prefix)
    : section_(section), prefix_(prefix) {
    // A blank in front would be trimmed from the key asked but not from the prefix compared.
    inTurn_ = section_.keys_ && !prefix.empty() && !IsBlank(prefix.front());
    if (inTurn_) next_ = section_.keys_->begin;
}

namespace {

bool StartsWithIgnoringCase(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && EqualsIgnoringAsciiCase(name.substr(0, prefix.size()), prefix);
}

}  // namespace

std::optional<std::string_view> ProfileIndex::NumberedKeys::Find(std::int32_t number) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    const std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    const std::string_view prefix = prefix_;
    if (inTurn_ && number == expected_) {
        // Every key passed so far outside the prefix is another name, and those of the prefix
        // were the numbers before this one, each the first of its name: so the first key of
        // this name from here on is the first in the section. Digits have no case.
        const std::size_t size = prefix.size() + digits.size();
        for (std::size_t i = next_, last = section_.keys_->end; i < last; ++i) {
            const std::string_view name = section_.entries_[i].name;
            const bool prefixed = StartsWithIgnoringCase(name, prefix);
            if (prefixed && name.size() == size && name.substr(prefix.size()) == digits) {
                next_ = i + 1;
                ++expected_;
                return section_.entries_[i].value;
            }
            if (prefixed) break;
        }
    }
    inTurn_ = false;
    return section_.Find(prefix_ + std::string(digits));
}

std::optional<std::string> FindProfileValue(std::string_view fileBytes, std::string_view section,
                                            std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (section.empty() || key.empty()) return std::nullopt;
    FileEncoding encoding = TakeEncoding(fileBytes);
    std::vector<ProfileLine> lines = SplitLines(fileBytes, encoding);
    Lookup found = Find(lines, section, key);
    if (!found.key) return std::nullopt;
    return std::string(StripQuotes(lines[*found.key].value));
}

std::optional<std::string> SetProfileValue(std::string_view fileBytes, std::string_view section,
                                           std::string_view key, std::string_view value) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    // A file with the mark stays UTF-8, the way its editor and its readers expect it.
    FileEncoding encoding = TakeEncoding(fileBytes);
    // A line break in any part would add lines of its own to the file.
    if (!IsWritableName(section, encoding) || !IsWritableName(key, encoding) || HasLineBreakOrNul(value)) {
        return std::nullopt;
    }
    if (key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[') return std::nullopt;

    std::vector<ProfileLine> lines = SplitLines(fileBytes, encoding);
    Lookup found = Find(lines, section, key);
    std::string fileValue = encoding.ToFile(value);
    std::string keyLine = encoding.ToFile(key) + "=" + fileValue + std::string(kLineEnd);

    std::string out;
    out.reserve(fileBytes.size() + keyLine.size() + section.size() + 8);
    if (encoding.utf8) out += kUtf8Mark;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ProfileLine& line = lines[i];
        if (found.key && i == *found.key) {
            // Keep the key as spelt in the file; only the value changes.
            out += line.raw.substr(0, line.valueOffset);
            out += fileValue;
            out += kLineEnd;
            continue;
        }
        bool insertAfter = found.section && !found.key && i == found.lastEntry;
        bool needsEnd = insertAfter || (!found.section && i + 1 == lines.size());
        out += line.raw;
        out += (line.end.empty() && needsEnd) ? kLineEnd : line.end;
        if (insertAfter) out += keyLine;
    }
    if (!found.section) {
        out += "[" + encoding.ToFile(section) + "]" + std::string(kLineEnd);
        out += keyLine;
    }
    return out;
}

std::string GetProfileString(const std::filesystem::path& file, std::string_view section,
                             std::string_view key, std::string_view def) {
    auto bytes = ReadWholeFile(file);
    auto value = bytes ? FindProfileValue(*bytes, section, key) : std::nullopt;
    return value ? *value : std::string(def);
}

int ProfileIntValue(std::string_view value) {
    std::string_view text = TrimBlanks(value);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Saturate rather than wrap on absurdly long numbers.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
    std::int64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        number = std::min(number * 10 + (c - '0'), kLimit);
    }
    if (negative) return static_cast<int>(-number);
    return static_cast<int>(std::min(number, kLimit - 1));
}

int GetProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                  int def) {
    auto bytes = ReadWholeFile(file);
    auto value = bytes ? FindProfileValue(*bytes, section, key) : std::nullopt;
    return value ? ProfileIntValue(*value) : def;
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    const ProfileValue one{key, value};
    return WriteProfileStrings(file, section, std::span(&one, 1));
}

bool WriteProfileStrings(const std::filesystem::path& file, std::string_view section,
                         std::span<const ProfileValue> values) {
    if (values.empty()) return true;
    std::string bytes;
    std::error_code ec;
    bool exists = std::filesystem::exists(file, ec);
    if (ec) return false;
    if (exists) {
        auto old = ReadWholeFile(file);
        if (!old) return false;  // never replace a file that could not be read
        bytes = std::move(*old);
    }
    for (const ProfileValue& entry : values) {
        auto updated = SetProfileValue(bytes, section, entry.key, entry.value);
        if (!updated) return false;
        bytes = std::move(*updated);
    }
    return WriteFileAtomically(file, bytes);
}

}  // namespace vasq::platform
