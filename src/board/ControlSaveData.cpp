/*
 * Turns the live game into save text, moves that text to and from files, and rebuilds units from
 * it. Writing goes from the live source through RefreshData into the stored text, which
 * OutputSaveData then converts and writes, so a refresh must come before an output that should
 * show the current game. Reading converts and normalises the file's bytes and hands them to
 * ParseSaveData, which finds the map, builds the units aside and replaces the stored state only at
 * the end. The map finder caches its catalogue and views for as long as the map folder looks
 * unchanged.
 */
#include "board/ControlSaveData.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "board/FileDialogHost.h"
#include "model/MapList.h"
#include "model/modClassIDGenerator.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"

namespace vasq::board {
namespace {

namespace text {
constexpr std::string_view ErrorTitle = "エラー発生";
constexpr std::string_view WriteFailed = "セーブデータを保存できませんでした。";
constexpr std::string_view DefaultExt = "dat";
constexpr std::string_view Filter = "SaveData(*.dat)|*.dat";
constexpr std::string_view SaveFolder = "Save";
}  // namespace text

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::int32_t kArmies = 4;

// Room for six numbers of 32 bits, their commas and a line end.
constexpr std::size_t kUnitLineRoom = 6 * 11 + 5 + 2;

// Needs 11 free characters at the target, the length of -2147483648. No terminator is written; the
// returned pointer is where the next character goes.
char* WriteNumber(char* at, std::int32_t value) {
    return std::to_chars(at, at + 11, value).ptr;
}

void AppendNumber(std::string& out, std::int32_t value) {
    char digits[11];
    out.append(digits, WriteNumber(digits, value));
}

void AppendJoined(std::string& out, std::initializer_list<std::int32_t> values) {
    bool first = true;
    for (std::int32_t value : values) {
        if (!first) out += ',';
        AppendNumber(out, value);
        first = false;
    }
}

// Lives as long as the program, because ObtainedGateCells returns a reference to it for an army
// outside the range.
const std::vector<std::int32_t> kNoCells;

}  // namespace

std::optional<SaveMapView> MapViewOf(const MapDataRef& map, const model::TerrainDictionary& terrain) {
    if (!map || !map->IsUsable()) return std::nullopt;
    SaveMapView view;
    view.MaxColumn = map->MaxColumn();
    view.MaxRow = map->MaxRow();
    view.TeamCount = map->TeamCount();
    view.MaxSummonUnit = map->MaxSummonUnit();
    view.Map = map;
    if (view.MaxColumn < 1 || view.MaxRow < 1) return std::nullopt;
    // One flag per cell, row by row: on a map 20 columns wide, x 3 and y 2 is cell 2 * 20 + 3 =
    // 43. Widening before the multiplication keeps the product from overflowing 32 bits.
    view.Gate.assign(static_cast<std::size_t>(view.MaxColumn) * view.MaxRow, false);
    for (std::int32_t y = 0; y < view.MaxRow; ++y) {
        for (std::int32_t x = 0; x < view.MaxColumn; ++x) {
            auto code = map->MapImage(x, y);
            // A single cell without an image code rejects the whole map.
            if (!code) return std::nullopt;
            std::int16_t id = terrain.Lookup(*code);
            view.Gate[static_cast<std::size_t>(y) * view.MaxColumn + x] = id >= 1 && id <= 9;
        }
    }
    return view;
}

namespace {

// What the map folder holds, entry by entry, in the order the catalogue reads it.
struct FolderEntry {
    std::string name;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    bool operator==(const FolderEntry&) const = default;
};

// Uses the error-code forms, so a missing folder gives an empty list instead of an exception. A
// failure while stepping ends the list with the entries read so far.
std::vector<FolderEntry> MapFolderState() {
    std::vector<FolderEntry> entries;
    std::error_code ec;
    std::filesystem::directory_iterator it(platform::ProgramFolder() / "MAP", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        FolderEntry entry{it->path().filename().string(), it->file_size(ec), it->last_write_time(ec)};
        // If an error is left after reading size and time, the entry keeps only its name, and the
        // listing goes on with the next one.
        if (ec) entry = FolderEntry{it->path().filename().string(), 0, {}};
        ec.clear();
        entries.push_back(std::move(entry));
    }
    return entries;
}

struct FolderFinderState {
    std::filesystem::path programFolder;
    std::vector<FolderEntry> folder;
    std::unique_ptr<model::MapList> maps;
    // The keys are addresses of records from the current catalogue, so the views must be dropped
    // whenever maps is replaced. An empty view is kept too, which spares checking an unusable map
    // again.
    std::map<const model::MapData*, std::optional<SaveMapView>> views;
};

}  // namespace

SaveMapFinder MapFolderFinder(model::TerrainDictionaryRef terrain) {
    auto state = std::make_shared<FolderFinderState>();
    return [terrain, state](const std::string& MapName, float MapVersion,
                            const std::string& Author) -> std::optional<SaveMapView> {
        if (!terrain) return std::nullopt;
        auto folder = MapFolderState();
        // The folder is listed before the catalogue is built. A file that changes in between
        // therefore differs from the stored list at the next call and causes another rebuild. The
        // program folder is compared as well, since two folders can have equal listings.
        if (!state->maps || folder != state->folder || state->programFolder != platform::ProgramFolder()) {
            state->maps = std::make_unique<model::MapList>();
            state->views.clear();
            state->folder = std::move(folder);
            state->programFolder = platform::ProgramFolder();
        }
        model::MapList& maps = *state->maps;
        // The full identity is checked here because the fetch below goes by name alone.
        if (maps.MapExists(MapName, MapVersion, Author) == 0) return std::nullopt;
        const MapDataRef map = maps.GetMapData(MapName);
        // Inserts an empty view on the first request for a map and finds the existing one later,
        // so MapViewOf runs once per map and catalogue.
        auto [view, fresh] = state->views.try_emplace(map.get());
        if (fresh) view->second = MapViewOf(map, *terrain);
        return view->second;
    };
}

SaveCatalogue SaveCatalogue::From(const model::InitializeData& catalogue) {
    SaveCatalogue records;
    // The upper bound is itself a valid ID, hence the inclusive comparison. Records are added in
    // ID order without gaps, so the position in UnitTypes equals the type ID.
    for (std::int32_t id = 0; id <= catalogue.UboundOfUnitData(); ++id) {
        records.UnitTypes.push_back(catalogue.UnitData(id));
    }
    for (std::int32_t army = 0; army < kArmies; ++army) {
        records.Masters[army] = catalogue.MasterData(army);
    }
    return records;
}

ControlSaveData::ControlSaveData() : ControlSaveData(SaveDataContext{}) {}

ControlSaveData::ControlSaveData(SaveDataContext context)
    : classDebugID_(model::modClassIDGenerator::NextClassID()), context_(std::move(context)) {}

// The section order is the file format. The gate and unit sections already end their own lines, so
// the line end added after each of them leaves a blank line. The text is built aside and moved in
// when complete; fields from an earlier parse stay as they are.
bool ControlSaveData::RefreshData(const SaveSource& live) {
    std::string saved = MakeMapSection(live);
    saved += kLineEnd;
    saved += MakeTurnSection(live);
    saved += kLineEnd;
    saved += MakeFieldPowerSection(live);
    saved += kLineEnd;
    saved += MakeGateSection(live);
    saved += kLineEnd;
    AppendUnitSection(saved, live);
    saved += kLineEnd;
    saveData_ = std::move(saved);
    nowSaveTurn_ = live.TrunCount();
    return true;
}

// Gives three lines, the last one left open for the caller to end. Without a map it gives nothing,
// and the caller's line end makes a single blank line.
std::string ControlSaveData::MakeMapSection(const SaveSource& live) const {
    auto map = live.MapInPlay();
    if (!map) return {};
    return map->MapName + std::string(kLineEnd) + map->MapVersion + std::string(kLineEnd) + map->Author;
}

// Turn 12 in mode 1 becomes "12,1".
std::string ControlSaveData::MakeTurnSection(const SaveSource& live) const {
    std::string out;
    AppendJoined(out, {live.TrunCount(), live.ThisGameMode()});
    return out;
}

std::string ControlSaveData::MakeFieldPowerSection(const SaveSource& live) const {
    std::string out;
    AppendJoined(out, {live.FieldPowerType(), live.FieldPowerCount()});
    return out;
}

// Scanning the cells upwards is what puts each army's list in ascending order. A negative owner
// marks terrain that belongs to no army.
std::array<std::vector<std::int32_t>, 4> SaveSource::ArmyGateCells() const {
    std::array<std::vector<std::int32_t>, kArmies> cells;
    const std::int32_t count = TerrainCount();
    for (std::int32_t cell = 0; cell < count; ++cell) {
        const std::int32_t army = model::GateOwner(TerrainID(cell));
        if (army >= 0) cells[army].push_back(cell);
    }
    return cells;
}

std::string ControlSaveData::MakeGateSection(const SaveSource& live) const {
    // Terrain 2 to 5 are the gates of armies 0 to 3; neutral gates are not listed.
    std::string out;
    // An army without gates still writes its empty line, because only the line's position tells
    // which army it belongs to. Cells 5 and 17 give "5,17".
    for (const std::vector<std::int32_t>& cells : live.ArmyGateCells()) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) out += ',';
            AppendNumber(out, cells[i]);
        }
        out += kLineEnd;
    }
    return out;
}

