#pragma once
// A picture box that shows a Raster from the board: a framed box whose inner drawing area is
// sized exactly, whatever border the style draws.

#include <QFrame>
#include <QImage>
#include <QRect>

#include "platform/Raster.h"

namespace vasq::ui {

// The area of the raster as an opaque image (the raster holds 0x00RRGGBB); clipped to the raster.
QImage RasterImage(const platform::Raster& raster, const QRect& area);

class PictureBox : public QFrame {
    Q_OBJECT

public:
    PictureBox(QWidget* parent, QColor background);

    // Sizes the box so that its inner area is width x height pixels.
    void SetInnerSize(int width, int height);
    // Shows a copy of the picture at the inner area's top-left corner.
    void SetPicture(const platform::Raster& picture);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

}  // namespace vasq::ui
