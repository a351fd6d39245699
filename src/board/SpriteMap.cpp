// The board's construction and reset, its read-only properties, and the start of a game: a new
// local or network game, or a restart from a save text.

#include "board/SpriteMap.h"

#include <limits>
#include <utility>

#include "board/CommandTransaction.h"
#include "board/ControlSaveData.h"
#include "board/SaveText.h"
#include "model/DeckFile.h"
#include "model/GlobalStatus.h"
#include "model/MapData.h"
#include "model/MapList.h"
#include "model/PrivateProfile.h"
#include "model/UnitInformation.h"
#include "model/modClassIDGenerator.h"
#include "platform/ProgramFolder.h"

namespace vasq::board {

namespace {

namespace text {
constexpr char ErrorTitle[] = "エラー発生";
constexpr char ConfirmTitle[] = "確認";
constexpr char NetworkSaveOpenedLocally[] =
    "このデータはネットワーク対戦時のセーブデータです。\r\n"
    "現在接続されていないため、ローカルゲームモードで開きます";
// Refusals of a start that would leave the board without a playable game.
constexpr char CannotStart[] = "ゲームを開始できません。";
constexpr char NoMap[] = "マップが設定されていません。";
constexpr char NoArmyInPlay[] = "開始時のMPが0より大きい軍がありません。";
}  // namespace text

constexpr const char* kStripFiles[6] = {"AllMap.bmp",  "AllMaster0.bmp", "AllMaster1.bmp",
                                        "AllUnit0.bmp", "AllUnit1.bmp",   "BackColor.bmp"};
constexpr std::int32_t kStripCell = 32;
constexpr std::int32_t kArmies = 4;

std::unique_ptr<ImageLoad> LoadStrip(const char* file, const PictureLoader& pictures,
                                     std::int16_t& loaded) {
    auto strip = std::make_unique<ImageLoad>();
    auto path = platform::ResolveProgramPath(file);
    loaded = static_cast<std::int16_t>(
        loaded + strip->Create(path.value_or(platform::ProgramFolder() / file), kStripCell,
                               kStripCell, pictures));
    return strip;
}

// The live game as the save text reads it.
class BoardSaveSource : public SaveSource {
public:
    BoardSaveSource(const SpriteMap& board, const model::GlobalStatus& status)
        : board_(board), status_(status) {}

