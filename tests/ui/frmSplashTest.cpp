/*
 * Checks that the splash window, once shown, displays the top-left part of its stored picture
 * pixel for pixel.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "ui/frmSplash.h"

namespace vasq::test {
namespace {

TEST(SplashTest, ShowsTheStoredPictureOverItsWholeClientArea) {
    const QImage picture = ui::frmSplash::Picture().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), ui::frmSplash::kPictureWidth);
    EXPECT_EQ(picture.height(), ui::frmSplash::kPictureHeight);
    EXPECT_FALSE(picture.hasAlphaChannel());  // a 24-bit picture

    ui::frmSplash splash;
    splash.ShowNow();
    const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cropped to the grabbed size, with both sides in RGB32, so that neither a smaller window nor
    // a different pixel format decides the comparison.
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32).copy(0, 0, shown.width(), shown.height());
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace vasq::test
