#include "ui/IconLoad.h"

#include <algorithm>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QPainter>
#include <QString>

#include "platform/IconFile.h"
#include "platform/ProgramFolder.h"
#include "ui/PictureBox.h"
#include "ui/QtPictureLoader.h"
#include "ui/Random.h"

// The icons are compiled into this static library; the linker keeps them only when they are
// registered by name.
static void RegisterIconResources() { Q_INIT_RESOURCE(icons); }

namespace vasq::ui {

namespace {

// Qt's icon reader reads every depth but applies the mask only to 1-, 4- and 8-bit pictures: it
// is applied here to every picture without an alpha channel (a 32-bit picture carries its own).
void ApplyMask(QImage& icon, const platform::IconMask& mask) {
    if (mask.bitCount == 32 || mask.mask.Width() != icon.width() || mask.mask.Height() != icon.height()) return;
    for (int y = 0; y < icon.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < icon.width(); ++x) row[x] = mask.mask.At(x, y) != 0 ? 0 : row[x] | 0xFF000000u;
    }
}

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
    QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    const std::int32_t count = reader.imageCount();
    if (count <= 0) return 0;
    const std::int32_t index = RandomIndex(r, count);
    if (!reader.jumpToImage(index)) return 0;
    QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull()) return 0;
    if (const auto mask = platform::IconFileMask(*bytes, index)) ApplyMask(icon, *mask);
    QImage canvas(icon.size(), QImage::Format_RGB32);
    canvas.fill(Picture.palette().color(QPalette::Window));
    QPainter(&canvas).drawImage(0, 0, icon);
    Picture.SetPicture(ui::RasterFromImage(canvas));
    return 1;
}

}  // namespace vasq::ui
