// The connection dialog: what OK, Cancel and closing do to the record, and the refusal of a bad
// port or handle name with the dialog kept open.

#include <gtest/gtest.h>

#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

#include "net/FConnectionDialog.h"
#include "support/FakePorts.h"

namespace vasq::net {
namespace {

// Runs the modal connection dialog without a user. Each run hands the dialog a record by reference
// and a callback that edits the boxes and clicks while the dialog is shown; the result is 1 for
// OK, 2 for Cancel and 0 for a plain close. Only an accepted OK may change the record. Refusals
// appear as message boxes on the fake host, so a test must script them before it clicks.
TCLIENT_INFO Record() {
    TCLIENT_INFO record;
    record.RemoteIP = "localhost";
    record.RemotePort = 5555;
    record.HandleName = "Default";
    return record;
}

// Runs the dialog; act fills the boxes and presses the buttons while it is shown.
std::int32_t RunDialog(vasq::test::FakeHost& host, TCLIENT_INFO& record,
                 std::function<void(FConnectionDialog&)> act) {
    FConnectionDialog dialog(host);
    // Has to be set before ModalDialogShow, which returns only when the dialog has ended.
    dialog.OnShown = [act](FConnectionDialog& shown) {
        act(shown);
        // Whatever act left open ends here, as closing the window does.
        if (shown.isVisible()) shown.close();
    };
    return dialog.ModalDialogShow(record);
}

// Finds the button by object name: Command1 is OK, Command2 is Cancel. A failed assertion leaves
// only this helper, before the null pointer is used, and RunDialog still closes the dialog.
void Press(FConnectionDialog& dialog, const char* button) {
    auto* found = dialog.findChild<QPushButton*>(button);
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

TEST(ConnectionDialog, ShowsTheRecordAndOkWritesItBack) {
    vasq::test::FakeHost host;
    TCLIENT_INFO record = Record();
    std::string shownPort;
    const std::int32_t result = RunDialog(host, record, [&](FConnectionDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Connection Dialog");
        shownPort = d.Text3()->text().toStdString();
        // Every caption whole and clear of its box; the title has room beside the title bar's
        // icon and close box.
        for (const QLabel* label : d.findChildren<QLabel*>()) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            for (const QLineEdit* box : {d.Text1(), d.Text2(), d.Text3()}) {
                // Checks each caption against all three boxes, not just its own, so the captions
                // form a column left of every box.
                EXPECT_LT(label->geometry().right() + 3, box->x()) << label->text().toStdString();
            }
        }
        EXPECT_GE(d.width(), d.fontMetrics().horizontalAdvance(d.windowTitle()) + 100);
        for (const QWidget* control : d.findChildren<QWidget*>()) {
            EXPECT_TRUE(d.rect().contains(control->geometry())) << control->objectName().toStdString();
        }
        d.Text1()->setText("example.test");
        d.Text3()->setText("6000");
        d.Text2()->setText("Ann");
        // The click is handled at once. An accepted OK has hidden the dialog when the callback
        // returns, so RunDialog does not close it and the result stays 1.
        Press(d, "Command1");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shownPort, "5555");
    EXPECT_EQ(record.RemoteIP, "example.test");
    EXPECT_EQ(record.RemotePort, 6000);
    EXPECT_EQ(record.HandleName, "Ann");
}

TEST(ConnectionDialog, CancelAndClosingLeaveTheRecord) {
    vasq::test::FakeHost host;
    TCLIENT_INFO record = Record();
    EXPECT_EQ(RunDialog(host, record, [](FConnectionDialog& d) {
                  d.Text2()->setText("Changed");
                  Press(d, "Command2");
              }),
              2);
    // No button is pressed, so RunDialog's own close ends it with 0. Both runs use the same
    // record, and the check below covers them together.
    EXPECT_EQ(RunDialog(host, record, [](FConnectionDialog& d) { d.Text2()->setText("Changed"); }), 0);
    EXPECT_EQ(record.HandleName, "Default");
}

TEST(ConnectionDialog, BadPortOrHandleNameIsRefusedAndTheDialogStays) {
    // Ports run from 1 to 65535, tested just outside at 0 and 65536. Each row has one bad field,
    // so the text in box shows which check refused it.
    const struct {
        const char* port;
        const char* name;
        const char* box;
    } cases[] = {
        {"0", "Ann", "ポート番号"},
        {"65536", "Ann", "ポート番号"},
        {"12ab", "Ann", "ポート番号"},
        {"-5", "Ann", "ポート番号"},
        {"", "Ann", "ポート番号"},
        {"6000", "", "入力して"},
        {"6000", "A nn", "使えません"},
        {"6000", "A\tnn", "使えません"},
        {"6000", "A,nn", "使えません"},
        {"6000", "A😀", "使えない文字"},
    };
    for (const auto& c : cases) {
        vasq::test::FakeHost host;
        TCLIENT_INFO record = Record();
        bool stayed = false;
        host.ExpectBox(c.box);
        const std::int32_t result = RunDialog(host, record, [&](FConnectionDialog& d) {
            d.Text3()->setText(QString::fromUtf8(c.port));
            d.Text2()->setText(QString::fromUtf8(c.name));
            Press(d, "Command1");
            // Must be read here, since RunDialog closes the dialog as soon as the callback
            // returns.
            stayed = d.isVisible();
        });
        EXPECT_TRUE(stayed) << c.port << " " << c.name;
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(host.ScriptDone()) << c.port << " " << c.name;
        // In the rows with port 6000 only the name is bad, yet the port stays 5555: nothing is
        // written until both fields pass.
        EXPECT_EQ(record.RemotePort, 5555);
        EXPECT_EQ(record.HandleName, "Default");
    }
}

}  // namespace
}  // namespace vasq::net
