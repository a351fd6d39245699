/*
 * Reads and writes bitmaps of one layout: uncompressed, 24 bits per pixel, each row padded to a
 * multiple of four bytes. The decoder checks the header fields it relies on and the extent of the
 * pixel data before it creates the raster, so its pixel loop needs no bounds checks. In both
 * directions header fields are little-endian, and a raster pixel 0x00RRGGBB is stored as blue,
 * green, red.
 */
#include "platform/Bmp.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace vasq::platform {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER; V4 and V5 headers are longer
constexpr std::int64_t kMaxDimension = 16384;
constexpr std::uint32_t kBiRgb = 0;

// The bytes go through unsigned char because a plain char of 0x80 or more may be negative and
// would sign-extend into the upper bits. The caller makes sure the field lies inside b.
std::uint32_t ReadU16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

std::uint32_t ReadU32(std::string_view b, std::size_t at) { return ReadU16(b, at) | ReadU16(b, at + 2) << 16; }

std::int32_t ReadS32(std::string_view b, std::size_t at) { return static_cast<std::int32_t>(ReadU32(b, at)); }

std::uint32_t Rgb(unsigned char r, unsigned char g, unsigned char b) {
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

void PutU16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

std::optional<Raster> DecodeBmp24(std::string_view bytes) {
    // Sizes and offsets are held in 64 bits, so sums and products of 32-bit header values cannot
    // wrap round and pass a check.
    const std::uint64_t size = bytes.size();
    if (size < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::uint64_t dataOffset = ReadU32(bytes, 10);
    const std::uint64_t infoSize = ReadU32(bytes, 14);
    if (infoSize < kInfoHeaderSize || kFileHeaderSize + infoSize > size) return std::nullopt;

    // Both fields are signed; widening them first keeps the negation of -2147483648 from
    // overflowing. A negative height means that the top row is stored first.
    const std::int64_t width = ReadS32(bytes, 18);
    const std::int64_t rawHeight = ReadS32(bytes, 22);
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) return std::nullopt;
    if (ReadU16(bytes, 26) != 1 || ReadU16(bytes, 28) != 24 || ReadU32(bytes, 30) != kBiRgb) return std::nullopt;
    if (dataOffset < kFileHeaderSize + infoSize) return std::nullopt;

    const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * 3;
    // A width of 5 gives 15 bytes of pixels and a stride of 16, so two rows need at least 16 + 15
    // = 31 bytes.
    const std::uint64_t stride = (rowBytes + 3) / 4 * 4;
    // The last row's padding may be missing; everything else must be there.
    const std::uint64_t dataSize = stride * static_cast<std::uint64_t>(height - 1) + rowBytes;
    // The offset is compared first, because the unsigned subtraction would wrap if it were larger
    // than the size.
    if (dataOffset > size || dataSize > size - dataOffset) return std::nullopt;

    Raster raster(static_cast<int>(width), static_cast<int>(height), 0);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::int64_t row = 0; row < height; ++row) {
        const unsigned char* in = data + dataOffset + static_cast<std::uint64_t>(row) * stride;
        // In a bottom-up file of height 10, stored row 0 goes to raster row 9.
        std::uint32_t* out = raster.Row(static_cast<int>(topDown ? row : height - 1 - row));
        std::int64_t x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Blue, green and red read as one word are the pixel's 0x00RRGGBB once the next
            // pixel's byte is masked off. The row's last pixel is read byte by byte: the last
            // row may end the file.
            for (; x + 1 < width; ++x, in += 3) {
                std::uint32_t word;
                std::memcpy(&word, in, sizeof word);
                out[x] = word & 0xFFFFFF;
            }
        }
        // Reads just the last pixel on a little-endian machine and the whole row on any other.
        for (; x < width; ++x, in += 3) out[x] = Rgb(in[2], in[1], in[0]);
    }
    return raster;
}

std::string EncodeBmp24(const Raster& raster) {
    const std::uint32_t width = static_cast<std::uint32_t>(raster.Width());
    const std::uint32_t height = static_cast<std::uint32_t>(raster.Height());
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t dataOffset = kFileHeaderSize + kInfoHeaderSize;
    const std::uint32_t imageSize = stride * height;

    std::string out;
    out.reserve(dataOffset + imageSize);
    out += "BM";
    PutU32(out, dataOffset + imageSize);
    PutU32(out, 0);  // reserved
    PutU32(out, dataOffset);
    PutU32(out, kInfoHeaderSize);
    PutU32(out, width);
    PutU32(out, height);  // positive: bottom-up
    PutU16(out, 1);       // planes
    PutU16(out, 24);
    PutU32(out, kBiRgb);
    PutU32(out, imageSize);
    PutU32(out, 2835);  // 72 dpi, in pixels per metre
    PutU32(out, 2835);
    PutU32(out, 0);  // colours used
    PutU32(out, 0);  // important colours
    for (std::uint32_t row = 0; row < height; ++row) {
        const int y = static_cast<int>(height - 1 - row);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t rgb = raster.At(static_cast<int>(x), y);
            out.push_back(static_cast<char>(rgb & 0xFF));
            out.push_back(static_cast<char>((rgb >> 8) & 0xFF));
            out.push_back(static_cast<char>((rgb >> 16) & 0xFF));
        }
        // A width of 5 adds one zero byte, a width of 4 none.
        out.append(stride - width * 3, '\0');
    }
    return out;
}

}  // namespace vasq::platform
