#pragma once
// The host services of the board with Qt: modal message, input and file boxes, the beep and the
// call that lets pending window and socket events run.

#include <memory>
#include <string>

#include <QPointer>
#include <QString>

#include "board/Ports.h"

class QMessageBox;
class QWidget;

namespace vasq::ui {

class QtHostServices : public board::HostServices {
public:
    // owner: the window whose boxes and dialogs these are; they open over it (see AskingWindow).
    // Without one they open over the active window.
    explicit QtHostServices(QWidget* owner = nullptr);
    ~QtHostServices() override;

    void SetOwner(QWidget* owner);
    // The window a box opens over now: a modal dialog of the owner's window that is open (the
    // box is its question), else the owner: a top-level window, or a child window of the main
    // window (such as the deck editor). An owner that is minimised or hidden gives way to the
    // active window. Null when there is no such window.
    QWidget* AskingWindow() const;

    board::MsgAnswer MsgBox(const board::MsgBoxRequest& box) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::string ShowFileDialog(board::FileDialogKind kind,
                               const board::FileDialogRequest& request) override;
    void Beep() override;
    void DoEvents() override;

private:
    QPointer<QWidget> owner_;
};

// The box that MsgBox shows, set up with its icon, buttons (in the platform's order and with its
// Japanese captions), default button and escape button. Opens centred over the asking window
// (the active window when none is given).
std::unique_ptr<QMessageBox> MakeMessageBox(const board::MsgBoxRequest& box, QWidget* asking = nullptr);
// The answer code of the button that closed a box made by MakeMessageBox.
board::MsgAnswer AnswerOf(const QMessageBox& box);

// A filter of the form "description|pattern|description|pattern" as Qt's file dialogs take it:
// "description (pattern);;description (pattern)", with ";" between patterns turned into blanks.
QString QtFileFilter(const std::string& filter);

// A chosen file that does not exist: an open dialog that takes only a file that exists says so,
// and stays open.
inline constexpr char kFileMissingText[] = "指定されたファイルは存在しません。";

}  // namespace vasq::ui