// Each army gets a heading of index and name, its unit lines, and a blank line that closes the
// block. An army that is not enabled keeps the heading and the blank line, so the blocks still
// follow the army index.
void ControlSaveData::AppendUnitSection(std::string& out, const SaveSource& live) const {
    // Negative counts are raised to 0 for the size estimate; converted directly they would become
    // huge unsigned values. Four armies of 101 slots reserve 4 * (101 * 24 + 32) = 9824
    // characters. This is an estimate, and the string still grows if lines are longer.
    const std::int32_t teams = live.TeamCount();
    const std::int32_t slots = live.SlotCount();
    // Room for a line per slot, so the text is not moved as it grows.
    out.reserve(out.size() + static_cast<std::size_t>(std::max(teams, 0)) * (static_cast<std::size_t>(std::max(slots, 0)) * 24 + 32));
    for (std::int32_t team = 0; team < teams; ++team) {
        AppendNumber(out, team);
        out += ',';
        out += live.TeamName(team);
        out += kLineEnd;
        if (live.EnableTeam(team)) {
            for (std::int32_t slot = 0; slot < slots; ++slot) {
                const model::UnitInformation* unit = live.Unit(team, slot);
                // Slots without a unit or without type data get no line. Each line carries its
                // slot number, so gaps do not shift the others.
                if (unit == nullptr || unit->myuuUnitConstantData() == nullptr) continue;
                // The line is written in place and added in one go: a unit line is a few dozen
                // characters, and adding them one by one costs more than the numbers.
                char line[kUnitLineRoom];
                char* at = line;
                // The order of the values is the format of a unit line: slot, type ID, hit points,
                // condition, disable turn, cell, as in "3,12,40,1,0,57".
                for (std::int32_t value : {slot, unit->myuuUnitConstantData()->myudID(), unit->myuuHitPoint(),
                                           static_cast<std::int32_t>(unit->myuuCondition()),
                                           unit->myuuDisableTurn(), unit->myuuNowPosition()}) {
                    at = WriteNumber(at, value);
                    *at++ = ',';
                }
                // The loop leaves a comma after the sixth number, and the CR takes its place. That
                // is why the buffer counts five commas and two line-end characters: 66 + 5 + 2 =
                // 73.
                at[-1] = '\r';
                *at++ = '\n';
                out.append(line, at);
            }
        }
        out += kLineEnd;
    }
}

