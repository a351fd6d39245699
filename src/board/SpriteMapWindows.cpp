// What the board writes into its windows (field status, unit detail, combat result), the map
// window's scrolling, the window menu's toggles and the windows' events.

#include <algorithm>
#include <charconv>
#include <limits>

#include "board/CombatData.h"
#include "board/SpriteMap.h"
#include "model/GlobalStatus.h"
#include "model/MapData.h"
#include "model/UnitData.h"
#include "model/UnitWeapon.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

namespace text {
// Round 3 of an army named A reads 現在3ターン目、A軍のターンです.
constexpr char TurnBefore[] = "現在";
constexpr char TurnMiddle[] = "ターン目、";
constexpr char TurnAfter[] = "軍のターンです";
constexpr char CanAttack[] = "可";
constexpr char CannotAttack[] = "不可";
}  // namespace text

// Pixels from one cell to the next, the same pitch as in the grid's hit test: a 32-pixel tile and
// one pixel of gap.
constexpr std::int32_t kPitch = 33;
constexpr std::uint32_t kPictureBoxWhite = 0xFFFFFF;
constexpr std::int32_t kDetailPictureSize = 64;

// The shortest decimal text that reads back as the same single-precision value (1.5, 0.8).
std::string ShortestText(float value) {
    // The longest shortest-form float takes 15 characters, so the conversion cannot run out of
    // room and its error code needs no test. No terminating zero is written, hence the string is
    // built from the end pointer.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Casting a double outside the 16-bit range would be undefined, so it is limited first: 40000
// becomes 32767. A fraction is cut off towards zero.
std::int16_t ScrollValue(double value) {
    return static_cast<std::int16_t>(std::clamp<double>(value, std::numeric_limits<std::int16_t>::min(),
                                                        std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

void SpriteMap::RefreshStatus() {
    // Filling the form also shows it, so without the visibility test each refresh would reopen a
    // window the player has hidden.
    if (StatusWindow_ && StatusWindow_->Visible()) ShowStatusForm();
    if (frmAllStatus_) frmAllStatus_->DataRefresh();
    // The command or turn change may have changed the unit under the mouse, or put one there or
    // taken it away; the status bar shows it as it is now.
    if (LastHoverCell_) mainWindow_.DisplayStatus(Field_.Unit(*LastHoverCell_).get());
}

// Fills the field status window from the selected cell and then shows it. With no selection,
// terrain, window or map it returns before touching anything, so the old contents stay.
void SpriteMap::ShowStatusForm() {
    using Text = FieldStatusPort::Text;
    const model::MapFieldDataRef terrain = mdThisMapData(SelectedCell_);
    if (SelectedCell_ < 0 || !terrain || !StatusWindow_ || !NowMap_) return;
    FieldStatusPort& window = *StatusWindow_;

    // With a negative turn count there is no turn to name, and the label keeps its text.
    if (globalStatus_.TrunCount() >= 0) {
        window.SetText(Text::labTurn,
                       text::TurnBefore + std::to_string(RoundNumber()) +
                           text::TurnMiddle + globalStatus_.sTeamName(CurrentTeam_) + text::TurnAfter);
    }
    window.SetText(Text::txtIndexCoordinatePoints, std::to_string(SelectedCell_));
    window.SetText(Text::labCoordinates, "(" + std::to_string(CellX(SelectedCell_)) + "," +
                                             std::to_string(CellY(SelectedCell_)) + ")");
    platform::Raster tile(32, 32, kPictureBoxWhite);
    ilMap_->ShowPicture(tile, terrain->mymdImageNumber(), 0, 0);
    window.SetPicture(FieldStatusPort::Picture::picImage, tile);
    window.SetText(Text::txtName, terrain->mymdName());
    window.SetText(Text::txtDetail, terrain->mymdText());
    const UnitRef& unit = Field_.Unit(SelectedCell_);
    // A unit without type data is treated as no unit, because the part below reads its picture and
    // rank from the type.
    const bool withUnit = unit && unit->myuuUnitConstantData();
    // The window's height is set once: shrinking and growing it again would repaint it and what
    // lies below it.
    if (!withUnit) window.ShowUnitPart(false);
    window.SetText(Text::labFieldPower, globalStatus_.DisplayFieldType(globalStatus_.FieldPowerType()) +
                                            ": " + std::to_string(globalStatus_.FieldPowerCount()));

    if (withUnit) {
        const model::UnitData& type = *unit->myuuUnitConstantData();
        // Even team numbers use the first picture sheet and odd ones the second, so teams 0 and 2
        // look alike. Comparing with 0 keeps the index at 0 or 1 even for a negative number, whose
        // remainder would be -1.
        const std::size_t sheet = unit->myuuTeamNumber() % 2 != 0 ? 1 : 0;
        platform::Raster picture(32, 32, kPictureBoxWhite);
        (type.IsMaster() ? ilMaster_ : ilUnit_)[sheet]->ShowPicture(picture, type.myudImageNumber(), 0, 0);
        window.SetPicture(FieldStatusPort::Picture::picUnitImage, picture);
        window.SetText(Text::txtUnitName, unit->myuuName());
        window.SetText(Text::txtHitPoint, unit->DisplayHitPoint());
        window.SetText(Text::txtMoveCount, std::to_string(unit->myuuRestMovePoint()));
        window.SetText(Text::txtNowCondition, unit->DisplayCondition());
        window.SetText(Text::txtAttackAble,
                       unit->myuuAttackAbleFlag() ? text::CanAttack : text::CannotAttack);
        // Revealed only after its fields are filled, so it does not open with the previous unit's
        // values.
        window.ShowUnitPart(true);
    }
    // Docks the window to the right edge of the map window: with left 100 and width 500 it goes to
    // 600, at the same top. Without a map window it stays where it is.
    if (frmControlMap_) {
        window.MoveTo(frmControlMap_->Left() + frmControlMap_->Width(), frmControlMap_->Top());
    }
    window.Show();
}

// Shows the values of the unit's type, such as full hit points and move count, not what this unit
// has left; the field status window shows those.
void SpriteMap::ShowDetailForm() {
    using Text = UnitDetailPort::Text;
    using Column = UnitDetailPort::WeaponColumn;
    if (!DetailWindow_) return;
    UnitDetailPort& window = *DetailWindow_;
    const UnitRef& unit = Field_.Unit(SelectedCell_);
    if (!unit || !unit->myuuUnitConstantData()) {
        // An empty cell hides the window, which would otherwise go on describing the unit shown
        // before.
        window.Hide();
        return;
    }
    const model::UnitData& type = *unit->myuuUnitConstantData();
    window.ClearWeaponRows();

    // The detail window always pictures the type from the second sheet, whatever the army.
    platform::Raster picture(kDetailPictureSize, kDetailPictureSize, kPictureBoxWhite);
    (type.IsMaster() ? ilMaster_ : ilUnit_)[1]->ShowPicture(picture, type.myudImageNumber(), 0, 0,
                                                           kDetailPictureSize, kDetailPictureSize);
    window.SetUnitPicture(picture);

    window.SetText(Text::labTopName, type.myudName());
    window.SetText(Text::txtName, type.myudName());
    window.SetText(Text::txtHitPoint, std::to_string(type.myudHitPoint()));
    window.SetText(Text::txtMoveCount, std::to_string(type.myudMoveCount()));
    window.SetText(Text::txtSpeed, std::to_string(type.myudSpeed()));
    window.SetText(Text::txtSize, std::to_string(type.myudSize()));
    // The one fractional number here; the shortest form avoids the padded zeros that
    // std::to_string would give, such as 1.500000.
    window.SetText(Text::txtRepairCost, ShortestText(type.myudUnitCost()));
    window.SetText(Text::txtSummonCost, std::to_string(type.myudSummonCost()));
    window.SetText(Text::labText, type.myudText());
    window.SetText(Text::txtDefPower, std::to_string(type.myudDefensePower()));
    window.SetText(Text::txtDefMagic, std::to_string(type.myudMagicResist()));
    window.SetText(Text::txtDefField, globalStatus_.DisplayFieldType(type.myudFieldDefenseType()));
    window.SetText(Text::txtSkill,
                   type.DisplayOffensiveSkill() + "\r\n" + type.DisplayDefensiveSkill());

    for (std::int32_t k = 0; k < type.myudWeaponCount(); ++k) {
        const model::UnitWeapon* weapon = type.myudWeaponRef(k);
        // The list ends at the first gap. Skipping it instead would put row numbers out of step,
        // since a row is added per weapon and text is written to row k.
        if (!weapon) break;
        // The first weapon uses the row that clearing is relied on to leave, so three weapons add
        // two rows.
        if (k > 0) window.AddWeaponRow();
        window.SetWeaponText(k, Column::txtAttackMethod, weapon->DisplayType());
        window.SetWeaponText(k, Column::txtAttackRange, std::to_string(weapon->mywpRange()));
        window.SetWeaponText(k, Column::txtAttackPower, std::to_string(weapon->mywpAttackPower()));
        window.SetWeaponText(k, Column::txtAttackMagic, std::to_string(weapon->mywpMagicAttack()));
        window.SetWeaponText(k, Column::txtAttackField, std::to_string(weapon->mywpFieldAttack()));
        window.SetWeaponText(k, Column::txtAttackFieldType,
                             globalStatus_.DisplayFieldType(weapon->mywpAttackType()));
        window.SetWeaponText(k, Column::txtAttackEffect, weapon->DisplayEffect());
    }
    window.Show();
}

// Centres the map window on the selected cell, or goes to the edge of the picture when the cell is
// close to one. It reads the selection, so the cell must be selected before the call.
void SpriteMap::ScrollToSelection() {
    if (SelectedCell_ < 0 || CellY(SelectedCell_) < 0 || !frmControlMap_ || !NowMap_) return;
    const std::int32_t row = CellY(SelectedCell_);
    // Turns the skewed X back into a plain column, the reverse of the hit test: X 7 in row 3 gives
    // 7 - 2 = column 5. Its left edge is then 5 * 33 + 16 = 181 pixels.
    const std::int32_t col = CellX(SelectedCell_) - (row + 1) / 2;
    const std::int32_t odd = row % 2;
    const std::int32_t py = row * kPitch;
    const std::int32_t px = col * kPitch + (odd == 1 ? 16 : 0);
    const std::int32_t vw = frmControlMap_->ViewportWidth();
    const std::int32_t vh = frmControlMap_->ViewportHeight();
    // The view's size in cells, kept fractional so that a partly visible cell counts in the edge
    // tests.
    const double cw = vw / static_cast<double>(kPitch);
    const double ch = vh / static_cast<double>(kPitch);
    const std::int32_t maxRow = NowMap_->MaxRow();
    const std::int32_t maxColumn = NowMap_->MaxColumn();

    double vertical = py - (vh - kPitch) / 2;
    // A map that fits entirely, or a row near the top, scrolls to 0. With a view of 330 pixels ch
    // is 10, so rows 0 to 5 lie below the limit of 5.5; row 6 is centred at 198 - 148 = 50. This
    // comes before the bottom test, so a small map stays at the top.
    if (ch >= maxRow || (ch + 1) / 2 > row) {
        vertical = 0;
    } else if ((ch + 1) / 2 > maxRow - row) {
        vertical = picMapDisplay_.Height() - vh;
    }
    double horizontal = px - (vw - kPitch) / 2;
    // Odd rows sit half a cell further right, so their limit is half a cell lower: with 10 cells
    // in view, columns 0 to 5 of an even row scroll to 0, but only 0 to 4 of an odd one.
    if (cw >= maxColumn || (cw + 1) / 2 - 0.5 * odd > col) {
        horizontal = 0;
    } else if ((cw + 1) / 2 - 0.5 * (odd - 1) > maxColumn - col) {
        horizontal = picMapDisplay_.Width() - vw;
    }
    frmControlMap_->SetVerticalScroll(ScrollValue(vertical));
    frmControlMap_->SetHorizontalScroll(ScrollValue(horizontal));
}

// A positive mode shows the window and redraws the last combat even if it is already open, 0
// toggles it, and a negative mode hides it.
void SpriteMap::ShowCombatWindow(std::int32_t mode) {
    if (!frmShowCombat_) return;
    CombatResultPort& window = *frmShowCombat_;
    if ((mode >= 0 && !window.Visible()) || mode > 0) {
        const std::int32_t last = window.CombatCaptionCount() - 1;
        if (last >= 0) {
            window.SelectCombatCaption(last);
            // Called directly, so the result of the caption just selected is drawn before the
            // window appears. With no captions the window opens as it is.
            frmShowCombat_ChangeResult(window.CombatCaption(last));
        }
        window.Show();
        window.BringToFront();
    } else {
        window.Hide();
    }
}

void SpriteMap::ToggleAllStatusWindow() {
    if (!frmAllStatus_) return;
    if (frmAllStatus_->Visible()) {
        frmAllStatus_->Hide();
    } else {
        frmAllStatus_->ShowData();
    }
}

void SpriteMap::ToggleMapWindow() {
    if (!frmControlMap_) return;
    if (frmControlMap_->Visible()) {
        frmControlMap_->Hide();
    } else {
        frmControlMap_->Show();
    }
}

void SpriteMap::comShowDetail_Click() { ShowDetailForm(); }

void SpriteMap::frmAllStatus_UnitShow(std::int32_t Index) {
    // Only a cell of the map in play can be selected; anything else leaves the selection alone.
    if (!Field_.InMap(Index)) return;
    // A command mode acts on the selected unit: picking another unit leaves the mode first, so
    // the next click cannot move or attack with a unit whose range was never shown.
    if (GameMode_ >= cmMove && GameMode_ <= cmRepair) SetMode(cmIdle);
    // The mode has to be left before this: its clean-up may walk the old selection's neighbours,
    // and it repaints cells, which could wipe out the new selection tile.
    SelectCell(Index);
    ScrollToSelection();
}

// Raised while BeginSummon waits in the modal window. Once that closes, an index of 0 is taken as
// no choice made.
void SpriteMap::frmSelectSummonUnit_SummonUnit(std::int32_t UnitID, std::int32_t Cost) {
    // The board stays in the summon mode; the next map click places the unit.
    SummonUnitIndex_ = UnitID;
    SummonCost_ = Cost;
}

// Leaving the mode clears the summon marks and the stored choice. BeginSummon then finds another
// mode in force and does not switch again.
void SpriteMap::frmSelectSummonUnit_SummonCancel() { SetMode(cmIdle); }

// Finds the combat by its caption and draws it into the window. An unknown caption or an index
// outside the log leaves the window as it was.
void SpriteMap::frmShowCombat_ChangeResult(const std::string& Name) {
    if (!frmShowCombat_) return;
    const auto found = dicCombat_.find(Name);
    if (found == dicCombat_.end() || found->second < 0 ||
        static_cast<std::size_t>(found->second) >= CombatArray_.size()) {
        return;
    }
    // The log grows ahead of its use, so a slot can be empty: when the last index is 10 and 11 is
    // asked for, it grows to 20.
    if (const auto& combat = CombatArray_[static_cast<std::size_t>(found->second)]) {
        combat->DrawResult(*frmShowCombat_);
    }
}

}  // namespace vasq::board
