/*
 * Turns deck files into lists of units and back, with a reason for the player when either fails.
 * Read hands the file's bytes to Parse, which converts them to UTF-8 and pulls fields one by one
 * from a FieldReader. Write goes the other way: Check, then Format, then the atomic file write, so
 * a refused deck never reaches the disk. Check and Parse share the same limits on unit count and
 * IDs, and Check also bars the characters that would break the quoting Format uses.
 */
#include "model/DeckFile.h"

#include "model/TextFields.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"

namespace vasq::model::DeckFile {

namespace {

using TextFields::Join;

namespace text {
// Names ending in Start, Middle or End are pieces of one sentence; Join puts the numbers between
// them.
constexpr std::string_view Unreadable = "デッキファイルを読み込めません。";
constexpr std::string_view BadCount = "デッキファイルの先頭行（ユニット数）が 0～";
constexpr std::string_view BadCountEnd = " の整数ではありません。";
constexpr std::string_view TooFewStart = "デッキファイルのユニットが、ユニット数の ";
constexpr std::string_view TooFewEnd = " 体より少なくなっています。";
constexpr std::string_view UnitNumberStart = "デッキの ";
constexpr std::string_view BadIDMiddle = " 体目のユニットIDが ";
constexpr std::string_view BadIDEnd = " の整数ではありません。";
constexpr std::string_view BadName = " 体目のユニット名に使えない文字（\"、改行）が含まれています。";
constexpr std::string_view TooMany = "デッキのユニット数が ";
constexpr std::string_view TooManyEnd = " 体を超えています。";
constexpr std::string_view WriteFailed = "デッキファイルを書き込めません。";
}  // namespace text

// The position counts from 1: Parse passes its loop counter as it is, Check adds 1 to its index.
std::string BadIDReason(std::size_t position) {
    return Join({text::UnitNumberStart, std::to_string(position), text::BadIDMiddle,
                 std::to_string(kMinUnitID), "～", std::to_string(kMaxUnitID), text::BadIDEnd});
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Fields separated by a comma or a line end, blanks around a field skipped, quotes around a
// field dropped (a comma inside quotes belongs to the field); empty lines hold no field.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // Gives the next field as its own string, or nothing at the end of the text. Commas and line
    // ends both just end a field, so "2,5,A,7,B" on one line yields the same fields as three lines
    // would.
    std::optional<std::string> Next() {
        // After a comma a field is due even if nothing stands there: "5," at the end of the text
        // gives "5" and then an empty field. Skipping line ends here would take the next line's
        // first field instead.
        if (!afterComma_) {
            while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_]))) ++pos_;
            if (pos_ >= text_.size()) return std::nullopt;
        }
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        std::string field;
        if (pos_ < text_.size() && text_[pos_] == '"') {
            // There is no escape for a quote: the next one closes the field. Without a closing
            // quote the field runs to the end of the text, commas and line ends included.
            auto close = text_.find('"', pos_ + 1);
            if (close == std::string_view::npos) close = text_.size();
            field = text_.substr(pos_ + 1, close - pos_ - 1);
            // With no closing quote this lands one past the end, so positions are compared with <
            // and >=, never with ==.
            pos_ = close + 1;
            // Whatever stands between the closing quote and the separator is not part of it.
            while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
        } else {
            std::size_t start = pos_;
            while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
            std::size_t end = pos_;
            while (end > start && IsBlank(text_[end - 1])) --end;
            field = text_.substr(start, end - start);
        }
        afterComma_ = pos_ < text_.size() && text_[pos_] == ',';
        if (afterComma_) {
            ++pos_;
        } else if (pos_ < text_.size()) {
            if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
            ++pos_;
        }
        return field;
    }

private:
    // A view, not a copy: the text must outlive the reader.
    std::string_view text_;
    std::size_t pos_ = 0;
    bool afterComma_ = false;
};

// Both bounds are allowed. Text that is no number and a number out of range give the same empty
// result, so callers need one message for both.
std::optional<std::int32_t> WholeNumberIn(std::string_view field, std::int32_t low, std::int32_t high) {
    auto value = TextFields::ParseWholeNumber(field);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

}  // namespace

DeckReadResult Parse(std::string_view ansiText) {
    DeckReadResult result;
    // In UTF-8 no byte of a multi-byte character equals a comma, quote, blank or line end, so the
    // reader can split byte by byte.
    const std::string utf8 = platform::AnsiToUtf8(ansiText);
    FieldReader fields(utf8);
    auto countField = fields.Next();
    auto count = countField ? WholeNumberIn(*countField, 0, kMaxUnits) : std::nullopt;
    // A missing count and a bad one are refused alike, with ReadBefore left empty.
    if (!count) {
        result.Reason = Join({text::BadCount, std::to_string(kMaxUnits), text::BadCountEnd});
        return result;
    }
    std::vector<DeckEntry> deck;
    for (std::int32_t i = 1; i <= *count; ++i) {
        auto idField = fields.Next();
        auto nameField = fields.Next();
        // Only a field that is absent counts as too few; an empty name after a comma is accepted.
        if (!idField || !nameField) {
            result.Reason = Join({text::TooFewStart, std::to_string(*count), text::TooFewEnd});
            result.ReadBefore = std::move(deck);
            return result;
        }
        auto id = WholeNumberIn(*idField, kMinUnitID, kMaxUnitID);
        if (!id) {
            result.Reason = BadIDReason(static_cast<std::size_t>(i));
            // With a count of 3 and an ID of 99 in the second record, the reason names unit 2 and
            // ReadBefore holds the first record.
            result.ReadBefore = std::move(deck);
            return result;
        }
        deck.push_back({*id, std::move(*nameField)});
    }
    // A count of 0 gives a Deck that is present but holds no units, so callers must test the
    // optional, not the vector, to see a refusal.
    result.Deck = std::move(deck);
    return result;
}

DeckReadResult Read(const std::filesystem::path& file) {
    auto bytes = platform::ReadWholeFile(file);
    if (!bytes) return {std::nullopt, std::string(text::Unreadable), {}};
    return Parse(*bytes);
}

// Reports the first problem found, the size before the units.
std::string Check(const std::vector<DeckEntry>& deck) {
    if (deck.size() > static_cast<std::size_t>(kMaxUnits)) {
        return Join({text::TooMany, std::to_string(kMaxUnits), text::TooManyEnd});
    }
    for (std::size_t i = 0; i < deck.size(); ++i) {
        if (deck[i].UnitID < kMinUnitID || deck[i].UnitID > kMaxUnitID) return BadIDReason(i + 1);
        // A quote would end the name early when read back. A comma is allowed, since Format puts
        // the name in quotes.
        if (deck[i].UnitName.find_first_of("\"\r\n") != std::string::npos) {
            return Join({text::UnitNumberStart, std::to_string(i + 1), text::BadName});
        }
    }
    return {};
}

std::string Format(const std::vector<DeckEntry>& deck) {
    std::string out = std::to_string(deck.size()) + "\r\n";
    for (const auto& entry : deck) {
        out += "\"" + std::to_string(entry.UnitID) + "\",\"" + entry.UnitName + "\"\r\n";
    }
    return platform::Utf8ToAnsi(out);
}

DeckWriteResult Write(const std::filesystem::path& file, const std::vector<DeckEntry>& deck) {
    if (std::string reason = Check(deck); !reason.empty()) return {false, std::move(reason)};
    if (!platform::WriteFileAtomically(file, Format(deck))) return {false, std::string(text::WriteFailed)};
    return {true, {}};
}

}  // namespace vasq::model::DeckFile
