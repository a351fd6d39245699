/*
 * Builds the catalogue from the folder listing and drives one choice window at a time. The
 * constructor sorts the names, lets each map read its header and then adds it, as Add needs the
 * map name and version text. Add keeps maps_ and indexOf_ in step. The window is filled with
 * listed names and hands such a name back through MapSelect and MapFix, where ListedMap turns it
 * into a map again. MapFix and Mapdecide both end in Decide, which raises MapDecision.
 */
#include "model/MapList.h"

#include <algorithm>
#include <charconv>

#include "model/TextFields.h"
#include "platform/ProgramFolder.h"

namespace vasq::model {

namespace {

constexpr std::string_view kMapFolder = "MAP";
constexpr std::string_view kMapFilePrefix = "MAP\\";
constexpr std::string_view kMapFileSuffix = ".ini";

namespace text {
constexpr std::string_view DetailSummon = "最大召喚数: ";
constexpr std::string_view DetailUnit = "体";
constexpr std::string_view NoMaps = "マップが見つかりません。MAP フォルダにマップファイル（.ini）を置いてください。";
}  // namespace text

std::string WithCapitals(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

// The folder's names in name order with case ignored (letters compared as capitals), so that
// the first of two files with one map name is the same file on every machine; names that differ
// only in case keep a fixed order between them too.
std::vector<std::string> InNameOrder(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string foldedA = WithCapitals(a);
        const std::string foldedB = WithCapitals(b);
        return foldedA != foldedB ? foldedA < foldedB : a < b;
    });
    return names;
}

}  // namespace

