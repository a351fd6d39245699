#pragma once
// Small text helpers shared by the readers of map, deck and settings values.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vasq::model::TextFields {

// The pieces joined without separator.
std::string Join(std::initializer_list<std::string_view> pieces);

// Without the blanks and tabs around it.
std::string_view TrimBlanks(std::string_view text);

// Whether a number may carry one "+" or "-".
enum class NumberSign { Allowed, Refused };

// A number's text after its sign: without one leading "+" or "-" where a sign is allowed, and
// whether that sign was a "-".
struct SignedDigits {
    std::string_view digits;
    bool negative = false;
};
SignedDigits SplitSign(std::string_view text, NumberSign sign);

// The reader of every whole number in files and protocol lines: decimal digits within 32 bits
// and nothing else (no blank), after one "+" or "-" where a sign is allowed.
std::optional<std::int32_t> ReadWholeNumber(std::string_view text, NumberSign sign);

// A whole number with at most one sign, blanks around it allowed; nullopt for anything else,
// including a number beyond 32 bits.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

}  // namespace vasq::model::TextFields
