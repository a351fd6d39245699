// Cuts the program's icons out of the unit strips: every unit picture of AllUnit0.bmp goes into
// the icon library assets/Vasq_Unit.icl, the first 64 also become the window icons 101 to 164
// (src/ui/icons/NNN.png, listed in src/ui/icons.qrc), and the first army's Master becomes the
// main window's icon (src/ui/icons/main.png). A strip holds 32 x 32 cells: row 0 the pictures on
// white, row 1 their masks (white where the picture is opaque); a cell whose mask is empty holds
// no picture and is skipped.
//
// usage: iconcut REPOSITORY_FOLDER

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "platform/IconFile.h"
#include "platform/ProgramFolder.h"

namespace {

using vasq::platform::Icon;
using vasq::platform::Raster;

constexpr int kCell = 32;
constexpr int kWindowIcons = 64;
constexpr int kFirstWindowIcon = 101;
constexpr std::uint32_t kWhite = 0xFFFFFF;

std::optional<Raster> ReadStrip(const std::filesystem::path& file) {
    // The strips are stored as plain 24-bit bitmaps.
    const auto bytes = vasq::platform::ReadWholeFile(file);
    auto strip = bytes ? vasq::platform::DecodeBmp24(*bytes) : std::nullopt;
    if (!strip) {
        std::fprintf(stderr, "iconcut: %s is not readable as a plain 24-bit bitmap\n", file.c_str());
    } else if (strip->Height() != 2 * kCell || strip->Width() % kCell != 0) {
        std::fprintf(stderr, "iconcut: %s is not a strip of 32 x 32 cells\n", file.c_str());
        strip.reset();
    }
    return strip;
}

// Cell of a strip as an icon: the picture where the mask is set, black elsewhere, so that
// drawing it (beneath AND mask, XOR picture) leaves what lies beneath untouched there.
std::optional<Icon> CellIcon(const Raster& strip, int cell) {
    Icon icon{Raster(kCell, kCell, 0), Raster(kCell, kCell, kWhite)};
    bool drawn = false;
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            if (strip.At(cell * kCell + x, kCell + y) != kWhite) continue;
            icon.image.Set(x, y, strip.At(cell * kCell + x, y));
            icon.mask.Set(x, y, 0);
            drawn = true;
        }
    }
    if (!drawn) return std::nullopt;
    return icon;
}

QImage Png(const Icon& icon) {
    QImage image(kCell, kCell, QImage::Format_ARGB32);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const bool opaque = icon.mask.At(x, y) == 0;
            image.setPixel(x, y, opaque ? 0xFF000000u | icon.image.At(x, y) : 0u);
        }
    }
    return image;
}

bool Save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "iconcut: cannot write %s\n", qPrintable(path));
    return false;
}

bool WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    if (vasq::platform::WriteFileAtomically(file, bytes)) return true;
    std::fprintf(stderr, "iconcut: cannot write %s\n", file.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconcut REPOSITORY_FOLDER\n");
        return 2;
    }
    const std::filesystem::path repository(argv[1]);
    const auto units = ReadStrip(repository / "assets" / "AllUnit0.bmp");
    const auto masters = ReadStrip(repository / "assets" / "AllMaster0.bmp");
    if (!units || !masters) return 1;

    std::vector<Icon> library;
    for (int cell = 0; cell < units->Width() / kCell; ++cell) {
        if (auto icon = CellIcon(*units, cell)) library.push_back(std::move(*icon));
    }
    const auto master = CellIcon(*masters, 0);
    if (library.size() < kWindowIcons || !master) {
        std::fprintf(stderr, "iconcut: the strips hold %zu unit pictures and %s Master; %d and one are needed\n",
                     library.size(), master ? "a" : "no", kWindowIcons);
        return 1;
    }

    const QString icons = QString::fromStdString((repository / "src" / "ui" / "icons").string());
    if (!QDir().mkpath(icons)) {
        std::fprintf(stderr, "iconcut: cannot make %s\n", qPrintable(icons));
        return 1;
    }
    std::string qrc = "<RCC>\n    <qresource prefix=\"/\">\n";
    for (int n = 0; n < kWindowIcons; ++n) {
        const QString name = QStringLiteral("icons/%1.png").arg(kFirstWindowIcon + n);
        if (!Save(Png(library[n]), icons + QStringLiteral("/%1.png").arg(kFirstWindowIcon + n))) return 1;
        qrc += "        <file>" + name.toStdString() + "</file>\n";
    }
    if (!Save(Png(*master), icons + QStringLiteral("/main.png"))) return 1;
    qrc += "        <file>icons/main.png</file>\n    </qresource>\n</RCC>\n";

    const bool ok = WriteFile(repository / "src" / "ui" / "icons.qrc", qrc) &&
                    WriteFile(repository / "assets" / "Vasq_Unit.icl", vasq::platform::EncodeIconFile(library));
    if (ok) std::printf("iconcut: %d window icons, the main window's icon, a library of %zu icons\n",
                        kWindowIcons, library.size());
    return ok ? 0 : 1;
}
