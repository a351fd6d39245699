// The map choice windows as the map catalogue drives them: the list and the first map's detail
// at opening, a user's choice, the decision, closing, and the detail that cannot be typed into.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "model/MapList.h"
#include "platform/ProgramFolder.h"
#include "support/TempFolder.h"
#include "ui/MapChoiceWindows.h"
#include "ui/MapFolder.h"
#include "ui/ProgramFolderScope.h"

namespace vasq::test {
namespace {

// The real windows, keeping the form of the last one made.
class FormKeepingFactory : public model::MapChoiceWindowFactory {
public:
    int closedByUser = 0;
    QPointer<ui::MapChoiceForm> form;
    // Runs once the window is shown (inside the modal display for the modal window).
    std::function<void(ui::MapChoiceForm&)> whenShown;

    std::unique_ptr<model::MapChoiceWindow> CreateSetForm(model::MapChoiceEvents& handler) override {
        return Keep(real_.CreateSetForm(handler));
    }
    std::unique_ptr<model::MapChoiceWindow> CreateSetModalForm(
        model::MapChoiceEvents& handler) override {
        return Keep(real_.CreateSetModalForm(handler));
    }

private:
    std::unique_ptr<model::MapChoiceWindow> Keep(std::unique_ptr<model::MapChoiceWindow> window) {
        form = static_cast<ui::MapChoiceFormWindow*>(window.get())->Form();
        if (whenShown) {
            QTimer::singleShot(0, form, [this] {
                if (form) whenShown(*form);
            });
        }
        return window;
    }

    ui::MapChoiceWindows real_{[this] { ++closedByUser; }};
};

void PressKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

std::vector<std::string> Entries(const QComboBox* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) entries.push_back(list->itemText(i).toStdString());
    return entries;
}

class MapChoiceWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteMapFile(folder_, "a.ini", SmallMap("草原", 3), "広い草原です。");
        WriteMapFile(folder_, "b.ini", SmallMap("砦", 5), "霧の砦");
        WriteMapFile(folder_, "c.ini", SmallMap("谷", 2), "");
        for (const std::string& file : platform::ListProgramFolder("MAP")) {
            listed_.push_back(file == "a.ini" ? "草原" : file == "b.ini" ? "砦" : "谷");
        }
        NewList();
    }

    // A fresh catalogue of the folder, with nothing decided yet.
    void NewList() {
        decisions_.clear();
        windows_.closedByUser = 0;
        list_ = std::make_unique<model::MapList>();
        list_->MapDecision = [this](const std::shared_ptr<model::MapData>& map) {
            decisions_.push_back(map->MapName());
            if (releaseOnDecision_) list_.reset();
        };
    }

    static std::string DetailOf(const std::string& name) {
        if (name == "草原") return "最大召喚数: 3体\n広い草原です。";
        if (name == "砦") return "最大召喚数: 5体\n霧の砦";
        return "最大召喚数: 2体\n";
    }

    TempFolder folder_;
    ProgramFolderScope programFolder_{folder_.Path()};
    std::vector<std::string> listed_;  // map names in the folder's listing order
    FormKeepingFactory windows_;
    std::unique_ptr<model::MapList> list_;
    std::vector<std::string> decisions_;
    bool releaseOnDecision_ = false;
};

TEST_F(MapChoiceWindowTest, BothWindowsOpenWithEveryMapAndTheFirstMapsDetail) {
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        NewList();
        std::string caption, button, current, detail;
        std::vector<std::string> entries;
        bool shown = false;
        windows_.whenShown = [&](ui::MapChoiceForm& form) {
            caption = form.windowTitle().toStdString();
            button = form.comChoose()->text().toStdString();
            entries = Entries(form.cmbSelectField());
            current = form.cmbSelectField()->currentText().toStdString();
            detail = form.txtMapDetail()->toPlainText().toStdString();
            shown = form.isVisible();
            if (modal) form.close();
        };
        if (modal) {
            list_->ShowModalList(windows_);
        } else {
            list_->ShowList(windows_);
            QApplication::processEvents();
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(caption, "SetForm");
        EXPECT_EQ(button, "決定");
        EXPECT_EQ(entries, listed_);
        EXPECT_EQ(current, listed_.front());
        EXPECT_EQ(detail, DetailOf(listed_.front()));
        EXPECT_TRUE(decisions_.empty());
    }
}

TEST_F(MapChoiceWindowTest, ModelessWindowShowsTheChosenMapAndStaysAfterTheDecision) {
    list_->ShowList(windows_);
    ui::MapChoiceForm& form = *windows_.form;
    QComboBox* names = form.cmbSelectField();
    PressKey(names, Qt::Key_Down);  // the next entry, as the user picks it
    ASSERT_EQ(names->currentIndex(), 1);
    EXPECT_EQ(form.txtMapDetail()->toPlainText().toStdString(), DetailOf(listed_[1]));

    form.comChoose()->click();
    EXPECT_EQ(decisions_, std::vector<std::string>{listed_[1]});
    EXPECT_TRUE(list_->DecisionFlag());
    EXPECT_TRUE(form.isVisible());  // until its owner lets the catalogue go

    list_.reset();
    EXPECT_TRUE(windows_.form.isNull());
}

