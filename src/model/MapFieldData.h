#pragma once
// One terrain type of the catalogue.

#include <cstdint>
#include <memory>
#include <string>

namespace vasq::model {

class MapFieldData {
public:
    // Number is the tile index as decimal text; it is stored as an integer.
    // Text that is not a decimal integer is refused (false, record unchanged).
    bool InitMapData(std::int32_t ID, const std::string& Name, const std::string& JName,
                     const std::string& ShortName, const std::string& Text,
                     const std::string& Number);

    const std::string& mymdShortName() const { return shortName_; }
    const std::string& mymdJName() const { return jName_; }
    const std::string& mymdText() const { return text_; }
    const std::string& mymdName() const { return name_; }
    std::int32_t mymdID() const { return id_; }
    std::int32_t mymdImageNumber() const { return imageNumber_; }

private:
    std::int32_t id_ = 0;
    std::string name_;
    std::string jName_;
    std::string shortName_;
    std::string text_;
    std::int32_t imageNumber_ = 0;
};

using MapFieldDataRef = std::shared_ptr<const MapFieldData>;

// Gates among the terrain indexes (TerrainID): 1 the neutral gate, 2 to 5 the gates of armies 0
// to 3 (map codes "B", "R", "Y", "G"), 6 to 9 further neutral gates.
inline constexpr std::int32_t kNeutralGateTerrain = 1;
inline constexpr std::int32_t kFirstArmyGateTerrain = 2;
inline constexpr std::int32_t kLastGateTerrain = 9;

inline bool IsGateTerrain(std::int32_t TerrainID) {
    return TerrainID >= kNeutralGateTerrain && TerrainID <= kLastGateTerrain;
}
// The terrain of army Team's gate.
inline std::int32_t ArmyGateTerrain(std::int32_t Team) { return kFirstArmyGateTerrain + Team; }
// The army that holds a gate terrain; -1 for a neutral gate or a terrain that is no gate.
inline std::int32_t GateOwner(std::int32_t TerrainID) {
    const std::int32_t army = TerrainID - kFirstArmyGateTerrain;
    return army >= 0 && army < 4 ? army : -1;
}

}  // namespace vasq::model
