#pragma once
// The host services of the board with Qt: modal message, input and file boxes, the beep and the
// call that lets pending window and socket events run.

#include <memory>
#include <string>

#include <QString>

#include "board/Ports.h"

class QMessageBox;
class QWidget;

namespace vasq::ui {

class QtHostServices : public board::HostServices {
public:
    board::MsgAnswer MsgBox(const board::MsgBoxRequest& box) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    std::string ShowFileDialog(board::FileDialogKind kind,
                               const board::FileDialogRequest& request) override;
    void Beep() override;
    void DoEvents() override;
};

// The box that MsgBox shows, set up with its icon, buttons (in the platform's order and with its
// Japanese captions), default button and escape button. Parented to the active window.
std::unique_ptr<QMessageBox> MakeMessageBox(const board::MsgBoxRequest& box);
// The answer code of the button that closed a box made by MakeMessageBox.
board::MsgAnswer AnswerOf(const QMessageBox& box);

// A filter of the form "description|pattern|description|pattern" as Qt's file dialogs take it:
// "description (pattern);;description (pattern)", with ";" between patterns turned into blanks.
QString QtFileFilter(const std::string& filter);

// Flags of the platform's file dialog that change what the dialog does.
inline constexpr std::int32_t kOverwritePromptFlag = 0x2;
inline constexpr std::int32_t kFileMustExistFlag = 0x1000;

}  // namespace vasq::ui
