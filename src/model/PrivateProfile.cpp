/*
 * Reads and writes the keyed texts and numbers of profile files, whose names are first resolved
 * against the program folder. The free functions go back to the platform on every call, while
 * ProfileFile loads the bytes once and answers from an index of them. Texts from both routes
 * follow the rules in StoredText, with PlainStoredText as a shortcut that avoids a copy, and both
 * number routes answer 0 with the default. The Settings functions apply the free functions to one
 * fixed file, taking section and key from the key object.
 */
#include "model/PrivateProfile.h"

#include <charconv>
#include <limits>

#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"

namespace vasq::model::PrivateProfile {

namespace {

// The platform read buffer held 32767 bytes of the file's code page, one of them the end mark.
constexpr std::size_t kReadBufferText = 32766;

// Bytes from 0xA0 to 0xDF, among them the half-width katakana, stand alone and so count as one
// byte.
bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Cuts a text that is longer than the read buffer in the file's code page, never inside a
// double-byte character.
std::string CutToReadBuffer(std::string text) {
    if (text.size() <= kReadBufferText) return text;  // UTF-8 is never shorter than CP932
    std::string ansi = platform::Utf8ToAnsi(text);
    if (ansi.size() <= kReadBufferText) return text;
    std::size_t end = 0;
    // With 32765 bytes taken, a double-byte character would need 32767 and stays out whole, so the
    // cut falls at 32765.
    while (end < ansi.size()) {
        std::size_t step = IsCp932LeadByte(static_cast<unsigned char>(ansi[end])) ? 2 : 1;
        if (end + step > kReadBufferText) break;
        end += step;
    }
    ansi.resize(end);
    return platform::AnsiToUtf8(ansi);
}

}  // namespace

bool WriteString(std::string_view FileName, std::string_view Section, std::string_view Key,
                 std::string_view Value) {
    const platform::ProfileValue one{Key, Value};
    return WriteStrings(FileName, Section, std::span(&one, 1));
}

bool WriteStrings(std::string_view FileName, std::string_view Section,
                  std::span<const platform::ProfileValue> Values) {
    auto path = platform::ResolveProgramPath(FileName);
    if (!path) return false;
    return platform::WriteProfileStrings(*path, Section, Values);
}

namespace {

// Both GetString and ProfileFile turn a stored text into the answer this way.
std::string StoredText(std::string result, std::string_view Default) {
    // The text ends at its first NUL, so "ab" NUL "cd" gives "ab", and a leading NUL leaves an
    // empty text that the last test turns into Default.
    if (auto nul = result.find('\0'); nul != std::string::npos) result.resize(nul);
    result = CutToReadBuffer(std::move(result));
    if (result.empty()) return std::string(Default);
    return result;
}

}  // namespace

std::string GetString(std::string_view FileName, std::string_view Section, std::string_view Key,
                      std::string_view Default) {
    std::string result;
    if (FileLength(FileName) != -1) {
        if (auto path = platform::ResolveProgramPath(FileName)) {
            // Asks with an empty default so that StoredText alone decides when Default applies.
            result = platform::GetProfileString(*path, Section, Key, "");
        }
    }
    return StoredText(std::move(result), Default);
}

std::int32_t GetInt(std::string_view FileName, std::string_view Section, std::string_view Key,
                    std::int32_t Default) {
    std::int32_t result = 0;
    if (FileLength(FileName) != -1) {
        if (auto path = platform::ResolveProgramPath(FileName)) {
            result = platform::GetProfileInt(*path, Section, Key, 0);
        }
    }
    // A stored 0 cannot be told from a missing key: with Default 5 both answer 5.
    return result == 0 ? Default : result;
}

std::int32_t FileLength(std::string_view FileName) {
    std::int64_t length = platform::ProgramFileLength(FileName);
    if (length < 0) return -1;
    // Without this bound a length of 3221225472 would narrow to a negative number.
    if (length > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(length);
}

namespace {

// A missing file, or one that is not a plain file, is refused by the read itself.
std::optional<std::string> ProfileBytes(std::string_view FileName) {
    auto path = platform::ResolveProgramPath(FileName);
    if (!path) return std::nullopt;
    return platform::ReadWholeFile(*path);
}

}  // namespace

ProfileFile::ProfileFile(std::string_view FileName) {
    if (auto bytes = ProfileBytes(FileName)) index_ = platform::ProfileIndex(std::move(*bytes));
}

// Takes over the index of earlier when the bytes are unchanged, which spares building it anew;
// earlier should not be asked afterwards. When the file can no longer be read the result is empty,
// not the old content.
ProfileFile ProfileFile::Reread(std::string_view FileName, ProfileFile&& earlier) {
    ProfileFile file;
    auto bytes = ProfileBytes(FileName);
    if (!bytes) return file;
    if (*bytes == earlier.index_.Bytes()) {
        file.index_ = std::move(earlier.index_);
    } else {
        file.index_ = platform::ProfileIndex(std::move(*bytes));
    }
    return file;
}

std::string ProfileFile::GetString(std::string_view Section, std::string_view Key,
                                   std::string_view Default) const {
    // this-> is needed because the parameter Section hides the member function of that name.
    return this->Section(Section).GetString(Key, Default);
}

std::int32_t ProfileFile::GetInt(std::string_view Section, std::string_view Key,
                                 std::int32_t Default) const {
    return this->Section(Section).GetInt(Key, Default);
}

ProfileFile::Keys ProfileFile::Section(std::string_view Section) const {
    Keys keys;
    keys.section_ = index_.FindSection(Section);
    return keys;
}

std::string ProfileFile::Keys::GetString(std::string_view Key, std::string_view Default) const {
    auto value = section_.Find(Key);
    return StoredText(value ? std::string(*value) : std::string(), Default);
}

std::int32_t ProfileFile::Keys::GetInt(std::string_view Key, std::int32_t Default) const {
    auto value = section_.Find(Key);
    const std::int32_t result = value ? platform::ProfileIntValue(*value) : 0;
    return result == 0 ? Default : result;
}

namespace {

// The stored text itself when StoredText would give it unchanged.
std::optional<std::string_view> PlainStoredText(std::optional<std::string_view> value) {
    // UTF-8 is never shorter than CP932, so a text within the buffer here is within it there.
    if (!value || value->empty() || value->size() > kReadBufferText ||
        value->find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// nullopt does not mean a missing key alone: an empty text, one over the buffer length or one with
// a NUL gives it too, and needs GetString for its answer.
std::optional<std::string_view> ProfileFile::Keys::PlainText(std::string_view Key) const {
    return PlainStoredText(section_.Find(Key));
}

ProfileFile::NumberedKeys::NumberedKeys(const Keys& Section, std::string_view Prefix)
    : keys_(Section.section_, Prefix) {}

// The view points either at the stored text or into spare, which is written when the text needs
// changing or Default applies. So spare must outlive the view and stay unchanged while it is used.
std::string_view ProfileFile::NumberedKeys::GetText(std::int32_t Number, std::string_view Default,
                                                    std::string& spare) {
    const auto value = keys_.Find(Number);
    if (auto plain = PlainStoredText(value)) return *plain;
    spare = StoredText(value ? std::string(*value) : std::string(), Default);
    return spare;
}

// Writes the shortest digits that read back as the same value, without exponent and with a point
// whatever the locale: 1500.0 gives "1500", 0.5 gives "0.5".
std::string TwipsText(double twips) {
    char buffer[400];  // the longest fixed form of a double
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, twips, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace vasq::model::PrivateProfile

namespace vasq::model::Settings {

std::int32_t Read(const IntKey& key) {
    return PrivateProfile::GetInt(FileName, key.Section, key.Key, key.Default);
}

std::string Read(const TextKey& key) {
    return PrivateProfile::GetString(FileName, key.Section, key.Key, key.Default);
}

// A value "0" reads back as the key's default, by the rule in GetInt.
bool Write(const IntKey& key, std::string_view value) {
    return PrivateProfile::WriteString(FileName, key.Section, key.Key, value);
}

bool Write(const TextKey& key, std::string_view value) {
    return PrivateProfile::WriteString(FileName, key.Section, key.Key, value);
}

bool Write(const std::vector<IntValue>& values) {
    if (values.empty()) return true;
    std::vector<platform::ProfileValue> entries;
    for (const IntValue& v : values) {
        // One WriteStrings call covers one section, so a mixed list is refused as a whole, before
        // anything is written.
        if (v.Key.Section != values.front().Key.Section) return false;
        entries.push_back({v.Key.Key, v.Value});
    }
    return PrivateProfile::WriteStrings(FileName, values.front().Key.Section, entries);
}

}  // namespace vasq::model::Settings
