#pragma once
// The save text of a game and its "*.dat" files.
//
// The save text is the map identity, the turn, the field power, the gates each army owns and every
// unit of every army in play, one item per line, lines ended by CR LF. It is what a save file holds
// and what keeps network players in step at a turn change.
//
// Reading is all or nothing: a text is checked completely (syntax, numbers, catalogue, and the map
// it names, found by its identity) before any field of the object changes, so a bad file or a bad
// network text leaves the object, and the game restarted from it, as they were.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardTypes.h"
#include "board/Ports.h"
#include "board/SaveText.h"
#include "model/InitializeData.h"
#include "model/MapData.h"
#include "model/UnitData.h"
#include "model/UnitInformation.h"

namespace vasq::board {

// The live game as RefreshData reads it. The board implements it; nothing is changed through it.
class SaveSource {
public:
    struct MapIdentity {
        std::string MapName;
        std::string MapVersion;  // the map file's "Version" text, exactly
        std::string Author;
    };

    virtual ~SaveSource() = default;

    // The map in play; nullopt when there is none.
    virtual std::optional<MapIdentity> MapInPlay() const = 0;
    virtual std::int32_t TrunCount() const = 0;
    virtual std::int32_t ThisGameMode() const = 0;
    virtual std::int32_t FieldPowerType() const = 0;
    virtual std::int32_t FieldPowerCount() const = 0;
    // Entries of the board's terrain list, indexed by cell, and the terrain ID (mymdID) of one;
    // -1 for an entry without terrain.
    virtual std::int32_t TerrainCount() const = 0;
    virtual std::int32_t TerrainID(std::int32_t cell) const = 0;
    // The cells of the gates of armies 0 to 3 (terrain IDs 2 to 5), ascending. This one asks
    // every cell; a source that knows where its gates lie answers from that.
    virtual std::array<std::vector<std::int32_t>, 4> ArmyGateCells() const;
    // Armies (the map's army count) and slots per army (MaxSummonUnit + 1) of the unit table.
    virtual std::int32_t TeamCount() const = 0;
    virtual std::int32_t SlotCount() const = 0;
    virtual std::string TeamName(std::int32_t team) const = 0;
    virtual bool EnableTeam(std::int32_t team) const = 0;
    // The unit in a slot; null for an empty slot.
    virtual const model::UnitInformation* Unit(std::int32_t team, std::int32_t slot) const = 0;
};

// The view of a map file; nullopt when the board could not build a game from it.
std::optional<SaveMapView> MapViewOf(const MapDataRef& map, const model::TerrainDictionary& terrain);

// Finds the map of a save text by name, version (as a number) and author; nullopt when absent.
using SaveMapFinder = std::function<std::optional<SaveMapView>(
    const std::string& MapName, float MapVersion, const std::string& Author)>;

// Looks the map up in the folder "MAP" as the map catalogue does. While the folder holds the same
// files (names, sizes and times) as at the last call, the catalogue and the views made then
// answer again, so a map is read once however often it is asked for. Copies share what they hold.
SaveMapFinder MapFolderFinder(model::TerrainDictionaryRef terrain);

// The catalogue records that unit lines refer to; the board passes its own tables
// (SaveCatalogue{UnitTable, MasterTable}) so that restored units share its records.
struct SaveCatalogue {
    std::vector<model::UnitDataRef> UnitTypes;  // indexed by unit type ID
    std::array<model::UnitDataRef, 4> Masters;  // indexed by army

    static SaveCatalogue From(const model::InitializeData& catalogue);
};

struct SaveDataContext {
    SaveCatalogue Catalogue;
    SaveMapFinder FindMap;          // without one no text is accepted
    HostServices* Host = nullptr;   // file dialogs and the error box; without one only named
                                    // files are written or read, and a failure only returns false
};

// The box of a save text that is well formed but cannot be played here: its map is not in the map
// folder, or the text does not fit that map.
inline constexpr char kBadSaveText[] = "保存されているデータが不正です。\r\nゲームを開始できません。";
inline constexpr char kBadSaveTitle[] = "エラー発生";

class ControlSaveData {
public:
    // The program-wide instance is made before the board, which then hands it the context.
    ControlSaveData();
    explicit ControlSaveData(SaveDataContext context);
    ControlSaveData(const ControlSaveData&) = delete;
    ControlSaveData& operator=(const ControlSaveData&) = delete;

