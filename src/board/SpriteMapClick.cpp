// Mouse events of the map picture: selection, previews, confirmation questions and commands per
// command mode, the unit detail on a double click, the hovered unit in the status bar, and the
// right-click menu.

#include <memory>
#include <string>

#include "board/CombatData.h"
#include "board/SpriteMap.h"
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
// Terrain indexes 1 to 9 are gates; army k's own gate is the index of "B" plus k.
constexpr std::int32_t kFirstGate = 1;
constexpr std::int32_t kLastGate = 9;

MsgBoxRequest Question(const std::string& prompt, const char* title, MsgButtons buttons,
                       std::int32_t defaultButton = 1) {
    return {prompt, buttons, MsgIcon::Question, title, defaultButton};
}

MsgBoxRequest Notice(const char* prompt, const char* title, MsgIcon icon = MsgIcon::None) {
    return {prompt, MsgButtons::OKOnly, icon, title, 1};
}

// What one click did: whether it called an executor, and what the executors answered.
struct ClickOutcome {
    bool executed = false;
    bool succeeded = true;

    void Add(bool result) {
        executed = true;
        succeeded = succeeded && result;
    }
};

}  // namespace

void SpriteMap::picMapDisplay_MouseUp(std::int16_t Button, std::int16_t, float X, float Y) {
    if (GameMode_ == cmNoGame) return;
    const std::int32_t cell = HitTestCell(X, Y);
    if (cell < 0) return;
    const bool right = Button == kRightButton;
    const bool commandMode = GameMode_ >= cmMove && GameMode_ <= cmRepair;

    if (GameMode_ == cmIdle || GameMode_ == cmOtherTurn) {
        if (!right && cell == SelectedCell_) return;
        SelectCell(cell);
        ShowStatusForm();
        if (right) ShowContextMenu();
        return;
    }
    if (!commandMode) return;
    if (right) {
        SetMode(cmIdle);
        return;
    }

    const auto unitOn = [this](std::int32_t at) -> const UnitRef* {
        if (at < 0 || static_cast<std::size_t>(at) + 1 >= CellUnit_.size()) return nullptr;
        const UnitRef& unit = CellUnit_[static_cast<std::size_t>(at)];
        return unit ? &unit : nullptr;
    };
    const auto terrainIndex = [this](std::int32_t at) {
        const model::MapFieldDataRef terrain = mdThisMapData(at);
        return terrain ? terrain->mymdID() : -1;
    };
    const std::int32_t ownGate = (dicName2Index_ ? dicName2Index_->Lookup("B") : 0) + CurrentTeam_;
    const auto freeGate = [&](std::int32_t at) {
        const std::int32_t index = terrainIndex(at);
        return index >= kFirstGate && index <= kLastGate && index != ownGate;
    };

    ClickOutcome outcome;
    switch (GameMode_) {
        case cmMove: {
            const std::int32_t left =
                static_cast<std::size_t>(cell) < MoveMap_.size() ? MoveMap_[static_cast<std::size_t>(cell)] : -1;
            const UnitRef* mover = unitOn(SelectedCell_);
            if (left >= 0 && cell != SelectedCell_ && mover) {
                DrawCellWithUnit(cell, **mover);
                MsgAnswer answer;
                if (!unitOn(cell) && freeGate(cell) && left > 0) {
                    answer = host_.MsgBox(Question(text::OccupyPrompt, text::OccupyTitle, MsgButtons::YesNoCancel));
                    if (answer == MsgAnswer::No) answer = MsgAnswer::OK;
                } else if (unitOn(cell)) {
                    host_.MsgBox(Notice(text::CannotMovePrompt, text::MoveTitle));
                    answer = MsgAnswer::Cancel;
                } else {
                    answer = host_.MsgBox(Question(text::MovePrompt, text::MoveTitle, MsgButtons::OKCancel));
                }
                if (answer != MsgAnswer::Yes && answer != MsgAnswer::OK) {
                    RedrawCells({cell});
                    return;
                }
                const bool moved = ExecuteMove(SelectedCell_, cell, false);
                outcome.Add(moved);
                // An occupation after a refused move would take the cell for whoever stands on it.
                if (answer == MsgAnswer::Yes && moved) outcome.Add(ExecuteOccupation(cell, false));
            } else if (cell == SelectedCell_ && freeGate(cell)) {
                if (host_.MsgBox(Question(text::OccupyPrompt, text::OccupyTitle, MsgButtons::YesNoCancel)) ==
                    MsgAnswer::Yes) {
                    outcome.Add(ExecuteOccupation(cell, false));
                }
            }
            break;
        }
        case cmAttack: {
            if (static_cast<std::size_t>(cell) >= MoveMap_.size() || MoveMap_[static_cast<std::size_t>(cell)] != 0) {
                break;
            }
            const std::int32_t attacker = SelectedCell_;
            ShowCombatArea(attacker, cell, true);
            // The slot stays taken whether or not the attack follows; a local attack fights on it.
            CombatCount(CombatCount_ + 1);
            auto combat = std::make_shared<CombatData>();
            combat->Create(*ilBack_, *ilMaster_[0], *ilMaster_[1], *ilUnit_[0], *ilUnit_[1]);
            CombatArray_[static_cast<std::size_t>(CombatCount_)] = combat;
            const std::int32_t shape = TargetShape(attacker, cell);
            const std::int32_t attacks = combat->MakeCombatResult(
                shape, BuildCombatFormation(shape, attacker, cell), globalStatus_, true);
            if (attacks >= 1) {
                if (host_.MsgBox(Question(text::AttackPrompt, text::AttackTitle, MsgButtons::OKCancel)) ==
                    MsgAnswer::OK) {
                    outcome.Add(ExecuteAttack(attacker, cell, false));
                } else {
                    ShowCombatArea(attacker, cell, false);
                }
            } else {
                host_.MsgBox(Notice(text::NoTargetPrompt, text::NoTargetTitle, MsgIcon::Critical));
                ShowCombatArea(attacker, cell, false);
            }
            break;
        }
        case cmSummon: {
            const UnitRef chosen = uiAllUnit(CurrentTeam_, SummonUnitIndex_);
            const model::UnitData* type = chosen ? chosen->myuuUnitConstantData() : nullptr;
            const bool marked = static_cast<std::size_t>(cell) + 1 < SummonMap_.size() &&
                                SummonMap_[static_cast<std::size_t>(cell) + 1];
            if (!marked || !type || !CanEnterCell(cell, type)) {
                host_.MsgBox(Notice(text::CannotSummonPrompt, text::CannotSummonTitle));
                break;
            }
            DrawCellWithUnit(cell, *chosen);
            if (host_.MsgBox(Question(text::SummonPrompt, text::SummonTitle, MsgButtons::OKCancel)) ==
                MsgAnswer::OK) {
                outcome.Add(ExecuteSummon(SummonUnitIndex_, cell, false));
            } else {
                RedrawCells({cell});
            }
            break;
        }
        case cmRepair: {
            const UnitRef* target = unitOn(cell);
            if (static_cast<std::size_t>(cell) >= RepairMap_.size() ||
                RepairMap_[static_cast<std::size_t>(cell)] != -1 || !target) {
                break;
            }
            const std::int32_t cost = (*target)->CalcRepairCost();
            const UnitRef master = uiAllUnit(CurrentTeam_, 0);
            const std::int32_t mp = master ? master->myuuHitPoint() : 0;
            if (cost >= mp) {
                host_.MsgBox(Notice(text::NoMPPrompt, text::NoMPTitle));
                break;
            }
            const std::string name = text::RepairUnit + (*target)->myuuName();
            // Nothing to repair: the question leans to Cancel.
            const MsgBoxRequest question =
                cost == 0 ? Question(name + text::RepairFree, text::RepairTitle, MsgButtons::OKCancel, 2)
                          : Question(name + text::RepairCostBefore + std::to_string(cost) + text::RepairCostAfter,
                                     text::RepairTitle, MsgButtons::OKCancel);
            if (host_.MsgBox(question) == MsgAnswer::OK) outcome.Add(ExecuteHeal(cell, false));
            break;
        }
        default:
            break;
    }

    if (outcome.executed && !outcome.succeeded) {
        host_.MsgBox(Notice(text::CommandErrorPrompt, text::CommandErrorTitle, MsgIcon::Critical));
    }
}

