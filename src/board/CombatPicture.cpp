// The combat picture: every slot on its army's background, in the image sheet of its side.

#include "board/CombatData.h"
#include "board/CombatTables.h"
#include "board/Ports.h"
#include "model/GlobalStatus.h"
#include "model/UnitData.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

// Positions count in half cells because neighbouring rows or columns can be offset by half an
// image. Two half cells make 66 pixels, so 64-pixel images stand 2 pixels apart: half cell 3 gives
// 3 * 33 + 2 = 101.
constexpr std::int32_t kHalfCell = 33;
constexpr std::int32_t kMargin = 2;
constexpr std::int32_t kImageSize = 64;
constexpr std::int32_t kEmptyTile = 0;

}  // namespace

// A slot outside 0 to 12 gives 0, which keeps the table index in range.
std::int32_t CombatData::SlotX(std::int32_t slot) const {
    if (slot < 0 || slot >= CombatTables::kSlotCount) return 0;
    return CombatTables::PictureX(shape_, slot);
}

std::int32_t CombatData::SlotY(std::int32_t slot) const {
    if (slot < 0 || slot >= CombatTables::kSlotCount) return 0;
    return CombatTables::PictureY(shape_, slot);
}

void CombatData::DrawSlot(platform::Raster& picResult, std::int32_t slot) const {
    if (!created_) return;
    const std::int32_t x = SlotX(slot) * kHalfCell + kMargin;
    const std::int32_t y = SlotY(slot) * kHalfCell + kMargin;
    // An empty slot still gets a background tile, so the formation stays visible.
    if (!Present(slot)) {
        ilBack_->ShowPicture(picResult, kEmptyTile, x, y, kImageSize, kImageSize);
        return;
    }
    const model::UnitInformation& unit = *slots_[slot];
    const model::UnitData& type = TypeAt(slot);
    const int side = InitiatingSide(slot) ? 0 : 1;
    ilBack_->ShowPicture(picResult, model::GlobalStatus::gcArrayNormal(unit.myuuTeamNumber()), x,
                         y, kImageSize, kImageSize);
    // The army background is already down, so the unit image goes over it. Negative type IDs
    // select the Master sheet.
    const ImageLoad& sheet = type.myudID() < 0 ? *ilMaster_[side] : *ilUnit_[side];
    sheet.DrawCombatImage(picResult, type.myudImageNumber(), x, y, kImageSize, kImageSize, true);
}

void CombatData::DrawResult(platform::Raster& picResult) const {
    if (picResult.Empty()) {
        picResult = platform::Raster(kCombatPictureWidth, kCombatPictureHeight,
                                     kCombatPictureBackColour);
    } else {
        picResult.Fill(kCombatPictureBackColour);
    }
    // The shape doubles as the first slot: the off-axis formation starts at slot 1, because slot 0
    // would overlap slot 1 half a cell below it.
    for (std::int32_t slot = shape_; slot < CombatTables::kSlotCount; ++slot) {
        DrawSlot(picResult, slot);
    }
}

void CombatData::DrawResult(CombatResultPort& window) const {
    DrawResult(window.CombatPicture());
    window.CombatPictureChanged();
    window.SetResultText(logText_);
}

}  // namespace vasq::board
