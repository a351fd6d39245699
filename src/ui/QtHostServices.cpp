#include "ui/QtHostServices.h"
#include "qtkit/OnScreen.h"
#include "qtkit/QtText.h"

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>


namespace vasq::ui {

using qtkit::ToQt;

using board::MsgAnswer;
using board::MsgButtons;
using board::MsgIcon;

namespace {

// Button captions of the Japanese platform.
constexpr char kOkCaption[] = "OK";
constexpr char kCancelCaption[] = "キャンセル";
constexpr char kYesCaption[] = "はい(&Y)";
constexpr char kNoCaption[] = "いいえ(&N)";
// What a message box needs beside its text, in pixels: icon, margins and frame.
constexpr int kBoxChromeWidth = 120;
constexpr char kFileMissingTitle[] = "エラー発生";


// A dialog that opens centred over the window that asked for it, once it has its size (a
// message box takes its size as it is shown); the platform would centre it over the top-level
// window or the screen. Parented to that window's top-level window, over which it is modal.
template <class Dialog>
class OverWindow : public Dialog {
public:
    template <class... Args>
    explicit OverWindow(QWidget* asking, Args&&... args)
        : Dialog(asking ? asking->window() : nullptr, std::forward<Args>(args)...), asking_(asking) {}

protected:
    void showEvent(QShowEvent* event) override {
        Dialog::showEvent(event);
        if (asking_) qtkit::CentreOver(*this, *asking_);
    }

private:
    QPointer<QWidget> asking_;
};

// The common file dialog. With mustExist, a name that names no file is refused with a box while
// the dialog stays open for another; a name typed without extension has the default one added.
class FileDialog : public OverWindow<QFileDialog> {
public:
    FileDialog(QWidget* asking, const QString& caption, const QString& folder, bool mustExist)
        : OverWindow<QFileDialog>(asking, caption, folder), mustExist_(mustExist) {}

    void accept() override {
        const QString chosen = selectedFiles().value(0);
        if (mustExist_ && !chosen.isEmpty() && !QFileInfo::exists(chosen)) {
            board::MsgBoxRequest box;
            box.prompt = std::string(kFileMissingText) + "\r\n" + QFileInfo(chosen).fileName().toStdString();
            box.icon = board::MsgIcon::Critical;
            box.title = kFileMissingTitle;
            MakeMessageBox(box, this)->exec();
            return;
        }
        QFileDialog::accept();
    }

private:
    bool mustExist_;
};

// Whether the widget is the window or lies inside a window owned by it.
bool OwnedBy(const QWidget& widget, const QWidget& window) {
    for (const QWidget* w = &widget; w; w = w->parentWidget()) {
        if (w->window() == &window) return true;
    }
    return false;
}

// A box without a title carries the program's.
QString TitleOr(const std::string& title) {
    return title.empty() ? QCoreApplication::applicationName() : ToQt(title);
}

QMessageBox::Icon QtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSet {
    QList<QMessageBox::StandardButton> order;  // as the platform counts them for the default
    QMessageBox::StandardButton escape;
};

ButtonSet ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OKCancel:
            return {{QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel};
        case MsgButtons::YesNoCancel:
            return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel};
        case MsgButtons::YesNo: return {{QMessageBox::Yes, QMessageBox::No}, QMessageBox::NoButton};
        case MsgButtons::OKOnly: break;
    }
    return {{QMessageBox::Ok}, QMessageBox::Ok};
}

const char* CaptionOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Cancel: return kCancelCaption;
        case QMessageBox::Yes: return kYesCaption;
        case QMessageBox::No: return kNoCaption;
        default: return kOkCaption;
    }
}

