/*
 * Builds the map choice form and drives it for the catalogue through a wrapper object, modeless or
 * modal. Calls from the catalogue go through the wrapper to the form's controls; clicks go the
 * other way, from the form to the handler as MapSelect and MapFix. The wrapper holds the form by
 * QPointer, because a parent widget may delete it first, so the wrapper's methods test it before
 * use. A handler may destroy the wrapper during an event, and the raising_ count then delays the
 * form's deletion until the event is over.
 */
#include "ui/MapChoiceWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEventLoop>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "qtkit/OnScreen.h"
#include "qtkit/QtText.h"
#include "ui/IconLoad.h"

namespace vasq::ui {

using qtkit::ToQt;

namespace {

namespace text {
constexpr char Caption[] = "SetForm";
constexpr char SelectPrompt[] = "Map名を選択";
constexpr char Choose[] = "決定";
}  // namespace text

// Inner area and controls, in pixels.
constexpr int kWidth = 330;
constexpr int kHeight = 200;
constexpr int kMargin = 8;
constexpr int kRowHeight = 24;
constexpr int kButtonWidth = 86;

}  // namespace

MapChoiceForm::MapChoiceForm(bool modal) : QWidget(nullptr, Qt::Window | Qt::Dialog), modal_(modal) {
    SetFormIcon(*this, -1);
    setWindowTitle(QString::fromUtf8(text::Caption));
    setFixedSize(kWidth, kHeight);

    cmbSelectField_ = new QComboBox(this);
    cmbSelectField_->setObjectName(QStringLiteral("cmbSelectField"));
    cmbSelectField_->setPlaceholderText(QString::fromUtf8(text::SelectPrompt));
    // The list gets 330 - 3 * 8 - 86 = 220 pixels and ends at 228; the button starts at 236, one
    // margin further on.
    cmbSelectField_->setGeometry(kMargin, kMargin, kWidth - 3 * kMargin - kButtonWidth, kRowHeight);
    // Qt emits activated for a user's choice, even of the entry already selected, but not for
    // setCurrentIndex. That is why SelectEntry raises the event itself.
    connect(cmbSelectField_, &QComboBox::activated, this, &MapChoiceForm::RaiseMapSelect);
    // A name longer than the list box shows cut; its whole text is the tooltip.
    connect(cmbSelectField_, &QComboBox::currentTextChanged, cmbSelectField_, &QWidget::setToolTip);
    cmbSelectField_->view()->setTextElideMode(Qt::ElideRight);

    comChoose_ = new QPushButton(QString::fromUtf8(text::Choose), this);
    comChoose_->setObjectName(QStringLiteral("comChoose"));
    comChoose_->setGeometry(kWidth - kMargin - kButtonWidth, kMargin, kButtonWidth, kRowHeight);
    connect(comChoose_, &QPushButton::clicked, this, &MapChoiceForm::comChoose_Click);

    txtMapDetail_ = new QPlainTextEdit(this);
    txtMapDetail_->setObjectName(QStringLiteral("txtMapDetail"));
    // The detail is for reading: nothing typed reaches it.
    txtMapDetail_->setReadOnly(true);
    // 2 * 8 + 24 = 40, which leaves the detail 200 - 40 - 8 = 152 pixels of height.
    const int detailTop = 2 * kMargin + kRowHeight;
    txtMapDetail_->setGeometry(kMargin, detailTop, kWidth - 2 * kMargin, kHeight - detailTop - kMargin);
}

MapChoiceForm::~MapChoiceForm() = default;

// An index outside the list, such as 0 on an empty one, changes nothing and raises no event.
void MapChoiceForm::SelectEntry(int index) {
    if (index < 0 || index >= cmbSelectField_->count()) return;
    cmbSelectField_->setCurrentIndex(index);
    RaiseMapSelect(index);
}

void MapChoiceForm::RaiseMapSelect(int index) {
    if (!handler_ || index < 0) return;
    // Marks the form as busy while the handler runs. If the handler destroys the wrapper, its
    // destructor sees the mark and uses deleteLater, so the decrement below still has a live
    // object. A count, not a flag, because one event can be raised inside another.
    ++raising_;
    handler_->MapSelect(cmbSelectField_->itemText(index).toStdString());
    --raising_;
}

// Passes an empty name when nothing is selected. The hide comes after MapFix and emits Hidden,
// which ends the loop in SetModalForm::Show.
void MapChoiceForm::comChoose_Click() {
    const std::string name =
        cmbSelectField_->currentIndex() < 0 ? std::string() : cmbSelectField_->currentText().toStdString();
    ++raising_;
    if (handler_) handler_->MapFix(name);
    --raising_;
    if (modal_) hide();
}

void MapChoiceForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // A copy: the owner may let the window go, and this function with it, while it is told.
    const std::function<void()> closed = closedByUser_;
    // Without a callback, as in the modal form, closing only hides the window, and hideEvent
    // reports that.
    if (!closed) return;
    ++raising_;
    closed();
    --raising_;
}

void MapChoiceForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimising hides the window too, but does not end a choice.
    if (!event->spontaneous()) emit Hidden();
}

MapChoiceFormWindow::MapChoiceFormWindow(model::MapChoiceEvents& handler, bool modal)
    : form_(new MapChoiceForm(modal)) {
    form_->SetHandler(&handler);
}

MapChoiceFormWindow::~MapChoiceFormWindow() {
    if (!form_) return;
    // Handler and callback are cut before the hide, so nothing more reaches the catalogue from a
    // form on its way out. The hide still emits Hidden and so releases a modal Show that is
    // waiting.
    form_->SetHandler(nullptr);
    form_->SetClosedByUser({});
    form_->hide();
    // Let go from inside one of its own events, the window must live until that event is over.
    if (form_->RaisingEvent()) {
        form_->deleteLater();
    } else {
        delete form_.data();
    }
}

void MapChoiceFormWindow::ClearMapNames() {
    if (form_) form_->cmbSelectField()->clear();
}

void MapChoiceFormWindow::AddMapName(const std::string& MapName) {
    if (!form_) return;
    QComboBox* list = form_->cmbSelectField();
    // Taken before the entry is added, since a combo box can select the first entry of an empty
    // list by itself.
    const int before = list->currentIndex();
    const QString name = ToQt(MapName);
    list->addItem(name);
    list->setItemData(list->count() - 1, name, Qt::ToolTipRole);
    // The drop-down grows to its longest name, but never wider than the screen; a name cut
    // there shows whole as the entry's tooltip.
    if (const QScreen* screen = form_->screen()) {
        list->view()->window()->setMaximumWidth(screen->availableGeometry().width());
    }
    // Nothing is selected until the catalogue selects the first entry.
    if (before < 0) list->setCurrentIndex(-1);
}

void MapChoiceFormWindow::SelectFirstMapName() {
    if (form_) form_->SelectEntry(0);
}

void MapChoiceFormWindow::SetMapDetail(const std::string& Text) {
    if (!form_) return;
    QString detail = qtkit::ToQtLines(Text);
    // Carriage returns still in the text become line breaks of their own.
    detail.replace(u'\r', u'\n');
    form_->txtMapDetail()->setPlainText(detail);
}

void MapChoiceFormWindow::Hide() {
    if (form_) form_->hide();
}

// Must run before the form is shown, because setParent hides a widget. The window flags are passed
// again, as without them the form would be embedded in the owner instead of staying a window. An
// owner that is null or no widget leaves the parent as it is.
void MapChoiceFormWindow::TakeOwner(const model::MapChoiceOwner* OwnerForm) {
    if (!form_) return;
    const auto* owner = dynamic_cast<const QWidget*>(OwnerForm);
    if (owner) form_->setParent(const_cast<QWidget*>(owner), form_->windowFlags());
    const QWidget* over = owner ? owner->window() : QApplication::activeWindow();
    if (over && over != form_) {
        qtkit::CentreOver(*form_, *over);
    } else if (const QScreen* screen = form_->screen()) {
        form_->move(screen->availableGeometry().center() - form_->rect().center());
    }
}

SetForm::SetForm(model::MapChoiceEvents& handler, std::function<void()> closedByUser)
    : MapChoiceFormWindow(handler, false) {
    form_->SetClosedByUser(std::move(closedByUser));
}

void SetForm::Show(const model::MapChoiceOwner* OwnerForm) {
    if (!form_) return;
    TakeOwner(OwnerForm);
    form_->show();
    form_->raise();
    form_->activateWindow();
}

SetModalForm::SetModalForm(model::MapChoiceEvents& handler) : MapChoiceFormWindow(handler, true) {}

void SetModalForm::Show(const model::MapChoiceOwner* OwnerForm) {
    if (!form_) return;
    TakeOwner(OwnerForm);
    form_->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Both connections are needed: the form may be hidden and live on, or be deleted by its
    // parent.
    QObject::connect(form_, &MapChoiceForm::Hidden, &loop, &QEventLoop::quit);
    QObject::connect(form_, &QObject::destroyed, &loop, &QEventLoop::quit);
    form_->show();
    form_->raise();
    form_->activateWindow();
    // A quit sent before exec is lost, so a form already hidden again must not enter the loop,
    // which would then wait for a signal that has passed.
    if (form_->isVisible()) loop.exec(QEventLoop::DialogExec);
    // This object may be gone by now.
}

std::unique_ptr<model::MapChoiceWindow> MapChoiceWindows::CreateSetForm(
    model::MapChoiceEvents& Handler) {
    // Each modeless window gets its own copy of the callback. The modal one needs none, since its
    // Show returns on closing.
    return std::make_unique<SetForm>(Handler, setFormClosed_);
}

std::unique_ptr<model::MapChoiceWindow> MapChoiceWindows::CreateSetModalForm(
    model::MapChoiceEvents& Handler) {
    return std::make_unique<SetModalForm>(Handler);
}

}  // namespace vasq::ui