TEST_F(MapChoiceWindowTest, VeryLongNameKeepsTheDropDownWithinTheScreenAndShowsWholeAsTooltip) {
    const std::string longName(600, 'W');
    WriteMapFile(folder_, "long.ini", SmallMap(longName, 3), "");
    NewList();
    list_->ShowList(windows_);
    ASSERT_TRUE(windows_.form);
    QComboBox* names = windows_.form->cmbSelectField();
    const int at = names->findText(QString::fromStdString(longName));
    ASSERT_GE(at, 0);
    EXPECT_EQ(names->itemData(at, Qt::ToolTipRole).toString().toStdString(), longName);
    names->setCurrentIndex(at);
    EXPECT_EQ(names->toolTip().toStdString(), longName);

    names->showPopup();
    const QWidget* dropDown = names->view()->window();
    ASSERT_NE(dropDown, nullptr);
    const QScreen* screen = windows_.form->screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(dropDown->isVisible());
    EXPECT_LE(dropDown->width(), screen->availableGeometry().width());
    EXPECT_GE(dropDown->width(), names->width());
    names->hidePopup();
}

TEST_F(MapChoiceWindowTest, ModalWindowEndsWithOneDecisionOrWithNoneWhenClosed) {
    struct Case {
        const char* what;
        std::function<void(ui::MapChoiceForm&)> user;
        bool decides;
    };
    const std::vector<Case> cases = {
        {"decide", [](ui::MapChoiceForm& form) { form.comChoose()->click(); }, true},
        {"close box", [](ui::MapChoiceForm& form) { form.close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewList();
        windows_.whenShown = c.user;
        list_->ShowModalList(windows_);
        EXPECT_EQ(decisions_, c.decides ? std::vector<std::string>{listed_[0]}
                                        : std::vector<std::string>{});
        EXPECT_EQ(list_->DecisionFlag(), c.decides);
        ASSERT_FALSE(windows_.form.isNull());
        EXPECT_FALSE(windows_.form->isVisible());
        EXPECT_EQ(windows_.closedByUser, 0);  // only the modeless window tells its owner
    }
}

TEST_F(MapChoiceWindowTest, CatalogueLetGoFromItsOwnDecisionClosesTheWindowSafely) {
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        NewList();
        releaseOnDecision_ = true;
        windows_.whenShown = [](ui::MapChoiceForm& form) { form.comChoose()->click(); };
        if (modal) {
            list_->ShowModalList(windows_);
        } else {
            list_->ShowList(windows_);
            QApplication::processEvents();
        }
        EXPECT_EQ(decisions_.size(), 1u);
        EXPECT_EQ(list_, nullptr);
        ASSERT_FALSE(windows_.form.isNull());  // it was still raising the event
        EXPECT_FALSE(windows_.form->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(windows_.form.isNull());
    }
}

TEST_F(MapChoiceWindowTest, ClosingTheModelessWindowTellsItsOwnerAndDecidesNothing) {
    list_->ShowList(windows_);
    windows_.form->close();
    EXPECT_EQ(windows_.closedByUser, 1);
    EXPECT_TRUE(decisions_.empty());
    EXPECT_FALSE(list_->DecisionFlag());
}

TEST_F(MapChoiceWindowTest, TypingIntoTheDetailChangesNothing) {
    list_->ShowList(windows_);
    QPlainTextEdit* detail = windows_.form->txtMapDetail();
    const QString before = detail->toPlainText();
    detail->setFocus();
    detail->moveCursor(QTextCursor::End);
    PressKey(detail, Qt::Key_A, QStringLiteral("a"));
    PressKey(detail, Qt::Key_Return, QStringLiteral("\r"));
    PressKey(detail, Qt::Key_Backspace);
    detail->moveCursor(QTextCursor::Start);
    PressKey(detail, Qt::Key_Delete);
    EXPECT_EQ(detail->toPlainText(), before);
}

TEST_F(MapChoiceWindowTest, OwnerKeepsTheWindowAboveItself) {
    class OwnerWindow : public QWidget, public model::MapChoiceOwner {};
    OwnerWindow owner;
    list_->ShowList(windows_, &owner);
    ASSERT_FALSE(windows_.form.isNull());
    EXPECT_EQ(windows_.form->parentWidget(), &owner);
    EXPECT_TRUE(windows_.form->isWindow());
    list_.reset();
    EXPECT_TRUE(windows_.form.isNull());
}

TEST_F(MapChoiceWindowTest, EmptyMapFolderShowsThePromptAndDecidesNothing) {
    std::filesystem::remove_all(folder_.Path() / "MAP");
    list_ = std::make_unique<model::MapList>();
    int decided = 0;
    list_->MapDecision = [&](const std::shared_ptr<model::MapData>&) { ++decided; };
    list_->ShowList(windows_);
    ui::MapChoiceForm& form = *windows_.form;
    EXPECT_EQ(form.cmbSelectField()->count(), 0);
    EXPECT_EQ(form.cmbSelectField()->currentIndex(), -1);
    EXPECT_EQ(form.cmbSelectField()->placeholderText().toStdString(), "Map名を選択");
    EXPECT_FALSE(form.txtMapDetail()->toPlainText().isEmpty());  // says that there are no maps
    form.comChoose()->click();
    EXPECT_EQ(decided, 0);
}

}  // namespace
}  // namespace vasq::test
