#pragma once
// The splash window shown while the program starts: no frame, the splash picture over its whole
// client area, centred on the screen.

#include <QPixmap>
#include <QWidget>

namespace vasq::ui {

class frmSplash : public QWidget {
    Q_OBJECT

public:
    // Client area 3090 x 3210 twips.
    static constexpr int kClientWidthTwips = 3090;
    static constexpr int kClientHeightTwips = 3210;
    // The picture is one pixel wider and higher than the client area and is cut at its edge.
    static constexpr int kPictureWidth = 207;
    static constexpr int kPictureHeight = 215;

    frmSplash();

    // Shows the window without waiting and has it painted at once.
    void ShowNow();

    // The splash picture of the program.
    static QPixmap Picture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace vasq::ui
