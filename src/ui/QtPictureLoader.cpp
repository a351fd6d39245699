#include "ui/QtPictureLoader.h"

#include <cstdint>
#include <system_error>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "platform/Bmp.h"
#include "platform/ProgramFolder.h"

namespace vasq::ui {

namespace {

namespace text {
constexpr char Missing[] = "ファイルがありません。";
constexpr char Unreadable[] = "ファイルを読めません。";
constexpr char UnknownFormat[] = "画像ファイルとして読める形式ではありません。";
constexpr char Damaged[] = "画像ファイルが壊れています。";
}  // namespace text

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kV4HeaderSize = 108;

std::uint32_t U32(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void PutU32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Qt's reader takes every bitmap header but the version 2 and 3 ones (52 and 56 bytes, which
// only add the colour masks). The version 4 header begins with the same fields, so those
// bitmaps are handed over with their header filled up to one of 108 bytes.
void WidenShortMaskHeader(QByteArray& bytes) {
    if (bytes.size() < static_cast<qsizetype>(kFileHeaderSize + 56) || !bytes.startsWith("BM")) return;
    const std::uint32_t headerSize = U32(bytes, kFileHeaderSize);
    if (headerSize != 52 && headerSize != 56) return;
    const std::uint32_t growth = kV4HeaderSize - headerSize;
    const std::uint32_t dataOffset = U32(bytes, 10);
    if (dataOffset < kFileHeaderSize + headerSize) return;  // malformed: Qt says so
    bytes.insert(static_cast<qsizetype>(kFileHeaderSize + headerSize), static_cast<qsizetype>(growth), '\0');
    PutU32(bytes, 2, U32(bytes, 2) + growth);
    PutU32(bytes, 10, dataOffset + growth);
    PutU32(bytes, kFileHeaderSize, kV4HeaderSize);
}

std::uint16_t U16(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Qt's reader gives a picture with uninitialised rows, and no error, for an uncompressed
// bitmap whose pixel rows end early: such a file is refused here. Only the padding of the
// last row may be missing.
bool PixelRowsCut(const QByteArray& bytes) {
    if (bytes.size() < static_cast<qsizetype>(kFileHeaderSize + 12) || !bytes.startsWith("BM")) return false;
    const std::uint32_t headerSize = U32(bytes, kFileHeaderSize);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t bits = 0;
    if (headerSize == 12) {
        width = U16(bytes, 18);
        height = U16(bytes, 20);
        bits = U16(bytes, 24);
    } else {
        if (headerSize < 40 || bytes.size() < static_cast<qsizetype>(kFileHeaderSize + 20)) return false;
        const std::uint32_t compression = U32(bytes, 30);
        constexpr std::uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
        if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) return false;
        width = static_cast<std::int32_t>(U32(bytes, 18));
        height = static_cast<std::int32_t>(U32(bytes, 22));
        if (height < 0) height = -height;  // top-down
        bits = U16(bytes, 28);
    }
    if (width < 1 || height < 1 || bits < 1 || bits > 32) return false;  // Qt refuses these itself
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    const std::int64_t lastRow = (width * bits + 7) / 8;
    const std::int64_t end = static_cast<std::int64_t>(U32(bytes, 10)) + stride * (height - 1) + lastRow;
    return end > bytes.size();
}

}  // namespace

platform::Raster RasterFromImage(const QImage& image) {
    QImage colours = image;
    if (colours.format() != QImage::Format_RGB32 && colours.format() != QImage::Format_ARGB32) {
        colours = colours.convertToFormat(colours.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                    : QImage::Format_RGB32);
    }
    platform::Raster raster(colours.width(), colours.height(), 0);
    for (int y = 0; y < colours.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(colours.constScanLine(y));
        std::uint32_t* out = raster.Row(y);
        for (int x = 0; x < colours.width(); ++x) out[x] = in[x] & 0xFFFFFF;
    }
    return raster;
}

std::optional<platform::Raster> DecodePicture(std::string_view bytes, std::string& reason) {
    // The shipped strips are plain 24-bit bitmaps, read at every start: that layout is read
    // directly, several times quicker than through Qt's reader.
    if (auto plain = platform::DecodeBmp24(bytes)) return plain;

    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (PixelRowsCut(data)) {
        reason = text::Damaged;
        return std::nullopt;
    }
    WidenShortMaskHeader(data);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        const bool unknown = reader.error() == QImageReader::UnsupportedFormatError;
        reason = std::string(unknown ? text::UnknownFormat : text::Damaged) + " (" +
                 reader.errorString().toStdString() + ")";
        return std::nullopt;
    }
    return RasterFromImage(image);
}

std::optional<platform::Raster> QtPictureLoader::LoadPicture(const std::filesystem::path& file,
                                                             std::string& reason) const {
    const auto bytes = platform::ReadWholeFile(file);
    if (!bytes) {
        std::error_code error;
        reason = std::filesystem::exists(file, error) ? text::Unreadable : text::Missing;
        return std::nullopt;
    }
    return DecodePicture(*bytes, reason);
}

}  // namespace vasq::ui
