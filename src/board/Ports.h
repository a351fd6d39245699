#pragma once
// What the battle board needs of the windows and of the host. The board never touches a window:
// ui/ implements these interfaces with Qt, the tests with recording fakes. Each interface lists
// exactly the operations the board calls; events of the windows reach the board through its own
// handler members (picMapDisplay_MouseUp, frmAllStatus_UnitShow, ...).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "board/BoardTypes.h"
#include "platform/Raster.h"

namespace vasq::model {
class UnitData;
class UnitInformation;
}  // namespace vasq::model

namespace vasq::board {

enum class MousePointer { Default, Hourglass };

// Menu items of the main window that the board shows, hides, enables and pops up.
enum class MenuItem {
    mnuGame,
    mnuGameSave,
    mnuGameTurnEnd,
    mnuGameGameEnd,
    mnuOpe,
    mnuOpeMove,
    mnuOpeAttack,
    mnuOpeSummon,
    mnuOpeRepair,
    mnuOpeHr1,
    mnuOpeData,
};

// A rectangle of the map picture, in pixels.
struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The map window (frmMapForm) with its viewport picAllImage and the map picture
// picMapBackground. The board owns the picture's pixels and draws them; the view shows them.
class MapViewPort {
public:
    virtual ~MapViewPort() = default;

    virtual void SetCaption(const std::string& caption) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual void BringToFront() = 0;
    virtual bool Minimized() const = 0;
    // Outer geometry within the main window, in twips.
    virtual std::int32_t Left() const = 0;
    virtual std::int32_t Top() const = 0;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;

    // The whole picture was redrawn and the map picture takes its size (the inner area).
    virtual void PictureResized(const platform::Raster& picture) = 0;
    // One area of the picture was redrawn.
    virtual void PictureChanged(const platform::Raster& picture, const PixelRect& area) = 0;
    // Pointer over the map picture.
    virtual void SetMousePointer(MousePointer pointer) = 0;

    // Viewport size in pixels, and the scroll bars' values (16-bit, pixels).
    virtual std::int32_t ViewportWidth() const = 0;
    virtual std::int32_t ViewportHeight() const = 0;
    virtual void SetHorizontalScroll(std::int16_t value) = 0;
    virtual void SetVerticalScroll(std::int16_t value) = 0;

    // Pops a main window menu up over the map window at the mouse position.
    virtual void PopupMenu(MenuItem menu) = 0;
};

// The field status window (frmFieldStatusForm). Its comDetail click reaches the board as
// comShowDetail_Click.
class FieldStatusPort {
public:
    enum class Text {
        labTurn,
        txtIndexCoordinatePoints,
        labCoordinates,
        txtName,
        txtDetail,
        labFieldPower,
        txtUnitName,
        txtHitPoint,
        txtMoveCount,
        txtNowCondition,
        txtAttackAble,
    };
    enum class Picture { picImage, picUnitImage };

    virtual ~FieldStatusPort() = default;

    virtual void SetText(Text control, const std::string& text) = 0;
    // A 32 x 32 picture for the terrain tile or the unit.
    virtual void SetPicture(Picture control, const platform::Raster& image) = 0;
    // Height down to Line2 (terrain and unit) or only down to Line1 (terrain only).
    virtual void ShowUnitPart(bool withUnit) = 0;
    // Outer position within the main window, in twips.
    virtual void MoveTo(std::int32_t left, std::int32_t top) = 0;
    virtual void Show() = 0;
    virtual bool Visible() const = 0;
};

// The unit detail window (frmDetailDataForm).
class UnitDetailPort {
public:
    enum class Text {
        labTopName,
        txtName,
        txtHitPoint,
        txtMoveCount,
        txtSpeed,
        txtSize,
        txtRepairCost,
        txtSummonCost,
        labText,
        txtDefPower,
        txtDefMagic,
        txtDefField,
        txtSkill,
    };
    enum class WeaponColumn {
        txtAttackMethod,
        txtAttackRange,
        txtAttackPower,
        txtAttackMagic,
        txtAttackField,
        txtAttackFieldType,
        txtAttackEffect,
    };

    virtual ~UnitDetailPort() = default;

    virtual void SetText(Text control, const std::string& text) = 0;
    // The 64 x 64 picture of the unit type.
    virtual void SetUnitPicture(const platform::Raster& image) = 0;
    // Unloads every weapon row above row 0.
    virtual void ClearWeaponRows() = 0;
    // Loads the next weapon row, placed 90 twips below the bottom of the row above.
    virtual void AddWeaponRow() = 0;
    virtual void SetWeaponText(std::int32_t row, WeaponColumn column, const std::string& text) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
};

// The all-armies window (frmTeamStatus). Its UnitShow event reaches the board as
// frmAllStatus_UnitShow.
class AllArmiesPort {
public:
    virtual ~AllArmiesPort() = default;

    // The window keeps the table's unit references and shows a row per unit.
    virtual std::int32_t DataSet(const ArmyUnitTable& UnitData) = 0;
    virtual std::int32_t AddRenewData(std::int32_t TeamNumber, std::int32_t Index) = 0;
    virtual void DataRefresh() = 0;
    virtual void DataAllRefresh() = 0;
    virtual void ShowData() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual bool Minimized() const = 0;
    // Outer size in twips.
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
};

// The combat result window (frmCombatResult) with its picture picCombatField, its log
// rtbResultMsg and its list cmbSelectCombat. Its ChangeResult event reaches the board as
// frmShowCombat_ChangeResult.
class CombatResultPort {
public:
    virtual ~CombatResultPort() = default;

