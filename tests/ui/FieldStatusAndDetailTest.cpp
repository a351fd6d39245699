// The field status and unit detail windows on their own: where the board's texts and pictures
// go, the unit part, the weapon rows, and that typing changes nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include "qtkit/Twips.h"
#include "ui/MainWindowFixture.h"
#include "ui/PictureChecks.h"
#include "ui/PictureBox.h"
#include "ui/frmDetailDataForm.h"
#include "ui/frmFieldStatusForm.h"

namespace vasq::test {
namespace {

using FieldText = board::FieldStatusPort::Text;
using DetailText = board::UnitDetailPort::Text;
using Column = board::UnitDetailPort::WeaponColumn;

std::string TextOfControl(const QWidget& window, const char* name) {
    // The search goes through nested children too. A missing control gives a marker text rather
    // than a null pointer, so the caller's comparison fails and names it.
    const auto* control = window.findChild<QWidget*>(QString::fromUtf8(name));
    return control ? ui::ControlText(control) : "<no control " + std::string(name) + ">";
}

// Every text written lands in the control of that name, and no other control takes it.
template <class Window, class Text, std::size_t N>
void ExpectTextsReachTheirControls(Window& window, const std::pair<Text, const char*> (&controls)[N]) {
    // The texts are numbered, 値1, 値2 and so on, and all of them are written before the first is
    // read. If two entries reached the same control, the earlier one would read back the later
    // number and fail.
    int n = 0;
    for (auto [control, name] : controls) window.SetText(control, "値" + std::to_string(++n));
    // Counting restarts so that the second pass, in the same order, works out the same text for
    // each control again.
    n = 0;
    for (auto [control, name] : controls) {
        const std::string want = "値" + std::to_string(++n);
        EXPECT_EQ(TextOfControl(window, name), want) << name;
        // The first check reads the widget itself, this one the window's own getter, so a wrong
        // mapping in either direction shows up.
        EXPECT_EQ(window.TextOf(control), want) << name;
    }
}

// Whether the picture box shows the raster in its inner area, and that area is the raster's size.
bool ShowsExactly(ui::PictureBox& box, const platform::Raster& picture) {
    // contentsRect leaves out the frame around the box. The sizes are compared first, so a clipped
    // or padded picture fails before any pixels are looked at.
    const QRect inner = box.contentsRect();
    if (inner.size() != QSize(picture.Width(), picture.Height())) return false;
    return DifferingPixels(box.grab(inner).toImage(), picture) == 0;
}

// Odd columns are 0xFF0000 and even columns hold y * 4, so a picture shifted by one column or by
// any number of rows no longer matches. Sizes up to 64 keep the row value within one byte: row 63
// gives 252, while row 64 would give 256 and spill into the next one.
platform::Raster Stripes(int size) {
    platform::Raster picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) picture.Set(x, y, x % 2 ? 0xFF0000 : static_cast<std::uint32_t>(y * 4));
    }
    return picture;
}

// Builds both windows directly on a loaded, visible main window, so that a test can drive them
// through their own methods. Neither is shown at first; a test that needs it on screen calls Show
// itself.
class BoardWindowFormsTest : public MainWindowTest {
protected:
    // The order matters: both forms take *window_ in their constructors, so the base class set-up
    // and Load come first. The main window is shown because a child widget counts as visible in Qt
    // only while its ancestors are.
    void SetUp() override {
        MainWindowTest::SetUp();
        Load();
        window_->show();
        status_ = std::make_unique<ui::frmFieldStatusForm>(*window_, link_);
        detail_ = std::make_unique<ui::frmDetailDataForm>(*window_, link_);
    }
    // The forms were built on *window_ and link_, so they are destroyed before the base class
    // cleans up.
    void TearDown() override {
        status_.reset();
        detail_.reset();
        MainWindowTest::TearDown();
    }

    // Declared before the two forms that receive it. Members are destroyed in reverse order, so it
    // outlives them even if TearDown did not reset them.
    ui::BoardLink link_;
    std::unique_ptr<ui::frmFieldStatusForm> status_;
    std::unique_ptr<ui::frmDetailDataForm> detail_;
};

