#include "ui/frmSplash.h"

#include <cmath>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "ui/FormLifetime.h"
#include "ui/IconLoad.h"
#include "ui/InterfaceFonts.h"

namespace vasq::ui {

namespace {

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

}  // namespace

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(Picture()) {
    SetFormIcon(*this, -1);
    setFixedSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void frmSplash::ShowNow() {
    show();
    repaint();
    QCoreApplication::processEvents();
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

QPixmap frmSplash::Picture() {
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

}  // namespace vasq::ui
