/*
 * Checks the text form of a deck, a count line followed by id and name records, and its round trip
 * through a file. Format and Parse are tested on strings alone, Write and Read on files in a
 * TempFolder. The writer keeps one fixed layout and the reader accepts several, but both refuse a
 * bad deck as a whole and give a reason instead of keeping the valid part.
 */
#include "model/DeckFile.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace vasq::model {
namespace {

using vasq::test::TempFolder;

const std::vector<DeckEntry> kTwoKnightsAndADragon{{1, "Knight"}, {1, "Knight"}, {6, "RedDragon"}};

TEST(DeckFileTest, WritesTheCountThenOneQuotedRecordPerUnit) {
    EXPECT_EQ(DeckFile::Format(kTwoKnightsAndADragon),
              "3\r\n\"1\",\"Knight\"\r\n\"1\",\"Knight\"\r\n\"6\",\"RedDragon\"\r\n");
    EXPECT_EQ(DeckFile::Format({}), "0\r\n");
}

TEST(DeckFileTest, ReadsWhatItWritesAndReplacesTheFile) {
    TempFolder folder;
    // The file exists beforehand, so a Write that appended would leave the old words in front of
    // the count and Read would fail.
    auto file = folder.Write("deck.dec", "old contents");
    auto written = DeckFile::Write(file, kTwoKnightsAndADragon);
    EXPECT_TRUE(written.Written) << written.Reason;
    auto read = DeckFile::Read(file);
    ASSERT_TRUE(read.Deck) << read.Reason;
    EXPECT_EQ(*read.Deck, kTwoKnightsAndADragon);
}

TEST(DeckFileTest, ReaderIsLenientAboutLayout) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<DeckEntry> deck;
    };
    // Fields are paired by order, not by line: in the last case the id and the name stand on
    // separate lines and still form one record. The count decides where reading ends, so the
    // invalid id 99 after the first record does no harm.
    const std::vector<Case> cases = {
        {"count of 0", "0\r\n", {}},
        {"blanks around fields", "  2 \r\n  \"1\" ,  \"Knight\"  \r\n\t6,RedDragon\t\r\n", {{1, "Knight"}, {6, "RedDragon"}}},
        {"comma inside quotes", "1\r\n\"1\",\"Kni,ght\"\r\n", {{1, "Kni,ght"}}},
        {"lines ended by LF and no final line end", "2\n\"1\",\"Knight\"\n\"2\",\"Lancer\"", {{1, "Knight"}, {2, "Lancer"}}},
        {"one plus sign", "+1\r\n\"+6\",\"RedDragon\"\r\n", {{6, "RedDragon"}}},
        {"records after the count ignored", "1\r\n\"1\",\"Knight\"\r\n\"99\",\"x\"\r\ngarbage\r\n", {{1, "Knight"}}},
        {"empty lines skipped", "1\r\n\r\n\"65\",\"Ninja-Master\"\r\n", {{65, "Ninja-Master"}}},
        {"record split over lines", "1\r\n\"4\"\r\n\"Archer\"\r\n", {{4, "Archer"}}},
    };
    for (const auto& c : cases) {
        auto read = DeckFile::Parse(c.text);
        ASSERT_TRUE(read.Deck) << c.what << ": " << read.Reason;
        EXPECT_EQ(*read.Deck, c.deck) << c.what;
    }
}

TEST(DeckFileTest, InvalidFileIsRefusedWholeWithAReason) {
    // The doubled signs stand before 0 because a reader that swallowed both would get a count of
    // 0, a valid empty deck, and the mistake would show. Id 66 follows a good record, so keeping
    // only the Knight would fail too.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"count not a number", "three\r\n\"1\",\"Knight\"\r\n"},
        {"negative count", "-1\r\n"},
        {"count above 200", "201\r\n"},
        {"fractional count", "1.5\r\n\"1\",\"Knight\"\r\n"},
        {"fewer records than the count", "5\r\n\"1\",\"Knight\"\r\n\"1\",\"Knight\"\r\n\"6\",\"RedDragon\"\r\n"},
        {"last record without its name", "2\r\n\"1\",\"Knight\"\r\n\"6\"\r\n"},
        {"id 0", "1\r\n\"0\",\"_\"\r\n"},
        {"id 66", "2\r\n\"1\",\"Knight\"\r\n\"66\",\"None\"\r\n"},
        {"id not a number", "1\r\n\"Knight\",\"1\"\r\n"},
        {"Master id", "1\r\n\"-1\",\"BlueMaster\"\r\n"},
        {"count with two signs", "+-0\r\n"},
        {"count with two minus signs", "--0\r\n"},
        {"count with two plus signs", "++0\r\n"},
        {"count with a minus and a plus sign", "-+0\r\n"},
    };
    for (const auto& [what, text] : cases) {
        auto read = DeckFile::Parse(text);
        EXPECT_FALSE(read.Deck) << what;
        EXPECT_FALSE(read.Reason.empty()) << what;
    }
}

TEST(DeckFileTest, MissingFileIsRefusedWithAReason) {
    TempFolder folder;
    auto read = DeckFile::Read(folder.Path() / "none.dec");
    EXPECT_FALSE(read.Deck);
    EXPECT_FALSE(read.Reason.empty());
}

TEST(DeckFileTest, DeckThatWouldNotReadBackIsNotWrittenAndTheOldFileStays) {
    TempFolder folder;
    auto file = folder.Write("deck.dec", "1\r\n\"1\",\"Knight\"\r\n");
    // 201 units is one above the limit, 66 is an id that Parse refuses, and the quote inside the
    // name would end its quoted field early.
    const std::vector<std::vector<DeckEntry>> refused = {
        std::vector<DeckEntry>(201, DeckEntry{1, "Knight"}),
        {{1, "Knight"}, {66, "None"}},
        {{1, "Kni\"ght"}},
    };
    for (const auto& deck : refused) {
        auto written = DeckFile::Write(file, deck);
        EXPECT_FALSE(written.Written);
        EXPECT_FALSE(written.Reason.empty());
        EXPECT_EQ(folder.Read("deck.dec"), "1\r\n\"1\",\"Knight\"\r\n");
    }
    // 200 is still accepted. This write replaces the file, so it has to come after the loop that
    // compares the old text.
    EXPECT_TRUE(DeckFile::Write(file, std::vector<DeckEntry>(200, DeckEntry{1, "Knight"})).Written);
}

TEST(DeckFileTest, FailedWriteSaysSo) {
    TempFolder folder;
    // The deck itself is valid, so the refusal can only come from the folder that does not exist.
    auto written = DeckFile::Write(folder.Path() / "no-such-folder" / "deck.dec", kTwoKnightsAndADragon);
    EXPECT_FALSE(written.Written);
    EXPECT_FALSE(written.Reason.empty());
}

}  // namespace
}  // namespace vasq::model
