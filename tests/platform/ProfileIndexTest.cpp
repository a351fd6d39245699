// The index of a profile file answers every key as a read of the whole file does.

#include <random>

#include <gtest/gtest.h>

#include "platform/Profile.h"

namespace vasq::platform {
namespace {

// Pieces that profile files trip over, CP932 characters whose trail byte is '[', ']' or '\', and
// UTF-8 text for files that carry the mark.
std::string RandomProfileText(std::mt19937& rng) {
    // Pieces are joined with nothing between them, so a lone \x81 can pair up with the first byte
    // of the next piece, and "[", "S", "]" in a row make the same header as "[S]".
    static const char* const kPieces[] = {
        "[", "]", "=", ";", "\"", "'", " ", "\t", "\r\n", "\n", "\r", "S", "s", "K", "k", "T", "1", "x",
        "\x81\x5b", "\x81\x5d", "\x95\x5c", "\x81", "\x80", "[S]", "[s]", "[T]", "[ S ]", "K=", "k = ",
        "K=\"q\"", "k='a b'", "\r\n[S]\r\n", "\r\nK=1\r\n", "\r\nk=2\r\n", "\xE8\xA1\xA8", "[\xE8\xA1\xA8]"};
    // One file in four starts with the UTF-8 mark. The same pieces are then read as UTF-8, where
    // \x81\x5b is no valid character but \xE8\xA1\xA8 is one.
    std::string text = (rng() % 4 == 0) ? "\xEF\xBB\xBF" : "";
    // Zero pieces are possible, so empty files and files holding just the mark are tried too.
    int pieces = static_cast<int>(rng() % 80);
    for (int i = 0; i < pieces; ++i) text += kPieces[rng() % std::size(kPieces)];
    return text;
}

TEST(ProfileIndex, AnswersEveryKeyAsTheWholeFileReadDoes) {
    // Padded, empty and badly encoded names are asked as well. No answers are listed for them:
    // FindProfileValue is the reference, and the index has to agree with it whatever it says.
    static const char* const kSections[] = {"S", "s", " S ", "T", "", "\xE8\xA1\xA8", "\x81\x5b"};
    static const char* const kKeys[] = {"K", "k", " k", "T", "", "1", "x"};
    std::mt19937 rng(11);
    for (int i = 0; i < 4000; ++i) {
        const std::string file = RandomProfileText(rng);
        // One index answers all 49 questions about a file, so an answer disturbed by an earlier
        // question would show.
        const ProfileIndex index(file);
        for (const char* section : kSections) {
            for (const char* key : kKeys) {
                auto expected = FindProfileValue(file, section, key);
                auto found = index.Find(section, key);
                // Presence is compared first because a missing key and an empty value are
                // different answers, and because the values below may be read just when both
                // exist.
                ASSERT_EQ(found.has_value(), expected.has_value())
                    << testing::PrintToString(file) << " " << section << "/" << key;
                if (expected) {
                    ASSERT_EQ(*found, *expected) << testing::PrintToString(file);
                }
            }
        }
    }
}

// Asks K0, K1, ... in turn, as a map reader does, and compares every answer with a read of the
// whole file.
void ExpectNumberedKeysAsTheWholeFileRead(const std::string& file, std::string_view section, std::string_view prefix,
                                          int count) {
    const ProfileIndex index(file);
    ProfileIndex::NumberedKeys keys(index.FindSection(section), prefix);
    for (int n = 0; n < count; ++n) {
        // The number is spelt without leading zeros, so K00 in a file is not an answer for K0.
        const std::string key = std::string(prefix) + std::to_string(n);
        auto expected = FindProfileValue(file, section, key);
        auto found = keys.Find(n);
        ASSERT_EQ(found.has_value(), expected.has_value()) << testing::PrintToString(file) << " " << key;
        if (expected) {
            ASSERT_EQ(*found, *expected) << testing::PrintToString(file) << " " << key;
        }
    }
}

TEST(ProfileIndex, NumberedKeysTakenInTurnAnswerAsTheWholeFileReadDoes) {
    // The first match counts: in "a later key first" K2 is c, not late. In "the section repeated"
    // the first [M] holds K0 alone, so K1 and K2 are missing although later sections of that name
    // have them. In the malformed case three lines mention K1 without defining it, and its value
    // is b from the fourth.
    const struct {
        const char* what;
        std::string file;
    } kCases[] = {
        {"in order", "[M]\r\nMax=3\r\nK0=a\r\nK1=b\r\nK2=c\r\n"},
        {"out of order", "[M]\r\nK1=b\r\nK0=a\r\nK2=c\r\n"},
        {"a later key first", "[M]\r\nK2=c\r\nK0=a\r\nK1=b\r\nK2=late\r\n"},
        {"a key repeated", "[M]\r\nK0=a\r\nK0=again\r\nK1=b\r\nK1=again\r\nK2=c\r\n"},
        {"a key repeated after the next", "[M]\r\nK0=a\r\nK1=b\r\nK0=again\r\nK2=c\r\n"},
        {"the section repeated", "[M]\r\nK0=a\r\n[m]\r\nK1=second\r\n[M]\r\nK1=third\r\nK2=c\r\n"},
        {"keys before any section", "K0=none\r\n[M]\r\nK1=b\r\n"},
        {"names in other case", "[m]\r\nk0=a\r\nK1=b\r\n k2 = c \r\n"},
        {"a missing key", "[M]\r\nK0=a\r\nK2=c\r\nK3=d\r\n"},
        {"names that only start like the keys", "[M]\r\nK00=x\r\nK0x=y\r\nK=z\r\nK0=a\r\nK10=j\r\nK1=b\r\n"},
        {"a malformed line among them", "[M]\r\nK0=a\r\nK1\r\n=K1\r\n;K1=comment\r\nK1 = \"b\" \r\nK2='\r\n"},
        {"empty values", "[M]\r\nK0=\r\nK1=\"\"\r\nK2=c\r\n"},
        {"CP932 text", "[M]\r\nK0=\x95\x5c\r\n\x81\x5b=x\r\nK1=\x83\x7d\x83\x62\x83\x76\r\nK2=c\r\n"},
        {"UTF-8 text", "\xEF\xBB\xBF[M]\r\nK0=\xE8\xA1\xA8\r\nK1=b\r\n"},
        {"no such section", "[N]\r\nK0=a\r\n"},
        {"lone CR and LF", "[M]\rK0=a\nK1=b\rK2=c"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Five questions run past the end, since none of the files has a K4.
        ExpectNumberedKeysAsTheWholeFileRead(c.file, "M", "K", 5);
    }
}

TEST(ProfileIndex, NumberedKeysAskedOutOfTurnStillAnswerAsTheWholeFileReadDoes) {
    const std::string file = "[M]\r\nK0=a\r\nK1=b\r\nK2=c\r\nK3=d\r\n";
    const ProfileIndex index(file);
    ProfileIndex::NumberedKeys keys(index.FindSection("M"), "K");
    // The order skips ahead, steps back, repeats a number, asks for a key named K-1 that the file
    // lacks, and returns to the start.
    for (int n : {0, 2, 1, 3, 3, -1, 0}) {
        auto expected = FindProfileValue(file, "M", "K" + std::to_string(n));
        // The view made here points into expected, which therefore has to live until the
        // comparison is done.
        EXPECT_EQ(keys.Find(n), expected ? std::optional<std::string_view>(*expected) : std::nullopt) << n;
    }
    // A prefix with a blank in front names keys the trimmed lookup would not find as spelt.
    ProfileIndex::NumberedKeys blank(index.FindSection("M"), " K");
    EXPECT_EQ(blank.Find(0), index.Find("M", " K0"));
}

TEST(ProfileIndex, NumberedKeysOfRandomFilesAnswerAsTheWholeFileReadDoes) {
    std::mt19937 rng(29);
    for (int i = 0; i < 3000; ++i) {
        std::string file = RandomProfileText(rng);
        // Numbered keys, some of them out of turn, repeated or in other case.
        const int keys = static_cast<int>(rng() % 6);
        // Up to five lines share four names, so repeats occur. The value is the line's own number,
        // which tells which of two equal keys was taken.
        for (int k = 0; k < keys; ++k) {
            // The line end in front closes whatever line the random text left open. The key then
            // belongs to the last section header before it, if there is one.
            file += (rng() % 2 ? "\r\nK" : "\r\nk") + std::to_string(rng() % 4) + "=" + std::to_string(k);
        }
        for (const char* section : {"S", "T"}) {
            for (const char* prefix : {"K", "k"}) ExpectNumberedKeysAsTheWholeFileRead(file, section, prefix, 4);
        }
    }
}

TEST(ProfileIndex, LongSectionAskedManyTimesAnswersAsTheWholeFileReadDoes) {
    // Enough keys and questions for the section to get its table.
    std::string file = "[S]\r\n";
    // Names run from 0 to 44 and the last 15 lines repeat names 0 to 14: KEY0=0 comes first and
    // KEY0=45 later, so key0 must answer 0.
    for (int k = 0; k < 60; ++k) file += (k % 3 ? "Key" : "KEY") + std::to_string(k % 45) + "=" + std::to_string(k) + "\r\n";
    // No key 50 exists in the first section, so asking for key50 must find nothing even though
    // this equal section has it.
    file += "[s]\r\nKey50=later\r\n";
    const ProfileIndex index(file);
    const ProfileIndex::Section section = index.FindSection("s");
    // The second round repeats the questions, so answers must stay the same after the section has
    // been asked many times.
    for (int round = 0; round < 2; ++round) {
        for (int k = 59; k >= 0; --k) {
            const std::string key = "key" + std::to_string(k);
            auto expected = FindProfileValue(file, "S", key);
            auto found = section.Find(key);
            ASSERT_EQ(found.has_value(), expected.has_value()) << key;
            if (expected) {
                ASSERT_EQ(*found, *expected) << key;
            }
        }
    }
}

TEST(ProfileIndex, KeepsItsAnswersWhenMovedAndAnEmptyOneHasNone) {
    // The text is 10 bytes, short enough for common string implementations to keep inside the
    // string object. Moving it then changes its address, and a view of the old place would no
    // longer be valid.
    ProfileIndex moved(std::string("[S]\r\nK=v\r\n"));
    ProfileIndex index = std::move(moved);
    EXPECT_EQ(index.Find("s", "k"), std::optional<std::string_view>("v"));
    EXPECT_FALSE(ProfileIndex().Find("S", "K"));
}

}  // namespace
}  // namespace vasq::platform