std::optional<float> MapList::VersionNumber(std::string_view text) {
    text = TextFields::TrimBlanks(text);
    // from_chars takes no leading plus sign, so "+1.5" loses it here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

MapList::MapList() {
    for (const std::string& name : InNameOrder(platform::ListProgramFolder(kMapFolder))) {
        // The size test comes first because the subtraction would wrap for a name shorter than the
        // suffix. The match heeds case: "A.INI" is passed over.
        if (name.size() < kMapFileSuffix.size() ||
            name.compare(name.size() - kMapFileSuffix.size(), kMapFileSuffix.size(), kMapFileSuffix) != 0) {
            continue;
        }
        auto map = std::make_shared<MapData>();
        map->Init(std::string(kMapFilePrefix) + name);
        Add(std::move(map));
    }
}

MapList::~MapList() {
    *alive_ = false;
    CloseWindow();
}

void MapList::Add(std::shared_ptr<MapData> map) {
    auto found = indexOf_.find(map->MapName());
    if (map->MapName().empty()) {
        // Maps without a name are told apart by their files: each is listed on its own. The
        // version rule only picks the one that the empty name finds.
        const std::size_t position = maps_.size();
        // Decided before push_back, while map still holds the object that the comparison reads.
        const bool wins = found == indexOf_.end() || map->MapVersion() > maps_[found->second]->MapVersion();
        maps_.push_back(std::move(map));
        if (wins) indexOf_[""] = position;
        return;
    }
    if (found == indexOf_.end()) {
        indexOf_.emplace(map->MapName(), maps_.size());
        maps_.push_back(std::move(map));
        return;
    }
    // Version texts compare by character code: "10" < "9", "1.0" < "1.00".
    auto& stored = maps_[found->second];
    // A replacement takes over the old entry's position, so indexOf_ stays right and the list
    // order does not shift.
    if (map->MapVersion() > stored->MapVersion()) stored = std::move(map);
}

std::shared_ptr<MapData> MapList::GetDecisionMap() const { return selectedMap_; }

void MapList::ShowList(MapChoiceWindowFactory& Windows, const MapChoiceOwner* OwnerForm) {
    CloseWindow();
    Show(Windows.CreateSetForm(*this), false, OwnerForm);
}

void MapList::ShowModalList(MapChoiceWindowFactory& Windows, const MapChoiceOwner* OwnerForm) {
    CloseWindow();
    Show(Windows.CreateSetModalForm(*this), true, OwnerForm);
}

void MapList::Show(std::unique_ptr<MapChoiceWindow> window, bool modal, const MapChoiceOwner* owner) {
    if (!window) return;
    // MapSelect does nothing while window_ is null, so the window is stored before a name is
    // selected in it.
    window_ = std::move(window);
    windowModal_ = modal;
    MapChoiceWindow& shown = *window_;
    shown.ClearMapNames();
    for (const auto& map : maps_) shown.AddMapName(ListedName(*map));
    if (maps_.empty()) {
        shown.SetMapDetail(std::string(text::NoMaps));
    } else {
        shown.SelectFirstMapName();  // shows the first map's detail
    }
    // No member is used after this call: for a modal window it returns once the window hides or
    // closes, and a MapDecision handler may have released the catalogue by then.
    shown.Show(owner);
}

void MapList::CloseWindow() {
    if (!window_) return;
    // window_ is null before the window is hidden and destroyed, so a MapSelect raised meanwhile
    // returns early.
    auto window = std::move(window_);
    if (!windowModal_) window->Hide();
}

// Leaves decisionFlag_ as it is, unlike MapFix.
std::int32_t MapList::Mapdecide(std::string_view MapName) { return Decide(GetMapData(MapName)); }

std::int32_t MapList::Decide(const std::shared_ptr<MapData>& map) {
    if (!map) return 0;
    // A copy, since the handler may release this catalogue and with it MapDecision.
    auto handler = MapDecision;
    if (handler) handler(map);
    return -1;
}

std::int32_t MapList::MapExists(std::string_view MapName, float MapVersion, std::string_view Author) const {
    auto map = GetMapData(MapName);
    if (!map) return 0;
    auto version = VersionNumber(map->MapVersion());
    // Both sides are floats, so the exact comparison works for equal decimals: "1.10" reads as the
    // same float as 1.1f.
    if (!version || *version != MapVersion) return 0;
    return map->Author() == Author ? -1 : 0;
}

std::shared_ptr<MapData> MapList::GetMapData(std::string_view MapName) const {
    auto found = indexOf_.find(std::string(MapName));
    if (found == indexOf_.end()) return nullptr;
    return maps_[found->second];
}

std::string MapList::ListedName(const MapData& map) {
    if (!map.MapName().empty()) return map.MapName();
    const std::string& file = map.IniFileName();
    const std::size_t folderEnd = file.find_last_of("\\/");
    return folderEnd == std::string::npos ? file : file.substr(folderEnd + 1);
}

std::shared_ptr<MapData> MapList::ListedMap(std::string_view listed) const {
    // The second test is for the empty text: it can find a nameless map, but that one is listed
    // under its file's name. The walk below finds nameless maps, whose file names are no keys of
    // indexOf_.
    if (auto map = GetMapData(listed); map && ListedName(*map) == listed) return map;
    for (const auto& map : maps_) {
        if (ListedName(*map) == listed) return map;
    }
    return nullptr;
}

void MapList::MapSelect(const std::string& MapName) {
    // After a decision through MapFix the shown detail and selectedMap_ stay frozen.
    if (decisionFlag_) return;
    auto map = ListedMap(MapName);
    if (!map || !window_) return;
    window_->SetMapDetail(std::string(text::DetailSummon) + std::to_string(map->MaxSummonUnit()) +
                          std::string(text::DetailUnit) + "\r\n" + map->InfomationText());
    selectedMap_ = map;
}

void MapList::MapFix(const std::string& MapName) {
    const auto map = ListedMap(MapName);
    if (!map) return;
    // This copy keeps the flag readable after the destructor has cleared it; decisionFlag_ is
    // written only if the catalogue still stands.
    std::shared_ptr<bool> alive = alive_;
    // The MapDecision handler may release this catalogue.
    if (Decide(map) == -1 && *alive) decisionFlag_ = true;
}

}  // namespace vasq::model
