#pragma once
// Recording fakes of the board's ports. Message boxes, input boxes and file dialogs are answered
// from a script (a queue); a box that the script does not expect fails the test with its text.
// The windows record what the board writes into them so that a test can drive a whole game
// without a display.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/NetworkPort.h"
#include "board/Ports.h"
#include "platform/Raster.h"

namespace vasq::test {

using board::FileDialogKind;
using board::FileDialogRequest;
using board::MenuItem;
using board::MousePointer;
using board::MsgAnswer;
using board::MsgBoxRequest;
using board::PixelRect;

class FakeHost : public board::HostServices {
public:
    ~FakeHost() override;

    // The next box must have this title, or contain this text in its prompt; it is answered with
    // answer. during runs while the box is "open" (before it is answered), as a nested event.
    void ExpectBox(std::string titleOrText, MsgAnswer answer = MsgAnswer::OK,
                   std::function<void()> during = {});
    // The next file dialog answers path ("" is a cancel).
    void AnswerFileDialog(std::string path);
    void AnswerInputBox(std::string answer);
    // Whether every scripted answer was used.
    bool ScriptDone() const;
    std::size_t FileAnswersLeft() const { return scriptedFiles_.size(); }
    // Forgets what is still scripted (for a test that ends early on purpose).
    void ClearScript();

    // Every box shown, in order.
    std::vector<MsgBoxRequest> boxes;
    std::vector<std::pair<FileDialogKind, FileDialogRequest>> fileDialogs;
    std::vector<std::string> inputPrompts;
    int beeps = 0;
    int doEvents = 0;
    // Runs at every DoEvents, to let a test deliver "pending events".
    std::function<void()> pendingEvents;

    MsgAnswer MsgBox(const MsgBoxRequest& box) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::string ShowFileDialog(FileDialogKind kind, const FileDialogRequest& request) override;
    void Beep() override { ++beeps; }
    void DoEvents() override;

private:
    struct ScriptedBox {
        std::string match;
        MsgAnswer answer;
        std::function<void()> during;
    };
    std::deque<ScriptedBox> scriptedBoxes_;
    std::deque<std::string> scriptedFiles_;
    std::deque<std::string> scriptedInputs_;
};

class FakeMainWindow : public board::MainWindowPort {
public:
    // Every mode told, in order, and those of them told as refused.
    std::vector<std::int32_t> modes;
    std::vector<std::int32_t> refusedModes;
    // Name of the unit shown by each DisplayStatus; "" when called without a unit.
    std::vector<std::string> statusShown;
    // Hit points of the unit of the last DisplayStatus; -1 without a unit.
    std::int32_t hitPointShown = -1;
    std::map<MenuItem, bool> menuVisible;
    std::map<MenuItem, bool> menuEnabled;
    MousePointer pointer = MousePointer::Default;
    std::vector<MousePointer> pointerHistory;
    void NowGameMode(std::int32_t Mode, board::ModeVerdict Verdict) override {
        modes.push_back(Mode);
        if (Verdict == board::ModeVerdict::Refused) refusedModes.push_back(Mode);
    }
    void DisplayStatus(const model::UnitInformation* UnitInfo) override;
    void SetMenuVisible(MenuItem item, bool visible) override { menuVisible[item] = visible; }
    void SetMenuEnabled(MenuItem item, bool enabled) override { menuEnabled[item] = enabled; }
    void SetMousePointer(MousePointer p) override;
};

// The senders of network play, recording every line as its text: "Turn", "Change <turn>", and
// each game command in its own text form ("Move <from> <to>", "Heal <cell>", ...).
class FakeNetworkPort : public board::NetworkPort {
public:
    std::vector<std::string> sent;
    std::string lastChangeText;

    void CCCTurn() override { sent.push_back("Turn"); }
    void CCCChange(std::int32_t TurnCount, const std::string& SaveData) override;
    void CCCCommand(const board::GameCommand& command) override;
};

class FakeBoardWindows;

// Tells its factory when the board drops (unloads) it.
class FakeWindow {
public:
    FakeWindow(FakeBoardWindows& owner, int kind) : owner_(owner), kind_(kind) {}
    virtual ~FakeWindow();
    FakeWindow(const FakeWindow&) = delete;
    FakeWindow& operator=(const FakeWindow&) = delete;

private:
    FakeBoardWindows& owner_;
    int kind_;
};

class FakeMapView : public board::MapViewPort, public FakeWindow {
public:
    explicit FakeMapView(FakeBoardWindows& owner);

