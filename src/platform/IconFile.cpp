/*
 * Extracts the one-bit mask of an icon from an icon file, and writes icon files from rasters.
 * Reading goes from the six-byte directory to the wanted icon's 16-byte entry and on to its
 * bitmap, where the mask lies behind header, palette and picture, so the sizes of all three are
 * needed to find it. Lengths are checked before the bytes they cover are read. Writing builds the
 * bitmaps first, because the directory ahead of them holds their sizes and offsets.
 */
#include "platform/IconFile.h"

namespace vasq::platform {

namespace {

constexpr std::uint64_t kDirectorySize = 6;
constexpr std::uint64_t kEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int64_t kMaxSide = 256;
constexpr std::uint32_t kIconType = 1;
constexpr std::uint64_t kMaxPalette = 256;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitFields = 3;

// Little-endian fields of a byte string; the caller has checked that they lie inside it.
struct Fields {
    std::string_view bytes;

    std::uint32_t Byte(std::uint64_t at) const { return static_cast<unsigned char>(bytes[at]); }
    std::uint32_t Word(std::uint64_t at) const { return Byte(at) | Byte(at + 1) << 8; }
    std::uint32_t Dword(std::uint64_t at) const { return Word(at) | Word(at + 2) << 16; }
};

// Writes the low byte first and drops whatever lies above byteCount bytes. A pixel 0x00RRGGBB
// written with three bytes thus comes out as blue, green, red.
void Append(std::string& out, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t PictureStride(std::uint64_t width) { return (width * 3 + 3) / 4 * 4; }
// One bit per pixel, padded to four bytes: a width of 33 takes 8 bytes a row.
std::uint64_t MaskStride(std::uint64_t width) { return (width + 31) / 32 * 4; }

}  // namespace

std::optional<IconMask> IconFileMask(std::string_view bytes, std::int32_t index) {
    const Fields file{bytes};
    if (bytes.size() < kDirectorySize || file.Word(0) != 0 || file.Word(2) != kIconType) return std::nullopt;
    const std::uint64_t count = file.Word(4);
    if (index < 0 || static_cast<std::uint64_t>(index) >= count ||
        kDirectorySize + kEntrySize * count > bytes.size()) {
        return std::nullopt;
    }
    const std::uint64_t entry = kDirectorySize + kEntrySize * static_cast<std::uint64_t>(index);
    const std::uint64_t size = file.Dword(entry + 8);
    const std::uint64_t offset = file.Dword(entry + 12);
    // Testing the offset first keeps the unsigned subtraction from wrapping.
    if (offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;

    const std::string_view data = bytes.substr(offset, size);
    const Fields in{data};
    if (data.size() < kInfoHeaderSize) return std::nullopt;
    // A compressed (PNG) entry fails the header size: its signature stands there.
    const std::uint64_t infoSize = in.Dword(0);
    const auto width = static_cast<std::int32_t>(in.Dword(4));
    const auto doubleHeight = static_cast<std::int32_t>(in.Dword(8));
    const std::uint32_t planes = in.Word(12);
    const std::uint32_t bitCount = in.Word(14);
    const std::uint32_t compression = in.Dword(16);
    std::uint64_t colours = in.Dword(32);
    // The stored height counts the picture and its mask.
    if (infoSize < kInfoHeaderSize || infoSize > data.size() || width <= 0 || width > kMaxSide ||
        doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxSide) {
        return std::nullopt;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        return std::nullopt;
    }
    if (planes != 1 || (compression != kBiRgb && compression != kBiBitFields)) return std::nullopt;
    // A count of 0 stands for a full palette, such as 16 colours at 4 bits. For deeper pictures a
    // stored count is kept as it is, since it too moves the mask further on.
    if (bitCount <= 8 && colours == 0) colours = 1u << bitCount;
    if (colours > kMaxPalette) return std::nullopt;

    const int height = doubleHeight / 2;
    // With a 40-byte header the three 32-bit channel masks follow it; a longer header is taken to
    // contain them, so nothing is added.
    const std::uint64_t fieldMasks = compression == kBiBitFields && infoSize == kInfoHeaderSize ? 12 : 0;
    const std::uint64_t pictureStride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    // For a 32 x 32 icon at 4 bits with 16 colours this is 40 + 0 + 64 + 16 * 32 = 616, and the
    // mask's 4 * 32 bytes end at 744.
    const std::uint64_t maskStart = infoSize + fieldMasks + colours * 4 + pictureStride * height;
    if (maskStart + MaskStride(width) * height > data.size()) return std::nullopt;

    IconMask result{Raster(width, height, 0), bitCount};
    for (int row = 0; row < height; ++row) {
        const std::uint64_t maskRow = maskStart + MaskStride(width) * row;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the byte's highest bit: x = 10 reads byte 1 and shifts it
            // right by 5.
            const bool shows = (in.Byte(maskRow + x / 8) >> (7 - x % 8) & 1) != 0;
            // Mask rows are stored bottom row first, hence the flip.
            result.mask.Set(x, height - 1 - row, shows ? 0xFFFFFF : 0);
        }
    }
    return result;
}

std::string EncodeIconFile(const std::vector<Icon>& icons) {
    std::vector<std::string> pictures;
    for (const Icon& icon : icons) {
        const int width = icon.image.Width();
        const int height = icon.image.Height();
        std::string data;
        Append(data, kInfoHeaderSize, 4);
        Append(data, static_cast<std::uint32_t>(width), 4);
        Append(data, static_cast<std::uint32_t>(height * 2), 4);
        Append(data, 1, 2);   // planes
        Append(data, 24, 2);  // bits per pixel
        // The 16 bytes written so far are filled up to 40 with zeros, which sets the compression
        // to kBiRgb and the palette count to 0.
        data.append(kInfoHeaderSize - data.size(), '\0');
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) Append(data, icon.image.At(x, y), 3);
            data.append(PictureStride(width) - static_cast<std::uint64_t>(width) * 3, '\0');
        }
        for (int y = height - 1; y >= 0; --y) {
            std::string row(MaskStride(width), '\0');
            for (int x = 0; x < width; ++x) {
                if (icon.mask.At(x, y) != 0) row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> (x % 8));
            }
            data += row;
        }
        pictures.push_back(std::move(data));
    }

    std::string out;
    Append(out, 0, 2);
    Append(out, kIconType, 2);
    Append(out, static_cast<std::uint32_t>(icons.size()), 2);
    // The first bitmap starts right behind the directory and its entries: with two icons at 6 + 32
    // = 38.
    std::uint64_t offset = kDirectorySize + kEntrySize * icons.size();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // A side of 256 is written as 0.
        Append(out, static_cast<std::uint32_t>(icons[i].image.Width() % 256), 1);
        Append(out, static_cast<std::uint32_t>(icons[i].image.Height() % 256), 1);
        Append(out, 0, 2);  // colour count, reserved
        Append(out, 1, 2);
        Append(out, 24, 2);
        Append(out, static_cast<std::uint32_t>(pictures[i].size()), 4);
        Append(out, static_cast<std::uint32_t>(offset), 4);
        offset += pictures[i].size();
    }
    // The bitmaps must follow in the order of their entries, as the offsets were summed in that
    // order.
    for (const std::string& data : pictures) out += data;
    return out;
}

}  // namespace vasq::platform