void SpriteMap::picMapDisplay_DblClick() {
    if (GameMode_ == cmNoGame) return;
    if (SelectedCell_ < 0 || static_cast<std::size_t>(SelectedCell_) + 1 >= CellUnit_.size() ||
        !CellUnit_[static_cast<std::size_t>(SelectedCell_)]) {
        return;
    }
    ShowDetailForm();
}

void SpriteMap::picMapDisplay_MouseMove(std::int16_t, std::int16_t, float X, float Y) {
    if (GameMode_ == cmNoGame) return;
    const std::int32_t cell = HitTestCell(X, Y);
    if (cell < 0 || LastHoverCell_ == cell) return;
    LastHoverCell_ = cell;
    mainWindow_.DisplayStatus(static_cast<std::size_t>(cell) < CellUnit_.size()
                                  ? CellUnit_[static_cast<std::size_t>(cell)].get()
                                  : nullptr);
}

void SpriteMap::ShowContextMenu() {
    if (!frmControlMap_) return;
    const bool unit = SelectedCell_ >= 0 && static_cast<std::size_t>(SelectedCell_) < CellUnit_.size() &&
                      CellUnit_[static_cast<std::size_t>(SelectedCell_)];
    frmControlMap_->PopupMenu(unit ? MenuItem::mnuOpe : MenuItem::mnuGame);
}

}  // namespace vasq::board
