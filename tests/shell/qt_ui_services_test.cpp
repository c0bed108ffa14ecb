/*
 * Checks the Qt-backed UI services: how message-box flags pick buttons, icon, default and escape
 * buttons; what code each pressed button returns; that Yes/No questions ignore Esc and closing;
 * that the busy cursor nests; that posted events get delivered; and that progress windows appear,
 * follow their owner and end. ShowMsg blocks in the box's modal loop until it is answered. So each
 * test that needs an answer first arms a repeating timer, which finds the active modal message box
 * and acts on it. A last test checks that the resource pictures lie beside the program.
 */
#include "shell/qt_ui_services.h"

#include "core/platform/paths.h"
#include "editor/display_text.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(QtUiServices, FlagsGiveTheirButtonsAndIcons) {
    using MB = QMessageBox;
    // Each row ties a flags value to the expected buttons, icon, default button and escape button;
    // an escape of NoButton means the box must have no escape button at all.
    const struct {
        int flags;
        MB::StandardButtons buttons;
        MB::Icon icon;
        MB::StandardButton defaultButton, escapeButton;
    } cases[] = {
        {0, MB::Ok, MB::NoIcon, MB::Ok, MB::Ok},
        {32, MB::Ok, MB::Question, MB::Ok, MB::Ok},
        {36, MB::Yes | MB::No, MB::Question, MB::Yes, MB::NoButton},
        {48, MB::Ok, MB::Warning, MB::Ok, MB::Ok},
        {52, MB::Yes | MB::No, MB::Warning, MB::Yes, MB::NoButton},
        {64, MB::Ok, MB::Information, MB::Ok, MB::Ok},
        {65, MB::Ok | MB::Cancel, MB::Information, MB::Ok, MB::Cancel},
    };
    for (const auto& c : cases) {
        const auto box = BuildMessageBox("正文", "提示", c.flags, nullptr);
        EXPECT_EQ(box->standardButtons(), c.buttons) << c.flags;
        EXPECT_EQ(box->icon(), c.icon) << c.flags;
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(c.defaultButton)) << c.flags;
        // button() takes the standard button enum, so the NoButton case must compare against null
        // instead.
        EXPECT_EQ(box->escapeButton(), c.escapeButton == MB::NoButton ? nullptr : box->button(c.escapeButton))
            << c.flags;
        EXPECT_EQ(box->windowTitle(), U("提示"));
        EXPECT_EQ(box->text(), U("正文"));
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    }
}

TEST(QtUiServices, ButtonsGiveTheirResultCodes) {
    EXPECT_EQ(MessageBoxResult(QMessageBox::Ok), 1);
    EXPECT_EQ(MessageBoxResult(QMessageBox::Cancel), 2);
    EXPECT_EQ(MessageBoxResult(QMessageBox::Yes), 6);
    EXPECT_EQ(MessageBoxResult(QMessageBox::No), 7);
}

// Presses a button of the message box once it is up.
void PressWhenShown(QMessageBox::StandardButton which) {
    // Parented to qApp, so it outlives this function while the modal loop runs; it polls every 10
    // ms because the box is not up yet when the timer starts.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, which] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped and deleted on first sight of the box, so each call presses exactly once.
            timer->stop();
            timer->deleteLater();
            box->button(which)->click();
        }
    });
    timer->start(10);
}

TEST(QtUiServices, ShowMsgReturnsThePressedButton) {
    QtUiServices ui;
    const struct { int flags; QMessageBox::StandardButton press; int result; } cases[] = {
        {36, QMessageBox::No, 7}, {52, QMessageBox::Yes, 6}, {65, QMessageBox::Cancel, 2}, {64, QMessageBox::Ok, 1}};
    for (const auto& c : cases) {
        // Armed before ShowMsg, since ShowMsg does not return until a button is pressed.
        PressWhenShown(c.press);
        EXPECT_EQ(ui.ShowMsg("text", "caption", c.flags), c.result) << c.flags;
    }
}

