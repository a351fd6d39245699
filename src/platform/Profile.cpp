#include "platform/Profile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"

namespace vasq::platform {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A file that begins with the UTF-8 byte-order mark, as modern editors save it, is UTF-8
// throughout; every other file is CP932.
struct FileEncoding {
    bool utf8 = false;

    std::string ToText(std::string_view raw) const { return utf8 ? ValidUtf8(raw) : AnsiToUtf8(raw); }
    std::string ToFile(std::string_view text) const { return utf8 ? ValidUtf8(text) : Utf8ToAnsi(text); }
};

// Takes the mark off the front of the bytes and says how the rest is encoded.
FileEncoding TakeEncoding(std::string_view& bytes) {
    if (!bytes.starts_with(kUtf8Mark)) return {};
    bytes.remove_prefix(kUtf8Mark.size());
    return {true};
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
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

ProfileLine ClassifyLine(std::string_view raw, std::string_view end, FileEncoding encoding) {
    ProfileLine line;
    line.raw = raw;
    line.end = end;
    // CP932 trail bytes include '[', ']' and '\', so the line is judged in UTF-8, where they cannot hide.
    std::string text = encoding.ToText(raw);
    std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty()) {
        line.kind = LineKind::Blank;
        return line;
    }
    if (trimmed.front() == ';') {
        line.kind = LineKind::Comment;
        return line;
    }
    if (trimmed.front() == '[') {
        std::size_t close = trimmed.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            line.kind = LineKind::Section;
            line.name = TrimBlanks(trimmed.substr(1, close - 1));
            return line;
        }
    }
    std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos || TrimBlanks(trimmed.substr(0, equals)).empty()) {
        line.kind = LineKind::Other;
        return line;
    }
    line.kind = LineKind::Key;
    line.name = TrimBlanks(trimmed.substr(0, equals));
    line.value = TrimBlanks(trimmed.substr(equals + 1));
    // '=' is never a CP932 trail byte nor part of a UTF-8 sequence, so the first one in the raw
    // bytes is the same '='.
    std::size_t offset = raw.find('=') + 1;
    while (offset < raw.size() && IsBlank(raw[offset])) ++offset;
    line.valueOffset = offset;
    return line;
}

// CR LF, LF and a lone CR all end a line; neither CR nor LF is ever a CP932 trail byte.
std::vector<ProfileLine> SplitLines(std::string_view bytes, FileEncoding encoding) {
    std::vector<ProfileLine> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t stop = bytes.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos) {
            lines.push_back(ClassifyLine(bytes.substr(pos), {}, encoding));
            break;
        }
        std::size_t endLength = (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') ? 2 : 1;
        lines.push_back(ClassifyLine(bytes.substr(pos, stop - pos), bytes.substr(stop, endLength), encoding));
        pos = stop + endLength;
    }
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