TEST_F(BoardWindowFormsTest, FieldStatusTextsGoToTheirControls) {
    const std::pair<FieldText, const char*> controls[] = {
        {FieldText::labTurn, "labTurn"},
        {FieldText::txtIndexCoordinatePoints, "txtIndexCoordinatePoints"},
        {FieldText::labCoordinates, "labCoordinates"},
        {FieldText::txtName, "txtName"},
        {FieldText::txtDetail, "txtDetail"},
        {FieldText::labFieldPower, "labFieldPower"},
        {FieldText::txtUnitName, "txtUnitName"},
        {FieldText::txtHitPoint, "txtHitPoint"},
        {FieldText::txtMoveCount, "txtMoveCount"},
        {FieldText::txtNowCondition, "txtNowCondition"},
        {FieldText::txtAttackAble, "txtAttackAble"},
    };
    // The texts the controls start with have to be checked before the helper below overwrites
    // them.
    EXPECT_EQ(TextOfControl(*status_, "labTurn"), "現在0ターン目-Nameの番です");
    EXPECT_EQ(TextOfControl(*status_, "labFieldPower"), "無： 0");
    ExpectTextsReachTheirControls(*status_, controls);
    // A line break has to come back as \r\n, not as the bare \n that Qt's text widgets use inside.
    status_->SetText(FieldText::txtDetail, "一行目\r\n二行目");
    EXPECT_EQ(status_->TextOf(FieldText::txtDetail), "一行目\r\n二行目");
    EXPECT_EQ(status_->comDetail()->text(), QStringLiteral("詳細"));
    EXPECT_EQ(status_->windowTitle(), QStringLiteral("フィールド情報"));
}

TEST_F(BoardWindowFormsTest, TurnLineIsPlacedForItsTextWhenTheWindowIsFirstShown) {
    auto* line = status_->findChild<QLabel*>(QStringLiteral("labTurn"));
    ASSERT_NE(line, nullptr);
    // Taken before Show, since showing the window may resize the label. The right edge has to stay
    // put while the width becomes that of the text: a label at x 10, 100 wide, has its right edge
    // at 109, and at 80 wide it would have to start at x 30.
    const int laidOutRight = line->geometry().right();
    status_->Show();
    EXPECT_EQ(line->size(), line->sizeHint());
    EXPECT_EQ(line->geometry().right(), laidOutRight);
}

TEST_F(BoardWindowFormsTest, FieldStatusShowsItsNamesLargerAndItsCaptionsBoldWhenShown) {
    status_->SetText(FieldText::txtName, "平地");
    status_->Show();
    const QFont plain = status_->font();
    const struct {
        // A size of 0 stands for the window's own font size, which the check below puts in its
        // place.
        const char* name;
        double points;
    } bold[] = {{"txtName", 11.25}, {"txtUnitName", 11.25}, {"labHP", 0},
                {"Label1", 0},      {"labRestMoveCount", 0}, {"Label2", 0},
                {"txtAttackAble", 0}};
    for (const auto& control : bold) {
        SCOPED_TRACE(control.name);
        const auto* widget = status_->findChild<QWidget*>(QString::fromUtf8(control.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->font().bold());
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), control.points > 0 ? control.points : plain.pointSizeF());
    }
    // The counterpart to the list: a plain value box must not be bold, so making the whole window
    // bold would fail here.
    const auto* hitPoint = status_->findChild<QWidget*>(QStringLiteral("txtHitPoint"));
    ASSERT_NE(hitPoint, nullptr);
    EXPECT_FALSE(hitPoint->font().bold());
    EXPECT_EQ(TextOfControl(*status_, "txtName"), "平地");
}

TEST_F(BoardWindowFormsTest, TurnLineStaysWholeInsideTheWindowAndEndsWhereItsPlaceEnds) {
    auto* line = status_->findChild<QLabel*>(QStringLiteral("labTurn"));
    ASSERT_NE(line, nullptr);
    // The same label takes the three texts in turn and is measured against this one edge, so drift
    // adding up from text to text would be noticed. The short text comes last to show that the
    // label also returns to its place after longer ones.
    const int laidOutRight = line->geometry().right();
    for (const char* text : {"現在1ターン目、Alice軍のターンです", "現在12ターン目、赤軍のターンです", "短い"}) {
        SCOPED_TRACE(text);
        status_->SetText(FieldText::labTurn, text);
        EXPECT_GE(line->width(), line->sizeHint().width()) << "cut";
        // As the right edge is fixed, a longer text grows to the left; this makes sure it does not
        // run out of the window there.
        EXPECT_GE(line->x(), 0);
        EXPECT_LE(line->geometry().right(), status_->rect().right());
        EXPECT_EQ(line->geometry().right(), laidOutRight);
    }
}

TEST_F(BoardWindowFormsTest, FieldStatusPicturesHaveA32PixelInnerAreaAndShowTheBoardsTile) {
    using Picture = board::FieldStatusPort::Picture;
    // ShowsExactly compares sizes as well, so a 32-pixel tile also proves that the inner area is
    // 32 by 32.
    const platform::Raster tile = Stripes(32);
    for (Picture control : {Picture::picImage, Picture::picUnitImage}) {
        status_->SetPicture(control, tile);
        EXPECT_TRUE(ShowsExactly(*status_->PictureOf(control), tile));
    }
}

