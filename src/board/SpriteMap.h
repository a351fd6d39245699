#pragma once
// The battle board: the field of the running game (map, terrain, units and tiles per cell, the
// armies' unit slots and decks), the command mode and selection, the per-cell work tables of the
// command modes, the combat log, the bitmap strips and the board's windows. Every other object
// reads the compiled-in catalogue through the board.
//
// The board is split over several files by responsibility: SpriteMap.cpp (construction, game
// start, save text), SpriteMapGrid.cpp (hex grid), SpriteMapDraw.cpp (cell drawing),
// SpriteMapModes.cpp (command modes and highlights), SpriteMapTurn.cpp (turn change, defeat),
// and further files for formation, click handling, execution, windows' content and summon.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardField.h"
#include "board/BoardTypes.h"
#include "board/CellPainter.h"
#include "board/GameCommand.h"
#include "board/NetworkPort.h"
#include "board/ImageLoad.h"
#include "board/ControlSaveData.h"
#include "board/Ports.h"
#include "model/InitializeData.h"
#include "model/MapFieldData.h"
#include "model/UnitData.h"
#include "platform/Raster.h"

namespace vasq::model {
class GlobalStatus;
}  // namespace vasq::model

namespace vasq::board {

class CombatData;
class CommandTransaction;
class ControlSaveData;

class SpriteMap {
public:
    // Builds the catalogue copies, loads the six strips from the program folder through the
    // picture loader and creates the map, field status and combat result windows. The objects
    // passed in, but for the picture loader, must outlive the board.
    SpriteMap(model::GlobalStatus& globalStatus, ControlSaveData& saveData, BoardWindows& windows,
              MainWindowPort& mainWindow, HostServices& host, const PictureLoader& pictures);
    // Writes the map and all-armies window geometry to the settings file.
    ~SpriteMap();
    SpriteMap(const SpriteMap&) = delete;
    SpriteMap& operator=(const SpriteMap&) = delete;

    // --- Read-only properties. An index out of range gives nullptr (or 0 for bounds). ---
    UnitRef uiAllUnit(std::int32_t TeamNumber, std::int32_t UnitID) const;
    // Dimension 1: armies (0, TeamCount - 1); 2: slots (0, MaxSummonUnit); any other: 0.
    // The same unit without sharing it, for readers that only look.
    const model::UnitInformation* UnitInSlot(std::int32_t TeamNumber, std::int32_t UnitID) const;
    std::int32_t uiAllUnit_LBound(std::int32_t Dimension = 1) const;
    std::int32_t uiAllUnit_UBound(std::int32_t Dimension = 1) const;
    // Terrain of a cell; nullptr for MaxIndex (the entry past the last cell).
    model::MapFieldDataRef mdThisMapData(std::int32_t FieldIndex) const;
    std::int32_t mdThisMapData_LBound() const { return 0; }
    std::int32_t mdThisMapData_UBound() const;
    std::int32_t GameMode() const { return GameMode_; }
    MapViewPort* ThisMapForm() const { return frmControlMap_.get(); }
    const MapDataRef& NowMap() const { return NowMap_; }
    const MapDataRef& NowMapData() const { return NowMap_; }
    model::MapFieldDataRef MapFieldData(std::int32_t Index) const;
    // The terrain of a map code; a code that is not in the dictionary gives plain ground.
    model::MapFieldDataRef MapFieldDataS(const std::string& Name) const;
    model::UnitDataRef MasterData(std::int32_t Index) const;
    std::int32_t UnitDataMaxIndex() const;
    model::UnitDataRef UnitData(std::int32_t Index) const;
    std::int32_t ClassDebugID() const { return ClassDebugID_; }
    // The map picture (picMapDisplay) that the map view shows.
    const platform::Raster& MapPicture() const { return picMapDisplay_; }
    // The field of the map in play; empty without a game.
    const BoardField& Field() const { return Field_; }

