#pragma once
// The map window: a viewport (picAllImage) holding the map picture (picMapBackground) that shows
// the board's picture, and two scroll bars that move the picture inside the viewport. The mouse
// events of the map picture go to the board, in pixels of the picture.

#include <cstdint>
#include <optional>
#include <string>

#include <QWidget>

#include "board/Ports.h"
#include "ui/BoardLink.h"
#include "qtkit/FormLifetime.h"

class QMdiSubWindow;
class QScrollBar;

namespace vasq::ui {

class frmMain;

// The map picture. It keeps a reference to the board's picture, which the board keeps alive for
// as long as its map window exists, and paints only the parts that are exposed or changed.
class MapPicture : public QWidget {
    Q_OBJECT

public:
    MapPicture(QWidget* parent, BoardLink& link);

    void Resized(const platform::Raster& picture);
    void Changed(const platform::Raster& picture, const board::PixelRect& area);
    const platform::Raster* Shown() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    BoardLink& link_;
    const platform::Raster* picture_ = nullptr;
};

class frmMapForm : public QWidget, public board::MapViewPort {
    Q_OBJECT

public:
    static constexpr int kSmallStep = 33;

    // Loads the window as a hidden child of the main window, placed from the settings file.
    frmMapForm(frmMain& main, BoardLink& link);
    // Unloads it: the place is written back unless the window is minimised.
    ~frmMapForm() override;

    void SetCaption(const std::string& caption) override;
    void Show() override;
    void Hide() override;
    bool Visible() const override;
    void BringToFront() override;
    bool Minimized() const override;
    std::int32_t Left() const override;
    std::int32_t Top() const override;
    std::int32_t Width() const override;
    std::int32_t Height() const override;

    void PictureResized(const platform::Raster& picture) override;
    void PictureChanged(const platform::Raster& picture, const board::PixelRect& area) override;
    void SetMousePointer(board::MousePointer pointer) override;

    std::int32_t ViewportWidth() const override;
    std::int32_t ViewportHeight() const override;
    void SetHorizontalScroll(std::int16_t value) override;
    void SetVerticalScroll(std::int16_t value) override;

    void PopupMenu(board::MenuItem menu) override;

    QMdiSubWindow* Frame() const { return frame_; }
    QWidget* picAllImage() const { return picAllImage_; }
    MapPicture* picMapBackground() const { return picMapBackground_; }
    QScrollBar* hscMapScroll() const { return hscMapScroll_; }
    QScrollBar* vscMapScroll() const { return vscMapScroll_; }

signals:
    // The user closed the window and it hid itself.
    void FormHide();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void SetScrollRanges();
    void SetScrollVisibility();

    frmMain& main_;
    QWidget* picAllImage_ = nullptr;
    MapPicture* picMapBackground_ = nullptr;
    QScrollBar* hscMapScroll_ = nullptr;
    QScrollBar* vscMapScroll_ = nullptr;
    QMdiSubWindow* frame_ = nullptr;
    std::optional<qtkit::FormLifetime> lifetime_;
};

}  // namespace vasq::ui
