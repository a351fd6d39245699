/*
 * Builds a fixed layout from tables in twips and lets the board fill it with text by enum value.
 * SetText finds its control in texts_, SetWeaponText finds its box in rows_ by row and column, and
 * both ignore a target that does not exist. The weapon rows are the one part that grows: rows_
 * holds at least one row from the constructor on, and AddWeaponRow stacks the next below the last.
 * For another unit, ClearWeaponRows has to run before rows are added, or the earlier ones stay.
 */
#include "ui/frmDetailDataForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "model/UnitData.h"
#include "qtkit/Twips.h"
#include "ui/IconLoad.h"
#include "ui/InterfaceFonts.h"
#include "ui/PictureBox.h"

namespace vasq::ui {

using qtkit::TwipsRect;
using qtkit::TwipsToPixels;

namespace {

namespace text {
constexpr char Caption[] = "ユニットの固有データ";
constexpr char labTopName[] = " UnitName";
constexpr char comClose[] = "閉じる";
constexpr char Label3[] = "名前：";
constexpr char Label4[] = "最大ＨＰ：";
constexpr char Label5[] = "移動力：";
constexpr char Label1[] = "スピード：";
constexpr char Label6[] = "サイズ：";
constexpr char Label7[] = "治療コスト：";
constexpr char Label8[] = "召喚コスト：";
constexpr char Label12[] = "防御";
constexpr char Label9[] = "物理：";
constexpr char Label10[] = "魔法：";
constexpr char Label11[] = "属性：";
constexpr char Label14[] = "スキル";
constexpr char Label22[] = "攻撃";
// The text of each newly made weapon box, shown until SetWeaponText writes over it.
constexpr char WeaponBox[] = "Text1";
}  // namespace text

using Text = board::UnitDetailPort::Text;
using Column = board::UnitDetailPort::WeaponColumn;

constexpr TwipsRect kClient{0, 0, 8880, 3945};
constexpr double kLabelPoints = 9.75;
constexpr double kTitlePoints = 20.25;
constexpr int kPictureInner = 64;
const QColor kSectionGrey(0xC0, 0xC0, 0xC0);

// A label and its box on one line; the label ends where the box begins.
struct Field {
    // The key under which the constructor enters the box in texts_.
    Text control;
    const char* labelName;
    const char* label;
    // The label's width is not stored but follows from box.left - labelLeft; its top is the box's.
    std::int32_t labelLeft;
    const char* boxName;
    TwipsRect box;
    // Aligns the text inside the box; the labels are right-aligned regardless.
    bool right;
};

// A new entry here is enough for a new field: the constructor's loop makes label and box and
// registers the box. The lines step by 360 twips, 24 pixels at 15 twips to the pixel.
constexpr Field kFields[] = {
    {Text::txtName, "Label3", text::Label3, 1440, "txtName", {1920, 720, 1455, 270}, false},
    {Text::txtHitPoint, "Label4", text::Label4, 1155, "txtHitPoint", {1920, 1080, 1455, 270}, true},
    {Text::txtMoveCount, "Label5", text::Label5, 1245, "txtMoveCount", {1920, 1440, 1455, 270}, true},
    {Text::txtSpeed, "Label1", text::Label1, 1170, "txtSpeed", {1920, 1800, 1455, 270}, true},
    {Text::txtSize, "Label6", text::Label6, 1290, "txtSize", {1920, 2160, 1455, 270}, true},
    {Text::txtRepairCost, "Label7", text::Label7, 990, "txtRepairCost", {1920, 2520, 1455, 270}, true},
    {Text::txtSummonCost, "Label8", text::Label8, 990, "txtSummonCost", {1920, 2880, 1455, 270}, true},
    {Text::txtDefPower, "Label9", text::Label9, 4080, "txtDefPower", {4560, 720, 735, 270}, true},
    {Text::txtDefMagic, "Label10", text::Label10, 4080, "txtDefMagic", {4560, 1080, 735, 270}, true},
    {Text::txtDefField, "Label11", text::Label11, 4080, "txtDefField", {4560, 1440, 735, 270}, true},
};

// A column title with only its left edge; the width comes from the text through FitLabel.
struct Heading {
    const char* name;
    const char* text;
    std::int32_t left;
};

constexpr std::int32_t kHeadingTop = 2280;
constexpr Heading kWeaponHeadings[] = {
    {"Label15", "方法", 3720}, {"Label19", "射程", 4440}, {"Label16", "物理", 5040},
    {"Label17", "魔法", 5760}, {"Label18", "属性", 6480}, {"Label20", "属性種", 7080},
    {"Label21", "追加効果", 7800},
};

// The weapon row's boxes in the order of WeaponColumn; row 0 at the layout's top.
struct WeaponColumnLayout {
    const char* name;
    std::int32_t left;
    std::int32_t width;
    bool right;
};
// A row starts kRowHeight + kRowGap = 360 twips below the one before: 2520, 2880, 3240.
constexpr std::int32_t kFirstRowTop = 2520;
constexpr std::int32_t kRowHeight = 270;
constexpr std::int32_t kRowGap = 90;
// MakeWeaponRow and WeaponBox both use the enum's value as index, so the order here decides which
// box a text reaches: index 1 is txtAttackRange. An entry too few would still compile and leave a
// null name.
constexpr WeaponColumnLayout kWeaponColumnLayout[frmDetailDataForm::kWeaponColumns] = {
    {"txtAttackMethod", 3480, 855, false},   {"txtAttackRange", 4440, 375, true},
    {"txtAttackPower", 4920, 615, true},     {"txtAttackMagic", 5640, 615, true},
    {"txtAttackField", 6360, 615, true},     {"txtAttackFieldType", 7080, 615, true},
    {"txtAttackEffect", 7800, 975, false},
};

// Changes only the Window role in a copy of the palette, so the text colour stays. A label does
// not paint its background by default, hence the auto fill.
void SetBackground(QWidget* control, QColor colour) {
    QPalette colours = control->palette();
    colours.setColor(QPalette::Window, colour);
    control->setPalette(colours);
    control->setAutoFillBackground(true);
}

// A label at its left and top in the layout, wide and high enough for its text.
void FitLabel(QLabel* label, std::int32_t minimumHeightTwips) {
    // The size hint depends on the font, so the font has to be set before this is called.
    const QSize fits = label->sizeHint();
    // The width only grows, but the height is chosen anew: Label22 is laid out 255 twips high and
    // ends at 180 or its text's height, whichever is larger.
    label->resize(std::max(label->width(), fits.width()),
                  std::max(TwipsToPixels(minimumHeightTwips), fits.height()));
}

}  // namespace

frmDetailDataForm::frmDetailDataForm(frmMain& main, BoardLink&)
    : FixedChildForm(main, "frmDetailDataForm", text::Caption, kClient) {
    SetFormIcon(*this, -1);
    QLabel* title = AddLabel("labTopName", text::labTopName, {120, 120, 8655, 480});
    // The family goes first: setFont replaces the whole font and would undo the size and weight
    // that SetFont gives.
    title->setFont(QFont(kPMinchoFamily));
    SetFont(title, kTitlePoints, true);
    SetBackground(title, kSectionGrey);

    // Made after the title because it lies on the title's right end, both ending at 8775 twips; a
    // later sibling is stacked on top.
    comClose_ = new QPushButton(QString::fromUtf8(text::comClose), this);
    comClose_->setObjectName(QStringLiteral("comClose"));
    Place(comClose_, {7800, 120, 975, 375});
    connect(comClose_, &QPushButton::clicked, this, [this] { Hide(); });

    picUnitImage_ = new PictureBox(this, palette().color(QPalette::Button));
    picUnitImage_->setObjectName(QStringLiteral("picUnitImage"));
    Place(picUnitImage_, {120, 720, 975, 975});
    picUnitImage_->SetInnerSize(kPictureInner, kPictureInner);

    for (const Field& field : kFields) {
        // Label3 has 1920 - 1440 = 480 twips, 32 pixels. If its text needs 40, FitLabel widens it
        // to the right, over the box, and the move below puts its left edge at 128 - 40 = 88.
        QLabel* label = AddLabel(field.labelName, field.label,
                                 {field.labelLeft, field.box.top, field.box.left - field.labelLeft, 180},
                                 Qt::AlignRight);
        SetFont(label, kLabelPoints, false);
        FitLabel(label, 180);
        // Right-aligned: a label wider than its room grows to the left, away from its box.
        label->move(TwipsToPixels(field.box.left) - label->width(), label->y());
        texts_[field.control] = AddTextBox(field.boxName, "", field.box,
                                           field.right ? Qt::AlignRight : Qt::AlignLeft);
    }

    // An empty grey panel. It is made before Label12, which lies within it and would otherwise be
    // covered.
    SetBackground(AddLabel("Label13", "", {3480, 720, 615, 975}), kSectionGrey);
    for (QLabel* heading :
         {AddLabel("Label12", text::Label12, {3600, 1080, 375, 180}, Qt::AlignHCenter),
          AddLabel("Label14", text::Label14, {5370, 720, 3435, 180}, Qt::AlignHCenter),
          AddLabel("Label22", text::Label22, {3480, 2040, 5295, 255}, Qt::AlignHCenter)}) {
        SetFont(heading, kLabelPoints, false);
        FitLabel(heading, 180);
        SetBackground(heading, kSectionGrey);
    }
    QPlainTextEdit* skill = AddMultiLineBox("txtSkill", {5400, 960, 3375, 735});
    skill->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    texts_[Text::txtSkill] = skill;

    for (const Heading& heading : kWeaponHeadings) {
        // Laid out with width 0, so FitLabel sets the width purely from the text.
        QLabel* label = AddLabel(heading.name, heading.text, {heading.left, kHeadingTop, 0, 180});
        SetFont(label, kLabelPoints, false);
        FitLabel(label, 180);
    }
    // This first row is never removed; AddWeaponRow measures from the last row and needs one to
    // exist.
    rows_.push_back(MakeWeaponRow(kFirstRowTop));

    QLabel* description = AddLabel("labText", "Text", {120, 3240, 3255, 615});
    SetFont(description, kLabelPoints, false);
    // Long text wraps within the fixed place; FitLabel is left out here, since it could widen the
    // label beyond it.
    description->setWordWrap(true);
    description->setFrameStyle(QFrame::Box | QFrame::Plain);
    SetBackground(description, palette().color(QPalette::Base));
    // The title and the description are labels outside kFields, so they are registered by hand, as
    // the skill box is above.
    texts_[Text::labTopName] = title;
    texts_[Text::labText] = description;

    Attach();
}

// Makes the seven boxes of a row at the given top in twips. The caller has to put the result into
// rows_, or SetWeaponText cannot reach them.
frmDetailDataForm::WeaponRow frmDetailDataForm::MakeWeaponRow(std::int32_t top) {
    WeaponRow row;
    row.top = top;
    for (int column = 0; column < kWeaponColumns; ++column) {
        const WeaponColumnLayout& layout = kWeaponColumnLayout[column];
        QLineEdit* box = AddTextBox(layout.name, text::WeaponBox,
                                    {layout.left, top, layout.width, kRowHeight},
                                    layout.right ? Qt::AlignRight : Qt::AlignLeft);
        // Qt leaves a child added to a visible parent hidden, so a row added while the window is
        // open needs this call.
        box->show();
        DiscardKeys(box);
        row.boxes[static_cast<std::size_t>(column)] = box;
    }
    return row;
}

// The map mixes labels, line edits and multi-line boxes as plain widgets; SetControlText deals
// with the difference.
void frmDetailDataForm::SetText(Text control, const std::string& text) {
    const auto found = texts_.find(control);
    if (found != texts_.end()) SetControlText(found->second, text);
}

void frmDetailDataForm::SetUnitPicture(const platform::Raster& image) {
    picUnitImage_->SetPicture(image);
}

// Removes rows from the bottom until row 0 is left. That row keeps its old texts until they are
// written over.
void frmDetailDataForm::ClearWeaponRows() {
    while (rows_.size() > 1) {
        // Deleting a box also takes it off the form. Pointers got earlier from WeaponBox for these
        // rows are dangling afterwards.
        for (QLineEdit* box : rows_.back().boxes) delete box;
        rows_.pop_back();
    }
}

// The new row's index is WeaponRows() - 1 after the call, which is the row to pass to
// SetWeaponText.
void frmDetailDataForm::AddWeaponRow() {
    const std::int32_t top = model::RoundHalfEven(rows_.back().top + kRowHeight + kRowGap);
    rows_.push_back(MakeWeaponRow(top));
}

void frmDetailDataForm::SetWeaponText(std::int32_t row, WeaponColumn column,
                                      const std::string& text) {
    if (QLineEdit* box = WeaponBox(row, column)) SetControlText(box, text);
}

void frmDetailDataForm::Show() { ShowForm(); }

void frmDetailDataForm::Hide() { HideForm(); }

bool frmDetailDataForm::Visible() const { return FormVisible(); }

// An empty string can mean an empty control or one that is not registered.
std::string frmDetailDataForm::TextOf(Text control) const {
    const auto found = texts_.find(control);
    return found == texts_.end() ? std::string() : ControlText(found->second);
}

QLineEdit* frmDetailDataForm::WeaponBox(std::int32_t row, WeaponColumn column) const {
    // A negative column turns into a very large unsigned value, so the single upper check below
    // rejects it too.
    const auto index = static_cast<std::size_t>(column);
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || index >= kWeaponColumns) {
        return nullptr;
    }
    return rows_[static_cast<std::size_t>(row)].boxes[index];
}

}  // namespace vasq::ui
