#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>

namespace vasq::platform {

namespace {

constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

// One iconv descriptor per direction and thread: descriptors carry state and must not be shared.
class Converter {
public:
    Converter(const char* to, const char* from) {
        // glibc knows the windows-31j tables under both names; try the common one first.
        static const char* const kAnsiNames[] = {"CP932", "WINDOWS-31J"};
        for (const char* name : kAnsiNames) {
            cd_ = iconv_open(to ? to : name, from ? from : name);
            if (cd_ != reinterpret_cast<iconv_t>(-1)) break;
        }
    }
    ~Converter() {
        if (Ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [in, in + left) as possible, appending to out. Returns 0 when all input
    // was used, otherwise the errno that stopped it (EILSEQ or EINVAL) with in/left at the fault.
    int Run(const char*& in, std::size_t& left, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        while (left > 0) {
            char* inPtr = const_cast<char*>(in);
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t rc = iconv(cd_, &inPtr, &left, &outPtr, &outLeft);
            int err = rc == static_cast<std::size_t>(-1) ? errno : 0;
            in = inPtr;
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (err == E2BIG) continue;
            if (err != 0) return err;
        }
        return 0;
    }

private:
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

Converter& ToAnsi() {
    thread_local Converter converter(nullptr, "UTF-8");
    return converter;
}

Converter& FromAnsi() {
    thread_local Converter converter("UTF-8", nullptr);
    return converter;
}

// Length of the well-formed UTF-8 sequence at the front of s, or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view s) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

bool IsAnsiLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsAnsiTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    Converter& converter = ToAnsi();
    const char* in = utf8.data();
    std::size_t left = utf8.size();
    while (left > 0) {
        if (converter.Ok() && converter.Run(in, left, out) == 0) break;
        // Not convertible here: a character CP932 lacks, or a byte that is not UTF-8.
        std::size_t skip = Utf8SequenceLength(std::string_view(in, left));
        if (skip == 0) skip = 1;
        if (skip == 1 && static_cast<unsigned char>(*in) < 0x80) {
            out.push_back(*in);  // only reached without a converter
        } else {
            out.push_back('?');
        }
        in += skip;
        left -= skip;
    }
    return out;
}

namespace {

std::string ConvertAnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 2);
    Converter& converter = FromAnsi();
    const char* in = ansi.data();
    std::size_t left = ansi.size();
    while (left > 0) {
        if (converter.Ok() && converter.Run(in, left, out) == 0) break;
        auto lead = static_cast<unsigned char>(*in);
        std::size_t skip = 1;
        if (lead < 0x80) {
            out.push_back(*in);  // only reached without a converter
            in += 1;
            left -= 1;
            continue;
        }
        // An unassigned double-byte code is one bad character; swallowing its trail byte keeps a
        // trail such as '[' or '\' from surfacing as text.
        if (IsAnsiLeadByte(lead) && left >= 2 && IsAnsiTrailByte(static_cast<unsigned char>(in[1]))) skip = 2;
        out += kReplacementUtf8;
        in += skip;
        left -= skip;
    }
    return out;
}

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

bool AsciiReadsTheSameInAnsi() {
    static const bool same = [] {
        std::string ascii;
        for (int c = 0; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
        return ConvertAnsiToUtf8(ascii) == ascii;
    }();
    return same;
}

std::string AnsiToUtf8(std::string_view ansi) {
    if (IsAscii(ansi) && AsciiReadsTheSameInAnsi()) return std::string(ansi);
    return ConvertAnsiToUtf8(ansi);
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            out += kReplacementUtf8;
            length = 1;
        } else {
            out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace vasq::platform
