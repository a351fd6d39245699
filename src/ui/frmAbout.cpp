/*
 * Shows a modal window with an icon, the title, the version and the contact addresses. The
 * constructor creates and places the controls, then calls Form_Load, which fills in the remaining
 * texts and shifts the contact values clear of their captions. A click on the home page label
 * arrives through eventFilter and opens the address with the desktop's handler. ShowModal is the
 * whole life of a window, from construction to closing.
 */
#include "ui/frmAbout.h"

#include <algorithm>
#include <cstdio>

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "qtkit/Twips.h"
#include "ui/FixedChildForm.h"
#include "ui/IconLoad.h"
#include "ui/PictureBox.h"

namespace vasq::ui {

using qtkit::TwipsRect;
using qtkit::TwipsToPixels;

namespace {

namespace text {
constexpr char Caption[] = "バージョン情報 (Vasq)";
constexpr char Title[] = "Vasq";
constexpr char VersionPrefix[] = "バージョン ";
constexpr char Contacts[] = "連絡先";
constexpr char HomePageTitle[] = "HomePage:";
constexpr char MailTitle[] = "E-mail:";
constexpr char Ok[] = "OK";
constexpr char HomePage[] = "https://vasq.example.org/";
constexpr char Mail[] = "vasq@example.org";
}  // namespace text

// Left, top, width and height in twips, 1440 to the inch: at 96 dpi 15 twips make a pixel, so the
// icon's 540 are 36 pixels.
constexpr TwipsRect kIcon{240, 240, 540, 540};
constexpr TwipsRect kTitle{1050, 240, 4092, 480};
constexpr TwipsRect kVersion{1050, 720, 4095, 225};
constexpr TwipsRect kFrame{960, 1080, 4455, 975};
// Inside the frame.
constexpr TwipsRect kHomePageTitle{120, 240, 855, 255};
// Only a starting place: Form_Load fits the size to the text and may move the label right.
constexpr TwipsRect kHomePage{1080, 240, 780, 180};
constexpr TwipsRect kMailTitle{120, 600, 855, 255};
constexpr TwipsRect kMail{1080, 600, 3135, 255};
constexpr TwipsRect kOk{3960, 2160, 1467, 345};

void Place(QWidget* control, const char* name, TwipsRect at) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(qtkit::PixelRect(at));
}

// Only the caption passed here is measured. Labels created empty keep the layout's width at this
// point, and text set later does not widen them by itself.
QLabel* AddLabel(QWidget* parent, const char* name, const char* caption, TwipsRect at) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    Place(label, name, at);
    // Our interface font runs a little wider than the one the window was laid out for; a
    // caption keeps its last letters rather than the layout's width.
    if (label->sizeHint().width() > label->width()) {
        label->resize(label->sizeHint().width(), label->height());
    }
    return label;
}

}  // namespace

// Minor and revision are padded to two digits and joined without a point: 1, 2, 3 gives "1.0203".
std::string AboutVersionText(std::int32_t major, std::int32_t minor, std::int32_t revision) {
    char number[48];
    std::snprintf(number, sizeof number, "%d.%02d%02d", static_cast<int>(major),
                  static_cast<int>(minor), static_cast<int>(revision));
    return std::string(text::VersionPrefix) + number;
}

// CustomizeWindowHint turns off Qt's default title bar hints, so the window gets just the ones
// named here.
frmAbout::frmAbout(QWidget& owner)
    : QDialog(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QString::fromUtf8(text::Caption));
    setFixedSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));
    setModal(true);

    picIcon_ = new PictureBox(this, palette().color(QPalette::Base));
    Place(picIcon_, "picIcon", kIcon);
    lblTitle_ = AddLabel(this, "lblTitle", "", kTitle);
    lblVersion_ = AddLabel(this, "lblVersion", "", kVersion);

    Frame1_ = new QGroupBox(QString::fromUtf8(text::Contacts), this);
    Place(Frame1_, "Frame1", kFrame);
    lblHPtitle_ = AddLabel(Frame1_, "lblHPtitle", text::HomePageTitle, kHomePageTitle);
    lblHPaddress_ = AddLabel(Frame1_, "lblHPaddress", "", kHomePage);
    // palette() and font() hand out values to copy, so the changed copies must be set back on the
    // label to show.
    QPalette link = lblHPaddress_->palette();
    link.setColor(QPalette::WindowText, Qt::blue);
    lblHPaddress_->setPalette(link);
    QFont underlined = lblHPaddress_->font();
    underlined.setUnderline(true);
    lblHPaddress_->setFont(underlined);
    // QLabel has no clicked signal, so the dialog watches the label's events itself.
    lblHPaddress_->installEventFilter(this);
    Label1_ = AddLabel(Frame1_, "Label1", text::MailTitle, kMailTitle);
    Label2_ = AddLabel(Frame1_, "Label2", text::Mail, kMail);

    cmdOK_ = new QPushButton(QString::fromUtf8(text::Ok), this);
    Place(cmdOK_, "cmdOK", kOk);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // Must come last, as it uses the labels and the picture box created above.
    Form_Load();
}

// exec() runs its own event loop and returns once the dialog closes, so the dialog can live on the
// stack.
void frmAbout::ShowModal(QWidget& owner) {
    frmAbout about(owner);
    about.exec();
}

void frmAbout::Form_Load() {
    SetFormIcon(*this, -1);
    lblVersion_->setText(QString::fromStdString(
        AboutVersionText(kVersionMajor, kVersionMinor, kVersionRevision)));
    lblTitle_->setText(QString::fromUtf8(text::Title));
    DrawRandomLibraryIcon(*picIcon_);
    lblHPaddress_->setText(QString::fromUtf8(text::HomePage));
    // The link label is as large as its text, so only a click on the address opens it.
    lblHPaddress_->adjustSize();
    // A caption that grew to its text would run into its value: the values move right, leaving
    // a space's gap after the wider caption.
    const int gap = lblHPtitle_->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2;
    // right() is the last pixel inside a label, hence the + 1. With the wider caption ending at 70
    // and a gap of 8, the values start at 79, unless the home page label already lies further
    // right.
    const int valuesLeft = std::max(lblHPaddress_->x(), std::max(lblHPtitle_->geometry().right(),
                                                                Label1_->geometry().right()) + 1 + gap);
    for (QLabel* value : {lblHPaddress_, Label2_}) {
        const int shift = valuesLeft - value->x();
        // Values only ever move right; one already far enough stays where the layout put it.
        if (shift <= 0) continue;
        value->move(valuesLeft, value->y());
        // The mail label gives up the width it was shifted by, which keeps its right edge in place
        // unless its text needs more room.
        if (value == Label2_) value->resize(std::max(value->sizeHint().width(), value->width() - shift), value->height());
    }
}

void frmAbout::lblHPaddress_Click() {
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(text::HomePage)));
}

// Closing the dialog ends the exec() in ShowModal.
void frmAbout::cmdOK_Click() { close(); }

// Qt sends the release to the label where the button went down, even when the pointer has since
// left it. The rect test therefore lets the user drag off the address to cancel. A click that
// opens the address is consumed; other events go on to QDialog.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblHPaddress_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            lblHPaddress_->rect().contains(mouse->position().toPoint())) {
            lblHPaddress_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vasq::ui
