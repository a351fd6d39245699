// The interface tests, and the whole-program tests that share this main(), run without a
// display: the offscreen platform is chosen before the application exists, so that test
// discovery works the same way.

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/InterfaceFonts.h"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vasq"));
    vasq::ui::InstallInterfaceFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
