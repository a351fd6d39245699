#include "platform/IconFile.h"

namespace vasq::platform {

namespace {

constexpr std::uint64_t kDirectorySize = 6;
constexpr std::uint64_t kEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int64_t kMaxSide = 256;
constexpr std::uint32_t kIconType = 1;
constexpr std::uint64_t kMaxPalette = 256;

// Little-endian fields of a byte string; the caller has checked that they lie inside it.
struct Fields {
    std::string_view bytes;

    std::uint32_t Byte(std::uint64_t at) const { return static_cast<unsigned char>(bytes[at]); }
    std::uint32_t Word(std::uint64_t at) const { return Byte(at) | Byte(at + 1) << 8; }
    std::uint32_t Dword(std::uint64_t at) const { return Word(at) | Word(at + 2) << 16; }
};

void Append(std::string& out, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t PictureStride(std::uint64_t width) { return (width * 3 + 3) / 4 * 4; }
std::uint64_t MaskStride(std::uint64_t width) { return (width + 31) / 32 * 4; }

std::optional<Icon> Refuse(std::string* error, const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
}

// The picture and mask of one entry's data, bottom row first.
std::optional<Icon> DecodePicture(std::string_view data, std::string* error) {
    if (data.size() >= 4 && data.substr(0, 4) == "\x89PNG") {
        return Refuse(error, "compressed icon pictures are not supported");
    }
    const Fields in{data};
    if (data.size() < kInfoHeaderSize) return Refuse(error, "icon picture header runs past its data");
    const std::uint64_t infoSize = in.Dword(0);
    const auto width = static_cast<std::int32_t>(in.Dword(4));
    const auto doubleHeight = static_cast<std::int32_t>(in.Dword(8));
    const std::uint32_t planes = in.Word(12);
    const std::uint32_t bitCount = in.Word(14);
    const std::uint32_t compression = in.Dword(16);
    const std::uint64_t coloursUsed = in.Dword(32);
    if (infoSize < kInfoHeaderSize || infoSize > data.size()) {
        return Refuse(error, "icon picture header has a wrong size");
    }
    // The stored height counts the picture and its mask.
    if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
        doubleHeight / 2 > kMaxSide) {
        return Refuse(error, "icon picture size is out of range");
    }
    if (planes != 1 || bitCount != 24 || compression != 0) {
        return Refuse(error, "unsupported icon picture (only uncompressed 24-bit pictures)");
    }
    if (coloursUsed > kMaxPalette) return Refuse(error, "icon picture palette is too long");

    const int height = doubleHeight / 2;
    const std::uint64_t pictureStart = infoSize + coloursUsed * 4;
    const std::uint64_t maskStart = pictureStart + PictureStride(width) * height;
    if (maskStart + MaskStride(width) * height > data.size()) {
        return Refuse(error, "icon picture runs past its data");
    }
    Icon icon{Raster(width, height, 0), Raster(width, height, 0)};
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        const std::uint64_t pictureRow = pictureStart + PictureStride(width) * row;
        const std::uint64_t maskRow = maskStart + MaskStride(width) * row;
        for (int x = 0; x < width; ++x) {
            const std::uint64_t at = pictureRow + static_cast<std::uint64_t>(x) * 3;
            icon.image.Set(x, y, in.Byte(at + 2) << 16 | in.Byte(at + 1) << 8 | in.Byte(at));
            const bool shows = (in.Byte(maskRow + x / 8) >> (7 - x % 8) & 1) != 0;
            icon.mask.Set(x, y, shows ? 0xFFFFFF : 0);
        }
    }
    return icon;
}

}  // namespace

std::int32_t IconFileCount(std::string_view bytes) {
    if (bytes.size() < kDirectorySize) return 0;
    const Fields in{bytes};
    if (in.Word(0) != 0 || in.Word(2) != kIconType) return 0;
    const std::uint32_t count = in.Word(4);
    if (kDirectorySize + kEntrySize * count > bytes.size()) return 0;
    return static_cast<std::int32_t>(count);
}

std::optional<Icon> DecodeIconFileEntry(std::string_view bytes, std::int32_t index,
                                        std::string* error) {
    if (index < 0 || index >= IconFileCount(bytes)) {
        return Refuse(error, "no such icon in the file");
    }
    const Fields in{bytes};
    const std::uint64_t entry = kDirectorySize + kEntrySize * static_cast<std::uint64_t>(index);
    const std::uint64_t size = in.Dword(entry + 8);
    const std::uint64_t offset = in.Dword(entry + 12);
    if (offset > bytes.size() || size > bytes.size() - offset) {
        return Refuse(error, "icon data runs past the end of the file");
    }
    return DecodePicture(bytes.substr(offset, size), error);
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
    for (const std::string& data : pictures) out += data;
    return out;
}

void DrawIcon(Raster& target, int x, int y, const Icon& icon) {
    for (int iy = 0; iy < icon.image.Height(); ++iy) {
        for (int ix = 0; ix < icon.image.Width(); ++ix) {
            const std::uint32_t beneath = target.At(x + ix, y + iy);
            target.Set(x + ix, y + iy, (beneath & icon.mask.At(ix, iy)) ^ icon.image.At(ix, iy));
        }
    }
}

}  // namespace vasq::platform
