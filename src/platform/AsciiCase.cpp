/*
 * Folds and compares text byte by byte through the header's one-character AsciiLower, without
 * regard to the locale.
 */
#include "platform/AsciiCase.h"

namespace vasq::platform {

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Folding keeps the length, so texts of different sizes cannot match.
    if (a.size() != b.size()) return false;
    // Names are nearly always written alike.
    if (a == b) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace vasq::platform