TEST_F(BoardWindowFormsTest, FieldStatusShowsTheUnitPartOnlyWhenAsked) {
    const QLineEdit* unitName = status_->findChild<QLineEdit*>(QStringLiteral("txtUnitName"));
    ASSERT_NE(unitName, nullptr);
    // What the surrounding frame adds to the form's height. It has to be the same after both
    // changes, which shows that the frame is resized along with the form.
    const int frameExtra = status_->Frame()->height() - status_->height();
    status_->ShowUnitPart(false);
    // At 15 twips to the pixel, 1320 twips are 88 pixels and the full height of 3120 below is 208.
    EXPECT_EQ(status_->height(), qtkit::TwipsToPixels(1320));
    EXPECT_GE(unitName->y(), status_->height()) << "the unit part is cut off below the terrain";
    EXPECT_EQ(status_->Frame()->height() - status_->height(), frameExtra);
    status_->ShowUnitPart(true);
    EXPECT_EQ(status_->height(), qtkit::TwipsToPixels(3120));
    // bottom() is the last row of pixels inside the button, so strictly less means that the whole
    // button fits.
    EXPECT_LT(status_->comDetail()->geometry().bottom(), status_->height());
    EXPECT_EQ(status_->Frame()->height() - status_->height(), frameExtra);
}

TEST_F(BoardWindowFormsTest, FieldStatusMovesShowsAndComesBackAfterItsCloseBox) {
    EXPECT_FALSE(status_->Visible());
    // MoveTo takes twips: 1500 and 300 at 15 to the pixel give 100 and 20. It is the frame that
    // moves, not the form inside it.
    status_->MoveTo(1500, 300);
    EXPECT_EQ(status_->Frame()->pos(), QPoint(100, 20));
    status_->Show();
    EXPECT_TRUE(status_->Visible());
    // Closing the frame takes the same way as its close box. The form has to survive this, as it
    // is shown again right after.
    status_->Frame()->close();
    EXPECT_FALSE(status_->Visible());
    status_->Show();
    EXPECT_TRUE(status_->Visible());
    // isVisible is Qt's own answer and needs the frame to be visible too, so a form shown inside a
    // frame that stayed hidden would fail.
    EXPECT_TRUE(status_->isVisible());
}

TEST_F(BoardWindowFormsTest, DetailTextsGoToTheirControls) {
    const std::pair<DetailText, const char*> controls[] = {
        {DetailText::labTopName, "labTopName"},   {DetailText::txtName, "txtName"},
        {DetailText::txtHitPoint, "txtHitPoint"}, {DetailText::txtMoveCount, "txtMoveCount"},
        {DetailText::txtSpeed, "txtSpeed"},       {DetailText::txtSize, "txtSize"},
        {DetailText::txtRepairCost, "txtRepairCost"}, {DetailText::txtSummonCost, "txtSummonCost"},
        {DetailText::labText, "labText"},         {DetailText::txtDefPower, "txtDefPower"},
        {DetailText::txtDefMagic, "txtDefMagic"}, {DetailText::txtDefField, "txtDefField"},
        {DetailText::txtSkill, "txtSkill"},
    };
    EXPECT_EQ(TextOfControl(*detail_, "labTopName"), " UnitName");
    ExpectTextsReachTheirControls(*detail_, controls);
    detail_->SetText(DetailText::txtSkill, "先制攻撃\r\n魔法防御");
    EXPECT_EQ(detail_->TextOf(DetailText::txtSkill), "先制攻撃\r\n魔法防御");
    EXPECT_EQ(detail_->windowTitle(), QStringLiteral("ユニットの固有データ"));

    const platform::Raster picture = Stripes(64);
    detail_->SetUnitPicture(picture);
    EXPECT_TRUE(ShowsExactly(*detail_->picUnitImage(), picture));
}

