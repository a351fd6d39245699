#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "support/TempFolder.h"
#include "ui/QtHostServices.h"

namespace vasq::test {
namespace {

using board::MsgAnswer;
using board::MsgBoxRequest;
using board::MsgButtons;
using board::MsgIcon;

// Runs what a user does with the next modal window once it is open. A question that the window
// raises in turn (one nobody expected) is closed so that the test ends, and fails it.
void WithNextModal(std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        // Set before acting: the question would open inside the act.
        QTimer::singleShot(0, [modal] {
            QWidget* still = QApplication::activeModalWidget();
            if (still && still->parentWidget() == modal) {
                ADD_FAILURE() << "unexpected question: " << still->windowTitle().toStdString();
                still->close();
                QTimer::singleShot(0, modal, [modal] { modal->close(); });
            }
        });
        act(*modal);
    });
}

TEST(QtHostServicesTest, MessageBoxCarriesIconButtonsDefaultAndTitle) {
    using Box = QMessageBox;
    struct BoxCase {
        MsgButtons buttons;
        MsgIcon icon;
        int defaultButton;
        std::vector<Box::StandardButton> expectedButtons;
        Box::StandardButton expectedDefault;
        Box::Icon expectedIcon;
    };
    const std::vector<BoxCase> cases = {
        {MsgButtons::OKOnly, MsgIcon::None, 1, {Box::Ok}, Box::Ok, Box::NoIcon},
        {MsgButtons::OKCancel, MsgIcon::Question, 1, {Box::Ok, Box::Cancel}, Box::Ok, Box::Question},
        {MsgButtons::OKCancel, MsgIcon::Critical, 2, {Box::Ok, Box::Cancel}, Box::Cancel,
         Box::Critical},
        // A default beyond the buttons falls back to the first.
        {MsgButtons::OKCancel, MsgIcon::Information, 3, {Box::Ok, Box::Cancel}, Box::Ok,
         Box::Information},
        {MsgButtons::YesNoCancel, MsgIcon::Exclamation, 2, {Box::Yes, Box::No, Box::Cancel}, Box::No,
         Box::Warning},
        {MsgButtons::YesNoCancel, MsgIcon::Question, 3, {Box::Yes, Box::No, Box::Cancel},
         Box::Cancel, Box::Question},
        {MsgButtons::YesNo, MsgIcon::Question, 1, {Box::Yes, Box::No}, Box::Yes, Box::Question},
    };
    const std::map<Box::StandardButton, std::string> captions = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, "キャンセル"},
        {QMessageBox::Yes, "はい(&Y)"},
        {QMessageBox::No, "いいえ(&N)"}};
    for (const BoxCase& c : cases) {
        MsgBoxRequest request{"ゲームを終了します。", c.buttons, c.icon, "確認", c.defaultButton};
        const auto box = ui::MakeMessageBox(request);
        SCOPED_TRACE(static_cast<int>(c.buttons) * 10 + c.defaultButton);
        EXPECT_EQ(box->windowTitle().toStdString(), "確認");
        EXPECT_EQ(box->text().toStdString(), "ゲームを終了します。");
        EXPECT_EQ(box->icon(), c.expectedIcon);
        EXPECT_EQ(box->buttons().size(), static_cast<qsizetype>(c.expectedButtons.size()));
        for (Box::StandardButton button : c.expectedButtons) {
            ASSERT_NE(box->button(button), nullptr);
            EXPECT_EQ(box->button(button)->text().toStdString(), captions.at(button));
        }
        EXPECT_EQ(box->defaultButton(), box->button(c.expectedDefault));
    }
}

