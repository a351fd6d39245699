// Mutated inputs for the two readers of outside files. Run under the sanitizers, a crash or an
// out-of-bounds read shows up here; the checks add what must hold for any input.

#include <algorithm>
#include <cctype>
#include <random>

#include <gtest/gtest.h>

#include "BmpTestSupport.h"
#include "platform/Bmp.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

namespace vasq::platform {
namespace {

constexpr int kIterations = 4000;

std::string MutateBmp(std::string bytes, std::mt19937& rng) {
    static const std::uint32_t kInteresting[] = {0, 1, 2, 8, 24, 40, 124, 255, 256, 257, 16384, 16385,
                                                 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE};
    int mutations = 1 + static_cast<int>(rng() % 4);
    for (int m = 0; m < mutations && !bytes.empty(); ++m) {
        switch (rng() % 4) {
        case 0:  // a random byte anywhere
            bytes[rng() % bytes.size()] = static_cast<char>(rng());
            break;
        case 1: {  // a telling value in a header field
            std::size_t at = rng() % std::min<std::size_t>(bytes.size(), 60);
            std::uint32_t value = kInteresting[rng() % std::size(kInteresting)];
            int width = (rng() % 2) ? 2 : 4;
            for (int i = 0; i < width && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
            break;
        }
        case 2:  // cut off
            bytes.resize(rng() % bytes.size());
            break;
        default:  // grown
            bytes.append(rng() % 16, static_cast<char>(rng()));
            break;
        }
    }
    return bytes;
}

TEST(Fuzz, DecodeBmp24SurvivesMutatedFiles) {
    test::BmpLayout topDown;  // rows of 15 bytes padded to 16
    topDown.bitCount = 24;
    topDown.width = 5;
    topDown.height = -3;
    topDown.coloursUsed = 0;
    topDown.palette.clear();
    topDown.pixels.assign(15, 0x2468AC);
    test::BmpLayout twentyFour;
    twentyFour.bitCount = 24;
    twentyFour.infoSize = 124;
    twentyFour.coloursUsed = 0;
    twentyFour.palette.clear();
    twentyFour.pixels = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
    const std::string seeds[] = {MakeBmp(topDown), MakeBmp(twentyFour), EncodeBmp24(Raster(7, 2, 0x123456))};

    std::mt19937 rng(20240601);
    int decoded = 0;
    for (int i = 0; i < kIterations; ++i) {
        std::string bytes = MutateBmp(seeds[i % std::size(seeds)], rng);
        auto raster = DecodeBmp24(bytes);
        if (raster) {
            ++decoded;
            ASSERT_GT(raster->Width(), 0);
            ASSERT_GT(raster->Height(), 0);
            ASSERT_EQ(raster->Pixels().size(), static_cast<std::size_t>(raster->Width()) * raster->Height());
            ASSERT_LE(raster->Pixels().size(), bytes.size());  // never more pixels than the file holds bytes
        }
    }
    EXPECT_GT(decoded, 0);  // some mutations only touch pixels, so the good path ran too
}

// Lines built from the pieces that profile files trip over: brackets, "=", ";", quotes, blanks,
// every line end, and CP932 characters whose trail byte is '[', ']' or '\'.
std::string RandomProfile(std::mt19937& rng) {
    static const char* const kPieces[] = {"[", "]", "=", ";", "\"", "'", " ", "\t", "\r\n", "\n", "\r",
                                          "S", "s", "K", "k", "T", "1", "-", "x", "\x81\x5b", "\x81\x5d",
                                          "\x95\x5c", "\x81", "\x85\x40", "\x80", "[S]", "[T]", "K=", "k = "};
    std::string text;
    int pieces = static_cast<int>(rng() % 60);
    for (int i = 0; i < pieces; ++i) text += kPieces[rng() % std::size(kPieces)];
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

TEST(Fuzz, ProfileReadAndWriteAgreeOnMutatedFiles) {
    static const char* const kSections[] = {"S", "s", "T", "ー"};
    static const char* const kKeys[] = {"K", "k", "T", "表"};
    static const char* const kValues[] = {"v", "表示", "", "1 2", "a=b", "ー]"};
    std::mt19937 rng(7031);
    for (int i = 0; i < kIterations; ++i) {
        const std::string file = RandomProfile(rng);
        const std::string section = kSections[rng() % std::size(kSections)];
        const std::string key = kKeys[rng() % std::size(kKeys)];
        const std::string value = kValues[rng() % std::size(kValues)];
        SCOPED_TRACE(testing::PrintToString(file) + " " + section + "/" + key + "=" + value);

        auto after = SetProfileValue(file, section, key, value);
        ASSERT_TRUE(after);
        ASSERT_EQ(FindProfileValue(*after, section, key), value);
        // Every other entry reads as before.
        for (const char* otherSection : kSections) {
            for (const char* otherKey : kKeys) {
                bool same = SameName(otherSection, section) && SameName(otherKey, key);
                if (same) continue;
                ASSERT_EQ(FindProfileValue(*after, otherSection, otherKey), FindProfileValue(file, otherSection, otherKey))
                    << otherSection << "/" << otherKey;
            }
        }
        ProfileIntValue(FindProfileValue(file, section, key).value_or(""));
    }
}

}  // namespace
}  // namespace vasq::platform
