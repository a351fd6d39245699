/*
 * Shows one combat at a time as a picture above a text log, inside an MDI frame that this class
 * deletes itself. The board draws into picture_ and then calls CombatPictureChanged, sends the log
 * through SetResultText and fills the list through AddCombatCaption. Picking an entry changes
 * nothing yet: the button runs DataRefresh, which passes the caption to the signal and then to the
 * board. The event filter on the frame limits its size, while resizeEvent lays out the controls
 * inside it. placeStored_ and placed_ decide whether Show picks a first place and whether the
 * destructor calls Unload.
 */
#include "ui/frmCombatResult.h"

#include <string_view>

#include <QCloseEvent>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "board/SpriteMap.h"
#include "qtkit/QtText.h"
#include "qtkit/Twips.h"
#include "ui/BoardLink.h"
#include "ui/IconLoad.h"
#include "ui/PictureBox.h"
#include "ui/frmFieldStatusForm.h"
#include "ui/frmMain.h"
#include "ui/frmMapForm.h"

namespace vasq::ui {

using qtkit::ToQt;
using qtkit::TwipsToPixels;

namespace {

constexpr char kCaption[] = "戦闘結果表示";
constexpr char kSelectCombatTip[] = "過去の戦闘を選択できます";
constexpr char kChangeCaption[] = "表示";
constexpr char kCloseCaption[] = "閉じる";

// Twips, converted where the controls are sized: at 15 twips to the pixel the list is 193 pixels
// wide and a button 57.
constexpr std::int32_t kSelectCombatWidthTwips = 2895;
constexpr std::int32_t kButtonWidthTwips = 855;
// The log starts this far below the picture; the window keeps this much room below it.
constexpr int kLogGap = 5;
constexpr int kRoomBelowPicture = 60;
// Inner height when the window first opens: the picture, a log of a dozen lines, the list.
constexpr int kInitialInnerHeight = 420;

namespace Settings = model::Settings;

// The window's place is kept like the map window's (see PlaceBesideTheMap for its first place).
const qtkit::GeometryKeys kGeometry{&Settings::CombatLeft, &Settings::CombatTop, nullptr, &Settings::CombatHeight};

}  // namespace

// The controls come first, then the frame around them, then the stored geometry over the default
// one. CombatPictureChanged needs picCombatField_, and lifetime_ needs frame_, so neither step can
// move up.
frmCombatResult::frmCombatResult(frmMain& main, BoardLink& link) : main_(main), link_(link) {
    SetFormIcon(*this, -1);
    setWindowTitle(ToQt(kCaption));

    picCombatField_ = new QLabel(this);
    picCombatField_->setObjectName(QStringLiteral("picCombatField"));
    picCombatField_->setFrameShape(QFrame::NoFrame);
    picCombatField_->setGeometry(0, 0, kPictureWidth, kPictureHeight);
    picCombatField_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    rtbResultMsg_ = new QTextEdit(this);
    rtbResultMsg_->setObjectName(QStringLiteral("rtbResultMsg"));
    // The log is read, never typed into; the mouse and the keyboard still select and copy.
    rtbResultMsg_->setReadOnly(true);
    // Must follow setReadOnly, which sets the interaction flags itself and would drop the keyboard
    // selection.
    rtbResultMsg_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    rtbResultMsg_->setLineWrapMode(QTextEdit::WidgetWidth);

    cmbSelectCombat_ = new QComboBox(this);
    cmbSelectCombat_->setObjectName(QStringLiteral("cmbSelectCombat"));
    cmbSelectCombat_->setToolTip(ToQt(kSelectCombatTip));
    cmbSelectCombat_->setFixedWidth(TwipsToPixels(kSelectCombatWidthTwips));

    cmdChange_ = new QPushButton(ToQt(kChangeCaption), this);
    cmdChange_->setObjectName(QStringLiteral("cmdChange"));
    cmdClose_ = new QPushButton(ToQt(kCloseCaption), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    // The bottom row takes the list's natural height for all three controls, because Form_Resize
    // places the whole row from the height of cmdClose_ alone.
    const int buttonHeight = cmbSelectCombat_->sizeHint().height();
    for (QPushButton* button : {cmdChange_, cmdClose_}) {
        button->setFixedSize(TwipsToPixels(kButtonWidthTwips), buttonHeight);
    }
    cmbSelectCombat_->setFixedHeight(buttonHeight);
    connect(cmdChange_, &QPushButton::clicked, this, [this] { DataRefresh(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { Hide(); });

    CombatPictureChanged();

    // From here on showing, hiding and moving go through frame_; this widget is only its content.
    frame_ = main.AddChildForm(this);
    frame_->installEventFilter(this);
    // Its content keeps the picture's width, so the window is not maximised: no maximise box.
    frame_->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    const QMargins border = frame_->contentsMargins();
    // The default place and size, which Load may replace. The width is picture plus borders and
    // has no settings key: kGeometry holds a null pointer there.
    frame_->setGeometry(0, 0, kPictureWidth + border.left() + border.right(),
                        kInitialInnerHeight + border.top() + border.bottom());
    lifetime_.emplace(*frame_, kGeometry, kGeometry);
    lifetime_->Load();
    // Read as text because a number could not tell a stored 0 from a missing entry. An empty
    // result counts as no stored place and lets the first Show choose one.
    placeStored_ = !Settings::Read(Settings::TextKey{Settings::CombatLeft.Section, Settings::CombatLeft.Key, ""}).empty();
    // Qt holds back the resize event of a hidden widget until it is shown, so the controls get
    // their first places here.
    Form_Resize();
}

frmCombatResult::~frmCombatResult() {
    // A window never shown has no place of its own to keep.
    if (lifetime_ && placed_) lifetime_->Unload();
    // The frame would delete its content as a child, and that content is this object, already
    // being destroyed. Taking the widget out first prevents a double delete; removing the filter
    // keeps late frame events from reaching it.
    if (frame_) {
        frame_->removeEventFilter(this);
        frame_->setWidget(nullptr);
        delete frame_;
    }
}

// Copies the whole raster into the label. Drawing into CombatPicture() stays invisible until this
// is called.
void frmCombatResult::CombatPictureChanged() {
    picCombatField_->setPixmap(QPixmap::fromImage(RasterImage(picture_, QRect(0, 0, picture_.Width(), picture_.Height()))));
}

void frmCombatResult::SetResultText(const std::string& text) {
    rtbResultMsg_->setPlainText(qtkit::ToQtLines(text));
    // A new log is read from its first line, with nothing selected.
    QTextCursor start = rtbResultMsg_->textCursor();
    start.movePosition(QTextCursor::Start);
    rtbResultMsg_->setTextCursor(start);
    rtbResultMsg_->verticalScrollBar()->setValue(0);
    rtbResultMsg_->horizontalScrollBar()->setValue(0);
}

void frmCombatResult::AddCombatCaption(const std::string& caption) {
    cmbSelectCombat_->addItem(ToQt(caption));
}

std::int32_t frmCombatResult::CombatCaptionCount() const { return cmbSelectCombat_->count(); }

// An index out of range gives an empty string. That includes -1, the combo box's index when
// nothing is selected, so DataRefresh can pass currentIndex on unchecked.
std::string frmCombatResult::CombatCaption(std::int32_t index) const {
    if (index < 0 || index >= cmbSelectCombat_->count()) return {};
    return cmbSelectCombat_->itemText(index).toStdString();
}

// Accepts -1 to clear the selection; with three entries -1 to 2 are valid and anything else is
// ignored. It raises no ChangeResult and leaves lastReported_ as it was.
void frmCombatResult::SelectCombatCaption(std::int32_t index) {
    if (index < -1 || index >= cmbSelectCombat_->count()) return;
    cmbSelectCombat_->setCurrentIndex(index);
}

// Only the first Show may choose a place, and only when none was stored; later ones leave the
// window where the user put it.
void frmCombatResult::Show() {
    if (!placed_ && !placeStored_) PlaceBesideTheMap();
    placed_ = true;
    lifetime_->Show();
}

void frmCombatResult::PlaceBesideTheMap() {
    const frmMapForm* map = main_.findChild<frmMapForm*>();
    // Without a map window the frame keeps the place it got in the constructor.
    if (!map || !map->Frame()) return;
    const QRect mapPlace = map->Frame()->geometry();
    int left = mapPlace.right() + 1;
    // The field status window stands right of the map; beside it too when the area has room.
    const frmFieldStatusForm* status = main_.findChild<frmFieldStatusForm*>();
    const QWidget* area = frame_->parentWidget();
    if (status && status->Frame() && area) {
        const int besideStatus = status->Frame()->geometry().right() + 1;
        // QRect::right() is the last column inside, hence the + 1 above. With a map over columns 0
        // to 599 and a status window over 600 to 871, left goes from 600 to 872, provided a frame
        // 400 wide finds an area of at least 1272.
        if (besideStatus > left && besideStatus + frame_->width() <= area->width()) left = besideStatus;
    }
    frame_->move(left, mapPlace.top());
}

void frmCombatResult::Hide() { frame_->hide(); }

// Asks whether the frame would show if the main window did, so a hidden main window does not make
// this false.
bool frmCombatResult::Visible() const { return frame_->isVisibleTo(&main_); }

// A hidden window is raised in the stacking order but neither shown nor activated.
void frmCombatResult::BringToFront() {
    frame_->raise();
    if (Visible()) main_.MdiArea()->setActiveSubWindow(frame_);
}

std::int32_t frmCombatResult::DataRefresh() {
    const std::int32_t current = cmbSelectCombat_->currentIndex();
    // Compares positions, not captions. Choosing entry 2 reports it and returns 1; pressing the
    // button again returns 0. The initial -1 means that an empty selection is not reported at the
    // start.
    if (current == lastReported_) return 0;
    // Stored before the listeners run, so that a DataRefresh called from one of them returns 0
    // instead of reporting the same entry again.
    lastReported_ = current;
    const std::string name = CombatCaption(current);
    emit ChangeResult(name);
    if (link_.board) link_.board->frmShowCombat_ChangeResult(name);
    return 1;
}

void frmCombatResult::KeepFrameSize() {
    // A minimised or maximised frame has a size of its own that must not be forced back.
    if (frame_->isMinimized() || frame_->isMaximized()) return;
    const QMargins border = frame_->contentsMargins();
    const int width = kPictureWidth + border.left() + border.right();
    const int lowest = kPictureHeight + kRoomBelowPicture + border.top() + border.bottom();
    // The resize raises another Resize event and so comes back here through eventFilter; this test
    // then finds the size right and ends the loop.
    if (frame_->width() != width || frame_->height() < lowest) {
        frame_->resize(width, std::max(frame_->height(), lowest));
    }
}

void frmCombatResult::Form_Resize() {
    const int innerWidth = width();
    const int innerHeight = height();
    // Laid out from the bottom up: the row sits one pixel above the lower edge and the log gets
    // what is left. With an inner height of 420, buttons 24 high and a picture 200 high, top is
    // 395 and the log runs from 205 for 189 pixels.
    const int top = innerHeight - cmdClose_->height() - 1;
    cmdClose_->move(innerWidth - cmdClose_->width() - 1, top);
    cmdChange_->move(cmdClose_->x() - cmdChange_->width() - 1, top);
    cmbSelectCombat_->move(1, top);
    const int logTop = kPictureHeight + kLogGap;
    // The lower bound of 0 keeps a very low window from giving the log a negative height.
    rtbResultMsg_->setGeometry(0, logTop, kPictureWidth + 1, std::max(0, top - 1 - logTop));
}

bool frmCombatResult::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_ && event->type() == QEvent::Resize) KeepFrameSize();
    // Maximised another way (the area maximising the window the user turns to), it goes back.
    if (watched == frame_ && event->type() == QEvent::WindowStateChange && frame_->isMaximized()) {
        // Queued, because the frame is still handling its state change at this point. With frame_
        // as context, Qt drops the call if the frame is deleted first.
        QMetaObject::invokeMethod(frame_, [frame = frame_] { frame->showNormal(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void frmCombatResult::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmCombatResult::closeEvent(QCloseEvent* event) {
    // The user's close box only hides the window; it closes for good with the main window.
    if (!main_.Closing()) {
        // A QMdiSubWindow closes only if its content accepts, so refusing here keeps the frame
        // alive too.
        event->ignore();
        frame_->hide();
        return;
    }
    event->accept();
}

}  // namespace vasq::ui