    // The drawing area of picCombatField (332 x 200 pixels); a combat draws into it and then
    // calls CombatPictureChanged.
    virtual platform::Raster& CombatPicture() = 0;
    virtual void CombatPictureChanged() = 0;
    // Puts a combat log into rtbResultMsg, scrolled to its start with no selection.
    virtual void SetResultText(const std::string& text) = 0;

    // cmbSelectCombat
    virtual void AddCombatCaption(const std::string& caption) = 0;
    virtual std::int32_t CombatCaptionCount() const = 0;
    virtual std::string CombatCaption(std::int32_t index) const = 0;
    virtual void SelectCombatCaption(std::int32_t index) = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual void BringToFront() = 0;
};

// The summon choice window (frmOpeSummon) and its grid msfgSummonList. Its SummonUnit and
// SummonCancel events reach the board as frmSelectSummonUnit_SummonUnit and
// frmSelectSummonUnit_SummonCancel.
class SummonChoicePort {
public:
    virtual ~SummonChoicePort() = default;

    // Appends a row (cells separated by TAB) to the grid.
    virtual void AddItem(const std::string& row) = 0;
    virtual void RemoveItem(std::int32_t row) = 0;
    // Rows including the header row 0.
    virtual std::int32_t Rows() const = 0;
    virtual std::string TextMatrix(std::int32_t row, std::int32_t col) const = 0;

    virtual void nowTeamNumber(std::int32_t value) = 0;
    virtual void NowMaxMP(std::int32_t value) = 0;
    virtual void NowRestUnitPoint(std::int32_t value) = 0;

    // Shows the window modally; returns when it has closed. The events are raised while it runs.
    virtual void ShowModal() = 0;
};

// The board's decision on a requested command mode: a refused request changes nothing on the
// board, so the main window keeps the word and the menus of the mode the board stays in.
enum class ModeVerdict { Taken, Refused };

// The main window (frmMain): mode word and menus, status bar, pointer. Its network senders are
// the network port's (NetworkPort.h).
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // Told every requested command mode with the board's verdict on it, before the board acts on
    // it. The window never asks the board back.
    virtual void NowGameMode(std::int32_t Mode, ModeVerdict Verdict) = 0;
    // The unit under the mouse, or nullptr for an empty cell.
    virtual void DisplayStatus(const model::UnitInformation* UnitInfo) = 0;
    virtual void SetMenuVisible(MenuItem item, bool visible) = 0;
    virtual void SetMenuEnabled(MenuItem item, bool enabled) = 0;
    virtual void SetMousePointer(MousePointer pointer) = 0;
};

// Message boxes: buttons, icon and answers with the codes of the platform.
enum class MsgButtons { OKOnly = 0, OKCancel = 1, YesNoCancel = 3, YesNo = 4 };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgAnswer { OK = 1, Cancel = 2, Yes = 6, No = 7 };

struct MsgBoxRequest {
    std::string prompt;
    MsgButtons buttons = MsgButtons::OKOnly;
    MsgIcon icon = MsgIcon::None;
    std::string title;
    // 1 the first button, 2 the second, 3 the third.
    std::int32_t defaultButton = 1;
};

enum class FileDialogKind { Open, Save };

inline constexpr char kAllFilesFilter[] = "全てのファイル(*.*)|*.*";

struct FileDialogRequest {
    // Title of the dialog; empty for the dialog's own.
    std::string DialogTitle;
    std::string DefaultExt;
    // Description "|" pattern, further pairs joined by "|".
    std::string Filter = kAllFilesFilter;
    // Start folder; always set (the file dialog host puts the program folder in for an empty one).
    std::string InitDir;
    std::int32_t Flags = 0;
};

// Flags of the platform's file dialog: the save dialog asks before a file is replaced; the open
// dialog takes only a file that exists and says so while it stays open.
inline constexpr std::int32_t kOverwritePromptFlag = 0x2;
inline constexpr std::int32_t kFileMustExistFlag = 0x1000;

// Services of the host, not of any one window.
class HostServices {
public:
    virtual ~HostServices() = default;

    // Modal; returns the button chosen.
    virtual MsgAnswer MsgBox(const MsgBoxRequest& box) = 0;
    // Modal; an empty answer when cancelled.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultAnswer) = 0;
    // The common open or save dialog, modal, starting with an empty file name; the chosen full
    // path, or empty when cancelled. Use FGetOpenFileName / FGetSaveFileName.
    virtual std::string ShowFileDialog(FileDialogKind kind, const FileDialogRequest& request) = 0;
    virtual void Beep() = 0;
    // Lets pending window and socket events run once.
    virtual void DoEvents() = 0;
};

// Reads the picture files of the bitmap strips. In the program this is the platform's picture
// reader (Qt's), so a strip may be any bitmap layout that it reads.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;

    // The file's picture, pixels 0x00RRGGBB; nullopt when there is none, with why in *reason (a
    // short text for the player).
    virtual std::optional<platform::Raster> LoadPicture(const std::filesystem::path& file,
                                                        std::string& reason) const = 0;
};

// Creates the board's windows; dropping the returned object unloads the window.
class BoardWindows {
public:
    virtual ~BoardWindows() = default;

    virtual std::unique_ptr<MapViewPort> CreateMapView() = 0;
    virtual std::unique_ptr<FieldStatusPort> CreateFieldStatus() = 0;
    virtual std::unique_ptr<UnitDetailPort> CreateUnitDetail() = 0;
    virtual std::unique_ptr<CombatResultPort> CreateCombatResult() = 0;
    virtual std::unique_ptr<AllArmiesPort> CreateAllArmies() = 0;
    virtual std::unique_ptr<SummonChoicePort> CreateSummonChoice() = 0;
};

}  // namespace vasq::board
