#pragma once
// The life of one window as the game's windows lead it: loaded (placed from the settings file),
// shown, hidden, unloaded (its place written back unless it is minimised).
//
// Windows measure their place in twips, at a fixed 15 twips per pixel, so the settings file
// holds the same numbers on every screen. The window is the outer widget: a top-level window
// (its frame position and its inner size, since the frame belongs to the window manager and is
// unknown before the window is mapped) or the QMdiSubWindow of a child window (its rectangle
// in the main window's client area).

#include <cstdint>

#include "model/PrivateProfile.h"

class QRect;
class QWidget;

namespace vasq::ui {

inline constexpr std::int32_t kTwipsPerPixel = 15;

// Whole pixels, rounded to the nearest.
std::int32_t TwipsToPixels(std::int32_t twips);
inline std::int32_t PixelsToTwips(std::int32_t pixels) { return pixels * kTwipsPerPixel; }

// The settings keys of a window's left, top, width and height; a key left null is not used.
struct GeometryKeys {
    const model::Settings::IntKey* Left = nullptr;
    const model::Settings::IntKey* Top = nullptr;
    const model::Settings::IntKey* Width = nullptr;
    const model::Settings::IntKey* Height = nullptr;
};

// The window's rectangle moved inside the area and, where it is larger, shrunk to it.
QRect KeepInside(const QRect& window, const QRect& area);

class FormLifetime {
public:
    // read: the keys the load step places the window from; write: the keys the unload step
    // writes. They differ for windows that keep a measure they never read back.
    FormLifetime(QWidget& window, GeometryKeys read, GeometryKeys write);

    // Places the window from its read keys (a missing or zero value gives the key's default);
    // a measure without a key keeps its current value. The window stays hidden. A top-level
    // window is kept inside the available area of its screen.
    void Load();
    // Shows the window; a child window is first kept inside its main window's area, which has
    // its size only once the main window is shown.
    void Show();
    void Hide();
    // Writes the window's place to its write keys unless it is minimised. A measure that has
    // not changed since the load is written as it was read, so an untouched window leaves the
    // file as it was. Only the first call after a load writes.
    void Unload();

    bool Loaded() const { return loaded_; }
    bool Visible() const;
    bool Minimized() const;

    // Outer geometry in twips.
    std::int32_t Left() const;
    std::int32_t Top() const;
    std::int32_t Width() const;
    std::int32_t Height() const;
    void Move(std::int32_t left, std::int32_t top);
    void Resize(std::int32_t width, std::int32_t height);

private:
    // A measure as the load step read it and the pixels it became.
    struct AsRead {
        std::int32_t twips = 0;
        std::int32_t pixels = 0;
    };
    enum Measure { kLeft, kTop, kWidth, kHeight, kMeasures };

    std::int32_t Pixels(Measure measure) const;
    std::int32_t TwipsToWrite(Measure measure) const;
    // Moves and shrinks the window into the area it can be seen in, when that area is known.
    void KeepVisible();

    QWidget& window_;
    GeometryKeys read_;
    GeometryKeys write_;
    bool loaded_ = false;
    AsRead loadedAs_[kMeasures];
};

}  // namespace vasq::ui
