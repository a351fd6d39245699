#pragma once
// Reading the save text: its layout, checked strictly, and its fit with the map it names.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardTypes.h"

namespace vasq::board {

// What a save text is checked against: the map that its identity names.
struct SaveMapView {
    std::int32_t MaxColumn = 0;
    std::int32_t MaxRow = 0;
    std::int32_t TeamCount = 0;
    std::int32_t MaxSummonUnit = 0;
    // One entry per cell: the map file puts a gate there (terrain 1 to 9), which an army may own.
    std::vector<bool> Gate;
    // The map file itself, when the view was made from one.
    MapDataRef Map;
};

struct SaveUnitLine {
    std::int32_t Slot = 0;
    std::int32_t TypeID = 0;  // -1 to -4: the army's Master
    std::int32_t HitPoint = 0;
    std::int16_t Condition = 0;
    std::int32_t DisableTurn = 0;
    std::int32_t Cell = -1;
};

struct SaveArmyBlock {
    std::string Name;
    std::vector<SaveUnitLine> Units;  // as listed
};

struct SaveTextFields {
    std::string MapName;
    float MapVersion = 0.0f;
    std::string Author;
    std::int32_t TurnCount = 0;
    std::int32_t GameMode = 0;
    std::int32_t FieldType = 0;
    std::int32_t FieldPower = 0;
    std::string ObtainedGateIndex;  // the four gate lines joined with CR LF
    std::array<std::vector<std::int32_t>, 4> GateCells;
    std::vector<SaveArmyBlock> Armies;  // block k is army k
};

// The fields of a text laid out as RefreshData writes it, or nullopt. Lines end with CR LF and
// nothing else; numbers are whole decimal numbers within 32 bits with no blanks; each value lies
// in the range the game can hold. UnitTypeCount bounds the unit type IDs 0 and up.
std::optional<SaveTextFields> ReadSaveText(std::string_view text, std::int32_t UnitTypeCount);

// Whether the fields fit the map: one block per army of the map, slots within MaxSummonUnit,
// cells on the map, gate cells on the map's gates, no cell listed twice, every living unit on a
// cell, no two units standing on one cell, and a Master line for every army that has unit lines.
bool FitsMap(const SaveTextFields& fields, const SaveMapView& map);

// Whether a unit of the given condition and cell stands on the field after a restart.
bool StandsOnField(std::int16_t condition, std::int32_t cell);

// The text of a save file with every line break (CR LF, lone CR, lone LF) made CR LF, and a CR LF
// after a last line that had none.
std::string NormaliseLineBreaks(std::string_view text);

// Strict 32-bit whole decimal number: an optional "-" and digits, nothing else.
std::optional<std::int32_t> ReadWholeNumber(std::string_view text);

}  // namespace vasq::board