    void SetContext(SaveDataContext context) { context_ = std::move(context); }
    // For a fresh instance that reads like this one: ControlSaveData loaded(save.Context()).
    const SaveDataContext& Context() const { return context_; }

    // Rebuilds SaveData from the live game and sets NowSaveTurn; always true.
    bool RefreshData(const SaveSource& live);
    // Writes SaveData and one more CR LF, in CP932, to FileName or, when it is empty, to the file
    // chosen in the save dialog. A cancelled dialog gives false quietly; a failed write shows the
    // error box, gives false and leaves an existing file as it was.
    bool OutputSaveData(const std::string& FileName = "");
    // Reads FileName or the file chosen in the open dialog and parses it. Line ends CR LF, lone CR
    // and lone LF are all taken as line breaks. False when cancelled, unreadable or refused.
    bool LoadSaveData(const std::string& FileName = "");

    const std::string& SaveData() const { return saveData_; }
    std::int32_t NowSaveTurn() const { return nowSaveTurn_; }
    const std::string& MapName() const { return parsed_.MapName; }
    float MapVersion() const { return parsed_.MapVersion; }
    const std::string& Author() const { return parsed_.Author; }
    std::int32_t TurnCount() const { return parsed_.TurnCount; }
    std::int32_t GameMode() const { return parsed_.GameMode; }
    std::int32_t FieldType() const { return parsed_.FieldType; }
    std::int32_t FieldPower() const { return parsed_.FieldPower; }
    // The four gate lines of the text joined with CR LF.
    const std::string& ObtainedGateIndex() const { return parsed_.ObtainedGateIndex; }
    // The cells that army team owns, as listed; empty for an index outside 0 to 3.
    const std::vector<std::int32_t>& ObtainedGateCells(std::int32_t team) const;
    // Empty for an index outside 0 to 3 and for an army the text does not name.
    std::string PlayerName(std::int32_t Index) const;
    // The unit of army TeamIndex in slot UnitIndex (0 to the map's MaxSummonUnit); null when the
    // text holds no line for it or either index lies outside the grid.
    UnitRef UnitData(std::int32_t TeamIndex, std::int32_t UnitIndex) const;
    std::int32_t ClassDebugID() const { return classDebugID_; }
    // The map that the parsed text was checked against, when its finder handed one out.
    const MapDataRef& ParsedMap() const { return parsedMap_; }

    // Checks the whole text; on success every parsed field, the unit grid and SaveData are
    // replaced, on failure nothing changes.
    bool ParseSaveData(const std::string& text);
    // Whether the last parse failed only because the text does not fit a map here (its map is
    // missing, or the text does not match it), as opposed to a text that is not a save text.
    bool RefusedByMap() const { return refusedByMap_; }
    // Checks the parsed text against a map once more, for a caller that looks the map up itself.
    bool ValidateForMap(const SaveMapView& map) const;

    // Whether a restored unit stands on its cell: alive, summoned and with a cell. Dead and
    // unsummoned units keep the cell they had but are never placed.
    static bool IsOnField(const model::UnitInformation& unit);

private:
    std::string MakeMapSection(const SaveSource& live) const;
    std::string MakeTurnSection(const SaveSource& live) const;
    std::string MakeFieldPowerSection(const SaveSource& live) const;
    std::string MakeGateSection(const SaveSource& live) const;
    void AppendUnitSection(std::string& out, const SaveSource& live) const;
    std::optional<std::string> ChooseFile(bool saving) const;

    std::int32_t classDebugID_;
    SaveDataContext context_;
    std::string saveData_;
    std::int32_t nowSaveTurn_ = -1;
    SaveTextFields parsed_;
    MapDataRef parsedMap_;
    bool refusedByMap_ = false;
    // The restored units, made in one block, and [army][slot] pointing into it (slots 0 to the
    // map's MaxSummonUnit). A unit handed out shares the block.
    std::shared_ptr<model::UnitInformation[]> units_;
    std::array<std::vector<model::UnitInformation*>, 4> grid_;
};

}  // namespace vasq::board
