#pragma once
// Hand-made Windows bitmaps of every common layout: 1, 4, 8, 16, 24 and 32 bits, run-length
// coded (4 and 8 bits), bit fields (16 and 32 bits), every header size, either row order. Each
// shows the same 5 x 3 picture (rows padded differently at every depth) in colours that every
// depth holds exactly.

#include <cstdint>
#include <string>
#include <vector>

namespace vasq::test {

struct BitmapLayout {
    int bits = 24;
    enum Coding { Plain, RunLength, BitFields } coding = Plain;
    // 12 (OS/2 1.x), 40, 52, 56 (with masks), 64 (OS/2 2.x), 108, 124.
    std::uint32_t headerSize = 40;
    bool topDown = false;
    // Red, green, blue and alpha masks of the bit-field layouts.
    std::uint32_t masks[4] = {0, 0, 0, 0};
};

inline constexpr int kBitmapWidth = 5;
inline constexpr int kBitmapHeight = 3;
inline constexpr std::uint32_t kBitmapColours[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                                    0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// Palette index of pixel (x, y): 1-bit pictures use the first two colours.
inline int BitmapIndex(int bits, int x, int y) { return (x + 2 * y + x * y) % (bits == 1 ? 2 : 8); }
inline std::uint32_t BitmapColour(int bits, int x, int y) { return kBitmapColours[BitmapIndex(bits, x, y)]; }

namespace bitmap_detail {

inline void Le(std::string& out, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A component of 0 or 0xFF at the place and width of the mask.
inline std::uint32_t Field(std::uint32_t component, std::uint32_t mask) {
    return component != 0 ? mask : 0;
}

inline std::string Row(const BitmapLayout& l, int y, bool lastRow, const std::uint32_t* masks) {
    std::string row;
    if (l.coding == BitmapLayout::RunLength) {
        if (l.bits == 8) {
            // An absolute run of three pixels (padded to a word), then two runs of one.
            row += std::string("\0\3", 2);
            for (int x = 0; x < 3; ++x) row += static_cast<char>(BitmapIndex(8, x, y));
            row += '\0';
            for (int x = 3; x < kBitmapWidth; ++x) {
                row += '\1';
                row += static_cast<char>(BitmapIndex(8, x, y));
            }
        } else {
            // An absolute run of four pixels, then a run of one.
            row += std::string("\0\4", 2);
            row += static_cast<char>(BitmapIndex(4, 0, y) << 4 | BitmapIndex(4, 1, y));
            row += static_cast<char>(BitmapIndex(4, 2, y) << 4 | BitmapIndex(4, 3, y));
            row += '\1';
            row += static_cast<char>(BitmapIndex(4, 4, y) << 4);
        }
        row += '\0';
        row += lastRow ? '\1' : '\0';  // end of the picture, or of the line
        return row;
    }
    std::uint32_t bitsSoFar = 0;
    int count = 0;
    for (int x = 0; x < kBitmapWidth; ++x) {
        if (l.bits <= 8) {
            bitsSoFar = bitsSoFar << l.bits | static_cast<std::uint32_t>(BitmapIndex(l.bits, x, y));
            count += l.bits;
            if (count == 8) {
                row += static_cast<char>(bitsSoFar);
                bitsSoFar = 0;
                count = 0;
            }
        } else if (l.bits == 24) {
            Le(row, BitmapColour(24, x, y), 3);
        } else {
            const std::uint32_t c = BitmapColour(l.bits, x, y);
            Le(row, Field(c >> 16 & 0xFF, masks[0]) | Field(c >> 8 & 0xFF, masks[1]) | Field(c & 0xFF, masks[2]) | masks[3],
               l.bits / 8);
        }
    }
    if (count != 0) row += static_cast<char>(bitsSoFar << (8 - count));
    while (row.size() % 4 != 0) row += '\0';
    return row;
}

}  // namespace bitmap_detail

inline std::string MakeBitmapFile(const BitmapLayout& l) {
    using bitmap_detail::Le;
    const bool core = l.headerSize == 12;
    const bool os2 = l.headerSize == 64;
    std::uint32_t masks[4] = {l.masks[0], l.masks[1], l.masks[2], l.masks[3]};
    if (l.coding != BitmapLayout::BitFields) {
        if (l.bits == 16) {
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        } else if (l.bits == 32) {
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        }
    }
    const int paletteSize = l.bits <= 8 ? 1 << l.bits : 0;
    std::uint32_t compression = 0;
    if (l.coding == BitmapLayout::RunLength) compression = l.bits == 8 ? 1 : 2;
    if (l.coding == BitmapLayout::BitFields) compression = 3;

    std::string data;
    for (int fileRow = 0; fileRow < kBitmapHeight; ++fileRow) {
        const int y = l.topDown ? fileRow : kBitmapHeight - 1 - fileRow;
        data += bitmap_detail::Row(l, y, fileRow == kBitmapHeight - 1, masks);
    }

    std::string info;
    Le(info, l.headerSize, 4);
    if (core) {
        Le(info, kBitmapWidth, 2);
        Le(info, kBitmapHeight, 2);
        Le(info, 1, 2);
        Le(info, static_cast<std::uint32_t>(l.bits), 2);
    } else {
        Le(info, kBitmapWidth, 4);
        Le(info, static_cast<std::uint32_t>(l.topDown ? -kBitmapHeight : kBitmapHeight), 4);
        Le(info, 1, 2);
        Le(info, static_cast<std::uint32_t>(l.bits), 2);
        Le(info, compression, 4);
        Le(info, static_cast<std::uint32_t>(data.size()), 4);
        Le(info, 2835, 4);
        Le(info, 2835, 4);
        Le(info, static_cast<std::uint32_t>(paletteSize), 4);
        Le(info, 0, 4);
        // From 52 bytes on (but for OS/2's, whose further fields are its own) the header holds the masks.
        if (l.headerSize >= 52 && !os2) {
            for (int i = 0; i < 3; ++i) Le(info, masks[i], 4);
        }
        if (l.headerSize >= 56 && !os2) Le(info, masks[3], 4);
        if (l.headerSize >= 108) Le(info, 0x73524742, 4);  // "sRGB"
        info.resize(l.headerSize, '\0');
        if (l.headerSize == 40 && compression == 3) {
            for (int i = 0; i < 3; ++i) Le(info, masks[i], 4);
        }
    }
    for (int i = 0; i < paletteSize; ++i) {
        Le(info, i < 8 ? kBitmapColours[i] : 0x808080, 3);  // blue, green, red
        if (!core) info += '\0';
    }
    std::string file = "BM";
    const auto offset = static_cast<std::uint32_t>(14 + info.size());
    Le(file, offset + static_cast<std::uint32_t>(data.size()), 4);
    Le(file, 0, 4);
    Le(file, offset, 4);
    return file + info + data;
}

}  // namespace vasq::test

namespace vasq::test {

// An icon file of one icon per layout (bitmap entries with a 40-byte header, as icon files hold
// them), each showing the bitmap picture but for its top-right pixel, where the mask (or, at 32
// bits, the alpha channel) lets what lies beneath show through.
inline std::string MakeIconFile(const std::vector<BitmapLayout>& layouts) {
    using bitmap_detail::Le;
    std::vector<std::string> entries;
    for (BitmapLayout layout : layouts) {
        if (layout.bits == 32) layout.masks[3] = 0xFF000000;  // opaque, then the corner cleared
        std::string entry = MakeBitmapFile(layout).substr(14);
        const std::uint32_t doubled = 2 * kBitmapHeight;
        for (int i = 0; i < 4; ++i) entry[8 + i] = static_cast<char>(doubled >> (8 * i) & 0xFF);
        if (layout.bits == 32) {
            // The top row is stored last; the alpha byte of its last pixel.
            entry[40 + (kBitmapHeight - 1) * kBitmapWidth * 4 + (kBitmapWidth - 1) * 4 + 3] = 0;
        }
        for (int row = 0; row < kBitmapHeight; ++row) {  // bottom row first, 4 bytes a row
            const bool top = row == kBitmapHeight - 1;
            Le(entry, top ? 0x80u >> (kBitmapWidth - 1) : 0u, 4);
        }
        entries.push_back(entry);
    }
    std::string file;
    Le(file, 0, 2);
    Le(file, 1, 2);
    Le(file, static_cast<std::uint32_t>(entries.size()), 2);
    auto offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int bits = layouts[i].bits;
        Le(file, kBitmapWidth, 1);
        Le(file, kBitmapHeight, 1);
        Le(file, bits <= 4 ? 1u << bits : 0u, 1);
        Le(file, 0, 1);
        Le(file, 1, 2);
        Le(file, static_cast<std::uint32_t>(bits), 2);
        Le(file, static_cast<std::uint32_t>(entries[i].size()), 4);
        Le(file, offset, 4);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const std::string& entry : entries) file += entry;
    return file;
}

}  // namespace vasq::test