    // --- Game set-up and start. ---
    // Shows or hides the map window while a game exists; nothing in mode 0.
    void MapShow();
    void MapHide();
    // The deck of an army from unit-type ids in deck order: the number of units, or -1 (nothing
    // changes) for an army outside 0 to 3.
    std::int32_t SetDeckData(const std::vector<std::int32_t>& UnitNumber,
                             std::int32_t TeamNumber = 0);
    // Makes the map the map in play; the game status is the caller's.
    bool SetMapData(MapDataRef SelectedMap);
    // A new game (no save data) or a restart from a parsed save text. Always 0; failures are
    // reported by a message box and leave the running game as it was.
    std::int32_t StartGame(const ControlSaveData* SaveData = nullptr);
    // A new network game as the server starts it: every army's deck, the map, game kind
    // network, the local army and the players' names, then StartGame. Refused (false, nothing
    // changes) while the game status already holds a network game, for a map without armies
    // or with more than four, and for a deck the catalogue does not know.
    struct NetworkGameStart {
        MapDataRef Map;
        // Unit-type ids in deck order, for armies 0 to the map's army count - 1.
        std::array<std::vector<std::int32_t>, 4> Decks;
        // The local player's army; -1 for a player without a seat.
        std::int32_t LocalArmy = -1;
        std::array<std::string, 4> PlayerNames;
    };
    bool StartNetworkGame(const NetworkGameStart& start);
    // Whether StartGame would restart from the parsed save data without refusing it.
    bool CanRestartFrom(const ControlSaveData& SaveData) const;
    // Closes the game's windows and creates them afresh (reload), empties the combat log. A
    // reload also ends the game kind: the next game, local or network, starts from a local one.
    void ResetBoard(bool reload);

    // --- Windows' content and toggles. ---
    void RefreshStatus();
    void ShowStatusForm();
    void ShowDetailForm();
    // 0 toggle, 1 show the latest combat, -1 hide.
    void ShowCombatWindow(std::int32_t mode);
    void ScrollToSelection();
    void ToggleAllStatusWindow();
    void ToggleMapWindow();
    void BeginSummon();

    // --- Network play. ---
    // The senders of a network game while network play is active; nullptr without a client.
    // The port must outlive the board or be taken away first.
    void SetNetworkPort(NetworkPort* port) { network_ = port; }
    bool HasNetworkClient() const { return network_ != nullptr; }

    // --- Command mode switch and commands (also from the main window and the network). ---
    // Decides on the request, tells the main window the request with the verdict, and then
    // switches the mode. Refused: every request once the game is over; without a game a turn
    // end (14, 15) and a start (1) without a map; a command (10 to 13) or a turn end (14) while
    // it is another army's turn in a network game or once this turn's end was sent.
    void SetMode(std::int32_t request);
    // The server refused the local turn end: it may be asked for again.
    void TurnEndRefused();
    // Executes one game command: checks it, and then in a network game sends a local command
    // (the server relays it back to every machine) and applies everything else. False when a
    // check failed; a command from the network that fails a rule test is applied all the same,
    // so that every machine keeps the same field.
    bool Execute(const GameCommand& command, bool fromNetwork);
    bool ExecuteMove(std::int32_t fromCell, std::int32_t toCell, bool fromNetwork) {
        return Execute(GameCommand::Move(fromCell, toCell), fromNetwork);
    }
    bool ExecuteOccupation(std::int32_t cell, bool fromNetwork) {
        return Execute(GameCommand::Occupation(cell), fromNetwork);
    }
    bool ExecuteAttack(std::int32_t attackerCell, std::int32_t targetCell, bool fromNetwork) {
        return Execute(GameCommand::Attack(attackerCell, targetCell), fromNetwork);
    }
    // slot: the unit's army slot, not a catalogue id.
    bool ExecuteSummon(std::int32_t slot, std::int32_t cell, bool fromNetwork) {
        return Execute(GameCommand::Summon(slot, cell), fromNetwork);
    }
    bool ExecuteHeal(std::int32_t cell, bool fromNetwork) {
        return Execute(GameCommand::Heal(cell), fromNetwork);
    }

