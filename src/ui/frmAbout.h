#pragma once
// The About window: the program's title and version, a random icon of the icon library, and
// where to reach its maker. Shown modally over its owner and loaded afresh at every opening.

#include <cstdint>
#include <string>

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace vasq::ui {

class PictureBox;

// "バージョン " and major.minor revision, minor and revision of at least two digits.
std::string AboutVersionText(std::int32_t major, std::int32_t minor, std::int32_t revision);

class frmAbout : public QDialog {
    Q_OBJECT

public:
    static constexpr std::int32_t kClientWidthTwips = 5520;
    static constexpr std::int32_t kClientHeightTwips = 2610;
    static constexpr std::int32_t kVersionMajor = 0;
    static constexpr std::int32_t kVersionMinor = 1;
    static constexpr std::int32_t kVersionRevision = 0;

    // Loads the window, owned by owner and hidden.
    explicit frmAbout(QWidget& owner);

    // Opens a freshly loaded About window modally and returns once it is closed and unloaded.
    static void ShowModal(QWidget& owner);

    PictureBox* picIcon() const { return picIcon_; }
    QLabel* lblTitle() const { return lblTitle_; }
    QLabel* lblVersion() const { return lblVersion_; }
    QGroupBox* Frame1() const { return Frame1_; }
    QLabel* lblHPtitle() const { return lblHPtitle_; }
    QLabel* lblHPaddress() const { return lblHPaddress_; }
    QLabel* Label1() const { return Label1_; }
    QLabel* Label2() const { return Label2_; }
    QPushButton* cmdOK() const { return cmdOK_; }

    // Opens the web page address with the desktop's handler; a failure is not reported.
    void lblHPaddress_Click();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();

    PictureBox* picIcon_ = nullptr;
    QLabel* lblTitle_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QLabel* lblHPtitle_ = nullptr;
    QLabel* lblHPaddress_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

}  // namespace vasq::ui