    std::optional<MapIdentity> MapInPlay() const override {
        const MapDataRef& map = board_.NowMapData();
        if (!map) return std::nullopt;
        return MapIdentity{map->MapName(), map->MapVersion(), map->Author()};
    }
    std::int32_t TrunCount() const override { return status_.TrunCount(); }
    std::int32_t ThisGameMode() const override { return status_.ThisGameMode(); }
    std::int32_t FieldPowerType() const override { return status_.FieldPowerType(); }
    std::int32_t FieldPowerCount() const override { return status_.FieldPowerCount(); }
    std::int32_t TerrainCount() const override { return board_.mdThisMapData_UBound() + 1; }
    std::int32_t TerrainID(std::int32_t cell) const override { return board_.Field().TerrainID(cell); }
    std::int32_t TeamCount() const override { return board_.uiAllUnit_UBound(1) + 1; }
    std::int32_t SlotCount() const override { return board_.uiAllUnit_UBound(2) + 1; }
    std::string TeamName(std::int32_t team) const override { return status_.sTeamName(team); }
    bool EnableTeam(std::int32_t team) const override { return status_.EnableTeam(team); }
    std::array<std::vector<std::int32_t>, 4> ArmyGateCells() const override {
        std::array<std::vector<std::int32_t>, 4> cells;
        for (std::int32_t cell : board_.Field().GateCells()) {
            const std::int32_t army = model::GateOwner(board_.Field().TerrainID(cell));
            if (army >= 0) cells[static_cast<std::size_t>(army)].push_back(cell);
        }
        return cells;
    }
    const model::UnitInformation* Unit(std::int32_t team, std::int32_t slot) const override {
        return board_.UnitInSlot(team, slot);
    }

private:
    const SpriteMap& board_;
    const model::GlobalStatus& status_;
};

// The table's entry, or an empty one for an index outside it.
template <typename Entry>
Entry EntryOr(const std::vector<Entry>& table, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return Entry{};
    return table[static_cast<std::size_t>(index)];
}

// The first army whose starting MP is above 0; -1 when none is.
std::int32_t FirstArmyInPlay(const model::MapData& map) {
    for (std::int32_t army = 0; army < map.TeamCount(); ++army) {
        if (map.TeamMP(static_cast<std::int16_t>(army)).value_or(0) > 0) return army;
    }
    return -1;
}

}  // namespace

// --- Construction, reset, destruction ---

SpriteMap::SpriteMap(model::GlobalStatus& globalStatus, ControlSaveData& saveData,
                     BoardWindows& windows, MainWindowPort& mainWindow, HostServices& host,
                     const PictureLoader& pictures)
    : globalStatus_(globalStatus),
      saveData_(saveData),
      windows_(windows),
      mainWindow_(mainWindow),
      host_(host) {
    ClassDebugID_ = model::modClassIDGenerator::NextClassID();

    {
        model::InitializeData catalogue;
        for (std::int32_t i = 0; i <= catalogue.UboundOfMasterData() && i < kArmies; ++i) {
            MasterTable_[static_cast<std::size_t>(i)] = catalogue.MasterData(i);
        }
        for (std::int32_t i = 0; i <= catalogue.UboundOfUnitData(); ++i) {
            UnitTable_.push_back(catalogue.UnitData(i));
        }
        for (std::int32_t i = 0; i <= catalogue.UboundOfMapFieldData(); ++i) {
            TerrainTable_.push_back(catalogue.MapFieldData(i));
        }
        dicName2Index_ = catalogue.GetdicName2Index();

        // The save data reads unit lines against these records and finds maps as the board does.
        SaveDataContext context = saveData_.Context();
        context.Catalogue = SaveCatalogue::From(catalogue);
        findMap_ = MapFolderFinder(dicName2Index_);
        context.FindMap = findMap_;
        context.Host = &host_;
        saveData_.SetContext(std::move(context));
    }

    std::int16_t loaded = 0;
    ilMap_ = LoadStrip(kStripFiles[0], pictures, loaded);
    ilMaster_[0] = LoadStrip(kStripFiles[1], pictures, loaded);
    ilMaster_[1] = LoadStrip(kStripFiles[2], pictures, loaded);
    ilUnit_[0] = LoadStrip(kStripFiles[3], pictures, loaded);
    ilUnit_[1] = LoadStrip(kStripFiles[4], pictures, loaded);
    ilBack_ = LoadStrip(kStripFiles[5], pictures, loaded);
    stripsLoaded_ = loaded == 6;
    painter_ = std::make_unique<CellPainter>(*ilMap_, *ilMaster_[0], *ilMaster_[1], *ilUnit_[0],
                                             *ilUnit_[1], *ilBack_);
    if (!stripsLoaded_) {
        host_.MsgBox({StripsLoadFailedText(), MsgButtons::OKOnly, MsgIcon::Critical,
                      kStripsLoadFailedTitle});
    }

    ResetBoard(false);
    GameMode_ = cmNoGame;
}

std::string SpriteMap::StripsLoadFailedText() const {
    const ImageLoad* strips[] = {ilMap_.get(),   ilMaster_[0].get(), ilMaster_[1].get(),
                                 ilUnit_[0].get(), ilUnit_[1].get(),   ilBack_.get()};
    return board::StripsLoadFailedText(strips);
}

void SpriteMap::ResetBoard(bool reload) {
    SelectedCell_ = -1;
    TurnEndSent_ = false;
    NowTransactionFlag_ = std::make_unique<CommandTransaction>();
    // A fresh log numbers its combats from 1 again.
    CombatArray_.assign(256, nullptr);
    CombatCount_ = 0;
    dicCombat_.clear();
    PreviewedAttack_.reset();

    if (reload) {
        ReleaseWindows();
        GameMode_ = cmNoGame;
        BattlesThisTurn_ = 0;
        LastHoverCell_.reset();
        // A network game ends here too: "start" may build the next one.
        globalStatus_.Create(0, model::gkLocal);
    }

    StatusWindow_ = windows_.CreateFieldStatus();
    DetailWindow_ = windows_.CreateUnitDetail();
    frmShowCombat_ = windows_.CreateCombatResult();
    frmControlMap_ = windows_.CreateMapView();
    frmControlMap_->Hide();
    // The picture stays: the next game's whole redraw draws over it when it has the size of
    // that game's map (the new map window shows nothing until then), and replaces it otherwise.
}

SpriteMap::~SpriteMap() {
    NowTransactionFlag_.reset();
    if (GameMode_ > 0) uiAllUnit_.clear();
    for (auto& deck : DeckList_) deck.reset();
    painter_.reset();
    ilMap_.reset();
    for (auto& strip : ilMaster_) strip.reset();
    for (auto& strip : ilUnit_) strip.reset();
    ilBack_.reset();

    using model::PrivateProfile::TwipsText;
    std::vector<model::Settings::IntValue> geometry;  // one rewrite of the settings file
    if (frmControlMap_ && !frmControlMap_->Minimized()) {
        geometry.push_back({model::Settings::MapLeft, TwipsText(frmControlMap_->Left())});
        geometry.push_back({model::Settings::MapWidth, TwipsText(frmControlMap_->Width())});
        geometry.push_back({model::Settings::MapHeight, TwipsText(frmControlMap_->Height())});
    }
    if (frmAllStatus_) {
        if (!frmAllStatus_->Minimized()) {
            geometry.push_back({model::Settings::StatusWidth, TwipsText(frmAllStatus_->Width())});
            geometry.push_back({model::Settings::StatusHeight,
                                TwipsText(frmAllStatus_->Height())});
        }
    }
    model::Settings::Write(geometry);
    ReleaseWindows();
}

void SpriteMap::ResetCombatLog() {
    CombatArray_.assign(256, nullptr);
    CombatCount_ = 0;
    dicCombat_.clear();
    PreviewedAttack_.reset();
    frmShowCombat_.reset();
    frmShowCombat_ = windows_.CreateCombatResult();
}

// The windows unload in this order: all armies, summon choice, combat result, unit detail, field
// status, map.
void SpriteMap::ReleaseWindows() {
    frmAllStatus_.reset();
    frmSelectSummonUnit_.reset();
    frmShowCombat_.reset();
    DetailWindow_.reset();
    StatusWindow_.reset();
    frmControlMap_.reset();
}

// --- Read-only properties ---

UnitRef SpriteMap::uiAllUnit(std::int32_t TeamNumber, std::int32_t UnitID) const {
    if (TeamNumber < 0 || static_cast<std::size_t>(TeamNumber) >= uiAllUnit_.size()) return nullptr;
    return EntryOr(uiAllUnit_[static_cast<std::size_t>(TeamNumber)], UnitID);
}

const model::UnitInformation* SpriteMap::UnitInSlot(std::int32_t TeamNumber, std::int32_t UnitID) const {
    if (TeamNumber < 0 || static_cast<std::size_t>(TeamNumber) >= uiAllUnit_.size()) return nullptr;
    const auto& slots = uiAllUnit_[static_cast<std::size_t>(TeamNumber)];
    if (UnitID < 0 || static_cast<std::size_t>(UnitID) >= slots.size()) return nullptr;
    return slots[static_cast<std::size_t>(UnitID)].get();
}

std::int32_t SpriteMap::uiAllUnit_LBound(std::int32_t) const { return 0; }

std::int32_t SpriteMap::uiAllUnit_UBound(std::int32_t Dimension) const {
    if (Dimension == 1) return static_cast<std::int32_t>(uiAllUnit_.size()) - 1;
    if (Dimension == 2) {
        return uiAllUnit_.empty() ? -1 : static_cast<std::int32_t>(uiAllUnit_.front().size()) - 1;
    }
    return 0;
}

model::MapFieldDataRef SpriteMap::mdThisMapData(std::int32_t FieldIndex) const {
    return Field_.Terrain(FieldIndex);
}

// The bound is MaxIndex, one past the last cell, as the save text counts the terrain.
std::int32_t SpriteMap::mdThisMapData_UBound() const {
    return Field_.CellCount() > 0 ? Field_.CellCount() : -1;
}

model::MapFieldDataRef SpriteMap::MapFieldData(std::int32_t Index) const {
    return EntryOr(TerrainTable_, Index);
}

model::MapFieldDataRef SpriteMap::MapFieldDataS(const std::string& Name) const {
    return MapFieldData(dicName2Index_ ? dicName2Index_->Lookup(Name) : 0);
}

model::UnitDataRef SpriteMap::MasterData(std::int32_t Index) const {
    if (Index < 0 || Index >= kArmies) return nullptr;
    return MasterTable_[static_cast<std::size_t>(Index)];
}

std::int32_t SpriteMap::UnitDataMaxIndex() const {
    return static_cast<std::int32_t>(UnitTable_.size()) - 1;
}

model::UnitDataRef SpriteMap::UnitData(std::int32_t Index) const {
    return EntryOr(UnitTable_, Index);
}

// --- Set-up ---

void SpriteMap::MapShow() {
    if (GameMode_ >= 1 && frmControlMap_) frmControlMap_->Show();
}

void SpriteMap::MapHide() {
    if (GameMode_ >= 1 && frmControlMap_) frmControlMap_->Hide();
}

std::int32_t SpriteMap::SetDeckData(const std::vector<std::int32_t>& UnitNumber,
                                    std::int32_t TeamNumber) {
    if (TeamNumber < 0 || TeamNumber >= kArmies) return -1;
    // A unit type outside the catalogue would leave a unit without a type: refuse the deck.
    for (std::int32_t id : UnitNumber) {
        if (!UnitData(id)) return -1;
    }
    std::vector<UnitRef> deck;
    deck.reserve(UnitNumber.size());
    for (std::size_t k = 0; k < UnitNumber.size(); ++k) {
        auto unit = std::make_shared<model::UnitInformation>();
        unit->CreateUnitInfo(static_cast<std::int32_t>(k) + 1, TeamNumber,
                             UnitData(UnitNumber[k]).get(), -1);
        deck.push_back(std::move(unit));
    }
    DeckList_[static_cast<std::size_t>(TeamNumber)] = std::move(deck);
    return static_cast<std::int32_t>(UnitNumber.size());
}

bool SpriteMap::SetMapData(MapDataRef SelectedMap) {
    NowMap_ = std::move(SelectedMap);
    return true;
}

bool SpriteMap::StartNetworkGame(const NetworkGameStart& start) {
    if (!start.Map || IsNetworkGame()) return false;
    const std::int32_t teams = start.Map->TeamCount();
    if (teams < 1 || teams > kArmies) return false;
    for (std::int32_t army = 0; army < teams; ++army) {
        for (std::int32_t id : start.Decks[static_cast<std::size_t>(army)]) {
            if (!UnitData(id)) return false;
        }
    }
    globalStatus_.ResetPlayers();
    for (std::int32_t army = 0; army < teams; ++army) SetDeckData(start.Decks[static_cast<std::size_t>(army)], army);
    SetMapData(start.Map);
    globalStatus_.Create(teams, model::gkNetwork);
    globalStatus_.MyTeam(start.LocalArmy);
    for (std::int32_t army = 0; army < teams; ++army) {
        globalStatus_.sTeamName(army, start.PlayerNames[static_cast<std::size_t>(army)]);
    }
    StartGame();
    return true;
}

// --- Game start ---

std::int32_t SpriteMap::StartGame(const ControlSaveData* SaveData) {
    auto errorBox = [this](const std::string& prompt, const char* title) {
        host_.MsgBox({prompt, MsgButtons::OKOnly, MsgIcon::Critical, title});
    };
    if (!stripsLoaded_) {
        errorBox(StripsLoadFailedText(), kStripsLoadFailedTitle);
        return 0;
    }

    if (SaveData) {
        // Everything is checked before anything changes.
        MapDataRef map;
        const std::string refusal = RestartRefusal(*SaveData, map);
        if (!refusal.empty()) {
            errorBox(refusal, text::ErrorTitle);
            return 0;
        }
        // A saved game loaded from a file replaces the one on the board as a new game does; a
        // restart that keeps a network game in step (a received "change" or confirmed save
        // text) goes on with its log, as the machine that sent the text does.
        const bool keepsNetworkGame = IsNetworkGame() && HasNetworkClient();
        if (SaveData != &saveData_ && !keepsNetworkGame && CombatCount_ > 0) ResetCombatLog();
        // A preview prepared on the field that the restart replaces is not fought on.
        PreviewedAttack_.reset();
        RestartFromSave(*SaveData, map);
    } else {
        std::string refusal = PrepareNewGame();
        if (!refusal.empty()) {
            errorBox(refusal + "\r\n" + text::CannotStart, text::ErrorTitle);
            return 0;
        }
        CurrentTeam_ = FirstArmyInPlay(*NowMap_);
        frmAllStatus_ = windows_.CreateAllArmies();
    }

    FinishStart();
    return 0;
}

std::string SpriteMap::RestartRefusal(const ControlSaveData& save, MapDataRef& map) const {
    // The finder hands out the map the parse found, unless the map folder changed since.
    std::optional<SaveMapView> view;
    if (findMap_) view = findMap_(save.MapName(), save.MapVersion(), save.Author());
    map = view ? view->Map : nullptr;
    if (!view) {
        map = LoadMapByIdentity(save.MapName(), save.MapVersion(), save.Author());
        if (map && !map->IsUsable()) return map->UnusableReason() + "\r\n" + text::CannotStart;
        if (map && dicName2Index_) view = MapViewOf(map, *dicName2Index_);
    }
    bool anyMaster = false;
    for (std::int32_t army = 0; army < kArmies; ++army) {
        anyMaster = anyMaster || save.UnitData(army, 0) != nullptr;
    }
    if (!view || !save.ValidateForMap(*view) || save.TurnCount() < 0 || save.FieldPower() < 0 ||
        !anyMaster) {
        return kBadSaveText;
    }
    return {};
}

bool SpriteMap::CanRestartFrom(const ControlSaveData& SaveData) const {
    MapDataRef map;
    return stripsLoaded_ && RestartRefusal(SaveData, map).empty();
}

std::string SpriteMap::PrepareNewGame() {
    if (!NowMap_) return text::NoMap;
    if (!NowMap_->IsUsable()) return NowMap_->UnusableReason();
    if (FirstArmyInPlay(*NowMap_) < 0) return text::NoArmyInPlay;
    if (globalStatus_.ThisGameMode() != model::gkLocal) return {};

    // A local game: armies 1 and up bring the computer decks. All are read before any is used.
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> decks;
    for (std::int32_t army = 1; army < NowMap_->TeamCount() && army < kArmies; ++army) {
        std::string name = "~COM" + std::to_string(army) + ".deck";
        auto path = platform::ResolveProgramPath(name);
        model::DeckReadResult read = path ? model::DeckFile::Read(*path) : model::DeckReadResult{};
        std::vector<std::int32_t> ids;
        bool known = read.Deck.has_value();
        if (known) {
            for (const model::DeckEntry& entry : *read.Deck) {
                known = known && UnitData(entry.UnitID) != nullptr;
                ids.push_back(entry.UnitID);
            }
        }
        if (!known) {
            std::string reason = read.Reason.empty() ? std::string() : " " + read.Reason;
            return name + ":" + reason;
        }
        decks.emplace_back(army, std::move(ids));
    }
    for (const auto& [army, ids] : decks) SetDeckData(ids, army);
    return {};
}

void SpriteMap::RestartFromSave(const ControlSaveData& save, const MapDataRef& map) {
    const std::int32_t teams = map->TeamCount();
    const std::int32_t turn = save.TurnCount();

    // A network save opened without a connection goes on as a local game at the same turn.
    std::int32_t kind = save.GameMode();
    // A text received during a network game (a resumed local save among them) goes on as
    // that network game.
    if (IsNetworkGame() && HasNetworkClient()) kind = model::gkNetwork;
    if (kind == model::gkNetwork && !HasNetworkClient()) {
        host_.MsgBox({text::NetworkSaveOpenedLocally, MsgButtons::OKOnly, MsgIcon::None,
                      text::ConfirmTitle});
        kind = 0;
    }

    CurrentTeam_ = turn % teams;
    frmAllStatus_ = windows_.CreateAllArmies();

    // Leave the running game's mode (also a finished one), then build the saved map's field.
    if (GameMode_ == cmGameOver) GameMode_ = cmNoGame;
    SetMode(cmNoGame);
    SetMapData(map);
    RestoreTurn(turn, kind);
    RestoreFieldPower(save.FieldType(), save.FieldPower());
    SetMode(cmStartGame);
    RestoreObtainedGates(save.ObtainedGateIndex());

    for (std::int32_t army = 0; army < teams; ++army) {
        globalStatus_.sTeamName(army, save.PlayerName(army));
        auto& slots = uiAllUnit_[static_cast<std::size_t>(army)];
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            slots[slot] = nullptr;
            UnitRef saved = save.UnitData(army, static_cast<std::int32_t>(slot));
            if (!saved) continue;
            // The board keeps its own copy on its own catalogue records, so the save data object
            // (often a short-lived one) neither changes nor must outlive the game.
            auto unit = std::make_shared<model::UnitInformation>(*saved);
            const model::UnitData* type = saved->myuuUnitConstantData();
            unit->myuuUnitConstantData(type && type->myudID() >= 0 ? UnitData(type->myudID()).get()
                                                                   : MasterData(army).get());
            slots[slot] = unit;
            if (ControlSaveData::IsOnField(*unit)) {
                const std::int32_t cell = unit->myuuNowPosition();
                Field_.SetUnit(cell, unit);
                Field_.SetTile(cell, model::GlobalStatus::gcArrayNormal(army));
            } else {
                // A dead or reserve unit stands nowhere, whatever cell its line names.
                unit->myuuNowPosition(-1);
            }
        }
    }
    RecountArmies();