    // --- Window events. Button 2 is the right button; X and Y are map picture pixels. ---
    void picMapDisplay_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void picMapDisplay_DblClick();
    void picMapDisplay_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void comShowDetail_Click();
    void frmAllStatus_UnitShow(std::int32_t Index);
    void frmSelectSummonUnit_SummonUnit(std::int32_t UnitID, std::int32_t Cost);
    void frmSelectSummonUnit_SummonCancel();
    void frmShowCombat_ChangeResult(const std::string& Name);

protected:
    // The board's own steps. Protected rather than private so that tests reach them through a
    // subclass.

    // Hex grid. Cells are row x MaxColumn + column; skewed x = column + (row + 1) \ 2.
    std::int32_t CombatCount() const { return CombatCount_; }
    // Stores the counter; grows the combat log (doubling) when the value passes its end.
    void CombatCount(std::int32_t value);
    void RestoreCellColour(std::int32_t cell);
    // unitType nullptr: every cell is passable.
    bool CanEnterCell(std::int32_t cell, const model::UnitData* unitType) const;
    // Reach fill into MoveMap; unitType nullptr is a pure distance fill.
    void SpreadRange(std::int32_t cell, std::int32_t points, const model::UnitData* unitType);
    std::int32_t CellAt(std::int32_t x, std::int32_t y) const { return Field_.CellAt(x, y); }
    std::int32_t CellX(std::int32_t cell) const { return Field_.CellX(cell); }
    std::int32_t CellY(std::int32_t cell) const { return Field_.CellY(cell); }
    // cell -1 gives -1, cell -2 is the selected cell; a negative direction gives the selected
    // cell itself.
    std::int32_t NeighbourCell(std::int32_t direction, std::int32_t cell) const;
    // The cell under a mouse position of the map picture; -1 for none.
    std::int32_t HitTestCell(float X, float Y) const;
    // Where the cell's tile lies in the map picture.
    PixelRect CellRect(std::int32_t cell) const;

    // Command modes and highlights.
    bool RefusesMode(std::int32_t request) const;
    // Stores a mode that leaves no highlight; entering mode 8 or 9 fits the menus to it.
    void StoreMode(std::int32_t mode);
    // Whether the local player commands the current army: always in a local game.
    bool LocalArmysTurn() const;
    void SelectCell(std::int32_t cell);
    void ShowMoveRange(bool show);
    void ShowAttackTargets(bool show);
    void ShowSummonTargets(bool show);
    void ShowHealTargets(bool show);

    // Combat formation and removal of the dead.
    std::int32_t TargetShape(std::int32_t attacker, std::int32_t target) const;
    CombatFormation BuildCombatFormation(std::int32_t shape, std::int32_t attacker,
                                         std::int32_t target) const;
    // Fills one formation slot from one cell; filter 0 any unit, 1 the attacker's allies only,
    // -1 its enemies only.
    void GetUnitAt(CombatFormation& formation, std::int32_t cell, std::int32_t slot,
                   std::int32_t filter) const;
    void ShowCombatArea(std::int32_t attacker, std::int32_t target, bool show);
    // Takes the next slot of the combat log for a new combat between the two cells and dry-runs
    // it: the number of attacks it would make.
    std::int32_t PrepareCombat(std::int32_t attacker, std::int32_t target);
    // The preview of an attack: the combat area marked and a combat prepared for it, on which a
    // local attack between the same cells then fights. The number of attacks of its dry run.
    std::int32_t PreviewAttack(std::int32_t attacker, std::int32_t target);
    void RemoveDeadAfterCombat(std::int32_t attacker, std::int32_t target);
    void RemoveIfDead(std::int32_t cell);

    // Game start.
    // The map of a save text, found in the map folder by its identity; nullptr when absent.
    // Changes nothing: the restart makes it the map in play once the save has been checked
    // against it.
    MapDataRef LoadMapByIdentity(const std::string& MapName, float MapVersion,
                                 const std::string& Author) const;

