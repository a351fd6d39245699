// The index of a profile file answers every key as a read of the whole file does.

#include <random>

#include <gtest/gtest.h>

#include "platform/Profile.h"

namespace vasq::platform {
namespace {

// Pieces that profile files trip over, CP932 characters whose trail byte is '[', ']' or '\', and
// UTF-8 text for files that carry the mark.
std::string RandomProfileText(std::mt19937& rng) {
    static const char* const kPieces[] = {
        "[", "]", "=", ";", "\"", "'", " ", "\t", "\r\n", "\n", "\r", "S", "s", "K", "k", "T", "1", "x",
        "\x81\x5b", "\x81\x5d", "\x95\x5c", "\x81", "\x80", "[S]", "[s]", "[T]", "[ S ]", "K=", "k = ",
        "K=\"q\"", "k='a b'", "\r\n[S]\r\n", "\r\nK=1\r\n", "\r\nk=2\r\n", "\xE8\xA1\xA8", "[\xE8\xA1\xA8]"};
    std::string text = (rng() % 4 == 0) ? "\xEF\xBB\xBF" : "";
    int pieces = static_cast<int>(rng() % 80);
    for (int i = 0; i < pieces; ++i) text += kPieces[rng() % std::size(kPieces)];
    return text;
}

TEST(ProfileIndex, AnswersEveryKeyAsTheWholeFileReadDoes) {
    static const char* const kSections[] = {"S", "s", " S ", "T", "", "\xE8\xA1\xA8", "\x81\x5b"};
    static const char* const kKeys[] = {"K", "k", " k", "T", "", "1", "x"};
    std::mt19937 rng(11);
    for (int i = 0; i < 4000; ++i) {
        const std::string file = RandomProfileText(rng);
        const ProfileIndex index(file);
        for (const char* section : kSections) {
            for (const char* key : kKeys) {
                auto expected = FindProfileValue(file, section, key);
                auto found = index.Find(section, key);
                ASSERT_EQ(found.has_value(), expected.has_value())
                    << testing::PrintToString(file) << " " << section << "/" << key;
                if (expected) {
                    ASSERT_EQ(*found, *expected) << testing::PrintToString(file);
                }
            }
        }
    }
}

TEST(ProfileIndex, KeepsItsAnswersWhenMovedAndAnEmptyOneHasNone) {
    ProfileIndex moved(std::string("[S]\r\nK=v\r\n"));
    ProfileIndex index = std::move(moved);
    EXPECT_EQ(index.Find("s", "k"), std::optional<std::string_view>("v"));
    EXPECT_FALSE(ProfileIndex().Find("S", "K"));
}

}  // namespace
}  // namespace vasq::platform