// A Yes/No question stays up through Esc and the title bar's close button
// and answers only to its buttons; an OK/Cancel box still takes Esc as
// Cancel.
TEST(QtUiServices, YesNoQuestionCannotBeDismissedWithoutAnAnswer) {
    QtUiServices ui;
    const struct { int flags; int result; bool dismissable; } cases[] = {
        {36, 6, false}, {52, 6, false}, {65, 2, true}};
    for (const auto& c : cases) {
        bool stayedUp = false;
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, [timer, &stayedUp] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box may not be up or visible yet on this tick; the timer just fires again.
            if (!box || !box->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            QTest::keyClick(box, Qt::Key_Escape);
            // An OK/Cancel box closes on Esc, leaving stayedUp false and ShowMsg returning 2
            // (Cancel).
            if (!box->isVisible()) return;
            // A close event as the title bar's button sends, then close() as well; a Yes/No box
            // must survive both.
            QCloseEvent close;
            QApplication::sendEvent(box, &close);
            box->close();
            stayedUp = box->isVisible();
            // Answering Yes lets ShowMsg return 6 rather than block the test forever.
            if (stayedUp) box->button(QMessageBox::Yes)->click();
        });
        timer->start(10);
        EXPECT_EQ(ui.ShowMsg("图形 [a] 已经被修改,是否保存?", "提示", c.flags), c.result) << c.flags;
        EXPECT_EQ(stayedUp, !c.dismissable) << c.flags;
    }
}

TEST(QtUiServices, BusyCursorNests) {
    QtUiServices ui;
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    ui.SetBusy(true);
    // Two busy calls need two releases: the cursor stays after the first SetBusy(false).
    ui.SetBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.SetBusy(false);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    ui.SetBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ui.SetBusy(false); // unbalanced: no effect
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtUiServices, ProcessMessagesDeliversPostedEvents) {
    QtUiServices ui;
    bool ran = false;
    // A queued call runs only when the event loop processes posted events, so ran becomes true
    // only through ProcessMessages.
    QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    ui.ProcessMessages();
    EXPECT_TRUE(ran);
}

TEST(QtUiServices, ProgressShowsAWindowUntilItEnds) {
    QtUiServices ui;
    EXPECT_EQ(ui.ProgressWindow(), nullptr);
    ui.Progress("正在读取图片...", 0, 200);
    // The second call updates the same window; ProgressWindow shows its value, label and maximum.
    ui.Progress("正在读取图片...", 50, 200);
    QProgressDialog* window = ui.ProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->labelText(), U("正在读取图片..."));
    EXPECT_EQ(window->value(), 50);
    EXPECT_EQ(window->maximum(), 200);
    EXPECT_EQ(window->findChild<QPushButton*>(), nullptr); // nothing to cancel
    ui.EndProgress();
    EXPECT_EQ(ui.ProgressWindow(), nullptr);
}

TEST(QtUiServices, AProgressWindowGoesWithTheWindowItWasShownOver) {
    QtUiServices ui;
    auto owner = std::make_unique<QWidget>();
    owner->show();
    QApplication::setActiveWindow(owner.get());
    ASSERT_EQ(QApplication::activeWindow(), owner.get());
    ui.Progress("正在读取图片...", 0, 200);
    ASSERT_NE(ui.ProgressWindow(), nullptr);
    // The window is parented to whichever window was active when progress began.
    EXPECT_EQ(ui.ProgressWindow()->parentWidget(), owner.get());
    // The window closes while the work goes on: its progress window is
    // gone with it, the next step shows a new one, and the end closes that
    // one only.
    owner.reset();
    // Deleting the owner deletes its child progress dialog, and the service then reports no window
    // rather than a dangling one.
    EXPECT_EQ(ui.ProgressWindow(), nullptr);
    ui.Progress("正在读取图片...", 100, 200);
    ASSERT_NE(ui.ProgressWindow(), nullptr);
    EXPECT_TRUE(ui.ProgressWindow()->isVisible());
    EXPECT_EQ(ui.ProgressWindow()->value(), 100);
    ui.EndProgress();
    EXPECT_EQ(ui.ProgressWindow(), nullptr);
    // Ending with no window left is harmless.
    owner = std::make_unique<QWidget>();
    owner->show();
    QApplication::setActiveWindow(owner.get());
    ui.Progress("正在读取图片...", 0, 200);
    owner.reset();
    // EndProgress after the window already went with its owner must leave nothing behind.
    ui.EndProgress();
    EXPECT_EQ(ui.ProgressWindow(), nullptr);
}

TEST(Resources, JpegPicturesAreCopiedBesideTheProgram) {
    for (const char* name : {"FLASH_IMAGE", "HOME_BK"})
        EXPECT_TRUE(std::filesystem::exists(ResourceDir() + "/" + name + ".jpg")) << name;
}

} // namespace
} // namespace tav
