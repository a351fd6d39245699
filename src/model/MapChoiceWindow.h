#pragma once
// The two map choice windows (SetForm, modeless; SetModalForm, modal) as the map catalogue
// drives them. The windows know nothing of maps: the catalogue fills them and handles their events.

#include <memory>
#include <string>

namespace vasq::model {

// The events of a choice window, raised with the text of the selected list entry.
class MapChoiceEvents {
public:
    // An entry of the list was selected, by the user or by SelectFirstMapName.
    virtual void MapSelect(const std::string& MapName) = 0;
    // The decide button was pressed. The handler may release the catalogue, and with it the
    // window, before it returns; the window must not touch itself afterwards.
    virtual void MapFix(const std::string& MapName) = 0;

protected:
    ~MapChoiceEvents() = default;
};

// A window that may own a choice window; the user interface's windows carry this face.
class MapChoiceOwner {
public:
    virtual ~MapChoiceOwner() = default;
};

// One shown choice window. Destroying it unloads the window.
class MapChoiceWindow {
public:
    virtual ~MapChoiceWindow() = default;

    // The map list box cmbSelectField.
    virtual void ClearMapNames() = 0;
    virtual void AddMapName(const std::string& MapName) = 0;
    // Selects the first entry and raises MapSelect for it before returning.
    virtual void SelectFirstMapName() = 0;
    // The detail text txtMapDetail.
    virtual void SetMapDetail(const std::string& Text) = 0;
    // SetForm returns at once; SetModalForm returns when the window hides or closes.
    // OwnerForm may be null.
    virtual void Show(const MapChoiceOwner* OwnerForm) = 0;
    virtual void Hide() = 0;
};

// Makes the choice windows, each sending its events to the given handler.
class MapChoiceWindowFactory {
public:
    virtual ~MapChoiceWindowFactory() = default;
    virtual std::unique_ptr<MapChoiceWindow> CreateSetForm(MapChoiceEvents& Handler) = 0;
    virtual std::unique_ptr<MapChoiceWindow> CreateSetModalForm(MapChoiceEvents& Handler) = 0;
};

}  // namespace vasq::model
