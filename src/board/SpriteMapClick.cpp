// Mouse events of the map picture: selection, previews, confirmation questions and commands per
// command mode, the unit detail on a double click, the hovered unit in the status bar, and the
// right-click menu.

#include <memory>
#include <optional>
#include <string>

#include "board/CombatData.h"
#include "board/SpriteMap.h"
#include "model/MapFieldData.h"
#include "model/UnitInformation.h"

namespace vasq::board {

namespace {

namespace text {
constexpr char OccupyPrompt[] = "ここを占領しますか？";
constexpr char OccupyTitle[] = "占領確認";
constexpr char CannotMovePrompt[] = "そこには移動できません。";
constexpr char MovePrompt[] = "ここに移動します。";
constexpr char MoveTitle[] = "移動先確認";
constexpr char AttackPrompt[] = "この範囲で戦闘を開始します。";
constexpr char AttackTitle[] = "戦闘範囲確認";
constexpr char NoTargetPrompt[] = "攻撃可能な目標が存在しません。";
constexpr char NoTargetTitle[] = "攻撃できません。";
constexpr char CannotSummonPrompt[] = "ここには召喚できません。";
constexpr char CannotSummonTitle[] = "召喚不可";
constexpr char SummonPrompt[] = "ここに召喚します。";
constexpr char SummonTitle[] = "召喚確認";
constexpr char NoMPPrompt[] = "マスターのHitPointが足りません。";
constexpr char NoMPTitle[] = "回復不可";
constexpr char RepairUnit[] = "ユニット: ";
// A repair question with a price is RepairUnit, the unit's name, this text, the cost and
// RepairCostAfter, joined in that order; RepairFree replaces the last three when the cost is 0.
constexpr char RepairCostBefore[] = "を回復するのにMPが ";
constexpr char RepairCostAfter[] = "かかります。\r\n回復しますか？";
constexpr char RepairFree[] =
    "は回復の必要はありません。\r\n回復するのにMPが0かかりますが回復しますか？";
constexpr char RepairTitle[] = "回復確認";
constexpr char CommandErrorPrompt[] =
    "コマンドの整合性が取れていません。\r\n次のターンまで正しくないデータが表示される可能性があります。";
constexpr char CommandErrorTitle[] = "コマンドエラー";
}  // namespace text

constexpr std::int16_t kRightButton = 2;

// defaultButton counts from 1, so 2 preselects Cancel in an OKCancel box.
MsgBoxRequest Question(const std::string& prompt, const char* title, MsgButtons buttons,
                       std::int32_t defaultButton = 1) {
    return {prompt, buttons, MsgIcon::Question, title, defaultButton};
}

MsgBoxRequest Notice(const char* prompt, const char* title, MsgIcon icon = MsgIcon::None) {
    return {prompt, MsgButtons::OKOnly, icon, title, 1};
}

}  // namespace

// Without a command mode a click selects a cell. In one, a right click cancels the mode and any
// other click goes to the handler of that mode, which previews, asks and calls Execute.
void SpriteMap::picMapDisplay_MouseUp(std::int16_t Button, std::int16_t, float X, float Y) {
    if (GameMode_ == cmNoGame) return;
    const std::int32_t cell = HitTestCell(X, Y);
    if (cell < 0) return;
    // Every button other than the right one is treated as a left click.
    const bool right = Button == kRightButton;

    if (GameMode_ == cmIdle || GameMode_ == cmOtherTurn) {
        // A left click on the selected cell changes nothing, but a right click there must go on,
        // or its menu would not open.
        if (!right && cell == SelectedCell_) return;
        SelectCell(cell);
        ShowStatusForm();
        // Comes after SelectCell because the menu is chosen by the unit on SelectedCell_.
        if (right) ShowContextMenu();
        return;
    }
    // Relies on the four command modes lying together in the enumeration from cmMove to cmRepair,
    // as Execute does too.
    if (GameMode_ < cmMove || GameMode_ > cmRepair) return;
    if (right) {
        SetMode(cmIdle);
        return;
    }

    // Three outcomes: empty means nothing was executed, true that the command was applied or
    // handed to the network, false that it was refused or did not fit the board. Only false raises
    // the error box.
    std::optional<bool> result;
    switch (GameMode_) {
        case cmMove: result = ClickMove(cell); break;
        case cmAttack: result = ClickAttack(cell); break;
        case cmSummon: result = ClickSummon(cell); break;
        case cmRepair: result = ClickRepair(cell); break;
        default: break;
    }
    if (result && !*result) {
        host_.MsgBox(Notice(text::CommandErrorPrompt, text::CommandErrorTitle, MsgIcon::Critical));
    }
}

// True for a gate nobody holds and for one held by another army; only the current army's own gate
// is excluded.
bool SpriteMap::IsFreeGate(std::int32_t cell) const {
    const std::int32_t terrain = Field_.TerrainID(cell);
    return model::IsGateTerrain(terrain) && terrain != model::ArmyGateTerrain(CurrentTeam_);
}

// Every command below is built before its confirmation box and executed exactly as built: a
// command relayed from the network while the box is open may change the selection or the mode,
// but not what the player confirmed.
std::optional<bool> SpriteMap::ClickMove(std::int32_t cell) {
    // The move map holds the points the unit would have left on arrival, negative where it cannot
    // go. Occupying costs one more point: arriving with 1 left offers the occupation and ends at
    // 0, arriving with 0 left offers only the move.
    const std::int32_t left = Field_.Move(cell);
    const UnitRef mover = Field_.Unit(SelectedCell_);
    if (left >= 0 && cell != SelectedCell_ && mover) {
        const GameCommand move = GameCommand::Move(SelectedCell_, cell);
        // Changes the picture alone; the field still has the unit on its old cell, so RedrawCells
        // can undo the preview from the field.
        DrawCellWithUnit(cell, *mover);
        MsgAnswer answer;
        if (!Field_.Unit(cell) && IsFreeGate(cell) && left > 0) {
            answer = host_.MsgBox(Question(text::OccupyPrompt, text::OccupyTitle, MsgButtons::YesNoCancel));
            // No declines only the occupation, so it becomes OK and the move goes ahead; Cancel
            // drops both.
            if (answer == MsgAnswer::No) answer = MsgAnswer::OK;
        } else if (Field_.Unit(cell)) {
            host_.MsgBox(Notice(text::CannotMovePrompt, text::MoveTitle));
            answer = MsgAnswer::Cancel;
        } else {
            answer = host_.MsgBox(Question(text::MovePrompt, text::MoveTitle, MsgButtons::OKCancel));
        }
        if (answer != MsgAnswer::Yes && answer != MsgAnswer::OK) {
            RedrawCells({cell});
            return std::nullopt;
        }
        const bool moved = Execute(move, false);
        // An occupation after a refused move would take the cell for whoever stands on it.
        if (answer == MsgAnswer::Yes && moved) return Execute(GameCommand::Occupation(cell), false);
        return moved;
    }
    // The unit already stands on the gate, so no move is needed. No and Cancel both leave the move
    // mode open.
    if (cell == SelectedCell_ && IsFreeGate(cell)) {
        const GameCommand occupation = GameCommand::Occupation(cell);
        if (host_.MsgBox(Question(text::OccupyPrompt, text::OccupyTitle, MsgButtons::YesNoCancel)) ==
            MsgAnswer::Yes) {
            return Execute(occupation, false);
        }
    }
    return std::nullopt;
}

std::optional<bool> SpriteMap::ClickAttack(std::int32_t cell) {
    // In attack mode a 0 in the move map marks a cell of the attack ring; clicks elsewhere are
    // ignored.
    if (Field_.Move(cell) != 0) return std::nullopt;
    const GameCommand attack = GameCommand::Attack(SelectedCell_, cell);
    // The slot stays taken whether or not the attack follows; a local attack fights on it.
    const std::int32_t attacks = PreviewAttack(attack.First, attack.Second);
    if (attacks < 1) {
        host_.MsgBox(Notice(text::NoTargetPrompt, text::NoTargetTitle, MsgIcon::Critical));
        // Must run while the mode is still cmAttack, so that ring cells get their attack highlight
        // back instead of their plain colour.
        ShowCombatArea(attack.First, attack.Second, false);
        return std::nullopt;
    }
    if (host_.MsgBox(Question(text::AttackPrompt, text::AttackTitle, MsgButtons::OKCancel)) == MsgAnswer::OK) {
        // The combat marks are left in place here; ApplyAttack removes them after the fight.
        return Execute(attack, false);
    }
    ShowCombatArea(attack.First, attack.Second, false);
    return std::nullopt;
}

std::optional<bool> SpriteMap::ClickSummon(std::int32_t cell) {
    const UnitRef chosen = uiAllUnit(CurrentTeam_, SummonUnitIndex_);
    const model::UnitData* type = chosen ? chosen->myuuUnitConstantData() : nullptr;
    // The null test on type has to precede CanEnterCell, which is given that pointer.
    if (!Field_.Summon(cell) || !type || !CanEnterCell(cell, type)) {
        host_.MsgBox(Notice(text::CannotSummonPrompt, text::CannotSummonTitle));
        return std::nullopt;
    }
    // First is a slot of the current army here, not a cell as in the other commands.
    const GameCommand summon = GameCommand::Summon(SummonUnitIndex_, cell);
    DrawCellWithUnit(cell, *chosen);
    if (host_.MsgBox(Question(text::SummonPrompt, text::SummonTitle, MsgButtons::OKCancel)) == MsgAnswer::OK) {
        return Execute(summon, false);
    }
    RedrawCells({cell});
    return std::nullopt;
}

std::optional<bool> SpriteMap::ClickRepair(std::int32_t cell) {
    const UnitRef target = Field_.Unit(cell);
    // In the repair map -1 marks a unit that may be repaired; ShowCombatArea uses positive values
    // in the same map for its marks.
    if (Field_.Repair(cell) != -1 || !target) return std::nullopt;
    const std::int32_t cost = target->CalcRepairCost();
    const UnitRef master = uiAllUnit(CurrentTeam_, 0);
    const std::int32_t mp = master ? master->myuuHitPoint() : 0;
    // The Master must keep at least 1 point: with 30 MP a cost of 29 is accepted and 30 is
    // refused. Without a Master mp is 0, so even a free repair stops here.
    if (cost >= mp) {
        host_.MsgBox(Notice(text::NoMPPrompt, text::NoMPTitle));
        return std::nullopt;
    }
    // Carries only the cell; ApplyHeal works out the cost again when the command is applied.
    const GameCommand heal = GameCommand::Heal(cell);
    const std::string name = text::RepairUnit + target->myuuName();
    // Nothing to repair: the question leans to Cancel.
    const MsgBoxRequest question =
        cost == 0 ? Question(name + text::RepairFree, text::RepairTitle, MsgButtons::OKCancel, 2)
                  : Question(name + text::RepairCostBefore + std::to_string(cost) + text::RepairCostAfter,
                             text::RepairTitle, MsgButtons::OKCancel);
    // Accepting a free repair is not without effect: PayFromMaster still takes one move point from
    // the Master.
    if (host_.MsgBox(question) == MsgAnswer::OK) return Execute(heal, false);
    return std::nullopt;
}

void SpriteMap::picMapDisplay_DblClick() {
    if (GameMode_ == cmNoGame) return;
    // The event brings no coordinates, so the detail is for the selected cell, which in a command
    // mode need not be the one under the pointer.
    if (Field_.Unit(SelectedCell_)) ShowDetailForm();
}

void SpriteMap::picMapDisplay_MouseMove(std::int16_t, std::int16_t, float X, float Y) {
    if (GameMode_ == cmNoGame) return;
    const std::int32_t cell = HitTestCell(X, Y);
    // Refreshes the status bar only on entering another cell; off the cells, the last unit shown
    // stays.
    if (cell < 0 || LastHoverCell_ == cell) return;
    LastHoverCell_ = cell;
    mainWindow_.DisplayStatus(Field_.Unit(cell).get());
}

void SpriteMap::ShowContextMenu() {
    if (!frmControlMap_) return;
    // A unit of any army brings up mnuOpe, an empty cell mnuGame.
    frmControlMap_->PopupMenu(Field_.Unit(SelectedCell_) ? MenuItem::mnuOpe : MenuItem::mnuGame);
}

}  // namespace vasq::board
