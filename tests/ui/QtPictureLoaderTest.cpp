// The board's strips read through Qt's image reader: every common bitmap layout gives the same
// picture, the plain 24-bit one takes the quick path to the same pixels, and a file that gives
// no picture is refused with the reason.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "platform/Bmp.h"
#include "platform/ProgramFolder.h"
#include "support/TempFolder.h"
#include "ui/BitmapFiles.h"
#include "ui/QtPictureLoader.h"

namespace vasq::test {
namespace {

using ui::DecodePicture;

// Within `tolerance` in each component: a 5-bit field is widened as Qt widens it.
void ExpectPicture(const platform::Raster& raster, int bits, int tolerance, const std::string& what) {
    // A wrong size ends this helper here, before At() is asked for pixels outside the raster.
    // ASSERT returns from the helper only, so the calling test goes on.
    ASSERT_EQ(raster.Width(), kBitmapWidth) << what;
    ASSERT_EQ(raster.Height(), kBitmapHeight) << what;
    for (int y = 0; y < kBitmapHeight; ++y) {
        for (int x = 0; x < kBitmapWidth; ++x) {
            const std::uint32_t got = raster.At(x, y);
            const std::uint32_t want = BitmapColour(bits, x, y);
            // Pixels are 0x00RRGGBB, so an alpha or filler byte carried over from the file fails
            // here.
            ASSERT_EQ(got >> 24, 0u) << what;
            for (int shift : {0, 8, 16}) {
                // Both components become int before the subtraction; unsigned, 248 - 255 would
                // wrap to a huge number instead of -7.
                const int difference = static_cast<int>(got >> shift & 0xFF) - static_cast<int>(want >> shift & 0xFF);
                // With tolerance 7 a 248 passes for a wanted 255; with 0 the components must be
                // equal.
                ASSERT_LE(std::abs(difference), tolerance)
                    << what << " at " << x << "," << y << std::hex << ": " << got << " for " << want;
            }
        }
    }
}

TEST(QtPictureLoader, EveryCommonBitmapLayoutReadsAsTheSamePicture) {
    using L = BitmapLayout;
    struct Case {
        const char* what;
        BitmapLayout layout;
    };
    std::vector<Case> cases;
    // The 12-byte header is combined with these depths only; the loop for 16 and 32 bits starts at
    // 40.
    for (int bits : {1, 4, 8, 24}) {
        for (std::uint32_t header : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
            cases.push_back({"plain", {bits, L::Plain, header, false, {}}});
        }
    }
    for (int bits : {16, 32}) {
        for (std::uint32_t header : {40u, 52u, 56u, 64u, 108u, 124u}) {
            cases.push_back({"plain", {bits, L::Plain, header, false, {}}});
        }
    }
    for (int bits : {1, 4, 8, 16, 24, 32}) cases.push_back({"top-down", {bits, L::Plain, 40, true, {}}});
    // Bitmap run-length coding exists for 4 and 8 bits only.
    for (int bits : {4, 8}) {
        for (std::uint32_t header : {40u, 64u, 108u, 124u}) {
            cases.push_back({"run-length", {bits, L::RunLength, header, false, {}}});
        }
    }
    // The masks stand in the order red, green, blue, alpha. 0xF800, 0x07E0 and 0x001F are 5, 6 and
    // 5 bits wide, and a last mask of 0 means no alpha.
    for (std::uint32_t header : {40u, 52u, 56u, 108u, 124u}) {
        cases.push_back({"bit fields 5-6-5", {16, L::BitFields, header, false, {0xF800, 0x07E0, 0x001F, 0}}});
        cases.push_back({"bit fields, blue high", {32, L::BitFields, header, false, {0xFF, 0xFF00, 0xFF0000, 0}}});
        cases.push_back({"bit fields, top-down, colours high", {32, L::BitFields, header, true, {0xFF000000, 0xFF0000, 0xFF00, 0}}});
    }
    // Alpha is dropped: a 32-bit picture with an alpha channel shows its colours.
    cases.push_back({"alpha channel", {32, L::BitFields, 124, false, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}});

    for (const Case& c : cases) {
        const std::string what = std::string(c.what) + ", " + std::to_string(c.layout.bits) + " bits, header " +
                                 std::to_string(c.layout.headerSize);
        std::string reason;
        const auto picture = DecodePicture(MakeBitmapFile(c.layout), reason);
        ASSERT_TRUE(picture) << what << ": " << reason;
        // Qt widens a 5-bit 31 to 248, a 6-bit 63 to 252.
        ExpectPicture(*picture, c.layout.bits, c.layout.bits == 16 ? 7 : 0, what);
    }
}

TEST(QtPictureLoader, PlainTwentyFourBitPathReadsWhatQtReads) {
    // The third picture covers row padding: 7 pixels of 3 bytes make 21, which a bitmap row fills
    // up to 24.
    for (const std::string& bytes :
         {MakeBitmapFile({24, BitmapLayout::Plain, 40, false, {}}), MakeBitmapFile({24, BitmapLayout::Plain, 124, true, {}}),
          platform::EncodeBmp24(platform::Raster(7, 3, 0x123456))}) {
        // Without this check the comparison below could pass with Qt's reader on both sides.
        ASSERT_TRUE(platform::DecodeBmp24(bytes)) << "the quick path takes it";
        QImage image;
        ASSERT_TRUE(image.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP"));
        std::string reason;
        EXPECT_EQ(DecodePicture(bytes, reason), ui::RasterFromImage(image));
    }
    // And so do the shipped strips.
    for (const char* strip : {"AllMap.bmp", "AllMaster0.bmp", "AllMaster1.bmp", "AllUnit0.bmp", "AllUnit1.bmp",
                              "BackColor.bmp"}) {
        const auto file = std::filesystem::path(VASQ_SOURCE_DIR) / "assets" / strip;
        const auto bytes = platform::ReadWholeFile(file);
        ASSERT_TRUE(bytes) << strip;
        // A strip saved again in another layout may still look right, but it fails here because it
        // no longer takes the quick path.
        ASSERT_TRUE(platform::DecodeBmp24(*bytes)) << strip << " is not stored in the quick layout";
        EXPECT_EQ(platform::DecodeBmp24(*bytes), ui::RasterFromImage(QImage(QString::fromStdString(file.string()))))
            << strip;
    }
}

TEST(QtPictureLoader, OtherPictureFilesReadToo) {
    QImage png(3, 2, QImage::Format_RGB32);
    // qRgb sets the alpha byte, so the image holds 0xFF123456 while the raster expected below is
    // 0x123456.
    png.fill(qRgb(0x12, 0x34, 0x56));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    // A buffer has no file extension to go by, so the format is named.
    ASSERT_TRUE(png.save(&buffer, "PNG"));
    std::string reason;
    const auto picture = DecodePicture(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason);
    ASSERT_TRUE(picture) << reason;
    EXPECT_EQ(*picture, platform::Raster(3, 2, 0x123456));
}

TEST(QtPictureLoader, FileWithoutAPictureIsRefusedWithTheReason) {
    TempFolder folder;
    const std::string good = MakeBitmapFile({8, BitmapLayout::Plain, 40, false, {}});
    const std::string good24 = MakeBitmapFile({24, BitmapLayout::Plain, 40, false, {}});
    const std::string goodCore = MakeBitmapFile({4, BitmapLayout::Plain, 12, false, {}});
    const std::string goodTopDown = MakeBitmapFile({32, BitmapLayout::Plain, 40, true, {}});
    struct Case {
        const char* what;
        std::filesystem::path file;
        const char* reason;
    };
    // The "cut off" case keeps 60 bytes: 14 of file header, 40 of info header and 6 of the colour
    // table, so no pixel data is left. The other cuts take bytes from the end and leave the
    // headers whole.
    const Case cases[] = {
        {"missing", folder.Path() / "AllMap.bmp", "ファイルがありません。"},
        {"a folder", folder.Path(), "ファイルを読めません。"},
        {"not a picture", folder.Write("text.bmp", "this is no picture"), "画像ファイルとして読める形式ではありません。"},
        {"empty", folder.Write("empty.bmp", ""), "画像ファイルとして読める形式ではありません。"},
        {"cut off", folder.Write("cut.bmp", good.substr(0, 60)), "画像ファイルが壊れています。"},
        {"pixel rows cut, 24 bits", folder.Write("cut24.bmp", good24.substr(0, good24.size() - 20)),
         "画像ファイルが壊れています。"},
        {"pixel rows cut, 8 bits", folder.Write("cut8.bmp", good.substr(0, good.size() - 10)),
         "画像ファイルが壊れています。"},
        {"pixel rows cut, 4 bits, 12-byte header", folder.Write("cut4.bmp", goodCore.substr(0, goodCore.size() - 6)),
         "画像ファイルが壊れています。"},
        {"pixel rows cut, 32 bits, top-down",
         folder.Write("cut32.bmp", goodTopDown.substr(0, goodTopDown.size() - 4)), "画像ファイルが壊れています。"},
    };
    // These cases go through LoadPicture because a missing file and a folder can only be told
    // apart by path.
    const ui::QtPictureLoader loader;
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(loader.LoadPicture(c.file, reason)) << c.what;
        // rfind from position 0 tests for a prefix, so the loader may add details after the
        // expected sentence.
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << c.what << ": " << reason;
    }
    std::string reason;
    // The uncut file loads, which shows that the refusals above come from the cuts.
    EXPECT_TRUE(loader.LoadPicture(folder.Write("good.bmp", good), reason)) << reason;
    // A last row without its padding still holds every pixel.
    const auto unpadded = DecodePicture(good.substr(0, good.size() - 3), reason);
    // Three bytes of padding in an 8-bit row mean a width one above a multiple of four. If
    // kBitmapWidth changes, the 3 cut above must change with it.
    ASSERT_TRUE(unpadded) << reason;
    ExpectPicture(*unpadded, 8, 0, "8 bits, last row unpadded");
}

}  // namespace
}  // namespace vasq::test
