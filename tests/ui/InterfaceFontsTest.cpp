#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>

#include "ui/InterfaceFonts.h"
#include "ui/frmMainTexts.h"

namespace vasq::test {
namespace {

TEST(InterfaceFontsTest, PlatformFontNamesResolveToTheIpaFonts) {
    const std::pair<QString, const char*> cases[] = {
        {ui::kGothicFamily, "IPAGothic"},
        {ui::kPGothicFamily, "IPAPGothic"},
        {ui::kMinchoFamily, "IPAMincho"},
        {ui::kPMinchoFamily, "IPAPMincho"},
    };
    for (const auto& [asked, installed] : cases) {
        EXPECT_EQ(QFontInfo(QFont(asked)).family().toStdString(), installed) << asked.toStdString();
    }
    EXPECT_EQ(QFontInfo(QApplication::font()).family().toStdString(), "IPAPGothic");
}

// Every character of the main window's texts has a glyph in the interface font itself, so none
// is left to a fallback that might draw a box.
TEST(InterfaceFontsTest, InterfaceFontHoldsEveryCharacterOfTheMainWindowsTexts) {
    const QFontMetrics metrics(QApplication::font());
    auto check = [&](std::string_view text) {
        for (const char32_t c : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4()) {
            if (c == U'&') continue;
            EXPECT_TRUE(metrics.inFontUcs4(c)) << "U+" << std::hex << unsigned(c) << " of " << text;
        }
    };
    for (const auto& entry : ui::frmMainTexts::kMenus) check(entry.caption);
    for (const auto& entry : ui::frmMainTexts::kPanels) check(entry.initialText);
    check(ui::frmMainTexts::kCloseQuestion);
    check(ui::frmMainTexts::kCloseTitle);
    check("キャンセル はい(&Y) いいえ(&N) 移:物防魔防属防速射攻状、");
}

}  // namespace
}  // namespace vasq::test
