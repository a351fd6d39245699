#pragma once
// Drawing of one map cell from the board's strips: background tile, terrain sprite, unit sprite.

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "board/ImageLoad.h"
#include "model/UnitData.h"
#include "platform/Raster.h"

namespace vasq::board {

// What stands on a cell, as far as its picture goes.
struct CellUnitImage {
    std::int32_t imageNumber = 0;  // myudImageNumber of the unit type
    std::int32_t team = 0;         // army 0 to 3: chooses the sheet
    bool master = false;           // drawn from the Master strips instead of the unit strips
};

// The unit picture of a unit type fielded by an army; a negative myudID marks a Master.
CellUnitImage UnitImageOf(const model::UnitData& unitType, std::int32_t team);

// Armies 0 and 2 are drawn from sheet 0, armies 1 and 3 from sheet 1.
inline int ArmySheet(std::int32_t team) { return team % 2 != 0 ? 1 : 0; }

// Each distinct cell picture (background tile, terrain, sheet and unit image) is composed once
// and copied from then on; a map holds few distinct ones however large it is.
class CellPainter {
public:
    // Keeps references to the six strips; they must outlive the painter and keep their pictures.
    CellPainter(const ImageLoad& ilMap, const ImageLoad& ilMaster0, const ImageLoad& ilMaster1,
                const ImageLoad& ilUnit0, const ImageLoad& ilUnit1, const ImageLoad& ilBack);

    // Draws the cell whose tile has its top left corner at (x, y): background tile backTile as a
    // plain copy, then terrain tile terrainImage (none for a cell without terrain) and the unit
    // (if any) as masked sprites. A strip that did not load leaves its layer out.
    void PaintCell(platform::Raster& picture, std::int32_t x, std::int32_t y,
                   std::int32_t backTile, std::optional<std::int32_t> terrainImage,
                   const std::optional<CellUnitImage>& unit) const;

    // The composed picture of the cell, or null when the cell cannot be composed apart from the
    // picture: without its background tile the layers fall on what the picture already holds.
    const platform::Raster* Composed(std::int32_t backTile, std::optional<std::int32_t> terrainImage,
                                     const std::optional<CellUnitImage>& unit) const;

private:
    struct Key {
        std::int32_t backTile;
        std::int32_t terrainImage;  // -1: none
        std::int32_t unitImage;     // -1: none
        std::int32_t strip;         // 0, 1 unit sheets, 2, 3 Master sheets
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    const ImageLoad* UnitStrip(const CellUnitImage& unit) const;
    void PaintLayers(platform::Raster& picture, std::int32_t x, std::int32_t y,
                     std::int32_t backTile, std::optional<std::int32_t> terrainImage,
                     const std::optional<CellUnitImage>& unit) const;

    const ImageLoad* ilMap_;
    std::array<const ImageLoad*, 2> ilMaster_;
    std::array<const ImageLoad*, 2> ilUnit_;
    const ImageLoad* ilBack_;
    mutable std::unordered_map<Key, platform::Raster, KeyHash> composed_;
};

}  // namespace vasq::board
