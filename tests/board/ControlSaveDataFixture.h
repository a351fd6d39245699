#pragma once
// A small two-army game as the save text sees it, the map it is played on and its save text.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/ControlSaveData.h"
#include "model/InitializeData.h"
#include "model/UnitInformation.h"

namespace vasq::test {

// The live game: plain fields that a test sets as it likes.
class FakeSaveSource : public board::SaveSource {
public:
    std::optional<MapIdentity> map = MapIdentity{"Isle", "1.10", "Ann"};
    std::int32_t turn = 0;
    std::int32_t gameMode = 0;
    std::int32_t fieldPowerType = 0;
    std::int32_t fieldPowerCount = 0;
    std::vector<std::int32_t> terrain;  // per cell, -1 none
    std::vector<std::string> names{"青", "赤"};
    std::vector<bool> enabled{true, true};
    std::int32_t slots = 4;
    std::vector<std::vector<board::UnitRef>> units{std::vector<board::UnitRef>(4),
                                                   std::vector<board::UnitRef>(4)};

    std::optional<MapIdentity> MapInPlay() const override { return map; }
    std::int32_t TrunCount() const override { return turn; }
    std::int32_t ThisGameMode() const override { return gameMode; }
    std::int32_t FieldPowerType() const override { return fieldPowerType; }
    std::int32_t FieldPowerCount() const override { return fieldPowerCount; }
    std::int32_t TerrainCount() const override { return static_cast<std::int32_t>(terrain.size()); }
    std::int32_t TerrainID(std::int32_t cell) const override { return terrain[cell]; }
    std::int32_t TeamCount() const override { return static_cast<std::int32_t>(names.size()); }
    std::int32_t SlotCount() const override { return slots; }
    std::string TeamName(std::int32_t team) const override { return names[team]; }
    bool EnableTeam(std::int32_t team) const override { return enabled[team]; }
    const model::UnitInformation* Unit(std::int32_t team, std::int32_t slot) const override {
        return units[team][slot].get();
    }
};

// The text of the game that SetUpMidGame sets up.
inline constexpr const char* kMidGameText =
    "Isle\r\n1.10\r\nAnn\r\n7,0\r\n2,45\r\n"
    "\r\n5,8\r\n\r\n\r\n"
    "\r\n"
    "0,青\r\n0,-1,420,0,0,0\r\n1,0,150,2,0,4\r\n2,12,0,1,0,9\r\n\r\n"
    "1,赤\r\n0,-2,300,8,2,11\r\n1,3,90,-1,0,-1\r\n\r\n"
    "\r\n";

// Map "Isle" 1.10 by Ann: 4 columns x 3 rows, two armies, slots 0 to 3. Cell 1 is a neutral
// gate, cell 5 Blue's and cell 8 Red's gate on the map; cell 10 is rock. The terrain list has
// one entry more than cells, without terrain, as the board keeps it.
class SaveDataTest : public ::testing::Test {
public:
    static constexpr float kVersion = 1.1f;

    SaveDataTest() {
        view_.MaxColumn = 4;
        view_.MaxRow = 3;
        view_.TeamCount = 2;
        view_.MaxSummonUnit = 3;
        view_.Gate.assign(12, false);
        view_.Gate[1] = view_.Gate[5] = view_.Gate[8] = true;
        context_.Catalogue = board::SaveCatalogue::From(catalogue_);
        context_.FindMap = [this](const std::string& name, float version, const std::string& author)
            -> std::optional<board::SaveMapView> {
            if (name != "Isle" || version != kVersion || author != "Ann") return std::nullopt;
            return view_;
        };
        game_.terrain = {0, 1, 0, 0, 0, 2, 0, 0, 3, 0, 10, 0, -1};
    }

    board::UnitRef Unit(std::int32_t team, std::int32_t slot, std::int32_t typeID, std::int32_t hp,
                        std::int16_t condition, std::int32_t disable, std::int32_t cell) const {
        auto unit = std::make_shared<model::UnitInformation>();
        auto type = typeID < 0 ? catalogue_.MasterData(-typeID - 1) : catalogue_.UnitData(typeID);
        unit->CreateUnitInfo(slot, team, type.get(), cell);
        unit->myuuHitPoint(hp);
        unit->SetConditionDirect(condition);
        unit->myuuDisableTurn(disable);
        return unit;
    }

    // Turn 7: Red owns both army gates; Blue has a poisoned unit and one that died on cell 9,
    // Red a disabled Master and a unit still in reserve.
    void SetUpMidGame() {
        game_.turn = 7;
        game_.fieldPowerType = 2;
        game_.fieldPowerCount = 45;
        game_.terrain[5] = 3;
        game_.units[0][0] = Unit(0, 0, -1, 420, 0, 0, 0);
        game_.units[0][1] = Unit(0, 1, 0, 150, 2, 0, 4);
        game_.units[0][2] = Unit(0, 2, 12, 0, 1, 0, 9);
        game_.units[1][0] = Unit(1, 0, -2, 300, 8, 2, 11);
        game_.units[1][1] = Unit(1, 1, 3, 90, -1, 0, -1);
    }

protected:
    model::InitializeData catalogue_;
    board::SaveMapView view_;
    board::SaveDataContext context_;
    FakeSaveSource game_;
};

}  // namespace vasq::test
