#pragma once
// Case folding of ASCII letters, for the names and words that compare without case (profile
// sections and keys, protocol words, game command verbs). Bytes outside A to Z are left alone,
// so multi-byte characters pass through unchanged.

#include <string>
#include <string_view>

namespace vasq::platform {

char AsciiLower(char c);
std::string AsciiLower(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace vasq::platform