// A box wraps a line wider than half the screen at any character, which splits Japanese words;
// its text is given room for its widest line instead, as far as the screen has room, so that
// lines break where the text breaks them.
void KeepLinesWhole(QMessageBox& dialog) {
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return;
    label->ensurePolished();
    int widest = 0;
    for (QString line : dialog.text().split(u'\n')) {
        line.remove(u'\r');
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    }
    const QScreen* screen = dialog.screen();
    // The icon, the margins and the frame keep the rest of the screen's width.
    const int room = screen ? screen->availableGeometry().width() - kBoxChromeWidth : widest;
    label->setMinimumWidth(std::clamp(widest + 1, 0, std::max(room, 0)));
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const board::MsgBoxRequest& box, QWidget* asking) {
    if (!asking) asking = QApplication::activeWindow();
    std::unique_ptr<QMessageBox> dialog = std::make_unique<OverWindow<QMessageBox>>(asking);
    dialog->setWindowTitle(TitleOr(box.title));
    // Prompts may carry text from the network: never read as markup.
    dialog->setTextFormat(Qt::PlainText);
    dialog->setText(ToQt(box.prompt));
    dialog->setIcon(QtIcon(box.icon));
    KeepLinesWhole(*dialog);
    const ButtonSet set = ButtonsOf(box.buttons);
    for (QMessageBox::StandardButton button : set.order) {
        dialog->addButton(button)->setText(QString::fromUtf8(CaptionOf(button)));
    }
    // A default beyond the buttons there are falls back to the first, as on the platform.
    const auto index = static_cast<qsizetype>(box.defaultButton) - 1;
    dialog->setDefaultButton(set.order.value(index, set.order.front()));
    if (set.escape != QMessageBox::NoButton) dialog->setEscapeButton(set.escape);
    return dialog;
}

MsgAnswer AnswerOf(const QMessageBox& box) {
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Ok: return MsgAnswer::OK;
        default: break;
    }
    // Closed without a button: the answer of the way out that its buttons offer.
    if (box.button(QMessageBox::Cancel)) return MsgAnswer::Cancel;
    if (box.button(QMessageBox::No)) return MsgAnswer::No;
    return MsgAnswer::OK;
}

QtHostServices::QtHostServices(QWidget* owner) : owner_(owner) {}

QtHostServices::~QtHostServices() = default;

void QtHostServices::SetOwner(QWidget* owner) { owner_ = owner; }

QWidget* QtHostServices::AskingWindow() const {
    // A box over a minimised or hidden window would be out of sight with it: then the active
    // window asks, or no window.
    const auto showing = [](QWidget* w) { return w && w->isVisible() && !w->isMinimized(); };
    QWidget* window = owner_ ? owner_->window() : nullptr;
    if (!showing(window)) window = QApplication::activeWindow();
    if (!showing(window)) window = nullptr;
    // A question asked while one of the window's dialogs is open comes from that dialog.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && modal->isVisible() && (!window || OwnedBy(*modal, *window))) {
        return modal;
    }
    // A child window asks for itself while it can be seen; hidden or minimised, its main window.
    if (owner_ && !owner_->isWindow() && owner_->isVisible() && !owner_->isMinimized()) return owner_;
    return window;
}

MsgAnswer QtHostServices::MsgBox(const board::MsgBoxRequest& box) {
    const std::unique_ptr<QMessageBox> dialog = MakeMessageBox(box, AskingWindow());
    dialog->exec();
    return AnswerOf(*dialog);
}

std::string QtHostServices::InputBox(const std::string& prompt, const std::string& title,
                                     const std::string& defaultAnswer) {
    OverWindow<QInputDialog> dialog(AskingWindow());
    dialog.setWindowTitle(TitleOr(title));
    dialog.setLabelText(ToQt(prompt));
    for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(ToQt(defaultAnswer));
    dialog.setOkButtonText(QString::fromUtf8(kOkCaption));
    dialog.setCancelButtonText(QString::fromUtf8(kCancelCaption));
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue().toStdString();
}

QString QtFileFilter(const std::string& filter) {
    const QStringList parts = ToQt(filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        patterns = patterns.simplified();
        // A description that already ends with its patterns in brackets is shown as it is.
        const QString bracketed = u'(' + patterns + u')';
        filters << (parts[i].endsWith(bracketed) ? parts[i] : parts[i] + u' ' + bracketed);
    }
    return filters.join(QStringLiteral(";;"));
}

std::string QtHostServices::ShowFileDialog(board::FileDialogKind kind,
                                           const board::FileDialogRequest& request) {
    // A fresh dialog each time: every call starts in its folder with an empty name.
    const bool saving = kind == board::FileDialogKind::Save;
    const bool mustExist = !saving && (request.Flags & board::kFileMustExistFlag);
    FileDialog dialog(AskingWindow(), ToQt(request.DialogTitle), ToQt(request.InitDir), mustExist);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (saving && !(request.Flags & board::kOverwritePromptFlag)) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    QString suffix = ToQt(request.DefaultExt);
    if (suffix.startsWith(u'.')) suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    const QString filter = QtFileFilter(request.Filter);
    if (!filter.isEmpty()) dialog.setNameFilter(filter);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0).toStdString();
}

void QtHostServices::Beep() { QApplication::beep(); }

void QtHostServices::DoEvents() { QCoreApplication::processEvents(); }

}  // namespace vasq::ui
