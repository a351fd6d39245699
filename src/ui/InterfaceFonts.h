#pragma once
// The fonts of the interface. Its windows ask for the Japanese platform's fonts by name; those
// names are mapped to the IPA fonts that the set-up installs, which share their metrics, and the
// program's default font is the Japanese proportional gothic, so no Japanese text falls back
// to a font without its glyphs.

#include <QString>

namespace vasq::ui {

inline const QString kGothicFamily = QStringLiteral("ＭＳ ゴシック");
inline const QString kPGothicFamily = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kMinchoFamily = QStringLiteral("ＭＳ 明朝");
inline const QString kPMinchoFamily = QStringLiteral("ＭＳ Ｐ明朝");
inline constexpr int kDefaultPointSize = 9;

// Call once, after the QApplication exists and before any window is made.
void InstallInterfaceFonts();

}  // namespace vasq::ui
