/*
 * Turns raw text into trimmed text and 32-bit numbers, reporting unusable input as nullopt instead
 * of throwing. ParseWholeNumber trims first, then ReadWholeNumber lets SplitSign take off the
 * sign, checks what remains digit by digit and leaves the range check to from_chars. TrimBlanks
 * and SplitSign return views into the caller's text, so that text must outlive them.
 */
#include "model/TextFields.h"

#include <charconv>

namespace vasq::model::TextFields {

std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (auto piece : pieces) out += piece;
    return out;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

SignedDigits SplitSign(std::string_view text, NumberSign sign) {
    SignedDigits split{text, false};
    // Takes one sign at most: "+-5" leaves "-5" as its digits, which the digit check in
    // ReadWholeNumber then refuses.
    if (sign == NumberSign::Allowed && !text.empty() && (text.front() == '+' || text.front() == '-')) {
        split.negative = text.front() == '-';
        split.digits.remove_prefix(1);
    }
    return split;
}

std::optional<std::int32_t> ReadWholeNumber(std::string_view text, NumberSign sign) {
    const SignedDigits split = SplitSign(text, sign);
    // Catches a lone "+" or "-" as well as empty text.
    if (split.digits.empty()) return std::nullopt;
    for (char c : split.digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // from_chars takes a "-" (which -2147483648 needs) but no "+".
    const std::string_view number = split.negative ? text : split.digits;
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits alone do not guarantee a fit: "2147483648" passes the loop but is out of range here,
    // while "-2147483648" is accepted.
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    return ReadWholeNumber(TrimBlanks(text), NumberSign::Allowed);
}

}  // namespace vasq::model::TextFields
