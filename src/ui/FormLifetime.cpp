#include "ui/FormLifetime.h"

#include <QWidget>

namespace vasq::ui {

namespace Settings = model::Settings;

std::int32_t TwipsToPixels(std::int32_t twips) {
    const std::int32_t half = kTwipsPerPixel / 2;
    return twips >= 0 ? (twips + half) / kTwipsPerPixel : -((-twips + half) / kTwipsPerPixel);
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
}

void FormLifetime::Show() { window_.show(); }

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