// Gives nothing both when there is no host to show a dialog and when the dialog returns an empty
// name, so callers treat the two alike.
std::optional<std::string> ControlSaveData::ChooseFile(bool saving) const {
    if (context_.Host == nullptr) return std::nullopt;
    std::filesystem::path folder = platform::ProgramFolder() / text::SaveFolder;
    // The dialog starts there; when the folder cannot be made it starts wherever the host falls back to.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string ext(text::DefaultExt), filter(text::Filter), initDir = folder.string();
    std::string chosen = saving ? FGetSaveFileName(*context_.Host, ext, filter, initDir, 0)
                                : FGetOpenFileName(*context_.Host, ext, filter, initDir, 0);
    if (chosen.empty()) return std::nullopt;
    return chosen;
}

bool ControlSaveData::OutputSaveData(const std::string& FileName) {
    auto file = FileName.empty() ? ChooseFile(true) : std::optional<std::string>(FileName);
    if (!file) return false;
    // The text is held as UTF-8 and converted only here and in LoadSaveData.
    std::string bytes = platform::Utf8ToAnsi(saveData_ + std::string(kLineEnd));
    if (platform::WriteFileAtomically(std::filesystem::path(*file), bytes)) return true;
    if (context_.Host != nullptr) {
        MsgBoxRequest box;
        box.prompt = std::string(text::WriteFailed) + std::string(kLineEnd) + *file;
        box.buttons = MsgButtons::OKOnly;
        box.icon = MsgIcon::Critical;
        box.title = text::ErrorTitle;
        context_.Host->MsgBox(box);
    }
    return false;
}

