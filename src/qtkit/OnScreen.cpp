#include "qtkit/OnScreen.h"

#include <algorithm>

#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace vasq::qtkit {

namespace {

QMargins OwnFrame(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The frame of the last shown window asked about; null before the first.
QMargins& LastFrameSeen() {
    static QMargins frame;
    return frame;
}

// Where a window is on the screen: a top-level window with its frame, a child window (of the
// main window's area) as the rectangle it covers.
QRect ScreenRect(const QWidget& window) {
    if (window.isWindow()) return window.frameGeometry();
    return {window.mapToGlobal(QPoint(0, 0)), window.size()};
}

}  // namespace

void CentreOver(QWidget& window, const QWidget& over) {
    QRect placed = window.frameGeometry();
    placed.moveCenter(ScreenRect(over).center());
    if (const QScreen* screen = over.screen()) placed = KeepInside(placed, screen->availableGeometry());
    window.move(placed.topLeft());
}

QRect KeepInside(const QRect& rect, const QRect& area) {
    const int width = std::min(rect.width(), area.width());
    const int height = std::min(rect.height(), area.height());
    const int left = std::clamp(rect.x(), area.x(), area.x() + area.width() - width);
    const int top = std::clamp(rect.y(), area.y(), area.y() + area.height() - height);
    return QRect(left, top, width, height);
}

QRect KeepOnScreen(const QRect& area, const QRect& client, const QMargins& frame) {
    return KeepInside(client.marginsAdded(frame), area).marginsRemoved(frame);
}

bool FrameKnown(const QWidget& window) {
    // Right after it is shown the window manager may not have framed it yet.
    return window.isWindow() && window.isVisible() && !OwnFrame(window).isNull();
}

QMargins WindowFrame(const QWidget& window) {
    if (!window.isWindow() || window.windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
    if (FrameKnown(window)) {
        LastFrameSeen() = OwnFrame(window);
        return LastFrameSeen();
    }
    if (!LastFrameSeen().isNull()) return LastFrameSeen();
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(border, title + border, border, border);
}

}  // namespace vasq::qtkit
