#include "ui/frmSplash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "qtkit/Twips.h"
#include "ui/IconLoad.h"

// A static library's resources are registered by hand, outside any namespace.
static void RegisterSplashResource() { Q_INIT_RESOURCE(splash); }

namespace vasq::ui {

using qtkit::TwipsToPixels;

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
    // Drawn once by tools/make-splash.sh and stored with the program: showing it needs neither
    // fonts nor path drawing at start-up.
    static const bool registered = (RegisterSplashResource(), true);
    (void)registered;
    return QPixmap(QStringLiteral(":/splash.bmp"));
}

}  // namespace vasq::ui