bool ControlSaveData::LoadSaveData(const std::string& FileName) {
    auto file = FileName.empty() ? ChooseFile(false) : std::optional<std::string>(FileName);
    if (!file) return false;
    auto bytes = platform::ReadWholeFile(std::filesystem::path(*file));
    if (!bytes) return false;
    // After a successful load, SaveData holds this converted and normalised text, not the file's
    // exact bytes.
    return ParseSaveData(NormaliseLineBreaks(platform::AnsiToUtf8(*bytes)));
}

const std::vector<std::int32_t>& ControlSaveData::ObtainedGateCells(std::int32_t team) const {
    if (team < 0 || team >= kArmies) return kNoCells;
    return parsed_.GateCells[team];
}

std::string ControlSaveData::PlayerName(std::int32_t Index) const {
    // Checked against the blocks actually read, as a text may name fewer than four armies.
    if (Index < 0 || Index >= static_cast<std::int32_t>(parsed_.Armies.size())) return {};
    return parsed_.Armies[Index].Name;
}

UnitRef ControlSaveData::UnitData(std::int32_t TeamIndex, std::int32_t UnitIndex) const {
    if (TeamIndex < 0 || TeamIndex >= kArmies) return nullptr;
    const auto& row = grid_[TeamIndex];
    if (UnitIndex < 0 || UnitIndex >= static_cast<std::int32_t>(row.size()) || !row[UnitIndex]) return nullptr;
    // The handle points at one unit but shares ownership of the whole block, so it stays valid
    // after a later parse replaces units_.
    return UnitRef(units_, row[UnitIndex]);
}

bool ControlSaveData::ParseSaveData(const std::string& text) {
    const SaveCatalogue& catalogue = context_.Catalogue;
    // Cleared before anything can fail, so the flag describes this parse only. It is the one
    // member that a failed parse may change.
    refusedByMap_ = false;
    // The number of unit types goes to the reader because the type lookup further down indexes the
    // catalogue without a check of its own.
    auto fields = ReadSaveText(text, static_cast<std::int32_t>(catalogue.UnitTypes.size()));
    if (!fields || !context_.FindMap) return false;
    auto map = context_.FindMap(fields->MapName, fields->MapVersion, fields->Author);
    if (!map || !FitsMap(*fields, *map)) {
        refusedByMap_ = true;
        return false;
    }

    // Slot k of an army holds the unit whose line names slot k. The units are made together:
    // a save holds hundreds of them, and one allocation each cost more than reading them.
    std::size_t unitCount = 0;
    // Counting first lets the block be allocated once at its final size. It never moves, so the
    // raw pointers stored in the grid stay valid.
    for (const SaveArmyBlock& block : fields->Armies) unitCount += block.Units.size();
    auto units = std::make_shared<model::UnitInformation[]>(unitCount);
    decltype(grid_) grid;
    // Slots run from 0 to MaxSummonUnit inclusive: a maximum of 100 needs 101 entries. All four
    // armies get a row, and null marks a slot without a unit.
    for (auto& row : grid) row.assign(static_cast<std::size_t>(map->MaxSummonUnit) + 1, nullptr);
    model::UnitInformation* unit = units.get();
    for (std::int32_t team = 0; team < static_cast<std::int32_t>(fields->Armies.size()); ++team) {
        for (const SaveUnitLine& line : fields->Armies[team].Units) {
            // The Master is the block's army's own, whichever Master ID the line names.
            const model::UnitDataRef& type =
                line.TypeID >= 0 ? catalogue.UnitTypes[line.TypeID] : catalogue.Masters[team];
            // A missing catalogue record still refuses the text here without harm to the stored
            // game, because units and grid are local so far.
            if (!type) return false;
            // Creation comes first, and the saved values are then laid over whatever it set. In
            // the other order it could overwrite them.
            unit->CreateUnitInfo(line.Slot, team, type.get(), line.Cell);
            unit->myuuHitPoint(line.HitPoint);
            unit->myuuDisableTurn(line.DisableTurn);
            unit->SetConditionDirect(line.Condition);
            grid[team][line.Slot] = unit++;
        }
    }

    // From here on nothing refuses the text, so the members change together. units_ and grid_ must
    // be replaced as a pair, since the grid points into the block. NowSaveTurn keeps the value
    // from the last RefreshData.
    saveData_ = text;
    parsed_ = std::move(*fields);
    parsedMap_ = map->Map;
    units_ = std::move(units);
    grid_ = std::move(grid);
    return true;
}

bool ControlSaveData::ValidateForMap(const SaveMapView& map) const {
    return FitsMap(parsed_, map);
}

bool ControlSaveData::IsOnField(const model::UnitInformation& unit) {
    return StandsOnField(unit.myuuCondition(), unit.myuuNowPosition());
}

}  // namespace vasq::board
