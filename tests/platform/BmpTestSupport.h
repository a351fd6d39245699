#pragma once
// Hand-made bitmap files for the reader tests: every header field can be set on its own.

#include <cstdint>
#include <string>
#include <vector>

namespace vasq::test {

struct BmpLayout {
    std::int32_t width = 3;
    std::int32_t height = 2;  // negative: top-down
    std::uint16_t bitCount = 8;
    std::uint32_t infoSize = 40;
    std::uint16_t planes = 1;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 2;
    std::vector<std::uint32_t> palette = {0x112233, 0xA0B0C0};  // 0x00RRGGBB
    // One index (8-bit) or one 0x00RRGGBB colour (24-bit) per pixel, rows in file order.
    std::vector<std::uint32_t> pixels = {0, 1, 1, 1, 0, 0};
};

inline void PutLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Builds the file; the data offset follows the header and palette as written.
inline std::string MakeBmp(const BmpLayout& s) {
    std::string info;
    PutLe(info, s.infoSize, 4);
    PutLe(info, static_cast<std::uint32_t>(s.width), 4);
    PutLe(info, static_cast<std::uint32_t>(s.height), 4);
    PutLe(info, s.planes, 2);
    PutLe(info, s.bitCount, 2);
    PutLe(info, s.compression, 4);
    PutLe(info, 0, 4);  // image size, unused
    PutLe(info, 2835, 4);
    PutLe(info, 2835, 4);
    PutLe(info, s.coloursUsed, 4);
    PutLe(info, 0, 4);
    info.resize(s.infoSize < 40 ? 40 : s.infoSize, '\0');
    for (std::uint32_t c : s.palette) PutLe(info, c, 4);  // blue, green, red, reserved

    std::string data;
    const int w = s.width > 0 ? s.width : 0;
    const std::size_t bytesPerPixel = s.bitCount == 24 ? 3 : 1;
    const std::size_t stride = (w * bytesPerPixel + 3) / 4 * 4;
    for (std::size_t i = 0; i < s.pixels.size(); ++i) {
        PutLe(data, s.pixels[i], static_cast<int>(bytesPerPixel));
        if (w > 0 && (i + 1) % w == 0) data.append(stride - w * bytesPerPixel, '\0');
    }

    std::string file = "BM";
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + info.size());
    PutLe(file, offset + static_cast<std::uint32_t>(data.size()), 4);
    PutLe(file, 0, 4);
    PutLe(file, offset, 4);
    return file + info + data;
}

}  // namespace vasq::test
