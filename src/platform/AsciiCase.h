#pragma once
// Case folding of ASCII letters, for the names and words that compare without case (profile
// sections and keys, protocol words, game command verbs). Bytes outside A to Z are left alone,
// so multi-byte characters pass through unchanged.

#include <string>
#include <string_view>

namespace vasq::platform {

// Inline: the profile index folds every character of every name it files or looks up.
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string AsciiLower(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace vasq::platform
