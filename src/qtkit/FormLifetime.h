#pragma once
// The life of one window as the game's windows lead it: loaded (placed from the settings file),
// shown, hidden, unloaded (its place written back unless it is minimised).
//
// Places are twips (Twips.h). The window is the outer widget: a top-level window (its frame
// position and its inner size) or the QMdiSubWindow of a child window (its rectangle in the
// main window's client area).

#include <cstdint>
#include <memory>

#include "model/PrivateProfile.h"

class QWidget;

namespace vasq::qtkit {

// The settings keys of a window's left, top, width and height; a key left null is not used.
struct GeometryKeys {
    const model::Settings::IntKey* Left = nullptr;
    const model::Settings::IntKey* Top = nullptr;
    const model::Settings::IntKey* Width = nullptr;
    const model::Settings::IntKey* Height = nullptr;
};

// A length of the settings file in twips; a value far beyond any screen reads as the key's
// default, so that no sum of lengths overflows.
std::int32_t ReadTwips(const model::Settings::IntKey& key);

class FormLifetime {
public:
    // read: the keys the load step places the window from; write: the keys the unload step
    // writes. They differ for windows that keep a measure they never read back.
    FormLifetime(QWidget& window, GeometryKeys read, GeometryKeys write);
    ~FormLifetime();
    FormLifetime(const FormLifetime&) = delete;
    FormLifetime& operator=(const FormLifetime&) = delete;

    // Places the window from its read keys (ReadTwips); a measure without a key keeps its
    // current value. The window stays hidden. A top-level window is kept on its screen, frame included: the frame
    // is estimated until the window is shown, and once its own frame is known the window is
    // kept on screen again.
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
    // Moves and shrinks the window into the area it can be seen in, when that area is known.
    void KeepVisible();

private:
    class FrameWatch;

    // A measure as the load step read it and the pixels it became.
    struct AsRead {
        std::int32_t twips = 0;
        std::int32_t pixels = 0;
    };
    enum Measure { kLeft, kTop, kWidth, kHeight, kMeasures };

    std::int32_t Pixels(Measure measure) const;
    std::int32_t TwipsToWrite(Measure measure) const;

    QWidget& window_;
    GeometryKeys read_;
    GeometryKeys write_;
    bool loaded_ = false;
    AsRead loadedAs_[kMeasures];
    // A loaded top-level window whose own frame is not known yet.
    std::unique_ptr<FrameWatch> frameWatch_;
};

}  // namespace vasq::qtkit