    bool RestoreTurn(std::int32_t TurnCount, std::int32_t GameMode);
    bool RestoreFieldPower(std::int32_t FieldType, std::int32_t FieldPower);
    bool RestoreObtainedGates(const std::string& text);
    void BuildField();
    void LayOutTerrain(const model::MapData& map);
    void FillArmySlots(const model::MapData& map, bool newGame);
    void PlaceStartUnits(const model::MapData& map);
    // Reads the computer decks of a local game and hands them out; the reason for refusing the
    // start (nothing changed then), or empty.
    std::string PrepareNewGame();
    // Why a restart from the parsed save data is refused (the box's text; empty when it is not)
    // and the save's map.
    std::string RestartRefusal(const ControlSaveData& save, MapDataRef& map) const;
    // Applies a save text that has been checked against its map.
    void RestartFromSave(const ControlSaveData& save, const MapDataRef& map);
    // An empty combat log, numbered from 1 again, with a fresh combat result window.
    void ResetCombatLog();
    // Armies in play, gate counts and summoned sizes from the restored field.
    void RecountArmies();
    // The steps every start ends with: mode, first turn, map window, all-armies window, save
    // text, selection of the current army's Master.
    void FinishStart();

    // Drawing. An empty list redraws (and sizes) the whole map picture; -1 entries are skipped.
    void RedrawCells(const std::vector<std::int32_t>& cells);
    void DrawCell(std::int32_t cell);
    void DrawCellWithUnit(std::int32_t cell, const model::UnitInformation& unit);
    // Draws background tile, terrain and unit (if any) of a cell into the picture without
    // telling the view; false for a cell that is not drawn.
    bool PaintCell(std::int32_t cell, const model::UnitInformation* unit);
    // Every cell of the field into the picture, a line of pixels at a time.
    void PaintAllCells();
    // The terrain and unit pictures of a cell with that unit on it, for both ways of painting.
    struct CellLayers {
        std::optional<std::int32_t> terrainImage;
        std::optional<CellUnitImage> unitImage;
    };
    CellLayers LayersOf(std::int32_t cell, const model::UnitInformation* unit) const;

    // Click handling and menus: one step per command mode; each answers the result of the
    // executor it called, or nothing when it called none.
    std::optional<bool> ClickMove(std::int32_t cell);
    std::optional<bool> ClickAttack(std::int32_t cell);
    std::optional<bool> ClickSummon(std::int32_t cell);
    std::optional<bool> ClickRepair(std::int32_t cell);
    // Whether the cell is a gate that the current army may take.
    bool IsFreeGate(std::int32_t cell) const;
    // Fits the menus to the selected cell; no selection makes cell 0 the selected one.
    void UpdateMenus();
    // The same fit for the cell held, leaving the selection as it is.
    void FitMenus();
    void ShowContextMenu();

    // Summon list row of a unit type: TAB, name, TAB, cost, TAB, size; empty when not offered.
    std::string SummonRowText(const model::UnitData* unitType, std::int16_t condition) const;

    // Turn change, defeat and victory.
    void NextTurn(bool isStart, bool fromNetwork);
    // Refreshes every unit on the field; a unit poison has killed leaves it.
    void RefreshFieldUnits(bool isStart);
    // Units off the field (in reserve, dead or sent back) get what a restart from the save
    // text gives them.
    void RefreshUnitsOffField();
    void RecoverMasters();
    // After the turn change: the current army's turn begins, or an army out of play is passed.
    void BeginCurrentTurn(bool isStart, bool fromNetwork);
    void DefeatArmy(std::int32_t army);
    // Takes a unit off the field; its cell is emptied only when the unit really stands there.
    void TakeOffField(const UnitRef& unit);

    // Rebuilds the save text of the running game.
    void RefreshSaveText();
    void ReleaseWindows();

