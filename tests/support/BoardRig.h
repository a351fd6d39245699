#pragma once
// A battle board on a temporary program folder, with recording fakes for every window and the
// host. The folder holds the shipped strips (or none, on request), and the shipped maps and
// computer decks unless a test asks for an empty folder and writes its own small ones.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/ControlSaveData.h"
#include "model/GlobalStatus.h"
#include "support/BoardUnderTest.h"
#include "support/FakePorts.h"
#include "support/TempFolder.h"

namespace vasq::test {

// A small map definition, written as a map file by BoardRig::WriteMap.
struct MapLayout {
    std::string name = "TestMap";
    std::string version = "1.0";
    std::string author = "Tester";
    std::int32_t maxSummonUnit = 3;
    std::int32_t mpRecovery = 50;
    // One string per row, codes separated by ","; the row count and column count follow.
    std::vector<std::string> rows = {",,,,", ",,,,", ",,,,", ",,,,"};
    std::vector<std::int32_t> teamMP = {500, 500};
    // army, slot, skewed x, row
    std::vector<std::array<std::int32_t, 4>> starts;
};

class BoardRig {
public:
    enum class Assets { Shipped, StripsOnly, None };

    explicit BoardRig(Assets assets = Assets::Shipped);
    ~BoardRig();
    BoardRig(const BoardRig&) = delete;
    BoardRig& operator=(const BoardRig&) = delete;

    // Files of the program folder; write them before MakeBoard or StartNewGame.
    void WriteMap(const std::string& fileName, const MapLayout& layout) const;
    void WriteDeck(const std::string& fileName, const std::vector<std::int32_t>& ids) const;

    // Builds the board (constructor: catalogue, strips, windows).
    BoardUnderTest& MakeBoard();
    // The map of the map folder with that name; fails the test when there is none.
    board::MapDataRef FindMap(const std::string& mapName) const;
    // Sets up and starts a game as the main window (local) or the network bridge does: map,
    // game status, army 0's deck (local) or every deck (network), then StartGame.
    void StartLocalGame(const std::string& mapName, const std::vector<std::int32_t>& deck);
    void StartNetworkGame(const std::string& mapName,
                          const std::vector<std::vector<std::int32_t>>& decks, std::int32_t myTeam);

    // Gives the board (now, and every board made later) the recording network port, or takes it
    // away.
    void ConnectNetwork(bool connected = true);

    // A fresh save data object reading like the program-wide one.
    std::unique_ptr<board::ControlSaveData> NewSaveData() const;

    TempFolder folder;
    FakePorts ports;
    model::GlobalStatus status;
    board::ControlSaveData saveData;
    std::unique_ptr<BoardUnderTest> board;

private:
    std::filesystem::path previousProgramFolder_;
    bool networkConnected_ = false;
};

// Text of a map file for the layout (UTF-8; WriteMap stores it in the ANSI code page).
std::string MapFileText(const MapLayout& layout);

}  // namespace vasq::test
