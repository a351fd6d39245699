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

// A whole number with at most one sign, blanks around it allowed; nullopt for anything else,
// including a number beyond 32 bits.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

}  // namespace vasq::model::TextFields
