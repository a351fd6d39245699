/*
 * Copies raster pixels into a QImage and paints it inside a sunken frame. SetPicture replaces the
 * stored copy and requests a repaint. paintEvent draws the frame first, then the picture clipped
 * to the inner area, so a large picture cannot cover the border.
 */
#include "ui/PictureBox.h"

#include <QPainter>

namespace vasq::ui {

QImage RasterImage(const platform::Raster& raster, const QRect& area) {
    const QRect clipped = area & QRect(0, 0, raster.Width(), raster.Height());
    if (clipped.isEmpty()) return {};
    QImage image(clipped.size(), QImage::Format_RGB32);
    const std::uint32_t* pixels = raster.Pixels().data();
    for (int y = 0; y < clipped.height(); ++y) {
        // Rows lie Width() pixels apart: for a raster 100 wide and an area at (5, 2), row 1 starts
        // at (2 + 1) * 100 + 5 = 305.
        const std::uint32_t* from =
            pixels + static_cast<std::size_t>(clipped.y() + y) * static_cast<std::size_t>(raster.Width()) +
            clipped.x();
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < clipped.width(); ++x) to[x] = 0xFF000000u | from[x];
    }
    return image;
}

PictureBox::PictureBox(QWidget* parent, QColor background) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
}

void PictureBox::SetInnerSize(int width, int height) {
    const QRect inner = contentsRect();
    // Outer less inner size is the frame's share, which is added to the size asked for.
    setFixedSize(this->width() - inner.width() + width, this->height() - inner.height() + height);
}

void PictureBox::SetPicture(const platform::Raster& picture) {
    picture_ = RasterImage(picture, QRect(0, 0, picture.Width(), picture.Height()));
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    painter.drawImage(contentsRect().topLeft(), picture_);
}

}  // namespace vasq::ui
