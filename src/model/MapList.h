#pragma once
// The catalogue of the maps in the folder "MAP", keyed by map name, and the controller of the
// map choice windows. Made fresh for every use, so it always sees the folder as it is now.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/MapChoiceWindow.h"
#include "model/MapData.h"

namespace vasq::model {

class MapList : private MapChoiceEvents {
public:
    // Scans the folder: every plain file whose name ends in ".ini"; of two files with one map
    // name the greater version text wins, equal versions keep the file met first.
    MapList();
    // Closes a window that it showed.
    ~MapList();
    MapList(const MapList&) = delete;
    MapList& operator=(const MapList&) = delete;

    // A map's version text as a number, as maps are compared by it; nullopt when it is none.
    static std::optional<float> VersionNumber(std::string_view text);

    // Raised when a map has been decided.
    std::function<void(const std::shared_ptr<MapData>& NowMap)> MapDecision;

    bool DecisionFlag() const { return decisionFlag_; }
    // The entry of the selected map; null before any map was shown or decided.
    std::shared_ptr<MapData> GetDecisionMap() const;

    // Fill and show the modeless choice window.
    void ShowList(MapChoiceWindowFactory& Windows, const MapChoiceOwner* OwnerForm = nullptr);
    // Fill and show the modal choice window; returns when it hides or closes.
    void ShowModalList(MapChoiceWindowFactory& Windows, const MapChoiceOwner* OwnerForm = nullptr);

    // -1 after raising MapDecision when the catalogue holds MapName, otherwise 0.
    std::int32_t Mapdecide(std::string_view MapName);
    // -1 when an entry MapName has a version text that reads as MapVersion and the author
    // Author exactly; 0 otherwise, also for a version text that is no number.
    std::int32_t MapExists(std::string_view MapName, float MapVersion, std::string_view Author = "") const;
    // The entry, or null when the name is absent. Of several maps without a name, the empty
    // name finds the one the version rule keeps.
    std::shared_ptr<MapData> GetMapData(std::string_view MapName) const;

    // The name a map is listed and shown under: its map name, or for a map without one its
    // file's name, so that the user can tell such maps apart and find their files.
    static std::string ListedName(const MapData& map);

private:
    void Show(std::unique_ptr<MapChoiceWindow> window, bool modal, const MapChoiceOwner* owner);
    void CloseWindow();
    void Add(std::shared_ptr<MapData> map);
    // The map of an entry's text in the list.
    std::shared_ptr<MapData> ListedMap(std::string_view listed) const;
    // Raises MapDecision with the map: -1, or 0 without a map.
    std::int32_t Decide(const std::shared_ptr<MapData>& map);

    void MapSelect(const std::string& MapName) override;
    void MapFix(const std::string& MapName) override;

    // Catalogue order. A map without a name has an entry of its own for every such file.
    std::vector<std::shared_ptr<MapData>> maps_;
    std::unordered_map<std::string, std::size_t> indexOf_;  // map name -> position in maps_
    bool decisionFlag_ = false;
    // The map whose detail was shown last.
    std::shared_ptr<MapData> selectedMap_;
    std::unique_ptr<MapChoiceWindow> window_;
    bool windowModal_ = false;
    // Cleared on destruction: an event handler may release the catalogue mid-event.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vasq::model
