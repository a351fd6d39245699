#pragma once
// The connection dialog: the server's address and port and the handle name, edited in a small
// modal window before each connection.

#include <cstdint>
#include <functional>

#include <QDialog>

#include "board/Ports.h"
#include "net/TCLIENT_INFO.h"

class QLineEdit;

namespace vasq::net {

class FConnectionDialog : public QDialog {
    Q_OBJECT

public:
    // Refusals of a bad port or handle name are shown through host.
    explicit FConnectionDialog(board::HostServices& host, QWidget* owner = nullptr);

    // Shows the record's values modally. 1 after OK (the record then holds the edited values),
    // 2 after Cancel, 0 when the window was closed another way; the record is left alone then.
    std::int32_t ModalDialogShow(TCLIENT_INFO& TCI);

    QLineEdit* Text1() const { return text1_; }
    QLineEdit* Text2() const { return text2_; }
    QLineEdit* Text3() const { return text3_; }
    // Runs once the dialog is shown modally; tests fill the boxes and press a button there.
    std::function<void(FConnectionDialog&)> OnShown;

    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    board::HostServices& host_;
    TCLIENT_INFO* record_ = nullptr;
    std::int32_t result_ = 0;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
};

}  // namespace vasq::net
