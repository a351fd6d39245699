#include "ui/IconLoad.h"

#include <algorithm>

#include <QMdiSubWindow>
#include <QString>

#include "platform/IconFile.h"
#include "platform/ProgramFolder.h"
#include "ui/PictureBox.h"
#include "ui/Random.h"

// The icons are compiled into this static library; the linker keeps them only when they are
// registered by name.
static void RegisterIconResources() { Q_INIT_RESOURCE(icons); }

namespace vasq::ui {

namespace {

QIcon ResourceIcon(const QString& name) {
    static const bool registered = (RegisterIconResources(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/icons/") + name);
}

}  // namespace

std::int32_t RandomIndex(double r, std::int32_t count) {
    // r is below 1, so the product is below count; the bound only guards against rounding.
    return std::clamp(static_cast<std::int32_t>(r * count), 0, count - 1);
}

QIcon WindowIcon(std::int32_t number) {
    if (number < kFirstWindowIcon || number >= kFirstWindowIcon + kWindowIconCount) return {};
    return ResourceIcon(QStringLiteral("%1.png").arg(number));
}

QIcon MainWindowIcon() { return ResourceIcon(QStringLiteral("main.png")); }

std::int16_t SetFormIcon(QWidget& Form, std::int16_t IconNumber) {
    if (IconNumber == -1) {
        IconNumber = static_cast<std::int16_t>(RandomIndex(Rnd(), kWindowIconCount));
    }
    if (IconNumber < 0 || IconNumber >= kWindowIconCount) return -1;
    const QIcon icon = WindowIcon(kFirstWindowIcon + IconNumber);
    Form.setWindowIcon(icon);
    // A child window's frame takes the icon only when the window is put into it.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(Form.parentWidget())) frame->setWindowIcon(icon);
    return IconNumber;
}

std::int16_t DrawRandomLibraryIcon(PictureBox& Picture) {
    const auto library = platform::ResolveProgramPath(kIconLibraryName);
    Randomize();
    const double r = Rnd();
    return library ? DrawLibraryIcon(Picture, *library, r) : 0;
}

std::int16_t DrawLibraryIcon(PictureBox& Picture, const std::filesystem::path& library, double r) {
    const auto bytes = platform::ReadWholeFile(library);
    if (!bytes) return 0;
    const std::int32_t count = platform::IconFileCount(*bytes);
    if (count == 0) return 0;
    const auto icon = platform::DecodeIconFileEntry(*bytes, RandomIndex(r, count));
    if (!icon) return 0;
    const QColor background = Picture.palette().color(QPalette::Window);
    platform::Raster canvas(icon->image.Width(), icon->image.Height(), background.rgb() & 0xFFFFFF);
    platform::DrawIcon(canvas, 0, 0, *icon);
    Picture.SetPicture(canvas);
    return 1;
}

}  // namespace vasq::ui
