/*
 * Shows the board's picture in an MDI child window, scrolls it and passes the mouse on to the
 * board. Pictures arrive through PictureResized and PictureChanged, which hand them to the
 * MapPicture; a new size also renews the scroll ranges. Scrolling moves the whole MapPicture
 * widget behind the viewport, so mouse positions need no offset before they go out through the
 * shared BoardLink, whose board may be null. Showing, hiding and measuring concern the surrounding
 * frame rather than the form inside it, so the frame must exist from FormLifetime's Load to its
 * Unload.
 */
#include "ui/frmMapForm.h"

#include <algorithm>
#include <limits>

#include <QCloseEvent>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "board/SpriteMap.h"
#include "model/UnitData.h"
#include "qtkit/FormLifetime.h"
#include "ui/IconLoad.h"
#include "ui/PictureBox.h"
#include "ui/frmMain.h"

namespace vasq::ui {

using qtkit::GeometryKeys;

namespace {

namespace Settings = model::Settings;

constexpr char kFormCaption[] = "MapForm";

// There is no key for the top edge: the window always opens at the top of the client area.
const GeometryKeys kGeometry{&Settings::MapLeft, nullptr, &Settings::MapWidth,
                             &Settings::MapHeight};

// Scroll ranges and steps are 16-bit; a larger value is held at the limit.
int Clamp16(double value) {
    // The value is made a whole number before it is clamped: 40000 gives 32767, while 120 stays
    // 120.
    return std::clamp(model::RoundHalfEven(value),
                      static_cast<std::int32_t>(std::numeric_limits<std::int16_t>::min()),
                      static_cast<std::int32_t>(std::numeric_limits<std::int16_t>::max()));
}

// The board's button numbers: 1 left, 2 right, 4 middle; 0 for a button it does not know.
std::int16_t ButtonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

std::int16_t ButtonsHeld(Qt::MouseButtons buttons) {
    // The button numbers are separate bits, so left and right held together give 1 | 2 = 3, and no
    // button gives 0.
    std::int16_t held = 0;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (buttons & button) held = static_cast<std::int16_t>(held | ButtonNumber(button));
    }
    return held;
}

// 1 shift, 2 control, 4 alt.
std::int16_t ShiftState(Qt::KeyboardModifiers modifiers) {
    std::int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

}  // namespace

// --- The map picture ---

MapPicture::MapPicture(QWidget* parent, BoardLink& link) : QWidget(parent), link_(link) {
    setObjectName(QStringLiteral("picMapBackground"));
    // Without tracking, Qt sends moves only while a button is down, and the board would miss plain
    // hovering.
    setMouseTracking(true);
    // Qt then skips clearing the background, so paintEvent has to cover every exposed pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(0, 0);
}

void MapPicture::Resized(const platform::Raster& picture) {
    // The widget takes exactly the picture's size; the scroll ranges and the mouse positions both
    // count on that. The explicit update is needed because a new picture of the same size causes
    // no resize.
    picture_ = &picture;
    resize(picture.Width(), picture.Height());
    update();
}

void MapPicture::Changed(const platform::Raster& picture, const board::PixelRect& area) {
    // The widget keeps its size here, so a picture of another size has to come through Resized.
    picture_ = &picture;
    update(QRect(area.x, area.y, area.width, area.height));
}

void MapPicture::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Before the first picture this rectangle is empty, and exposed areas are just filled with the
    // window colour.
    const QRect whole = picture_ ? QRect(0, 0, picture_->Width(), picture_->Height()) : QRect();
    for (const QRect& area : event->region()) {
        // The part of the area that the picture covers. With a picture 80 pixels wide and an area
        // 100 wide from x 0, shown is 80 wide: the whole area is filled first, then the picture is
        // drawn over it.
        const QRect shown = area & whole;
        if (shown != area) painter.fillRect(area, palette().color(QPalette::Window));
        if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), RasterImage(*picture_, shown));
    }
}

