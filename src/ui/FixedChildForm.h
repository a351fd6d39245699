#pragma once
// A fixed-size child window of the main window whose controls are placed in twips and which
// discards every key typed into it, so that none of its boxes can be changed by typing. The
// field status and unit detail windows are built on it.

#include <cstdint>
#include <string>

#include <QWidget>

#include "qtkit/Twips.h"

class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPlainTextEdit;

namespace vasq::ui {

class frmMain;

using qtkit::TwipsRect;

// Text of a label, a one-line box or a multi-line box (CR LF lines); other widgets are left as
// they are and read as "".
void SetControlText(QWidget* control, const std::string& text);
std::string ControlText(const QWidget* control);

class FixedChildForm : public QWidget {
    Q_OBJECT

public:
    ~FixedChildForm() override;

    QMdiSubWindow* Frame() const { return frame_; }

protected:
    FixedChildForm(frmMain& main, const char* name, const char* caption, TwipsRect client);

    // Call once every control of the layout exists: puts the window into the main window,
    // hidden, with a fixed frame without minimise and maximise buttons.
    void Attach();
    // Controls made later (rows added at run time) discard keys too.
    void DiscardKeys(QWidget* control);
    void SetClientHeight(std::int32_t twips);

    void ShowForm();
    void HideForm();
    bool FormVisible() const;
    void MoveForm(std::int32_t left, std::int32_t top);

    // The layout's controls, placed at their twips rectangle.
    static void Place(QWidget* control, TwipsRect at);
    QLabel* AddLabel(const char* name, const char* text, TwipsRect at,
                     Qt::Alignment alignment = Qt::AlignLeft);
    // A read-only one-line box.
    QLineEdit* AddTextBox(const char* name, const char* text, TwipsRect at,
                          Qt::Alignment alignment = Qt::AlignLeft);
    QPlainTextEdit* AddMultiLineBox(const char* name, TwipsRect at);
    void AddLine(const char* name, std::int32_t left, std::int32_t right, std::int32_t top);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitFrame();

    frmMain& main_;
    QMdiSubWindow* frame_ = nullptr;
};

// Font of a control made bold and / or of another size (points, 0 keeps the size).
void SetFont(QWidget* control, double points, bool bold);

}  // namespace vasq::ui