    // The save was taken at the start of this turn, which goes on.
    NextTurn(true, false);
}

// Armies in play, gates and summoned sizes as the restored field shows them: an army is in play
// while it has its Master's line, gates are the cells that carry its gate, and its size is what
// stands on the field.
void SpriteMap::RecountArmies() {
    globalStatus_.ResetArmies();
    for (std::size_t army = 0; army < uiAllUnit_.size(); ++army) {
        if (!uiAllUnit_[army].empty() && uiAllUnit_[army][0]) {
            globalStatus_.SetEnableTeam(static_cast<std::int32_t>(army));
        }
    }
    for (std::int32_t cell = 0; cell < Field_.CellCount(); ++cell) {
        const std::int32_t owner = model::GateOwner(Field_.TerrainID(cell));
        if (owner >= 0) globalStatus_.ObtainGate(owner, -1);
        const UnitRef& unit = Field_.Unit(cell);
        if (unit && unit->myuuUnitConstantData()) {
            globalStatus_.SummonUnit(unit->myuuTeamNumber(), unit->myuuUnitConstantData()->myudSize());
        }
    }
}

void SpriteMap::FinishStart() {
    SetMode(cmStartGame);
    if (globalStatus_.TrunCount() < 0) globalStatus_.SetTurnCount(CurrentTeam_);
    mainWindow_.SetMousePointer(MousePointer::Hourglass);
    // A map without a name is captioned with its file's name, as the map list shows it.
    frmControlMap_->SetCaption(model::MapList::ListedName(*NowMap_));
    frmControlMap_->Show();
    RedrawCells({});
    frmAllStatus_->DataSet(uiAllUnit_);
    mainWindow_.SetMousePointer(MousePointer::Default);
    RefreshSaveText();
    UnitRef master = uiAllUnit(CurrentTeam_, 0);
    SelectCell(master ? master->myuuNowPosition() : -1);
    ShowStatusForm();
    frmControlMap_->BringToFront();
}

