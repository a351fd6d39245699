#pragma once
// The ANSI code page of files and of the wire: CP932 (windows-31j tables).
// Inside the program every text is UTF-8; conversion happens only where bytes enter or leave.

#include <string>
#include <string_view>

namespace vasq::platform {

// UTF-8 to CP932. A character that CP932 cannot hold becomes "?" (never a NUL byte);
// invalid UTF-8 bytes become "?" as well.
std::string Utf8ToAnsi(std::string_view utf8);

// CP932 to UTF-8. Bytes that do not decode become U+FFFD; never fails.
std::string AnsiToUtf8(std::string_view ansi);

// Whether each ASCII byte (0x00 to 0x7F) is the same character in CP932 here, so that ASCII text
// needs no conversion. Checked once, with the converter itself.
bool AsciiReadsTheSameInAnsi();

// The text with every byte that is not well-formed UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace vasq::platform
