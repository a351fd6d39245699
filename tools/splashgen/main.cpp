// Draws the splash picture and writes it as src/ui/splash.bmp, which the game shows as it is.
// Not part of the game's build: run tools/make-splash.sh.

#include <cmath>
#include <cstdio>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "ui/InterfaceFonts.h"

namespace {

using namespace vasq::ui;

constexpr int kPictureWidth = 207;
constexpr int kPictureHeight = 215;

// One hex cell of the picture, pointy side up as on the map.
QPainterPath Hex(QPointF centre, double radius) {
    QPainterPath path;
    for (int corner = 0; corner < 6; ++corner) {
        const double angle = (60.0 * corner - 90.0) * 3.14159265358979 / 180.0;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle));
        if (corner == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

QPixmap Picture() {
    QPixmap picture(kPictureWidth, kPictureHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, kPictureHeight);
    sky.setColorAt(0.0, QColor(16, 24, 64));
    sky.setColorAt(1.0, QColor(48, 16, 40));
    painter.fillRect(picture.rect(), sky);

    // A field of hex cells with the four armies' colours at its corners.
    const double radius = 15.0;
    const double stepX = radius * 1.7320508;
    const double stepY = radius * 1.5;
    const QColor armies[] = {QColor(64, 96, 255), QColor(255, 64, 64), QColor(240, 208, 48),
                             QColor(64, 200, 96)};
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 8; ++column) {
            const QPointF centre(column * stepX + (row % 2 ? stepX / 2 : 0.0), 120 + row * stepY);
            const int corner = (row < 2 ? 0 : 2) + (column < 4 ? 0 : 1);
            const bool armyCell = (row == 1 || row == 3) && (column == 1 || column == 6);
            painter.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
            painter.setBrush(armyCell ? armies[corner] : QColor(255, 255, 255, 18));
            painter.drawPath(Hex(centre, radius - 1.0));
        }
    }

    QFont title(kPGothicFamily);
    title.setPixelSize(52);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(0, 0, 0, 140));
    painter.drawText(QRect(3, 23, kPictureWidth, 80), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Vasq"));
    painter.setPen(QColor(250, 236, 190));
    painter.drawText(QRect(0, 20, kPictureWidth, 80), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Vasq"));
    return picture;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: splashgen <output.bmp>\n");
        return 2;
    }
    InstallInterfaceFonts();
    // A 24-bit picture, as the splash window's is.
    const QImage image = Picture().toImage().convertToFormat(QImage::Format_RGB888);
    return image.save(QString::fromLocal8Bit(argv[1]), "BMP") ? 0 : 1;
}
