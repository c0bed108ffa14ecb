// The splash closes itself after its time; the about box reports a click
// on its picture.
#include "shell/flash_form.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(FlashForm, SplashShowsThePictureAndContactsAndClosesOnItsTimer) {
    TfrmLoginFace splash;
    auto* timer = splash.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    // The timer waits 3000 ms but starts only when the splash is shown; restarting it at 0 and
    // running up to five event passes lets it fire, after which the splash must be hidden.
    EXPECT_EQ(timer->interval(), 3000);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(splash.findChild<QLabel*>("imgFace")->pixmap().isNull());
    EXPECT_FALSE(splash.findChild<QPlainTextEdit*>("memAddress")->toPlainText().isEmpty());
    EXPECT_FALSE(splash.findChild<QLabel*>("lbWeb")->text().isEmpty());
    splash.show();
    EXPECT_TRUE(timer->isActive());
    // Let the timer run out at once.
    timer->start(0);
    for (int i = 0; i < 5 && splash.isVisible(); ++i) QApplication::processEvents();
    EXPECT_FALSE(splash.isVisible());
}

TEST(FlashForm, AboutBoxReportsAClickOnThePicture) {
    TfrmAboutForm about;
    // The zero-delay shot runs inside Execute's modal loop and sends a left-button release at
    // (5,5) to the picture, which makes Execute return true; a reject instead makes it return
    // false.
    QTimer::singleShot(0, &about, [&] {
        auto* img = about.findChild<QLabel*>("imgFace");
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), img->mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(img, &release);
    });
    EXPECT_TRUE(about.Execute());
    QTimer::singleShot(0, &about, [&] { about.reject(); });
    EXPECT_FALSE(about.Execute());
}

} // namespace
} // namespace tav