TEST_F(BoardWindowFormsTest, WeaponRowsAreAddedBelowEachOtherAndRemovedDownToTheFirst) {
    const Column columns[] = {Column::txtAttackMethod, Column::txtAttackRange, Column::txtAttackPower,
                              Column::txtAttackMagic, Column::txtAttackField, Column::txtAttackFieldType,
                              Column::txtAttackEffect};
    // One row is there from the start, so two additions make three.
    EXPECT_EQ(detail_->WeaponRows(), 1);
    detail_->AddWeaponRow();
    detail_->AddWeaponRow();
    // Stops the test here on a wrong count, because the loops below use the boxes of rows 0 to 2
    // without checking for null.
    ASSERT_EQ(detail_->WeaponRows(), 3);
    // Each box gets its row and column number, such as "1-0". All are written before any is read,
    // so a box shared between rows or columns would show the wrong pair.
    for (std::int32_t row = 0; row < 3; ++row) {
        for (Column column : columns) {
            detail_->SetWeaponText(row, column, std::to_string(row) + "-" + std::to_string(static_cast<int>(column)));
        }
    }
    for (std::int32_t row = 0; row < 3; ++row) {
        // 270 twips high, 90 apart, from 2520 down.
        EXPECT_EQ(detail_->WeaponBox(row, Column::txtAttackMethod)->y(), qtkit::TwipsToPixels(2520 + 360 * row));
        for (Column column : columns) {
            QLineEdit* box = detail_->WeaponBox(row, column);
            EXPECT_EQ(box->text().toStdString(), std::to_string(row) + "-" + std::to_string(static_cast<int>(column)));
            EXPECT_EQ(box->x(), detail_->WeaponBox(0, column)->x());
            // The window has not been shown, so isVisible would be false for every box.
            // isVisibleTo asks whether the box would appear once the window does.
            EXPECT_TRUE(box->isVisibleTo(detail_.get()));
        }
    }

    detail_->ClearWeaponRows();
    EXPECT_EQ(detail_->WeaponRows(), 1);
    // Counts by object name among all children, so a leftover box of that name would be found even
    // if it were hidden.
    EXPECT_EQ(detail_->findChildren<QLineEdit*>(QStringLiteral("txtAttackEffect")).size(), 1);
    // Clearing removes the added rows but leaves the first one's text as it was written above.
    EXPECT_EQ(detail_->WeaponBox(0, Column::txtAttackEffect)->text().toStdString(), "0-6");
    // Rows that are not loaded take nothing.
    detail_->SetWeaponText(1, Column::txtAttackMethod, "x");
    // Neither a row past the end nor a negative one may be written to, and asking for the box of
    // such a row gives null.
    detail_->SetWeaponText(-1, Column::txtAttackMethod, "x");
    EXPECT_EQ(detail_->WeaponBox(1, Column::txtAttackMethod), nullptr);
    // The new row takes the place right below the first, 2520 + 360 = 2880 twips, and not one
    // further down where removed rows used to be.
    detail_->AddWeaponRow();
    EXPECT_EQ(detail_->WeaponBox(1, Column::txtAttackMethod)->y(), qtkit::TwipsToPixels(2880));
}

TEST_F(BoardWindowFormsTest, DetailCloseButtonHidesTheWindow) {
    detail_->Show();
    ASSERT_TRUE(detail_->Visible());
    detail_->comClose()->click();
    EXPECT_FALSE(detail_->Visible());
    detail_->Show();
    EXPECT_TRUE(detail_->Visible());
}

TEST_F(BoardWindowFormsTest, TypingIntoEitherWindowChangesNothing) {
    status_->Show();
    detail_->Show();
    // Adds a row so that boxes created at run time are tried as well as those of the first row.
    detail_->AddWeaponRow();
    // The list type is spelled out because the two pointers have different types, from which it
    // could not be deduced.
    for (QWidget* window : std::initializer_list<QWidget*>{status_.get(), detail_.get()}) {
        std::vector<QWidget*> boxes;
        for (QLineEdit* box : window->findChildren<QLineEdit*>()) boxes.push_back(box);
        for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) boxes.push_back(box);
        // Without a minimum, a window in which no boxes were found would pass with nothing tested.
        ASSERT_GE(boxes.size(), 8u);
        for (QWidget* box : boxes) {
            const std::string before = ui::ControlText(box);
            box->setFocus();
            for (int key : {int(Qt::Key_A), int(Qt::Key_Backspace), int(Qt::Key_Delete), int(Qt::Key_Return)}) {
                // A line edit inserts the event's text, not its key code, so the letter has to
                // carry "a"; the editing keys work by code alone.
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
                QApplication::sendEvent(box, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                QApplication::sendEvent(box, &release);
            }
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(box, &paste);
            // Text from an input method arrives without key presses, so blocking the keys alone
            // would still let this character in.
            QInputMethodEvent composed;
            composed.setCommitString(QStringLiteral("あ"));
            QApplication::sendEvent(box, &composed);
            // sendEvent delivers at once, so whatever the events did is already in the box here.
            EXPECT_EQ(ui::ControlText(box), before) << box->objectName().toStdString();
        }
    }
}

}  // namespace
}  // namespace vasq::test