TEST(QtHostServicesTest, MessageBoxIsWideEnoughForEachOfItsLines) {
    const QString screen = QString::number(QApplication::primaryScreen()->availableGeometry().width());
    const std::vector<std::string> prompts = {
        "ユニットが選択されておりません。\r\n選択してから保存してください。",
        // Longer than half the screen, which is where a box would start to wrap its lines.
        "このデータはネットワーク対戦時のセーブデータです。現在接続されていないため、ローカルゲームモードで開きます。"
        "\r\nよろしいですか？",
    };
    for (const std::string& prompt : prompts) {
        MsgBoxRequest request;
        request.prompt = prompt;
        request.icon = MsgIcon::Critical;
        const auto box = ui::MakeMessageBox(request);
        box->show();
        QApplication::processEvents();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        int widest = 0;
        for (const QString& line : QString::fromStdString(prompt).split(QStringLiteral("\r\n"))) {
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        }
        EXPECT_GE(label->contentsRect().width(), widest) << prompt << " on a screen " << screen.toStdString();
        box->hide();
    }
}

TEST(QtHostServicesTest, MessageBoxWithoutTitleCarriesTheProgramsName) {
    MsgBoxRequest request;
    request.prompt = "ゲームが終了しました。";
    const auto box = ui::MakeMessageBox(request);
    EXPECT_EQ(box->windowTitle().toStdString(), "Vasq");
}

TEST(QtHostServicesTest, BoxesShowMarkupAsPlainText) {
    MsgBoxRequest request;
    request.prompt = "join\r\n<b>full</b>";
    EXPECT_EQ(ui::MakeMessageBox(request)->textFormat(), Qt::PlainText);

    ui::QtHostServices host;
    WithNextModal([](QWidget& modal) {
        for (const QLabel* label : modal.findChildren<QLabel*>()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
        dynamic_cast<QInputDialog&>(modal).reject();
    });
    host.InputBox("\"<i>Bob</i>\" は既に使われているようです。", "名前", "Bob");
}

TEST(QtHostServicesTest, MessageBoxAnswersWithTheCodeOfTheButtonChosen) {
    struct AnswerCase {
        MsgButtons buttons;
        // A button to click, or NoButton to press Escape.
        QMessageBox::StandardButton click;
        MsgAnswer expected;
    };
    const std::vector<AnswerCase> cases = {
        {MsgButtons::OKOnly, QMessageBox::Ok, MsgAnswer::OK},
        {MsgButtons::OKOnly, QMessageBox::NoButton, MsgAnswer::OK},
        {MsgButtons::OKCancel, QMessageBox::Ok, MsgAnswer::OK},
        {MsgButtons::OKCancel, QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgButtons::OKCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
        {MsgButtons::YesNoCancel, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::YesNoCancel, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNoCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
        {MsgButtons::YesNo, QMessageBox::No, MsgAnswer::No},
    };
    ui::QtHostServices host;
    for (const AnswerCase& c : cases) {
        WithNextModal([click = c.click](QWidget& modal) {
            auto& box = dynamic_cast<QMessageBox&>(modal);
            if (click == QMessageBox::NoButton) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&box, &escape);
            } else {
                box.button(click)->click();
            }
        });
        EXPECT_EQ(
            host.MsgBox(MsgBoxRequest{"よろしいですか？", c.buttons, MsgIcon::Question, "確認"}),
            c.expected)
            << static_cast<int>(c.buttons) << " " << c.click;
    }
}

TEST(QtHostServicesTest, BoxOfAMinimisedOrHiddenOwnerOpensOverTheActiveWindow) {
    QWidget owner;
    QWidget other;
    owner.show();
    other.show();
    ui::QtHostServices host(&owner);
    const auto parentOfBox = [&host] {
        QWidget* parent = nullptr;
        WithNextModal([&parent](QWidget& modal) {
            parent = modal.parentWidget();
            dynamic_cast<QMessageBox&>(modal).button(QMessageBox::Ok)->click();
        });
        host.MsgBox(MsgBoxRequest{"接続が切れました。", MsgButtons::OKOnly, MsgIcon::Exclamation, ""});
        return parent;
    };
    EXPECT_EQ(parentOfBox(), &owner);

    owner.showMinimized();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(owner.isMinimized());
    EXPECT_EQ(parentOfBox(), QApplication::activeWindow());
    EXPECT_NE(parentOfBox(), &owner);

    owner.showNormal();
    owner.hide();
    EXPECT_EQ(parentOfBox(), QApplication::activeWindow());
    EXPECT_NE(parentOfBox(), &owner);

    // With no window showing the box has no owner.
    other.hide();
    EXPECT_EQ(parentOfBox(), nullptr);
}

TEST(QtHostServicesTest, InputBoxGivesTheTextOrNothingWhenCancelled) {
    ui::QtHostServices host;
    WithNextModal([](QWidget& modal) {
        auto& dialog = dynamic_cast<QInputDialog&>(modal);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "名前");
        EXPECT_EQ(dialog.labelText().toStdString(), "ゲーム名を入力してください");
        EXPECT_EQ(dialog.textValue().toStdString(), "Game1");
        dialog.setTextValue(QStringLiteral("決戦"));
        dialog.accept();
    });
    EXPECT_EQ(host.InputBox("ゲーム名を入力してください", "名前", "Game1"), "決戦");

    WithNextModal([](QWidget& modal) { dynamic_cast<QInputDialog&>(modal).reject(); });
    EXPECT_EQ(host.InputBox("ゲーム名を入力してください", "名前", "Game1"), "");
}

