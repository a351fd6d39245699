#pragma once
// The two map choice windows: SetForm, shown modeless for a local game's map, and SetModalForm,
// shown modal for a network game's map. Both show the same window and raise MapSelect and
// MapFix to the map catalogue that made them; they know nothing of maps.

#include <functional>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "model/MapChoiceWindow.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace vasq::ui {

// The window itself: the list of map names, the decide button and the detail text.
class MapChoiceForm : public QWidget {
    Q_OBJECT

public:
    // modal: the window hides itself after a decision and when the user closes it.
    explicit MapChoiceForm(bool modal);
    ~MapChoiceForm() override;

    // The catalogue that hears the events; null once it has let the window go.
    void SetHandler(model::MapChoiceEvents* handler) { handler_ = handler; }
    // Told when the user closes the window without a decision.
    void SetClosedByUser(std::function<void()> closed) { closedByUser_ = std::move(closed); }
    // Whether the window is raising an event now: its owner may let it go from inside one, and
    // the window must then outlive the event.
    bool RaisingEvent() const { return raising_ > 0; }

    // Selects an entry as a click on it does.
    void SelectEntry(int index);

    QComboBox* cmbSelectField() const { return cmbSelectField_; }
    QPushButton* comChoose() const { return comChoose_; }
    QPlainTextEdit* txtMapDetail() const { return txtMapDetail_; }

signals:
    void Hidden();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RaiseMapSelect(int index);
    void comChoose_Click();

    const bool modal_;
    model::MapChoiceEvents* handler_ = nullptr;
    std::function<void()> closedByUser_;
    int raising_ = 0;
    QComboBox* cmbSelectField_ = nullptr;
    QPushButton* comChoose_ = nullptr;
    QPlainTextEdit* txtMapDetail_ = nullptr;
};

// What both choice windows do with their form; they differ only in how they are shown.
class MapChoiceFormWindow : public model::MapChoiceWindow {
public:
    ~MapChoiceFormWindow() override;
    MapChoiceFormWindow(const MapChoiceFormWindow&) = delete;
    MapChoiceFormWindow& operator=(const MapChoiceFormWindow&) = delete;

    void ClearMapNames() override;
    void AddMapName(const std::string& MapName) override;
    void SelectFirstMapName() override;
    void SetMapDetail(const std::string& Text) override;
    void Hide() override;

    // The shown window, for tests; null once it is gone.
    MapChoiceForm* Form() const { return form_; }

protected:
    MapChoiceFormWindow(model::MapChoiceEvents& handler, bool modal);
    // Makes the owner's window the form's parent, so that the form stays above it, and places
    // the form over the owner (or over the active window, or the screen, without one).
    void TakeOwner(const model::MapChoiceOwner* OwnerForm);

    QPointer<MapChoiceForm> form_;
};

// Modeless: Show returns at once; the window stays after a decision until its owner closes it.
class SetForm : public MapChoiceFormWindow {
public:
    // closedByUser: told when the user closes the window with its close box.
    SetForm(model::MapChoiceEvents& handler, std::function<void()> closedByUser);
    void Show(const model::MapChoiceOwner* OwnerForm) override;
};

// Modal: Show returns when the window hides, after a decision or when the user closes it.
class SetModalForm : public MapChoiceFormWindow {
public:
    explicit SetModalForm(model::MapChoiceEvents& handler);
    // The owner may let the window go while it is shown; Show then returns at once.
    void Show(const model::MapChoiceOwner* OwnerForm) override;
};

class MapChoiceWindows : public model::MapChoiceWindowFactory {
public:
    // setFormClosed: told when the user closes a modeless choice window without a decision.
    explicit MapChoiceWindows(std::function<void()> setFormClosed = {})
        : setFormClosed_(std::move(setFormClosed)) {}

    std::unique_ptr<model::MapChoiceWindow> CreateSetForm(model::MapChoiceEvents& Handler) override;
    std::unique_ptr<model::MapChoiceWindow> CreateSetModalForm(
        model::MapChoiceEvents& Handler) override;

private:
    std::function<void()> setFormClosed_;
};

}  // namespace vasq::ui