    std::string caption = "MapForm";
    bool visible = true;  // the board hides it right after creating it
    bool minimized = false;
    std::int32_t left = 1000, top = 0, width = 3600, height = 3600;
    int frontCount = 0;
    int resizedCount = 0;
    // Size of the map picture as last resized.
    std::int32_t pictureWidth = 0, pictureHeight = 0;
    std::vector<PixelRect> changedAreas;
    MousePointer pointer = MousePointer::Default;
    std::vector<MousePointer> pointerHistory;
    std::int32_t viewportWidth = 330, viewportHeight = 330;
    std::optional<std::int16_t> horizontalScroll, verticalScroll;
    std::vector<MenuItem> popups;

    void SetCaption(const std::string& text) override { caption = text; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool Visible() const override { return visible; }
    void BringToFront() override { ++frontCount; }
    bool Minimized() const override { return minimized; }
    std::int32_t Left() const override { return left; }
    std::int32_t Top() const override { return top; }
    std::int32_t Width() const override { return width; }
    std::int32_t Height() const override { return height; }
    void PictureResized(const platform::Raster& picture) override;
    void PictureChanged(const platform::Raster& picture, const PixelRect& area) override;
    void SetMousePointer(MousePointer p) override;
    std::int32_t ViewportWidth() const override { return viewportWidth; }
    std::int32_t ViewportHeight() const override { return viewportHeight; }
    void SetHorizontalScroll(std::int16_t value) override { horizontalScroll = value; }
    void SetVerticalScroll(std::int16_t value) override { verticalScroll = value; }
    void PopupMenu(MenuItem menu) override { popups.push_back(menu); }
};

class FakeFieldStatus : public board::FieldStatusPort, public FakeWindow {
public:
    explicit FakeFieldStatus(FakeBoardWindows& owner);

    std::map<Text, std::string> texts;
    std::map<Picture, platform::Raster> pictures;
    std::optional<bool> unitPartShown;
    std::optional<std::pair<std::int32_t, std::int32_t>> position;
    bool visible = false;
    int showCount = 0;

    // The text of a control; "" when the board never wrote it.
    std::string TextOf(Text control) const;

    void SetText(Text control, const std::string& text) override { texts[control] = text; }
    void SetPicture(Picture control, const platform::Raster& image) override;
    void ShowUnitPart(bool withUnit) override { unitPartShown = withUnit; }
    void MoveTo(std::int32_t l, std::int32_t t) override { position = {l, t}; }
    void Show() override;
    bool Visible() const override { return visible; }
};

class FakeUnitDetail : public board::UnitDetailPort, public FakeWindow {
public:
    explicit FakeUnitDetail(FakeBoardWindows& owner);

    std::map<Text, std::string> texts;
    platform::Raster picture;
    // Weapon rows loaded, row 0 included.
    int weaponRows = 1;
    std::map<std::pair<std::int32_t, WeaponColumn>, std::string> weaponTexts;
    bool visible = false;

    std::string TextOf(Text control) const;

    void SetText(Text control, const std::string& text) override { texts[control] = text; }
    void SetUnitPicture(const platform::Raster& image) override { picture = image; }
    void ClearWeaponRows() override;
    void AddWeaponRow() override { ++weaponRows; }
    void SetWeaponText(std::int32_t row, WeaponColumn column, const std::string& text) override;
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool Visible() const override { return visible; }
};

// Keeps the queue of rows to rewrite as the all-armies window does: DataRefresh writes it only
// while the window is visible, DataAllRefresh always.
class FakeAllArmies : public board::AllArmiesPort, public FakeWindow {
public:
    explicit FakeAllArmies(FakeBoardWindows& owner);

    board::ArmyUnitTable table;
    int dataSetCount = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> queued;
    // Rows (army, slot) written by DataRefresh, in order.
    std::vector<std::pair<std::int32_t, std::int32_t>> written;
    int allRefreshCount = 0;
    bool visible = false;
    bool minimized = false;
    std::int32_t width = 4800, height = 5000;