TEST(QtHostServicesTest, FileFilterBecomesQtsForm) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"全てのファイル(*.*)|*.*", "全てのファイル(*.*)"},
        {"SaveData(*.dat)|*.dat", "SaveData(*.dat)"},
        {"Deckファイル(*.dec)|*.dec", "Deckファイル(*.dec)"},
        {"Saves(*.sav)|*.dat", "Saves(*.sav) (*.dat)"},
        {"Decks|*.dec;*.deck|All|*.*", "Decks (*.dec *.deck);;All (*.*)"},
        {"Lonely description", ""},
        {"", ""},
    };
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(ui::QtFileFilter(filter).toStdString(), expected) << filter;
    }
}

TEST(QtHostServicesTest, FileDialogStartsInItsFolderAndGivesThePathOrNothing) {
    TempFolder folder;
    folder.Write("Save/old.dat", "old");
    const std::string saveFolder = (folder.Path() / "Save").string();
    ui::QtHostServices host;
    board::FileDialogRequest request;
    request.DefaultExt = "dat";
    request.Filter = "SaveData(*.dat)|*.dat";
    request.InitDir = saveFolder;

    struct DialogCase {
        board::FileDialogKind kind;
        const char* typed;  // nullptr cancels
        std::string expected;
    };
    const std::vector<DialogCase> cases = {
        {board::FileDialogKind::Save, "game", saveFolder + "/game.dat"},
        // No flag asks before replacing a file.
        {board::FileDialogKind::Save, "old.dat", saveFolder + "/old.dat"},
        {board::FileDialogKind::Save, nullptr, ""},
        // Without the must-exist flag a new name is taken as it is.
        {board::FileDialogKind::Open, "new", saveFolder + "/new.dat"},
        {board::FileDialogKind::Open, nullptr, ""},
    };
    for (const DialogCase& c : cases) {
        WithNextModal([&](QWidget& modal) {
            auto& dialog = dynamic_cast<QFileDialog&>(modal);
            EXPECT_EQ(dialog.directory().absolutePath().toStdString(), saveFolder);
            EXPECT_EQ(dialog.selectedNameFilter().toStdString(), "SaveData(*.dat)");
            if (!c.typed) {
                dialog.reject();
                return;
            }
            dialog.selectFile(QString::fromUtf8(c.typed));
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        EXPECT_EQ(host.ShowFileDialog(c.kind, request), c.expected)
            << (c.typed ? c.typed : "cancel");
    }
    EXPECT_EQ(folder.Read("Save/old.dat"), "old");
}

TEST(QtHostServicesTest, DoEventsRunsWhatIsPending) {
    ui::QtHostServices host;
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    host.DoEvents();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace vasq::test
