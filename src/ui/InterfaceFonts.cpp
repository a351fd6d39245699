/*
 * Registers a substitute for four font families, which Qt uses where the named family is absent,
 * then sets the application font that widgets take unless given their own.
 */
#include "ui/InterfaceFonts.h"

#include <QApplication>
#include <QFont>

namespace vasq::ui {

void InstallInterfaceFonts() {
    QFont::insertSubstitution(kGothicFamily, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(kPGothicFamily, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(kMinchoFamily, QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(kPMinchoFamily, QStringLiteral("IPAPMincho"));
    QFont font(kPGothicFamily, kDefaultPointSize);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}

}  // namespace vasq::ui