    // The command executor's steps: the checks every machine makes before a command is sent
    // (sending: a local command of a network game) or applied, and the applying path of each
    // verb.
    bool PreTest(const GameCommand& command, bool sending) const;
    bool ApplyMove(const GameCommand& command, bool fromNetwork);
    bool ApplyOccupation(const GameCommand& command);
    bool ApplyAttack(const GameCommand& command, bool fromNetwork);
    bool ApplySummon(const GameCommand& command, bool fromNetwork);
    bool ApplyHeal(const GameCommand& command);
    // The round shown to users.
    std::int32_t RoundNumber() const;
    bool IsNetworkGame() const;

    // --- State. ---
    model::GlobalStatus& globalStatus_;
    ControlSaveData& saveData_;
    BoardWindows& windows_;
    MainWindowPort& mainWindow_;
    HostServices& host_;

    std::int32_t ClassDebugID_ = 0;
    std::int32_t SelectedCell_ = -1;
    std::int32_t CurrentTeam_ = 0;
    std::int32_t GameMode_ = cmNoGame;
    std::int32_t BattlesThisTurn_ = 0;
    std::int32_t CombatCount_ = 0;
    // The combat log; entries without a combat are empty.
    std::vector<std::shared_ptr<CombatData>> CombatArray_;
    // CombatCaption to index in CombatArray.
    std::map<std::string, std::int32_t> dicCombat_;

    std::array<model::UnitDataRef, 4> MasterTable_;
    std::vector<model::UnitDataRef> UnitTable_;
    std::vector<model::MapFieldDataRef> TerrainTable_;
    model::TerrainDictionaryRef dicName2Index_;

    MapDataRef NowMap_;
    // Finds the map of a save text; the save data objects share it.
    SaveMapFinder findMap_;

    std::unique_ptr<ImageLoad> ilMap_;
    std::array<std::unique_ptr<ImageLoad>, 2> ilMaster_;
    std::array<std::unique_ptr<ImageLoad>, 2> ilUnit_;
    std::unique_ptr<ImageLoad> ilBack_;
    bool stripsLoaded_ = false;
    // The box of a strip that did not load: which and why.
    std::string StripsLoadFailedText() const;
    // Draws every cell of the map picture from the six strips.
    std::unique_ptr<CellPainter> painter_;

    ArmyUnitTable uiAllUnit_;
    // Decks of armies 0 to 3 in deck order; the unit at index k takes army slot k + 1.
    std::array<std::optional<std::vector<UnitRef>>, 4> DeckList_;

    // The field of the map in play, rebuilt by BuildField.
    BoardField Field_;
    std::int32_t SummonUnitIndex_ = 0;
    std::int32_t SummonCost_ = 0;
    // Whether the highlight of the stored command mode is painted: a request nested in another
    // (a turn change, a start) must not remove it a second time from tiles repainted since.
    bool HighlightShown_ = false;
    // A local turn end of a network game is on its way to the server: until its turn change
    // (or a restart, or a reset) the turn is over here, so it cannot be ended twice.
    bool TurnEndSent_ = false;
    // Group of the attacker of the formation being built; GetUnitAt filters by it.
    mutable std::int32_t FormationGroup_ = -1;

    std::unique_ptr<CommandTransaction> NowTransactionFlag_;
    NetworkPort* network_ = nullptr;
    // The attack whose combat the click handling prepared for its preview, and the log slot of
    // that combat. A local attack fights on it only when it is still the latest combat of the
    // log; every other attack prepares its own.
    struct PreparedAttack {
        std::int32_t attacker = -1;
        std::int32_t target = -1;
        std::int32_t slot = -1;
    };
    std::optional<PreparedAttack> PreviewedAttack_;

    std::unique_ptr<MapViewPort> frmControlMap_;
    platform::Raster picMapDisplay_;
    std::unique_ptr<FieldStatusPort> StatusWindow_;
    std::unique_ptr<UnitDetailPort> DetailWindow_;
    std::unique_ptr<CombatResultPort> frmShowCombat_;
    std::unique_ptr<AllArmiesPort> frmAllStatus_;
    std::unique_ptr<SummonChoicePort> frmSelectSummonUnit_;
    // The cell last reported while the mouse moves over the map.
    std::optional<std::int32_t> LastHoverCell_;
};

}  // namespace vasq::board
