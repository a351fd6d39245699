/*
 * Places a window from its settings keys and writes the place back on unload, converting between
 * stored twips and the widget's pixels. Load records each measure as read and as the pixels it
 * became; the getters and Unload compare against that record through TwipsToWrite. KeepVisible
 * corrects a place that lies out of sight, called by Load for a top-level window and by Show for a
 * child. While a top-level window's frame is only estimated, a FrameWatch filters its events to
 * repeat the correction with the real frame.
 */
#include "qtkit/FormLifetime.h"

#include <vector>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "qtkit/OnScreen.h"
#include "qtkit/Twips.h"

namespace vasq::qtkit {

namespace Settings = model::Settings;

// Waits for the window manager to frame a top-level window, then keeps it on screen again
// with its own frame in place of the estimate.
class FormLifetime::FrameWatch : public QObject {
public:
    explicit FrameWatch(FormLifetime& lifetime) : lifetime_(lifetime) {
        lifetime_.window_.installEventFilter(this);
    }
    // Touches the window, so the window must still exist when the watch goes, whether in Unload or
    // with the FormLifetime.
    ~FrameWatch() override { lifetime_.window_.removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) return false;
        if (!FrameKnown(lifetime_.window_)) return false;
        lifetime_.KeepVisible();
        lifetime_.frameWatch_.reset();  // destroys this watch: nothing may follow
        return false;
    }

private:
    FormLifetime& lifetime_;
};

FormLifetime::FormLifetime(QWidget& window, GeometryKeys read, GeometryKeys write)
    : window_(window), read_(read), write_(write) {}

// Defined here because the unique_ptr member needs the complete FrameWatch to destroy it, and the
// header only declares that class.
FormLifetime::~FormLifetime() = default;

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

// Rounding to pixels loses twips: 100 becomes 7 pixels, which would convert back to 105. While the
// window still measures 7 pixels, the 100 is returned instead.
std::int32_t FormLifetime::TwipsToWrite(Measure measure) const {
    const std::int32_t pixels = Pixels(measure);
    const AsRead& loaded = loadedAs_[measure];
    return pixels == loaded.pixels ? loaded.twips : PixelsToTwips(pixels);
}

std::int32_t ReadTwips(const Settings::IntKey& key) {
    constexpr std::int32_t kLimit = 1'000'000;
    const std::int32_t twips = Settings::Read(key);
    return twips < -kLimit || twips > kLimit ? key.Default : twips;
}

void FormLifetime::Load() {
    const Settings::IntKey* keys[kMeasures] = {read_.Left, read_.Top, read_.Width, read_.Height};
    std::int32_t twips[kMeasures];
    for (int m = 0; m < kMeasures; ++m) {
        twips[m] = keys[m] ? ReadTwips(*keys[m]) : PixelsToTwips(Pixels(Measure(m)));
    }
    Move(twips[kLeft], twips[kTop]);
    Resize(twips[kWidth], twips[kHeight]);
    // Read back from the window after the resize, so a size the widget itself limits still counts
    // as unchanged, and before KeepVisible, so a correction counts as a change.
    for (int m = 0; m < kMeasures; ++m) loadedAs_[m] = {twips[m], Pixels(Measure(m))};
    loaded_ = true;
    // The place it is moved to is what the unload step writes.
    if (window_.isWindow()) {
        KeepVisible();
        if (!FrameKnown(window_)) frameWatch_ = std::make_unique<FrameWatch>(*this);
    }
}

void FormLifetime::Show() {
    if (!window_.isWindow()) KeepVisible();
    window_.show();
}

void FormLifetime::KeepVisible() {
    QRect area;
    QMargins frame;
    if (window_.isWindow()) {
        const QScreen* screen = QGuiApplication::screenAt(window_.geometry().center());
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) area = screen->availableGeometry();
        frame = WindowFrame(window_);
    } else if (const QWidget* parent = window_.parentWidget(); parent && parent->isVisible()) {
        // Child positions are relative to the parent, so its own rect is the area; under a hidden
        // parent the area stays empty and nothing moves.
        area = parent->rect();
    }
    if (area.isEmpty()) return;
    // A top-level window's place is its frame's corner and its size the inner one.
    const QPoint toClient(frame.left(), frame.top());
    // In an area 1920 wide from 0, a window at x 1500 with an inner width of 800 and 8-pixel side
    // frames is 816 wide outside, so it moves to 1104.
    const QRect kept = KeepOnScreen(area, QRect(window_.pos() + toClient, window_.size()), frame);
    if (kept.topLeft() - toClient != window_.pos()) window_.move(kept.topLeft() - toClient);
    if (kept.size() != window_.size()) window_.resize(kept.size());
}

void FormLifetime::Hide() { window_.hide(); }

void FormLifetime::Unload() {
    if (!loaded_) return;
    // Cleared before the minimised check, so unloading a minimised window also uses up the load
    // and a later call writes nothing.
    loaded_ = false;
    frameWatch_.reset();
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

}  // namespace vasq::qtkit
