// The maps and computer decks that ship in assets/ load, and make sense for a game.

#include <gtest/gtest.h>

#include <filesystem>

#include "model/DeckFile.h"
#include "model/InitializeData.h"
#include "model/MapList.h"
#include "platform/ProgramFolder.h"

namespace vasq::model {
namespace {

// VASQ_SOURCE_DIR must be defined by the build, so the tests find the assets whatever the working
// directory is.
const std::filesystem::path kAssets = std::filesystem::path(VASQ_SOURCE_DIR) / "assets";

// The program folder is the real assets folder here, not a temporary copy, so a test in this class
// must not write through it.
class ShippedDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::ProgramFolder();
        platform::SetProgramFolder(kAssets);
    }
    void TearDown() override { platform::SetProgramFolder(previous_); }

private:
    std::filesystem::path previous_;
};

TEST_F(ShippedDataTest, EveryShippedMapLoadsAndCanBePlayed) {
    InitializeData catalogue;
    const auto& codes = *catalogue.GetdicName2Index();
    std::size_t maps = 0;
    bool fourArmies = false;
    for (const auto& file : platform::ListProgramFolder("MAP")) {
        ++maps;
        MapList list;  // every file holds a map name of its own
        MapData map;
        map.Init("MAP\\" + file);
        SCOPED_TRACE(file);
        ASSERT_NE(list.GetMapData(map.MapName()), nullptr);
        // If two files shared a map name, one would lose its entry and the look-up would return
        // the other file, which fails here.
        EXPECT_EQ(list.GetMapData(map.MapName())->IniFileName(), "MAP\\" + file);
        ASSERT_TRUE(map.IsUsable()) << map.UnusableReason();
        EXPECT_FALSE(map.MapName().empty());
        EXPECT_FALSE(map.InfomationText().empty());
        EXPECT_GT(map.MaxSummonUnit(), 0);
        EXPECT_GT(map.MpRecovery(), 0);
        fourArmies = fourArmies || map.TeamCount() == 4;

        // Code 1 is a neutral gate, and codes 2 to 5 are the gates of armies 0 to 3, so code 4
        // counts for ownGates[2].
        std::vector<int> ownGates(4, 0);
        int neutralGates = 0;
        for (int y = 0; y < map.MaxRow(); ++y) {
            for (int x = 0; x < map.MaxColumn(); ++x) {
                int terrain = codes.Lookup(*map.MapImage(x, y));
                if (terrain == 1) ++neutralGates;
                if (terrain >= 2 && terrain <= 5) ++ownGates[terrain - 2];
            }
        }
        EXPECT_GT(neutralGates, 0);
        std::vector<bool> masterPlaced(map.TeamCount(), false);
        for (int k = 0; k < map.StartPositionCount(); ++k) {
            int team = *map.StartPositionTeam(k);
            int row = *map.StartPositionY(k);
            // The stored X is shifted by half the row, rounded up. With X 7 in row 3 the column is
            // 7 - 2 = 5.
            int column = *map.StartPositionX(k) - (row + 1) / 2;
            // A Master stands where every unit may stand: plain ground or a neutral gate.
            EXPECT_LE(codes.Lookup(*map.MapImage(column, row)), 1) << "start record " << k;
            // Unit 0 is the Master. Each army needs at least one start record with it, which the
            // loop below checks.
            if (*map.StartPositionUnit(k) == 0) masterPlaced[team] = true;
        }
        for (int team = 0; team < map.TeamCount(); ++team) {
            EXPECT_TRUE(masterPlaced[team]) << "army " << team;
            EXPECT_GT(*map.TeamMP(static_cast<std::int16_t>(team)), 0) << "army " << team;
            EXPECT_GT(ownGates[team], 0) << "army " << team;
        }
    }
    EXPECT_GE(maps, 3u);
    // At least one map must have four armies; the maps may otherwise differ in army count.
    EXPECT_TRUE(fourArmies);
}

TEST_F(ShippedDataTest, EveryComputerDeckReadsWithTheCatalogueNames) {
    InitializeData catalogue;
    for (const char* file : {"~COM1.deck", "~COM2.deck", "~COM3.deck"}) {
        SCOPED_TRACE(file);
        auto read = DeckFile::Read(kAssets / file);
        // Stops before the deck is dereferenced and reports the reader's reason.
        ASSERT_TRUE(read.Deck) << read.Reason;
        EXPECT_GE(read.Deck->size(), 8u);
        for (const auto& unit : *read.Deck) {
            // A deck stores both the ID and the name of a unit, so the two must agree with the
            // catalogue entry for that ID.
            EXPECT_EQ(catalogue.UnitData(unit.UnitID)->myudName(), unit.UnitName);
        }
    }
}

}  // namespace
}  // namespace vasq::model