    std::int32_t DataSet(const board::ArmyUnitTable& UnitData) override;
    std::int32_t AddRenewData(std::int32_t TeamNumber, std::int32_t Index) override;
    void DataRefresh() override;
    void DataAllRefresh() override;
    void ShowData() override;
    void Hide() override { visible = false; }
    bool Visible() const override { return visible; }
    bool Minimized() const override { return minimized; }
    std::int32_t Width() const override { return width; }
    std::int32_t Height() const override { return height; }
};

class FakeCombatResult : public board::CombatResultPort, public FakeWindow {
public:
    explicit FakeCombatResult(FakeBoardWindows& owner);

    platform::Raster picture{332, 200};
    int pictureChangedCount = 0;
    std::string resultText;
    std::vector<std::string> captions;
    std::int32_t selected = -1;
    bool visible = false;
    int frontCount = 0;

    platform::Raster& CombatPicture() override { return picture; }
    void CombatPictureChanged() override { ++pictureChangedCount; }
    void SetResultText(const std::string& text) override { resultText = text; }
    void AddCombatCaption(const std::string& caption) override { captions.push_back(caption); }
    std::int32_t CombatCaptionCount() const override;
    std::string CombatCaption(std::int32_t index) const override;
    void SelectCombatCaption(std::int32_t index) override { selected = index; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool Visible() const override { return visible; }
    void BringToFront() override { ++frontCount; }
};

// The grid starts with its header row and one empty data row, as the window's layout does.
class FakeSummonChoice : public board::SummonChoicePort, public FakeWindow {
public:
    explicit FakeSummonChoice(FakeBoardWindows& owner);

    std::vector<std::string> rows{"ID\t名前\tコスト\tサイズ", ""};
    std::int32_t team = -1, maxMP = -1, restUnitPoint = -1;
    int shownModal = 0;
    // What the player does while the window is shown (raise the board's events).
    std::function<void(FakeSummonChoice&)> onShowModal;

    void AddItem(const std::string& row) override { rows.push_back(row); }
    void RemoveItem(std::int32_t row) override;
    std::int32_t Rows() const override { return static_cast<std::int32_t>(rows.size()); }
    std::string TextMatrix(std::int32_t row, std::int32_t col) const override;
    void nowTeamNumber(std::int32_t value) override { team = value; }
    void NowMaxMP(std::int32_t value) override { maxMP = value; }
    void NowRestUnitPoint(std::int32_t value) override { restUnitPoint = value; }
    void ShowModal() override;
};

// Creates the fakes and keeps a pointer to the live window of each kind (nullptr once the board
// has dropped it) and how many of each were created.
class FakeBoardWindows : public board::BoardWindows {
public:
    enum Kind { kMapView, kFieldStatus, kUnitDetail, kCombatResult, kAllArmies, kSummonChoice,
                kKinds };

    FakeMapView* mapView = nullptr;
    FakeFieldStatus* fieldStatus = nullptr;
    FakeUnitDetail* unitDetail = nullptr;
    FakeCombatResult* combatResult = nullptr;
    FakeAllArmies* allArmies = nullptr;
    FakeSummonChoice* summonChoice = nullptr;
    int created[kKinds] = {};
    int unloaded[kKinds] = {};
    // Applied to every summon choice window when it is created.
    std::function<void(FakeSummonChoice&)> onSummonChoice;

    std::unique_ptr<board::MapViewPort> CreateMapView() override;
    std::unique_ptr<board::FieldStatusPort> CreateFieldStatus() override;
    std::unique_ptr<board::UnitDetailPort> CreateUnitDetail() override;
    std::unique_ptr<board::CombatResultPort> CreateCombatResult() override;
    std::unique_ptr<board::AllArmiesPort> CreateAllArmies() override;
    std::unique_ptr<board::SummonChoicePort> CreateSummonChoice() override;

private:
    friend class FakeWindow;
    void Unloaded(int kind, const FakeWindow* window);
};

// All fakes of one board.
struct FakePorts {
    FakeHost host;
    FakeMainWindow mainWindow;
    FakeNetworkPort network;
    FakeBoardWindows windows;
};

}  // namespace vasq::test