void MapPicture::mouseReleaseEvent(QMouseEvent* event) {
    const std::int16_t button = ButtonNumber(event->button());
    if (button == 0 || !link_.board) return;
    // The position is relative to this widget, which the scroll bars move: scrolled right by 33, a
    // click 10 pixels into the viewport arrives as x 43.
    const QPointF at = event->position();
    link_.board->picMapDisplay_MouseUp(button, ShiftState(event->modifiers()),
                                       static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void MapPicture::mouseMoveEvent(QMouseEvent* event) {
    if (!link_.board) return;
    const QPointF at = event->position();
    // Unlike a release, which names one button, a move passes the mask of all known buttons held,
    // 0 while hovering.
    link_.board->picMapDisplay_MouseMove(ButtonsHeld(event->buttons()),
                                         ShiftState(event->modifiers()),
                                         static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void MapPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button double-clicks; the right one pops menus up.
    if (event->button() != Qt::LeftButton || !link_.board) return;
    link_.board->picMapDisplay_DblClick();
}

// --- The window ---

frmMapForm::frmMapForm(frmMain& main, BoardLink& link) : main_(main) {
    SetFormIcon(*this, -1);
    setObjectName(QStringLiteral("frmMapForm"));
    setWindowTitle(QString::fromUtf8(kFormCaption));
    picAllImage_ = new QWidget(this);
    picAllImage_->setObjectName(QStringLiteral("picAllImage"));
    // The picture is a child of the viewport, not of the form, so that the viewport clips whatever
    // is larger than itself.
    picMapBackground_ = new MapPicture(picAllImage_, link);
    hscMapScroll_ = new QScrollBar(Qt::Horizontal, this);
    hscMapScroll_->setObjectName(QStringLiteral("hscMapScroll"));
    vscMapScroll_ = new QScrollBar(Qt::Vertical, this);
    vscMapScroll_->setObjectName(QStringLiteral("vscMapScroll"));
    hscMapScroll_->setSingleStep(kSmallStep);
    vscMapScroll_->setSingleStep(kSmallStep);
    // A scroll value of 33 puts the picture at x -33. Each bar changes its own axis and keeps the
    // other.
    connect(hscMapScroll_, &QScrollBar::valueChanged, this,
            [this](int value) { picMapBackground_->move(-value, picMapBackground_->y()); });
    connect(vscMapScroll_, &QScrollBar::valueChanged, this,
            [this](int value) { picMapBackground_->move(picMapBackground_->x(), -value); });
    Layout();

    frame_ = main_.AddChildForm(this);
    // The close box belongs to the frame, so its Close event is seen only by filtering the frame's
    // events.
    frame_->installEventFilter(this);
    lifetime_.emplace(*frame_, kGeometry, kGeometry);
    // kGeometry has no top edge to restore, so it is set here.
    frame_->move(frame_->x(), 0);
    lifetime_->Load();
}

frmMapForm::~frmMapForm() {
    // Unload needs the frame alive, so it comes before the frame is taken apart.
    lifetime_->Unload();
    // The frame belongs to the main window's area; it goes with the window, which leaves it first.
    frame_->removeEventFilter(this);
    // A frame deletes the widget it holds. Taking this form out first keeps the delete below from
    // destroying it a second time.
    frame_->setWidget(nullptr);
    delete frame_;
}

void frmMapForm::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
    frame_->setWindowTitle(windowTitle());
}

void frmMapForm::Show() {
    show();
    lifetime_->Show();
}

void frmMapForm::Hide() { lifetime_->Hide(); }

// This asks whether the frame was hidden, not whether it can be seen now, so a minimised frame
// counts as visible.
bool frmMapForm::Visible() const { return !frame_->isHidden(); }

void frmMapForm::BringToFront() {
    frame_->raise();
    if (Visible()) main_.MdiArea()->setActiveSubWindow(frame_);
}

bool frmMapForm::Minimized() const { return lifetime_->Minimized(); }

std::int32_t frmMapForm::Left() const { return lifetime_->Left(); }
std::int32_t frmMapForm::Top() const { return lifetime_->Top(); }
std::int32_t frmMapForm::Width() const { return lifetime_->Width(); }
std::int32_t frmMapForm::Height() const { return lifetime_->Height(); }

void frmMapForm::PictureResized(const platform::Raster& picture) {
    // The picture must take its new size first, because the scroll ranges are worked out from the
    // widget's size.
    picMapBackground_->Resized(picture);
    SetScrollRanges();
    // Also here, not only at the next resize: a new map larger than the viewport must be
    // scrollable at once.
    SetScrollVisibility();
}

void frmMapForm::PictureChanged(const platform::Raster& picture, const board::PixelRect& area) {
    picMapBackground_->Changed(picture, area);
}

void frmMapForm::SetMousePointer(board::MousePointer pointer) {
    if (pointer == board::MousePointer::Hourglass) {
        picMapBackground_->setCursor(Qt::WaitCursor);
    } else {
        // Any other pointer falls back to the cursor inherited from the parent widget.
        picMapBackground_->unsetCursor();
    }
}

std::int32_t frmMapForm::ViewportWidth() const { return picAllImage_->width(); }
std::int32_t frmMapForm::ViewportHeight() const { return picAllImage_->height(); }

// Qt holds the value within the bar's range, and the valueChanged connection then moves the
// picture.
void frmMapForm::SetHorizontalScroll(std::int16_t value) { hscMapScroll_->setValue(value); }
void frmMapForm::SetVerticalScroll(std::int16_t value) { vscMapScroll_->setValue(value); }

void frmMapForm::PopupMenu(board::MenuItem menu) {
    // Only these two menus pop up; for another item, or a menu the main window does not find,
    // nothing happens.
    const char* name = menu == board::MenuItem::mnuGame  ? "mnuGame"
                       : menu == board::MenuItem::mnuOpe ? "mnuOpe"
                                                         : nullptr;
    if (QMenu* popup = name ? main_.Menu(name) : nullptr) popup->exec(QCursor::pos());
}

void frmMapForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // frame_ is still null while the constructor runs. A minimised frame is left alone, since
    // Layout would throw away the scroll position.
    if (frame_ && frame_->isMinimized()) return;
    Layout();
}

bool frmMapForm::eventFilter(QObject* watched, QEvent* event) {
    // The user's close box only hides the window; the main window closing closes it for good.
    if (watched == frame_ && event->type() == QEvent::Close && !main_.Closing()) {
        // Ignoring the event marks the close as refused, and returning true keeps it from the
        // frame's own handling.
        event->ignore();
        frame_->hide();
        emit FormHide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMapForm::Layout() {
    // The size hints hold even for a hidden bar.
    const int barWidth = vscMapScroll_->sizeHint().width();
    const int barHeight = hscMapScroll_->sizeHint().height();
    // The room of both scroll bars is kept whether they show or not.
    picAllImage_->setGeometry(0, 0, std::max(0, width() - barWidth),
                              std::max(0, height() - barHeight));
    // The picture goes back to its top-left corner, and the scroll bars with it.
    picMapBackground_->move(0, 0);
    hscMapScroll_->setGeometry(0, picAllImage_->height(), picAllImage_->width(), barHeight);
    vscMapScroll_->setGeometry(picAllImage_->width(), 0, barWidth, picAllImage_->height());
    SetScrollRanges();
    hscMapScroll_->setValue(0);
    vscMapScroll_->setValue(0);
    SetScrollVisibility();
}

void frmMapForm::SetScrollRanges() {
    // For a picture 1000 wide in a viewport 600 wide, the range is 0 to 400 and the page step 500.
    const int pictureWidth = picMapBackground_->width();
    const int pictureHeight = picMapBackground_->height();
    // A picture no larger than the viewport leaves nothing to scroll.
    hscMapScroll_->setRange(0, std::max(0, Clamp16(pictureWidth - picAllImage_->width())));
    vscMapScroll_->setRange(0, std::max(0, Clamp16(pictureHeight - picAllImage_->height())));
    hscMapScroll_->setPageStep(Clamp16(pictureWidth / 2.0));
    vscMapScroll_->setPageStep(Clamp16(pictureHeight / 2.0));
}

void frmMapForm::SetScrollVisibility() {
    // A picture of exactly the viewport's size needs no bar, which agrees with its range of 0 to
    // 0.
    hscMapScroll_->setVisible(picMapBackground_->width() > picAllImage_->width());
    vscMapScroll_->setVisible(picMapBackground_->height() > picAllImage_->height());
}

}  // namespace vasq::ui
