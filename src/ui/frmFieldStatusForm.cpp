/*
 * Shows a field in the upper part and the unit on it in the lower part, with both filled by the
 * board through enum keys. SetText and SetPicture look their control up in texts_ and pictures_
 * and ignore an unknown one. Fonts and the width of the turn line are held back at load: the
 * constructor queues them in shownFonts_, and the first showEvent applies them. ShowUnitPart hides
 * the unit half merely by making the window lower.
 */
#include "ui/frmFieldStatusForm.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "board/SpriteMap.h"
#include "qtkit/FormLifetime.h"
#include "ui/IconLoad.h"
#include "ui/PictureBox.h"

namespace vasq::ui {

namespace {

namespace text {
constexpr char Caption[] = "フィールド情報";
// Texts such as this one stand in the controls until SetText replaces them.
constexpr char labTurn[] = "現在0ターン目-Nameの番です";
constexpr char labFieldPower[] = "無： 0";
constexpr char comDetail[] = "詳細";
constexpr char labHP[] = "ＨＰ：";
constexpr char Label1[] = "状態";
constexpr char labRestMoveCount[] = "残り移動力：";
constexpr char Label2[] = "攻撃可能：";
}  // namespace text

constexpr TwipsRect kClient{0, 0, 4080, 3195};
// FitTurnLine uses only the right edge of this place, 1470 + 2505 = 3975 twips, as the anchor of
// the line.
constexpr TwipsRect kTurnLine{1470, 120, 2505, 195};
// Both a drawn line's position and a client height: ShowUnitPart ends the window at one of the
// two. At 15 twips to the pixel they are 88 and 208. Moving one moves the matching lower edge as
// well.
constexpr std::int32_t kLine1 = 1320;
constexpr std::int32_t kLine2 = 3120;
constexpr int kPictureInner = 32;
constexpr double kNamePoints = 11.25;

using Text = board::FieldStatusPort::Text;
using Picture = board::FieldStatusPort::Picture;

}  // namespace

frmFieldStatusForm::frmFieldStatusForm(frmMain& main, BoardLink& link)
    : FixedChildForm(main, "frmFieldStatusForm", text::Caption, kClient) {
    SetFormIcon(*this, -1);
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;
    // Text boxes paint their background with the Base role, so giving it the button colour makes
    // them blend in with the form.
    QPalette labelLike = palette();
    labelLike.setColor(QPalette::Base, palette().color(QPalette::Button));

    auto* picImage = new PictureBox(this, Qt::white);
    picImage->setObjectName(QStringLiteral("picImage"));
    Place(picImage, {120, 240, 495, 495});
    auto* picUnitImage = new PictureBox(this, palette().color(QPalette::Button));
    picUnitImage->setObjectName(QStringLiteral("picUnitImage"));
    Place(picUnitImage, {120, 1440, 495, 495});
    for (PictureBox* box : {picImage, picUnitImage}) box->SetInnerSize(kPictureInner, kPictureInner);
    pictures_ = {{Picture::picImage, picImage}, {Picture::picUnitImage, picUnitImage}};

    // Hidden but registered in texts_ like the visible boxes, so SetText and TextOf still work on
    // it; the same holds for labCoordinates.
    QLineEdit* index = AddTextBox("txtIndexCoordinatePoints", "Text1", {720, 0, 255, 270});
    index->hide();
    QLabel* turn = AddLabel("labTurn", text::labTurn, kTurnLine, right);
    // Placed for its text when the window is first shown: measuring it at load would load its
    // font before the program needs it.
    turnLine_ = turn;
    QLineEdit* name = AddTextBox("txtName", "Name", {720, 360, 1935, 375});
    // Queued instead of set here. The same goes for the bold labels below.
    SetFontWhenShown(name, kNamePoints, true);
    QLabel* fieldPower = AddLabel("labFieldPower", text::labFieldPower, {2640, 480, 1320, 180}, right);
    QLabel* coordinates = AddLabel("labCoordinates", "X,Y", {3480, 600, 480, 180}, right);
    coordinates->hide();
    QPlainTextEdit* detail = AddMultiLineBox("txtDetail", {120, 840, 3855, 375});
    AddLine("Line1", 0, 4080, kLine1);
    QLineEdit* unitName = AddTextBox("txtUnitName", "UnitName", {840, 1560, 2415, 390});
    SetFontWhenShown(unitName, kNamePoints, true);
    comDetail_ = new QPushButton(QString::fromUtf8(text::comDetail), this);
    comDetail_->setObjectName(QStringLiteral("comDetail"));
    Place(comDetail_, {3360, 1680, 615, 255});
    SetFontWhenShown(AddLabel("labHP", text::labHP, {330, 2040, 405, 180}, right), 0, true);
    QLineEdit* hitPoint = AddTextBox("txtHitPoint", "HitPoint", {840, 2040, 1575, 270}, right);
    SetFontWhenShown(AddLabel("Label1", text::Label1, {2520, 2160, 1230, 180}, centre), 0, true);
    QLineEdit* condition = AddTextBox("txtNowCondition", "NowCondition", {2520, 2400, 1455, 615}, centre);
    SetFontWhenShown(AddLabel("labRestMoveCount", text::labRestMoveCount, {360, 2400, 1035, 180}, right), 0, true);
    QLineEdit* moveCount = AddTextBox("txtMoveCount", "MoveCount", {1560, 2400, 855, 270});
    SetFontWhenShown(AddLabel("Label2", text::Label2, {510, 2760, 885, 180}, right), 0, true);
    QLineEdit* attackAble = AddTextBox("txtAttackAble", "AttackAbleFlag", {1560, 2760, 855, 270});
    SetFontWhenShown(attackAble, 0, true);
    AddLine("Line2", 0, 4080, kLine2);

    // The boxes read as labels.
    for (QWidget* box : std::initializer_list<QWidget*>{name, detail, unitName, hitPoint, condition,
                                                         moveCount, attackAble, index}) {
        box->setPalette(labelLike);
    }
    // Maps each text key to its widget. A control left out here would silently ignore SetText.
    texts_ = {{Text::labTurn, turn},          {Text::txtIndexCoordinatePoints, index},
              {Text::labCoordinates, coordinates}, {Text::txtName, name},
              {Text::txtDetail, detail},      {Text::labFieldPower, fieldPower},
              {Text::txtUnitName, unitName},  {Text::txtHitPoint, hitPoint},
              {Text::txtMoveCount, moveCount}, {Text::txtNowCondition, condition},
              {Text::txtAttackAble, attackAble}};

    // link is held by reference and its board is looked up at each click, so the board may be set
    // after the window is made. The link itself has to outlive the window; without a board the
    // click does nothing.
    connect(comDetail_, &QPushButton::clicked, this, [&link] {
        if (link.board) link.board->comShowDetail_Click();
    });
    Attach();
}

void frmFieldStatusForm::SetText(Text control, const std::string& text) {
    const auto found = texts_.find(control);
    if (found == texts_.end()) return;
    SetControlText(found->second, text);
    // A new turn text has a new width, so the line is fitted at once. Setting the flag spares the
    // first showEvent from fitting it again.
    if (control == Text::labTurn) {
        FitTurnLine(*found->second);
        turnLineFitted_ = true;
    }
}

// Only adds to the queue. A font requested while the window is visible waits for the next show
// event.
void frmFieldStatusForm::SetFontWhenShown(QWidget* control, double points, bool bold) {
    shownFonts_.push_back({control, points, bold});
}

void frmFieldStatusForm::showEvent(QShowEvent* event) {
    // Set before the first paint: a box lays its text out again in its new font, which would load
    // the bold and larger fonts at start-up, long before the window is first shown.
    for (const ShownFont& shown : shownFonts_) SetFont(shown.control, shown.points, shown.bold);
    // Show events come with each showing; the emptied queue and turnLineFitted_ make this work
    // happen once.
    shownFonts_.clear();
    if (!turnLineFitted_) {
        FitTurnLine(*turnLine_);
        turnLineFitted_ = true;
    }
    FixedChildForm::showEvent(event);
}

void frmFieldStatusForm::FitTurnLine(QWidget& line) const {
    // Sized to its text and right-aligned, the line grows to the left from the right edge of
    // its place in the layout, so that a longer line ("現在12ターン目、Alice軍のターンです") stays whole in
    // the window; only a line wider than the window is cut, at the window's right edge.
    line.adjustSize();
    // At 15 twips to the pixel, right is 265 and the window 272 wide. A line of 200 starts at 65;
    // one of 300 is cut to 272 and would start at -7, so the lower bound puts it at 0.
    const int right = qtkit::TwipsToPixels(kTurnLine.left + kTurnLine.width);
    const int shown = std::min(line.width(), width());
    line.setGeometry(std::max(0, right - shown), line.y(), shown, line.height());
}

void frmFieldStatusForm::SetPicture(Picture control, const platform::Raster& image) {
    if (PictureBox* box = PictureOf(control)) box->SetPicture(image);
}

// The unit's controls are neither hidden nor emptied: at the height of kLine1 they merely lie
// below the window's edge and come back with their last texts.
void frmFieldStatusForm::ShowUnitPart(bool withUnit) {
    SetClientHeight(withUnit ? kLine2 : kLine1);
}

void frmFieldStatusForm::MoveTo(std::int32_t left, std::int32_t top) { MoveForm(left, top); }

void frmFieldStatusForm::Show() { ShowForm(); }

bool frmFieldStatusForm::Visible() const { return FormVisible(); }

std::string frmFieldStatusForm::TextOf(Text control) const {
    const auto found = texts_.find(control);
    return found == texts_.end() ? std::string() : ControlText(found->second);
}

// Gives nullptr for a key that is not in the map, which SetPicture takes as nothing to do.
PictureBox* frmFieldStatusForm::PictureOf(Picture control) const {
    const auto found = pictures_.find(control);
    return found == pictures_.end() ? nullptr : found->second;
}

}  // namespace vasq::ui
