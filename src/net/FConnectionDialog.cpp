#include "net/FConnectionDialog.h"

#include <algorithm>

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "net/ClientTexts.h"
#include "qtkit/QtText.h"
#include "qtkit/Twips.h"

namespace vasq::net {

using qtkit::FromQt;
using qtkit::ToQt;
using qtkit::TwipsToPixels;

namespace {

QRect Twips(int left, int top, int width, int height) {
    return qtkit::PixelRect({left, top, width, height});
}

// The text boxes ask for the platform's gothic font, which the set-up provides as IPAGothic.
QFont GothicFont() {
    static const QString kGothic = QStringLiteral("ＭＳ ゴシック");
    if (QFont::substitute(kGothic) == kGothic) {
        QFont::insertSubstitution(kGothic, QStringLiteral("IPAGothic"));
    }
    QFont font(kGothic);
    font.setPointSize(9);
    return font;
}

QLabel* AddLabel(QWidget* parent, const char* text, QRect at) {
    auto* label = new QLabel(ToQt(text), parent);
    // The place is the layout's; the size grows to the text where this font is wider, so that
    // no caption is cut.
    const QSize hint = label->sizeHint();
    label->setGeometry(at.left(), at.top(), std::max(at.width(), hint.width()),
                       std::max(at.height(), hint.height()));
    return label;
}

QLineEdit* AddTextBox(QWidget* parent, const char* name, QRect at) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(ToQt(name));
    box->setFont(GothicFont());
    box->setGeometry(at);
    return box;
}

// Room in pixels between a caption and its box; and what a title bar needs beside its title
// (icon, close box, margins) for the title to be read whole.
constexpr int kCaptionGap = 6;
constexpr int kTitleBarChrome = 120;

}  // namespace

FConnectionDialog::FConnectionDialog(board::HostServices& host, QWidget* owner)
    : QDialog(owner), host_(host) {
    setWindowTitle(ToQt(Texts::kDialogCaption));
    const QSize laidOut(TwipsToPixels(3135), TwipsToPixels(1815));
    QLabel* labels[] = {AddLabel(this, Texts::kServerIP, Twips(105, 200, 705, 180)),
                        AddLabel(this, Texts::kServerPort, Twips(105, 540, 870, 180)),
                        AddLabel(this, Texts::kYourHN, Twips(105, 915, 645, 180))};
    labels[0]->setObjectName("Label1");
    labels[1]->setObjectName("Label3");
    labels[2]->setObjectName("Label2");
    text1_ = AddTextBox(this, "Text1", Twips(1020, 100, 2000, 300));
    text3_ = AddTextBox(this, "Text3", Twips(1020, 480, 2000, 300));
    text2_ = AddTextBox(this, "Text2", Twips(1020, 855, 2000, 300));
    auto* ok = new QPushButton(ToQt(Texts::kOK), this);
    ok->setObjectName("Command1");
    ok->setGeometry(Twips(900, 1335, 1000, 400));
    ok->setDefault(true);
    auto* cancel = new QPushButton(ToQt(Texts::kCancel), this);
    cancel->setObjectName("Command2");
    cancel->setGeometry(Twips(2000, 1335, 1000, 400));

    // Where this font's captions are wider than the layout's, the boxes move right to leave a
    // gap after the widest caption, and the dialog widens by as much, and further so that its
    // title reads whole; the buttons keep their distance from the right edge.
    int boxLeft = text1_->x();
    for (const QLabel* label : labels) {
        boxLeft = std::max(boxLeft, label->geometry().right() + 1 + kCaptionGap);
    }
    const int shift = boxLeft - text1_->x();
    for (QLineEdit* box : {text1_, text3_, text2_}) box->move(box->x() + shift, box->y());
    const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarChrome;
    const int width = std::max({laidOut.width() + shift, titleWidth});
    for (QPushButton* button : {ok, cancel}) button->move(button->x() + width - laidOut.width(), button->y());
    setFixedSize(width, laidOut.height());
    connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

std::int32_t FConnectionDialog::ModalDialogShow(TCLIENT_INFO& TCI) {
    record_ = &TCI;
    result_ = 0;
    text1_->setText(QString::fromStdString(TCI.RemoteIP));
    text3_->setText(QString::number(TCI.RemotePort));
    text2_->setText(QString::fromStdString(TCI.HandleName));
    exec();
    record_ = nullptr;
    return result_;
}

void FConnectionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (OnShown) {
        QTimer::singleShot(0, this, [this] {
            if (OnShown) OnShown(*this);
        });
    }
}

void FConnectionDialog::Command1_Click() {
    if (record_ == nullptr) return;
    const std::optional<std::int32_t> port = ReadPortText(FromQt(text3_->text().trimmed()));
    if (!port) {
        board::MsgBoxRequest box;
        box.prompt = Texts::kBadPort;
        box.title = Texts::kDialogCaption;
        host_.MsgBox(box);
        text3_->setFocus();
        return;
    }
    const std::string handleName = FromQt(text2_->text());
    if (const std::optional<std::string> fault = HandleNameFault(handleName)) {
        board::MsgBoxRequest box;
        box.prompt = *fault;
        box.title = Texts::kDialogCaption;
        host_.MsgBox(box);
        text2_->setFocus();
        return;
    }
    record_->RemoteIP = FromQt(text1_->text());
    record_->RemotePort = *port;
    record_->HandleName = handleName;
    result_ = 1;
    accept();
}

void FConnectionDialog::Command2_Click() {
    result_ = 2;
    reject();
}

}  // namespace vasq::net
