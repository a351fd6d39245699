#pragma once
// Values in profile files named relative to the program folder: the settings file "Vasq.ini"
// and the map definition files ("MAP\" + file name). A missing file, an empty text or an
// integer 0 reads as the caller's default.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Profile.h"

namespace vasq::model::PrivateProfile {

// Writes Value under Key in Section, creating the file when missing. False when the name is
// refused or the file could not be written; callers may ignore it.
bool WriteString(std::string_view FileName, std::string_view Section, std::string_view Key,
                 std::string_view Value);

// Writes several keys of Section in one rewrite of the file. When the name or any one of the
// values is refused nothing is written, so the file never holds half of the update.
bool WriteStrings(std::string_view FileName, std::string_view Section,
                  std::span<const platform::ProfileValue> Values);

// The stored text, or Default when the file is missing or the text is empty or missing.
// A text is cut at its first NUL and at the 32766 bytes that the read buffer holds.
std::string GetString(std::string_view FileName, std::string_view Section, std::string_view Key,
                      std::string_view Default);

// The integer at the start of the stored value (a negative one reads back as written), or
// Default when the file is missing or the value reads as 0.
std::int32_t GetInt(std::string_view FileName, std::string_view Section, std::string_view Key,
                    std::int32_t Default);

// Length of the file in bytes; -1 when it is missing or the name is refused.
std::int32_t FileLength(std::string_view FileName);

// One profile file read once, for a reader that takes many keys from it (a map file): answers
// GetString and GetInt exactly as the routines above would for the file as it was read.
class ProfileFile {
public:
    // A file that is missing or cannot be read answers every key with its default.
    explicit ProfileFile(std::string_view FileName);
    // Reads the file again. When it still holds the bytes that earlier read, earlier's index is
    // taken over instead of made anew, so an unchanged file is indexed once.
    static ProfileFile Reread(std::string_view FileName, ProfileFile&& earlier);

    // Whether the file was read and held any bytes.
    bool HoldsText() const { return !index_.Bytes().empty(); }

    std::string GetString(std::string_view Section, std::string_view Key, std::string_view Default) const;
    std::int32_t GetInt(std::string_view Section, std::string_view Key, std::int32_t Default) const;

    // The keys of one section, for a reader that asks many of them; valid while the file lives.
    class Keys {
    public:
        std::string GetString(std::string_view Key, std::string_view Default) const;
        std::int32_t GetInt(std::string_view Key, std::int32_t Default) const;
        // The stored text itself when GetString would give it unchanged (not empty, no NUL,
        // within the read buffer); nullopt otherwise, and GetString answers.
        std::optional<std::string_view> PlainText(std::string_view Key) const;

    private:
        friend class ProfileFile;
        platform::ProfileIndex::Section section_;
    };
    Keys Section(std::string_view Section) const;

    // Keys named Prefix + 0, Prefix + 1, ... of one section asked in that order (map rows,
    // start records), each taken where the walk through the file stands; answers as Keys
    // would, in any order. Valid while the file lives.
    class NumberedKeys {
    public:
        NumberedKeys(const Keys& Section, std::string_view Prefix);
        // What GetString gives for Prefix + Number: the stored text itself where PlainText
        // would give it, else the answer held in spare.
        std::string_view GetText(std::int32_t Number, std::string_view Default, std::string& spare);

    private:
        platform::ProfileIndex::NumberedKeys keys_;
    };

private:
    ProfileFile() = default;

    platform::ProfileIndex index_;
};

// A window measure in twips as the settings file stores it: 1000, 1234.5.
std::string TwipsText(double twips);

}  // namespace vasq::model::PrivateProfile

namespace vasq::model::Settings {

// One key of the settings file with the default its reader passes.
struct IntKey {
    std::string_view Section;
    std::string_view Key;
    std::int32_t Default;
};
struct TextKey {
    std::string_view Section;
    std::string_view Key;
    std::string_view Default;
};

inline constexpr std::string_view FileName = "Vasq.ini";

inline constexpr IntKey MainLeft{"Settings", "MainLeft", 1000};
inline constexpr IntKey MainTop{"Settings", "MainTop", 1000};
inline constexpr IntKey MainWidth{"Settings", "MainWidth", 10000};
inline constexpr IntKey MainHeight{"Settings", "MainHeight", 7500};
inline constexpr IntKey MapLeft{"Settings", "MapLeft", 1000};
inline constexpr IntKey MapWidth{"Settings", "MapWidth", 3600};
inline constexpr IntKey MapHeight{"Settings", "MapHeight", 3600};
// Written only: the all-armies window always opens 4800 twips wide.
inline constexpr IntKey StatusWidth{"Settings", "StatusWidth", 0};
inline constexpr IntKey StatusHeight{"Settings", "StatusHeight", 5000};
// The combat result window's place; its width is always its picture's. Until a place is stored
// it opens beside the map window. The first height: the picture, the log and the list in a frame
// of the usual height.
inline constexpr IntKey CombatLeft{"Settings", "CombatLeft", 0};
inline constexpr IntKey CombatTop{"Settings", "CombatTop", 0};
inline constexpr IntKey CombatHeight{"Settings", "CombatHeight", 6750};

inline constexpr IntKey FormLeft{"chat", "FormLeft", 0};
inline constexpr IntKey FormTop{"chat", "FormTop", 0};
inline constexpr IntKey FormWidth{"chat", "FormWidth", 6500};
inline constexpr IntKey FormHeight{"chat", "FormHeight", 5000};
inline constexpr IntKey SplitterLeft{"chat", "SplitterLeft", 2000};
inline constexpr IntKey SplitterTop0{"chat", "SplitterTop0", 1600};
inline constexpr IntKey SplitterTop1{"chat", "SplitterTop1", 3200};

inline constexpr TextKey HandleName{"Client", "HandleName", "Default"};
inline constexpr TextKey RemoteIP{"Client", "RemoteIP", "localhost"};
inline constexpr IntKey RemotePort{"Client", "RemotePort", 5555};

// Reads and writes one key of the settings file.
std::int32_t Read(const IntKey& key);
std::string Read(const TextKey& key);
bool Write(const IntKey& key, std::string_view value);
bool Write(const TextKey& key, std::string_view value);

// A value for one key of a window's geometry.
struct IntValue {
    IntKey Key;
    std::string Value;
};

// Writes several keys of one section in one rewrite of the settings file; nothing is written
// when any of them is refused or the keys belong to different sections.
bool Write(const std::vector<IntValue>& values);

}  // namespace vasq::model::Settings
