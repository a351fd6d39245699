#include "ui/FixedChildForm.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include "qtkit/QtText.h"
#include "qtkit/Twips.h"
#include "ui/frmMain.h"

namespace vasq::ui {

using qtkit::TwipsToPixels;

void SetControlText(QWidget* control, const std::string& text) {
    // A label or box that already shows the text is left alone: setting it again would lay it
    // out and repaint it for nothing (the field status window is filled after every command).
    const QString shown = QString::fromStdString(text);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text() != shown) label->setText(shown);
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        if (box->text() != shown) box->setText(shown);
        box->setCursorPosition(0);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) {
        lines->setPlainText(qtkit::ToQtLines(text));
    }
}

std::string ControlText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) return qtkit::FromQt(label->text());
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) return qtkit::FromQt(box->text());
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(control)) {
        return qtkit::FromQtLines(lines->toPlainText());
    }
    return {};
}

void SetFont(QWidget* control, double points, bool bold) {
    QFont font = control->font();
    if (points > 0) font.setPointSizeF(points);
    font.setBold(bold);
    control->setFont(font);
}

FixedChildForm::FixedChildForm(frmMain& main, const char* name, const char* caption,
                               TwipsRect client)
    : main_(main) {
    setObjectName(QString::fromUtf8(name));
    setWindowTitle(QString::fromUtf8(caption));
    setFixedSize(TwipsToPixels(client.width), TwipsToPixels(client.height));
}

FixedChildForm::~FixedChildForm() {
    // The frame belongs to the main window's area; it goes with the window, which leaves it first.
    frame_->setWidget(nullptr);
    delete frame_;
}

void FixedChildForm::Attach() {
    for (QWidget* control : findChildren<QWidget*>()) DiscardKeys(control);
    installEventFilter(this);
    frame_ = main_.AddChildForm(this);
    frame_->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FitFrame();
}

void FixedChildForm::DiscardKeys(QWidget* control) { control->installEventFilter(this); }

void FixedChildForm::SetClientHeight(std::int32_t twips) {
    setFixedHeight(TwipsToPixels(twips));
    FitFrame();
}

void FixedChildForm::FitFrame() {
    if (!frame_) return;
    const QMargins margins = frame_->contentsMargins();
    frame_->setFixedSize(width() + margins.left() + margins.right(),
                         height() + margins.top() + margins.bottom());
}

void FixedChildForm::ShowForm() {
    // A close box closes the window inside the frame as well as the frame.
    show();
    frame_->show();
}

void FixedChildForm::HideForm() { frame_->hide(); }

bool FixedChildForm::FormVisible() const { return !frame_->isHidden() && !isHidden(); }

void FixedChildForm::MoveForm(std::int32_t left, std::int32_t top) {
    frame_->move(TwipsToPixels(left), TwipsToPixels(top));
}

void FixedChildForm::Place(QWidget* control, TwipsRect at) { control->setGeometry(qtkit::PixelRect(at)); }

QLabel* FixedChildForm::AddLabel(const char* name, const char* text, TwipsRect at,
                                 Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(alignment | Qt::AlignTop);
    label->setGeometry(qtkit::PixelRect(at));
    return label;
}

QLineEdit* FixedChildForm::AddTextBox(const char* name, const char* text, TwipsRect at,
                                      Qt::Alignment alignment) {
    auto* box = new QLineEdit(QString::fromUtf8(text), this);
    box->setObjectName(QString::fromUtf8(name));
    box->setReadOnly(true);
    box->setAlignment(alignment | Qt::AlignVCenter);
    box->setGeometry(qtkit::PixelRect(at));
    box->setCursorPosition(0);
    return box;
}

QPlainTextEdit* FixedChildForm::AddMultiLineBox(const char* name, TwipsRect at) {
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(QString::fromUtf8(name));
    box->setReadOnly(true);
    box->setGeometry(qtkit::PixelRect(at));
    return box;
}

void FixedChildForm::AddLine(const char* name, std::int32_t left, std::int32_t right,
                             std::int32_t top) {
    auto* line = new QFrame(this);
    line->setObjectName(QString::fromUtf8(name));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(TwipsToPixels(left), TwipsToPixels(top) - 1,
                      TwipsToPixels(right) - TwipsToPixels(left), 2);
}

bool FixedChildForm::eventFilter(QObject* watched, QEvent* event) {
    // Shortcuts of the main window's menus still act: they arrive as shortcut events first. A
    // read-only box would claim the keys it knows (Ctrl+A selects all) before the menus see them;
    // it is not asked, since it takes no key anyway.
    switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod: return true;
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vasq::ui
