/*
 * Builds a temporary program folder with as much of the real assets as a test wants, then a board
 * on top of it, and can start a local or network game. The constructor redirects the process-wide
 * program folder and the destructor restores it. Tests write maps and decks first, then make the
 * board; both start helpers make one themselves if none exists. The status, save data and fake
 * ports belong to the rig and are handed to each board.
 */
#include "support/BoardRig.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/DeckFile.h"
#include "model/InitializeData.h"
#include "model/MapList.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "ui/QtPictureLoader.h"

namespace vasq::test {

namespace fs = std::filesystem;

namespace {

const fs::path kShippedAssets = fs::path(VASQ_SOURCE_DIR) / "assets";

// The extension is compared case-sensitively, and subfolders such as MAP are passed over.
void CopyIfBitmap(const fs::directory_entry& entry, const fs::path& to) {
    if (entry.is_regular_file() && entry.path().extension() == ".bmp") {
        fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
}

}  // namespace

std::string MapFileText(const MapLayout& layout) {
    // Only the first row is measured: ",,,," has four commas and so five columns. Rows of another
    // length are written as they are, with the same MaxColumn.
    const std::size_t columns =
        layout.rows.empty() ? 0 : static_cast<std::size_t>(std::count(layout.rows[0].begin(), layout.rows[0].end(), ',')) + 1;
    std::string text = "[General]\r\nMapName=" + layout.name + "\r\nVersion=" + layout.version +
                       "\r\nAuthor=" + layout.author + "\r\n\r\n[MapInfo]\r\nMaxSummonUnit=" +
                       std::to_string(layout.maxSummonUnit) + "\r\nMaxColumn=" + std::to_string(columns) +
                       "\r\nMaxRow=" + std::to_string(layout.rows.size()) +
                       "\r\nMpRecovery=" + std::to_string(layout.mpRecovery) + "\r\n";
    for (std::size_t y = 0; y < layout.rows.size(); ++y) {
        text += "MapImage" + std::to_string(y) + "=" + layout.rows[y] + "\r\n";
    }
    text += "\r\n[TeamInfo]\r\nTeamCount=" + std::to_string(layout.teamMP.size()) + "\r\n";
    for (std::size_t i = 0; i < layout.teamMP.size(); ++i) {
        text += "TeamMP" + std::to_string(i) + "=" + std::to_string(layout.teamMP[i]) + "\r\n";
    }
    text += "\r\n[InitialPosition]\r\nPositionCount=" + std::to_string(layout.starts.size()) + "\r\n";
    for (std::size_t i = 0; i < layout.starts.size(); ++i) {
        const auto& s = layout.starts[i];
        text += "StartPosition" + std::to_string(i) + "=" + std::to_string(s[0]) + "," +
                std::to_string(s[1]) + "," + std::to_string(s[2]) + "," + std::to_string(s[3]) + "\r\n";
    }
    return text;
}

// Each asset level adds to the one before: None leaves an empty MAP folder, StripsOnly adds the
// top-level bitmaps, and Shipped adds the maps and decks.
BoardRig::BoardRig(Assets assets) : previousProgramFolder_(platform::ProgramFolder()) {
    platform::SetProgramFolder(folder.Path());
    fs::create_directories(folder.Path() / "MAP");
    if (assets == Assets::None) return;
    for (const auto& entry : fs::directory_iterator(kShippedAssets)) CopyIfBitmap(entry, folder.Path());
    if (assets != Assets::Shipped) return;
    for (const auto& entry : fs::directory_iterator(kShippedAssets / "MAP")) {
        fs::copy_file(entry.path(), folder.Path() / "MAP" / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(kShippedAssets)) {
        if (entry.path().extension() == ".deck") {
            fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
        }
    }
}

BoardRig::~BoardRig() {
    // The board goes while the temporary folder is still current and the members it was given
    // still exist.
    board.reset();
    platform::SetProgramFolder(previousProgramFolder_);
}

void BoardRig::WriteMap(const std::string& fileName, const MapLayout& layout) const {
    folder.Write("MAP/" + fileName, platform::Utf8ToAnsi(MapFileText(layout)));
}

void BoardRig::WriteDeck(const std::string& fileName, const std::vector<std::int32_t>& ids) const {
    model::InitializeData catalogue;
    std::vector<model::DeckEntry> deck;
    for (std::int32_t id : ids) {
        auto type = catalogue.UnitData(id);
        // An id the catalogue doesn't know still gets its deck entry, under the name "?".
        deck.push_back({id, type ? type->myudName() : "?"});
    }
    folder.Write(fileName, model::DeckFile::Format(deck));
}

BoardUnderTest& BoardRig::MakeBoard() {
    // The new board is complete before the old one is destroyed; references to the old board are
    // invalid afterwards.
    board = std::make_unique<BoardUnderTest>(status, saveData, ports.windows, ports.mainWindow, ports.host,
                                             ui::QtPictureLoader());
    if (networkConnected_) board->SetNetworkPort(&ports.network);
    return *board;
}

void BoardRig::ConnectNetwork(bool connected) {
    // The flag is kept so that MakeBoard can connect boards made later.
    networkConnected_ = connected;
    if (board) board->SetNetworkPort(connected ? &ports.network : nullptr);
}

board::MapDataRef BoardRig::FindMap(const std::string& mapName) const {
    model::MapList maps;
    board::MapDataRef map = maps.GetMapData(mapName);
    // ASSERT needs a function returning void, so a missing map is only recorded here and the null
    // result goes back; both start helpers stop on it.
    EXPECT_TRUE(map) << "no map " << mapName;
    return map;
}

void BoardRig::StartLocalGame(const std::string& mapName, const std::vector<std::int32_t>& deck) {
    if (!board) MakeBoard();
    board::MapDataRef map = FindMap(mapName);
    // ASSERT leaves only this helper. The calling test runs on, with the status still untouched.
    ASSERT_TRUE(map);
    status.ResetPlayers();
    board->SetMapData(map);
    // The number of armies comes from the map, so the map must be found before the status is set
    // up.
    status.Create(map->TeamCount(), 0);
    board->SetDeckData(deck, 0);
    board->StartGame();
}

void BoardRig::StartNetworkGame(const std::string& mapName,
                                const std::vector<std::vector<std::int32_t>>& decks,
                                std::int32_t myTeam) {
    if (!board) MakeBoard();
    board::SpriteMap::NetworkGameStart start;
    start.Map = FindMap(mapName);
    ASSERT_TRUE(start.Map);
    // Stops at the shorter list: surplus decks are dropped, and armies without one keep the
    // default of the start data.
    for (std::size_t army = 0; army < decks.size() && army < start.Decks.size(); ++army) {
        start.Decks[army] = decks[army];
    }
    start.LocalArmy = myTeam;
    // The names the game status gives every army by default.
    const model::GlobalStatus defaults;
    for (std::size_t army = 0; army < start.PlayerNames.size(); ++army) {
        start.PlayerNames[army] = defaults.sTeamName(static_cast<std::int32_t>(army));
    }
    // A network game already on the status (an earlier case of the same test) is closed first.
    status.Create(start.Map->TeamCount(), model::gkLocal);
    ASSERT_TRUE(board->StartNetworkGame(start));
}

std::unique_ptr<board::ControlSaveData> BoardRig::NewSaveData() const {
    return std::make_unique<board::ControlSaveData>(saveData.Context());
}

}  // namespace vasq::test