MapDataRef SpriteMap::LoadMapByIdentity(const std::string& MapName, float MapVersion,
                                        const std::string& Author) const {
    model::MapList maps;
    if (maps.MapExists(MapName, MapVersion, Author) == 0) return nullptr;
    return maps.GetMapData(MapName);
}

bool SpriteMap::RestoreTurn(std::int32_t TurnCount, std::int32_t GameMode) {
    if (TurnCount < 0 || !NowMap_) return false;
    globalStatus_.Create(NowMap_->TeamCount(), GameMode);
    globalStatus_.SetTurnCount(TurnCount);
    return true;
}

bool SpriteMap::RestoreFieldPower(std::int32_t FieldType, std::int32_t FieldPower) {
    if (FieldPower < 0) return false;
    globalStatus_.SetFieldPower(FieldPower, FieldType);
    return true;
}

bool SpriteMap::RestoreObtainedGates(const std::string& text) {
    if (GameMode_ == cmNoGame) return false;
    std::size_t lineStart = 0;
    for (std::int32_t army = 0; lineStart <= text.size() && army < kArmies; ++army) {
        std::size_t lineEnd = text.find("\r\n", lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        while (!line.empty()) {
            std::size_t comma = line.find(',');
            auto cell = ReadWholeNumber(line.substr(0, comma));
            line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
            if (cell && model::IsGateTerrain(Field_.TerrainID(*cell))) {
                Field_.SetTerrain(*cell, MapFieldData(model::ArmyGateTerrain(army)));
            }
        }
        lineStart = lineEnd + 2;
    }
    return true;
}

void SpriteMap::BuildField() {
    const model::MapData& map = *NowMap_;
    const bool newGame = globalStatus_.TrunCount() < 0;
    // Each game begins with no army in play, no gates and no units counted.
    globalStatus_.ResetArmies();
    LayOutTerrain(map);
    FillArmySlots(map, newGame);
    if (newGame) PlaceStartUnits(map);
    for (std::int32_t army = 0; army < map.TeamCount(); ++army) {
        const UnitRef& master = uiAllUnit_[static_cast<std::size_t>(army)][0];
        master->myuuHitPoint(map.TeamMP(static_cast<std::int16_t>(army)).value_or(0));
        master->myuuAttackAbleFlag(true);
        if (map.TeamMP(static_cast<std::int16_t>(army)).value_or(0) > 0) globalStatus_.SetEnableTeam(army);
    }
}

void SpriteMap::LayOutTerrain(const model::MapData& map) {
    Field_.Build(map.MaxColumn(), map.MaxRow());
    for (std::int32_t cell = 0; cell < Field_.CellCount(); ++cell) {
        const std::int32_t column = cell % Field_.Columns();
        const std::int32_t row = cell / Field_.Columns();
        Field_.SetTerrain(cell, MapFieldDataS(map.MapImage(column, row).value_or("")));
        const std::int32_t owner = model::GateOwner(Field_.TerrainID(cell));
        if (owner >= 0) globalStatus_.ObtainGate(owner, -1);
    }
}

// Slot 0 of every army is a fresh Master; a new game deals each army's deck into slots 1 and up.
void SpriteMap::FillArmySlots(const model::MapData& map, bool newGame) {
    const auto slots = static_cast<std::size_t>(map.MaxSummonUnit() + 1);
    uiAllUnit_.assign(static_cast<std::size_t>(map.TeamCount()), std::vector<UnitRef>(slots));
    for (std::int32_t army = 0; army < map.TeamCount(); ++army) {
        auto& armySlots = uiAllUnit_[static_cast<std::size_t>(army)];
        auto master = std::make_shared<model::UnitInformation>();
        master->CreateUnitInfo(0, army, MasterData(army).get(), -1);
        armySlots[0] = master;
        const auto& deck = DeckList_[static_cast<std::size_t>(army)];
        if (!newGame || !deck) continue;
        for (std::size_t j = 1; j < armySlots.size() && j <= deck->size(); ++j) armySlots[j] = (*deck)[j - 1];
    }
}

void SpriteMap::PlaceStartUnits(const model::MapData& map) {
    for (std::int32_t k = 0; k < map.StartPositionCount(); ++k) {
        const std::int32_t army = map.StartPositionTeam(k).value_or(-1);
        const std::int32_t cell = CellAt(map.StartPositionX(k).value_or(-1), map.StartPositionY(k).value_or(-1));
        const UnitRef unit = uiAllUnit(army, map.StartPositionUnit(k).value_or(-1));
        // An army out of play places nothing; a record naming an empty deck slot is passed over.
        const bool inPlay = map.TeamMP(static_cast<std::int16_t>(army)).value_or(0) > 0;
        if (!unit || !inPlay || !Field_.InMap(cell) || Field_.Unit(cell)) continue;
        unit->Reset(cell);
        Field_.SetUnit(cell, unit);
        Field_.SetTile(cell, model::GlobalStatus::gcArrayNormal(army));
        // Units placed at the start count toward the army's size, as summoned ones do.
        if (unit->myuuUnitConstantData()) {
            globalStatus_.SummonUnit(army, unit->myuuUnitConstantData()->myudSize());
        }
    }
}

void SpriteMap::RefreshSaveText() {
    saveData_.RefreshData(BoardSaveSource(*this, globalStatus_));
}

}  // namespace vasq::board
