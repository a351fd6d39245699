/*
 * Implements the fakes that stand in for the board's user interface and network in tests: a test
 * scripts the player's answers beforehand and inspects afterwards what the board did. The host
 * logs each request first, then takes the oldest scripted answer and reports a test failure when
 * none fits. The window fakes store what the board writes into them. Their factory hands ownership
 * to the caller and keeps a raw pointer, which the window's destructor clears through Unloaded, so
 * the factory must outlive its windows.
 */
#include "support/FakePorts.h"

#include <gtest/gtest.h>

#include "model/UnitInformation.h"

namespace vasq::test {

namespace {

// The title must be equal as a whole, while the prompt only has to contain the text: "Save" fits a
// prompt "Save the game?" but not a title "Save game". An empty match fits every box.
bool Matches(const std::string& match, const MsgBoxRequest& box) {
    return box.title == match || box.prompt.find(match) != std::string::npos;
}

// What an unscripted box answers: the harmless choice.
MsgAnswer RefusingAnswer(board::MsgButtons buttons) {
    // Button sets other than OKOnly and YesNo fall through to Cancel, so a new set without a
    // Cancel button needs a case of its own.
    return buttons == board::MsgButtons::OKOnly ? MsgAnswer::OK
           : buttons == board::MsgButtons::YesNo ? MsgAnswer::No
                                                 : MsgAnswer::Cancel;
}

}  // namespace

// --- FakeHost ---

FakeHost::~FakeHost() {
    // A leftover answer means that a dialog the test counted on never came up. EXPECT_TRUE only
    // records the failure, as a destructor needs; ASSERT_TRUE would try to return from it.
    EXPECT_TRUE(ScriptDone()) << "scripted answers left over: " << scriptedBoxes_.size()
                              << " boxes (next: \""
                              << (scriptedBoxes_.empty() ? "" : scriptedBoxes_.front().match)
                              << "\"), " << scriptedFiles_.size() << " file dialogs, "
                              << scriptedInputs_.size() << " input boxes";
}

void FakeHost::ExpectBox(std::string titleOrText, MsgAnswer answer, std::function<void()> during) {
    scriptedBoxes_.push_back({std::move(titleOrText), answer, std::move(during)});
}

void FakeHost::AnswerFileDialog(std::string path) { scriptedFiles_.push_back(std::move(path)); }

void FakeHost::AnswerInputBox(std::string answer) { scriptedInputs_.push_back(std::move(answer)); }

bool FakeHost::ScriptDone() const {
    return scriptedBoxes_.empty() && scriptedFiles_.empty() && scriptedInputs_.empty();
}

void FakeHost::ClearScript() {
    // Only the pending answers go; the records of what was shown stay readable.
    scriptedBoxes_.clear();
    scriptedFiles_.clear();
    scriptedInputs_.clear();
}

MsgAnswer FakeHost::MsgBox(const MsgBoxRequest& box) {
    // Logged before the script is consulted, so that an unexpected box is on record too.
    boxes.push_back(box);
    if (scriptedBoxes_.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << box.title << "\": " << box.prompt;
        return RefusingAnswer(box.buttons);
    }
    // The entry leaves the queue before during runs, because during may open another box, which
    // has to meet the next entry. A mismatch uses up its entry as well: with A and B scripted, a
    // box B fails against A, and B stays in front.
    ScriptedBox next = std::move(scriptedBoxes_.front());
    scriptedBoxes_.pop_front();
    if (!Matches(next.match, box)) {
        ADD_FAILURE() << "expected a box \"" << next.match << "\" but got \"" << box.title
                      << "\": " << box.prompt;
        return RefusingAnswer(box.buttons);
    }
    if (next.during) next.during();
    return next.answer;
}

std::string FakeHost::InputBox(const std::string& prompt, const std::string&, const std::string&) {
    inputPrompts.push_back(prompt);
    if (scriptedInputs_.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt;
        return {};
    }
    std::string answer = std::move(scriptedInputs_.front());
    scriptedInputs_.pop_front();
    return answer;
}

std::string FakeHost::ShowFileDialog(FileDialogKind kind, const FileDialogRequest& request) {
    // Logged first, as for message boxes. Without a scripted answer the dialog counts as
    // cancelled.
    fileDialogs.emplace_back(kind, request);
    if (scriptedFiles_.empty()) {
        ADD_FAILURE() << "unexpected file dialog, filter " << request.Filter;
        return {};
    }
    std::string answer = std::move(scriptedFiles_.front());
    scriptedFiles_.pop_front();
    return answer;
}

void FakeHost::DoEvents() {
    // Counted before the callback, which therefore reads 1 during the first call.
    ++doEvents;
    if (pendingEvents) pendingEvents();
}

// --- FakeMainWindow ---

void FakeMainWindow::DisplayStatus(const model::UnitInformation* UnitInfo) {
    // The name is stored as a string of its own, so the record stays readable after the unit is
    // gone.
    statusShown.push_back(UnitInfo ? UnitInfo->myuuName() : std::string());
    hitPointShown = UnitInfo ? UnitInfo->myuuHitPoint() : -1;
}

void FakeMainWindow::SetMousePointer(MousePointer p) {
    pointer = p;
    pointerHistory.push_back(p);
}

void FakeNetworkPort::CCCChange(std::int32_t TurnCount, const std::string& SaveData) {
    // Only the turn goes into the log, for example "Change 5"; the save text is kept apart and
    // just the latest one is held.
    sent.push_back("Change " + std::to_string(TurnCount));
    lastChangeText = SaveData;
}

void FakeNetworkPort::CCCCommand(const board::GameCommand& command) {
    sent.push_back(board::FormatGameCommand(command));
}

// --- Windows ---

FakeWindow::~FakeWindow() { owner_.Unloaded(kind_, this); }

// The kind passed to the base selects the counter and the pointer that Unloaded updates, so it
// must be the one under which the factory counts this window.
FakeMapView::FakeMapView(FakeBoardWindows& owner) : FakeWindow(owner, FakeBoardWindows::kMapView) {}

void FakeMapView::PictureResized(const platform::Raster& picture) {
    ++resizedCount;
    pictureWidth = picture.Width();
    pictureHeight = picture.Height();
}

void FakeMapView::PictureChanged(const platform::Raster&, const PixelRect& area) {
    changedAreas.push_back(area);
}

void FakeMapView::SetMousePointer(MousePointer p) {
    pointer = p;
    pointerHistory.push_back(p);
}

FakeFieldStatus::FakeFieldStatus(FakeBoardWindows& owner)
    : FakeWindow(owner, FakeBoardWindows::kFieldStatus) {}

std::string FakeFieldStatus::TextOf(Text control) const {
    // find adds no entry, so texts keeps showing only the controls that the board really wrote.
    auto it = texts.find(control);
    return it == texts.end() ? std::string() : it->second;
}

void FakeFieldStatus::SetPicture(Picture control, const platform::Raster& image) {
    pictures[control] = image;
}

void FakeFieldStatus::Show() {
    visible = true;
    ++showCount;
}

FakeUnitDetail::FakeUnitDetail(FakeBoardWindows& owner)
    : FakeWindow(owner, FakeBoardWindows::kUnitDetail) {}

std::string FakeUnitDetail::TextOf(Text control) const {
    auto it = texts.find(control);
    return it == texts.end() ? std::string() : it->second;
}

void FakeUnitDetail::ClearWeaponRows() {
    // Row 0 survives with its texts; only the rows added by AddWeaponRow are dropped.
    weaponRows = 1;
    std::erase_if(weaponTexts, [](const auto& entry) { return entry.first.first > 0; });
}

void FakeUnitDetail::SetWeaponText(std::int32_t row, WeaponColumn column, const std::string& text) {
    // After ClearWeaponRows only row 0 may be written; row 1 needs one AddWeaponRow first.
    EXPECT_LT(row, weaponRows) << "weapon row written before it was loaded";
    weaponTexts[{row, column}] = text;
}

FakeAllArmies::FakeAllArmies(FakeBoardWindows& owner)
    : FakeWindow(owner, FakeBoardWindows::kAllArmies) {}

std::int32_t FakeAllArmies::DataSet(const board::ArmyUnitTable& UnitData) {
    table = UnitData;
    ++dataSetCount;
    // Rows still queued belong to the table just replaced.
    queued.clear();
    return 0;
}

std::int32_t FakeAllArmies::AddRenewData(std::int32_t TeamNumber, std::int32_t Index) {
    queued.emplace_back(TeamNumber, Index);
    return static_cast<std::int32_t>(queued.size()) - 1;
}

void FakeAllArmies::DataRefresh() {
    // While the window is hidden the rows stay queued. AddRenewData(0, 3) followed by DataRefresh
    // writes nothing then, and a later ShowData moves {0, 3} to written.
    if (dataSetCount == 0 || !visible) return;
    written.insert(written.end(), queued.begin(), queued.end());
    queued.clear();
}

void FakeAllArmies::DataAllRefresh() {
    if (dataSetCount == 0) return;
    ++allRefreshCount;
    // A full refresh covers the queued rows, so they are dropped without being listed in written.
    queued.clear();
}

void FakeAllArmies::ShowData() {
    // Must come before DataRefresh, which does nothing for a hidden window.
    visible = true;
    DataRefresh();
}

FakeCombatResult::FakeCombatResult(FakeBoardWindows& owner)
    : FakeWindow(owner, FakeBoardWindows::kCombatResult) {}

std::int32_t FakeCombatResult::CombatCaptionCount() const {
    return static_cast<std::int32_t>(captions.size());
}

std::string FakeCombatResult::CombatCaption(std::int32_t index) const {
    if (index < 0 || index >= CombatCaptionCount()) return {};
    return captions[static_cast<std::size_t>(index)];
}

FakeSummonChoice::FakeSummonChoice(FakeBoardWindows& owner)
    : FakeWindow(owner, FakeBoardWindows::kSummonChoice) {}

void FakeSummonChoice::RemoveItem(std::int32_t row) {
    // Row 0 is the header and cannot be removed. ASSERT_TRUE returns here on failure, before erase
    // gets an invalid position.
    ASSERT_TRUE(row > 0 && row < Rows()) << "no grid row " << row;
    rows.erase(rows.begin() + row);
}

std::string FakeSummonChoice::TextMatrix(std::int32_t row, std::int32_t col) const {
    if (row < 0 || row >= Rows() || col < 0) return {};
    const std::string& text = rows[static_cast<std::size_t>(row)];
    std::size_t start = 0;
    // Steps over one tab per column. For "7\tOrc\t30" and column 1, start becomes 2, the next tab
    // is at 5, and the cell is "Orc". In the last column find gives npos, and substr then runs to
    // the end.
    for (std::int32_t c = 0; c < col; ++c) {
        start = text.find('\t', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    return text.substr(start, text.find('\t', start) - start);
}

void FakeSummonChoice::ShowModal() {
    ++shownModal;
    if (onShowModal) onShowModal(*this);
}

// --- FakeBoardWindows ---

namespace {

template <typename Fake>
std::unique_ptr<Fake> Make(FakeBoardWindows& owner, Fake*& live, int& created) {
    auto window = std::make_unique<Fake>(owner);
    // With two windows of one kind alive, the pointer names the newer one.
    live = window.get();
    ++created;
    return window;
}

}  // namespace

std::unique_ptr<board::MapViewPort> FakeBoardWindows::CreateMapView() {
    return Make(*this, mapView, created[kMapView]);
}

std::unique_ptr<board::FieldStatusPort> FakeBoardWindows::CreateFieldStatus() {
    return Make(*this, fieldStatus, created[kFieldStatus]);
}

std::unique_ptr<board::UnitDetailPort> FakeBoardWindows::CreateUnitDetail() {
    return Make(*this, unitDetail, created[kUnitDetail]);
}

std::unique_ptr<board::CombatResultPort> FakeBoardWindows::CreateCombatResult() {
    return Make(*this, combatResult, created[kCombatResult]);
}

std::unique_ptr<board::AllArmiesPort> FakeBoardWindows::CreateAllArmies() {
    return Make(*this, allArmies, created[kAllArmies]);
}

std::unique_ptr<board::SummonChoicePort> FakeBoardWindows::CreateSummonChoice() {
    auto window = Make(*this, summonChoice, created[kSummonChoice]);
    // Runs when summonChoice is already set but before the board receives the window, so a test
    // can install onShowModal in time.
    if (onSummonChoice) onSummonChoice(*window);
    return window;
}

void FakeBoardWindows::Unloaded(int kind, const FakeWindow* window) {
    ++unloaded[kind];
    // The cast is needed because FakeWindow is the second base and its address differs from that
    // of the whole object. The comparison keeps a dying older window from clearing the pointer to
    // a newer one.
    auto forget = [window](auto*& live) {
        if (live && static_cast<const FakeWindow*>(live) == window) live = nullptr;
    };
    switch (kind) {
        case kMapView: forget(mapView); break;
        case kFieldStatus: forget(fieldStatus); break;
        case kUnitDetail: forget(unitDetail); break;
        case kCombatResult: forget(combatResult); break;
        case kAllArmies: forget(allArmies); break;
        case kSummonChoice: forget(summonChoice); break;
        default: break;
    }
}

}  // namespace vasq::test
