#pragma once
// The compiled-in catalogue: Masters, unit types, weapons, terrain and the terrain-code
// dictionary. The board builds it once, keeps the records it hands out and releases it;
// every record is a shared, read-only object that outlives the catalogue.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/MapFieldData.h"
#include "model/UnitData.h"
#include "model/UnitWeapon.h"

namespace vasq::model {

// Map code -> terrain index. Codes compare exactly, with case.
class TerrainDictionary {
public:
    TerrainDictionary(std::initializer_list<std::pair<const std::string, std::int16_t>> entries)
        : entries_(entries) {}

    // The terrain index of a code; a code that is not a key reads as 0, plain ground.
    std::int16_t Lookup(const std::string& code) const;

private:
    std::map<std::string, std::int16_t> entries_;
};

using TerrainDictionaryRef = std::shared_ptr<const TerrainDictionary>;

class InitializeData {
public:
    InitializeData();
    ~InitializeData();
    InitializeData(const InitializeData&) = delete;
    InitializeData& operator=(const InitializeData&) = delete;

    std::int32_t UboundOfMasterData() const { return 3; }
    // The Master of army Index (0 .. 3); nullptr for any other index.
    UnitDataRef MasterData(int Index) const;
    std::int32_t UboundOfMapFieldData() const { return 14; }
    // Terrain Index (0 .. 14); nullptr for any other index.
    MapFieldDataRef MapFieldData(int Index) const;
    // The dictionary itself, shared, not a copy.
    TerrainDictionaryRef GetdicName2Index() const { return dicName2Index_; }
    std::int32_t UboundOfUnitData() const { return 65; }
    // Unit type Index (0 .. 65); nullptr for any other index.
    UnitDataRef UnitData(int Index) const;
    std::int32_t ClassDebugID() const { return classDebugID_; }

    // Rebuilds the weapon table: rows 1 .. 71 filled, row 0 left blank.
    void initWeaponData();

private:
    void initMasterData();
    std::vector<UnitWeaponRef> GetWeaponsOfUnit(std::int32_t unitID) const;
    void initMapFieldData();
    void initUnitDataTable();

    std::int32_t classDebugID_ = 0;
    std::vector<UnitDataRef> masters_;
    std::vector<MapFieldDataRef> mapFields_;
    std::vector<UnitWeaponRef> weapons_;
    std::vector<UnitDataRef> units_;
    TerrainDictionaryRef dicName2Index_;
};

}  // namespace vasq::model
