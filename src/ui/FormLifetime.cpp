/*
 * Takes a window through load, show, hide and unload, with its place stored in twips while the
 * widget works in pixels. Load applies the read keys and remembers what each measure became; the
 * getters and Unload go through TwipsToWrite, which relies on that memory. KeepVisible pulls the
 * window into its screen or its parent's area, called by Load for a top-level window and by Show
 * for a child. Unload writes at most once per Load, and not while the window is minimised.
 */
#include "ui/FormLifetime.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vasq::ui {

namespace Settings = model::Settings;

// Half a pixel is added to the magnitude before the truncating division and the sign is put back
// after: 22 gives 1, 23 gives 2, -23 gives -2.
std::int32_t TwipsToPixels(std::int32_t twips) {
    const std::int32_t half = kTwipsPerPixel / 2;
    return twips >= 0 ? (twips + half) / kTwipsPerPixel : -((-twips + half) / kTwipsPerPixel);
}

// The size is cut first, which keeps the upper bound of each clamp from falling below the lower
// one. In an area 1920 wide from 0, a window 400 wide at x 1800 lands at 1520.
QRect KeepInside(const QRect& window, const QRect& area) {
    const int width = std::min(window.width(), area.width());
    const int height = std::min(window.height(), area.height());
    const int left = std::clamp(window.x(), area.x(), area.x() + area.width() - width);
    const int top = std::clamp(window.y(), area.y(), area.y() + area.height() - height);
    return QRect(left, top, width, height);
}

FormLifetime::FormLifetime(QWidget& window, GeometryKeys read, GeometryKeys write)
    : window_(window), read_(read), write_(write) {}

std::int32_t FormLifetime::Pixels(Measure measure) const {
    switch (measure) {
        case kLeft: return window_.x();
        case kTop: return window_.y();
        case kWidth: return window_.width();
        case kHeight: return window_.height();
        case kMeasures: break;
    }
    return 0;
}

std::int32_t FormLifetime::TwipsToWrite(Measure measure) const {
    const std::int32_t pixels = Pixels(measure);
    const AsRead& loaded = loadedAs_[measure];
    // 1000 twips become 67 pixels, which would convert back to 1005; while the window still
    // measures 67, the stored 1000 is returned.
    return pixels == loaded.pixels ? loaded.twips : PixelsToTwips(pixels);
}

void FormLifetime::Load() {
    const Settings::IntKey* keys[kMeasures] = {read_.Left, read_.Top, read_.Width, read_.Height};
    std::int32_t twips[kMeasures];
    for (int m = 0; m < kMeasures; ++m) {
        twips[m] = keys[m] ? Settings::Read(*keys[m]) : PixelsToTwips(Pixels(Measure(m)));
    }
    Move(twips[kLeft], twips[kTop]);
    Resize(twips[kWidth], twips[kHeight]);
    for (int m = 0; m < kMeasures; ++m) loadedAs_[m] = {twips[m], Pixels(Measure(m))};
    loaded_ = true;
    // A place stored on a larger screen, or while maximised, would reopen partly out of sight;
    // the place it is moved to is what the unload step writes.
    if (window_.isWindow()) KeepVisible();
}

void FormLifetime::Show() {
    if (!window_.isWindow()) KeepVisible();
    window_.show();
}

void FormLifetime::KeepVisible() {
    QRect area;
    if (window_.isWindow()) {
        // The window's centre decides the screen; the primary screen stands in when the centre
        // lies on none.
        const QScreen* screen = QGuiApplication::screenAt(window_.geometry().center());
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) area = screen->availableGeometry();
    } else if (const QWidget* parent = window_.parentWidget(); parent && parent->isVisible()) {
        area = parent->rect();
    }
    if (area.isEmpty()) return;
    // The frame of a top-level window is known only once it has been shown; its place is the
    // frame's corner and its size the inner one.
    const QSize frame = window_.frameGeometry().size() - window_.size();
    const QRect kept = KeepInside(QRect(window_.pos(), window_.size() + frame), area);
    if (kept.topLeft() != window_.pos()) window_.move(kept.topLeft());
    // The frame was counted in to fit the area and comes off again here: with 16 pixels of frame
    // in an area 1920 wide, the inner width is at most 1904.
    const QSize inner = kept.size() - frame;
    if (inner != window_.size()) window_.resize(inner);
}

void FormLifetime::Hide() { window_.hide(); }

void FormLifetime::Unload() {
    if (!loaded_) return;
    loaded_ = false;
    if (Minimized()) return;
    const Settings::IntKey* keys[kMeasures] = {write_.Left, write_.Top, write_.Width,
                                               write_.Height};
    std::vector<Settings::IntValue> geometry;  // one rewrite of the settings file
    for (int m = 0; m < kMeasures; ++m) {
        if (keys[m]) {
            geometry.push_back({*keys[m], model::PrivateProfile::TwipsText(TwipsToWrite(Measure(m)))});
        }
    }
    Settings::Write(geometry);
}

bool FormLifetime::Visible() const { return window_.isVisible(); }

bool FormLifetime::Minimized() const { return window_.isMinimized(); }

// The getters share the unload step's conversion, so while the pixels match the load they report
// the twips Load applied, not a rounded value.
std::int32_t FormLifetime::Left() const { return TwipsToWrite(kLeft); }
std::int32_t FormLifetime::Top() const { return TwipsToWrite(kTop); }
std::int32_t FormLifetime::Width() const { return TwipsToWrite(kWidth); }
std::int32_t FormLifetime::Height() const { return TwipsToWrite(kHeight); }

void FormLifetime::Move(std::int32_t left, std::int32_t top) {
    window_.move(TwipsToPixels(left), TwipsToPixels(top));
}

void FormLifetime::Resize(std::int32_t width, std::int32_t height) {
    window_.resize(TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace vasq::ui
