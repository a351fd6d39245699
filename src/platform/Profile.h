#pragma once
// Profile (INI) files with the behaviour the settings file and the map files rely on:
// sections and keys matched without regard to ASCII case; the value after the first "=" with
// surrounding blanks and tabs removed and one pair of matching surrounding quotes removed; the
// first of two equal sections or keys wins; lines starting with ";" are not keys; CR LF, LF and
// lone CR all end lines; a key before any section belongs to no named section; text in the file
// is CP932, or UTF-8 when the file begins with the UTF-8 byte-order mark (a write keeps the mark
// and writes UTF-8); text in and out of these functions is UTF-8.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vasq::platform {

// The value of key in section, or def when the file, the section or the key is missing.
std::string GetProfileString(const std::filesystem::path& file, std::string_view section,
                             std::string_view key, std::string_view def);

// The leading whole number of the value (optional sign, then digits; a non-number reads as 0),
// or def when the key is missing.
int GetProfileInt(const std::filesystem::path& file, std::string_view section,
                  std::string_view key, int def);

// Replaces the value of an existing key (keeping every other line byte for byte), appends a
// missing key at the end of its section and a missing section at the end of the file, writes
// CR LF, creates the file when missing. Goes through a temporary file and a rename.
// Returns false when the file could not be read or written or the write is refused (see
// SetProfileValue); the old file is then untouched.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

// One key and its value for WriteProfileStrings.
struct ProfileValue {
    std::string_view key;
    std::string_view value;
};

// Writes several keys of one section, in order, as WriteProfileString would one after another,
// but in one rewrite of the file. When any of them is refused nothing is written, so the file
// never holds half of the update. Writing no key leaves the file alone.
bool WriteProfileStrings(const std::filesystem::path& file, std::string_view section,
                         std::span<const ProfileValue> values);

// The same rules on file contents already in memory, for a reader that takes many keys from one
// file. The value of key in section (file bytes in, UTF-8 out), nullopt when missing.
std::optional<std::string> FindProfileValue(std::string_view fileBytes, std::string_view section,
                                            std::string_view key);
// A profile file's contents read once into an index of its sections and keys, for a reader that
// takes many keys from one file. Find answers exactly as FindProfileValue on the same bytes.
// The file is walked once into a list of its keys in file order; a section that is asked for
// many keys gets a hash table of them on first need, so a single index is not for use from
// several threads at once.
class ProfileIndex {
    // Section and key names match without regard to ASCII case.
    struct NameHash {
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Keys = std::unordered_map<std::string_view, std::string_view, NameHash, NameEqual>;
    struct Entry {
        std::string_view name;   // trimmed
        std::string_view value;  // trimmed, one pair of quotes removed
    };
    // The keys of one section header up to the next, as places in the list of keys.
    struct SectionKeys {
        std::string_view name;
        std::size_t begin = 0;
        std::size_t end = 0;
        mutable std::unique_ptr<Keys> table;  // made after a few searches of a long section
        mutable std::size_t searches = 0;
    };

public:
    // The keys of one section, for a reader that asks many of them: Find answers as the
    // index's Find does for that section. Valid while the index lives.
    class Section {
    public:
        std::optional<std::string_view> Find(std::string_view key) const;

    private:
        friend class ProfileIndex;
        const Entry* entries_ = nullptr;
        const SectionKeys* keys_ = nullptr;
    };

    // Keys named prefix + 0, prefix + 1, ... of one section (map rows, start records), for a
    // reader that asks them in that order: each is taken where the walk through the section
    // stands. Find answers exactly as Section::Find; a number out of turn, or a key of the
    // prefix met out of its place, sends this and every later question to Section::Find.
    class NumberedKeys {
    public:
        NumberedKeys(Section section, std::string_view prefix);
        std::optional<std::string_view> Find(std::int32_t number);

    private:
        Section section_;
        std::string prefix_;
        std::size_t next_ = 0;  // place in the list of keys where the walk stands
        std::int64_t expected_ = 0;
        bool inTurn_ = false;
    };

    ProfileIndex() = default;
    explicit ProfileIndex(std::string fileBytes);
    // The index points into its own text: it may be moved but not copied.
    ProfileIndex(const ProfileIndex&) = delete;
    ProfileIndex& operator=(const ProfileIndex&) = delete;
    ProfileIndex(ProfileIndex&&) = default;
    ProfileIndex& operator=(ProfileIndex&&) = default;

    // The value (UTF-8) of key in section, nullopt when missing; valid while the index lives.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    Section FindSection(std::string_view section) const;
    // The file contents the index was made from.
    std::string_view Bytes() const { return bytes_ ? std::string_view(*bytes_) : std::string_view(); }

private:
    std::unique_ptr<const std::string> bytes_;  // on the heap: moving the index keeps it in place
    std::deque<std::string> converted_;  // lines that needed converting to UTF-8
    std::vector<Entry> entries_;          // keys of every section, in file order
    std::vector<SectionKeys> sections_;   // in file order; the first of a name is the one found
};

// The leading whole number of a value as GetProfileInt reads it.
int ProfileIntValue(std::string_view value);
// The file contents after writing value under key in section, as WriteProfileString writes them;
// nullopt when the write is refused (an empty name, a line break or NUL anywhere, a key holding
// "=" or starting with ";" or "[", a name that the file's encoding cannot hold).
std::optional<std::string> SetProfileValue(std::string_view fileBytes, std::string_view section,
                                           std::string_view key, std::string_view value);

}  // namespace vasq::platform
