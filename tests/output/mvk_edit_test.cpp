/*
 * Tests for the stitch editor window opened on an .mvk file. Each test builds file bytes from a
 * test::FileSpec, writes them into a temporary directory and opens them with OpenMvkEditor inside
 * a FakeFrame. It then drives the window through tool buttons, needle clicks, keys, F11 and MDI
 * activation. The checks cover the document's stored rows, the rendered picture, the frame's
 * status panels and the message boxes recorded by the scripted UI. Scripted answers are reset
 * around every test, so each test sees only the boxes it caused.
 */
#include "output/mvk_edit.h"

#include "core/base/file_io.h"
#include "core/machine/mvk_test_files.h"
#include "core/pattern/pattern_stream.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/pixel_view.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "support/threads_cannot_start.h"
#include "stitch_editor_input.h"

#include <QAction>
#include <filesystem>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace tav {
namespace {

class StitchEditor : public ::testing::Test {
protected:
    void SetUp() override { test::Ui().reset(); }
    // Queues four ID_NO answers before CloseAll, so a modified editor left open declines to save
    // instead of waiting on its question; the reset afterwards drops any answers that were not
    // used.
    void TearDown() override {
        for (int i = 0; i < 4; ++i) test::Ui().answer(ID_NO);
        frame.CloseAll();
        test::Ui().reset();
    }
    // Always writes to s.mvk in the same directory, so path names the file of the latest open,
    // which later checks read back; returns nullptr when the editor could not open it.
    TfrmMvkEdit* open(const test::FileSpec& spec) {
        path = dir.file("s.mvk");
        WriteFileAtomic(path, test::MakeFile(spec));
        return OpenMvkEditor(frame, QString::fromStdString(path));
    }
    test::TempDir dir;
    std::string path;
    test::FakeFrame frame;
};

TEST_F(StitchEditor, ShowsOneLinePerPassRowTopRowLast) {
    test::FileSpec spec;
    spec.back = true;
    TfrmMvkEdit* w = open(spec);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(test::TabShown(w, "tsTab", 1));
    const QImage img = RasterImage(w->Picture(0).Layer(0).picture.raster());
    ASSERT_EQ(img.width(), 12);
    ASSERT_EQ(img.height(), 5);
    // Every pixel shows its needle: stored row 4 is picture row 0.
    const auto& rows = w->Document().front.rows;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x) {
            // Rows are stored bottom up, 28 bytes each as this test reads them, with needle x at
            // byte 16 + x. So picture row 0 reads stored row 4 at offset 112, and pixel (3,0)
            // compares against byte 131. A needle without a stitch colour must show as grey
            // 0xFF808080.
            const uint8_t* row = rows.data() + size_t(4 - y) * 28;
            TColor c;
            const QRgb expected = StitchColor(row[16 + x], row[1], c) ? ToQRgb(c) : 0xFF808080;
            EXPECT_EQ(img.pixel(x, y), expected) << x << "," << y;
        }
    // Panel 4 carries the picture's width and height, and panel 5 the colour count of the active
    // editor.
    EXPECT_EQ(frame.panels[4], U("12×5"));
    EXPECT_EQ(frame.panels[5], U("颜色量: 8"));
    EXPECT_FALSE(w->IsModified());
}

TEST_F(StitchEditor, ClosingTakesItsFiguresOffTheStatusBarAndActivationShowsThemAgain) {
    // Child windows are activated only in the active main window.
    frame.MdiArea()->window()->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(frame.MdiArea()->window()->isActiveWindow());
    TfrmMvkEdit* a = open({});   // 12 x 5
    ASSERT_NE(a, nullptr);
    test::FileSpec wide;
    wide.width = 20;
    wide.rows = 3;
    const std::string other = dir.file("t.mvk");
    WriteFileAtomic(other, test::MakeFile(wide));
    TfrmMvkEdit* b = OpenMvkEditor(frame, QString::fromStdString(other));
    ASSERT_NE(b, nullptr);
    QApplication::processEvents();   // the focus moves on to the new window
    EXPECT_EQ(frame.panels[4], U("20×3"));
    auto sub = [](TfrmMvkEdit* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); };
    frame.MdiArea()->setActiveSubWindow(sub(a));
    QApplication::processEvents();
    EXPECT_EQ(frame.panels[4], U("12×5"));
    // Panel 3 shows the zoom of the reactivated editor's first view, rounded to whole percent.
    EXPECT_EQ(frame.panels[3], U("×") + QString::number(a->View(0)->zoom(), 'f', 0) + "%");
    EXPECT_EQ(frame.panels[5], U("颜色量: 8"));
    frame.MdiArea()->setActiveSubWindow(sub(b));
    QApplication::processEvents();
    EXPECT_EQ(frame.panels[4], U("20×3"));
    sub(a)->close();
    sub(b)->close();
    // Runs pending deferred deletes, so the closed sub-windows are really gone before the child
    // count and the panels are checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(frame.ChildCount(), 0);
    // Closing the last editor clears all three figures rather than leaving the last window's
    // values.
    for (int panel : {3, 4, 5}) EXPECT_EQ(frame.panels[panel], QString()) << panel;
}

TEST_F(StitchEditor, AColourCountWhoseThreadCannotStartIsReportedAndLeavesNoWindow) {
    {
        // The limit lives only inside these braces, so the deferred deletes and checks below run
        // with thread creation allowed again.
        test::ThreadsCannotStart limit;
        if (!limit.active()) GTEST_SKIP() << "thread creation cannot be made to fail here";
        EXPECT_EQ(open({}), nullptr);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.ChildCount(), 0);
    // Exactly one stop box is shown, naming the worker thread that could not start.
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_NE(test::Ui().last().text.find("无法启动工作线程"), std::string::npos);
    EXPECT_EQ(test::Ui().last().flags, MB_STOP);
}

TEST_F(StitchEditor, ToolsChangeOneNeedleAndItsPixel) {
    TfrmMvkEdit* w = open({});
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(test::TabShown(w, "tsTab", 1));
    const auto before = w->Document().front.rows;
    test::ClickNeedle(w, 0, {1, 1}, Qt::LeftButton); // move mode: nothing
    EXPECT_EQ(w->Document().front.rows, before);
    EXPECT_FALSE(w->IsModified());

    // Each case picks a tool, clicks one needle and expects both the stored code and the pixel to
    // change. For example, {5,4} maps to stored row 0, so it lands on byte 21. The right button
    // with the knit tool stores a miss.
    struct Case { const char* tool; Qt::MouseButton button; QPoint at; uint8_t code; QRgb color; } cases[] = {
        {"btKnit", Qt::LeftButton, {2, 0}, ncKnit, ToQRgb(GetPaletteColor(24))},
        {"btTuck", Qt::LeftButton, {0, 0}, ncTuck, ToQRgb(GetPaletteColor(1))},
        {"btMiss", Qt::LeftButton, {5, 4}, ncMiss, ToQRgb(GetPaletteColor(7))},
        {"btKnit", Qt::RightButton, {6, 2}, ncMiss, ToQRgb(GetPaletteColor(7))},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(test::ClickToolButton(w, c.tool)) << c.tool;
        test::ClickNeedle(w, 0, c.at, c.button);
        const auto& rows = w->Document().front.rows;
        EXPECT_EQ(rows[size_t(4 - c.at.y()) * 28 + 16 + size_t(c.at.x())], c.code);
        EXPECT_EQ(w->Picture(0).Pixel(c.at.x(), c.at.y()), c.color);
    }
    EXPECT_TRUE(w->IsModified());
    auto rows = w->Document().front.rows;
    // x = 12 is one past the last needle of a 12-wide picture, and x = -1 is one before the first.
    test::ClickNeedle(w, 0, {12, 0}, Qt::LeftButton); // outside: nothing
    test::ClickNeedle(w, 0, {-1, 0}, Qt::LeftButton);
    EXPECT_EQ(w->Document().front.rows, rows);
    // The arrow button goes back to moving: a click changes no needle.
    ASSERT_TRUE(test::ClickToolButton(w, "btArrow"));
    EXPECT_TRUE(w->findChild<QAction*>("btArrow")->isChecked());
    test::ClickNeedle(w, 0, {1, 1}, Qt::LeftButton);
    EXPECT_EQ(w->Document().front.rows, rows);
}

TEST_F(StitchEditor, SaveWritesWhatTheViewShowsAndClearsTheMark) {
    TfrmMvkEdit* w = open({});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(test::ClickToolButton(w, "btTuck"));
    test::ClickNeedle(w, 0, {3, 2}, Qt::LeftButton);
    ASSERT_TRUE(w->SaveToFile());
    EXPECT_FALSE(w->IsModified());
    // Reads the saved file back, so the check covers what reached the disk and not only the
    // in-memory document.
    const auto bytes = ReadFileBytes(path);
    auto front = ReadMvkSection(bytes, MvkSide::Front);
    ASSERT_TRUE(front);
    EXPECT_EQ(front->rows, w->Document().front.rows);
    // The saved front section, rendered afresh, must match the picture the view holds pixel for
    // pixel.
    EXPECT_EQ(RasterImage(RenderPassRows(*front).raster()), RasterImage(w->Picture(0).Layer(0).picture.raster()));
}

TEST_F(StitchEditor, CloseQuestionSavesOnYesAndDropsOnNo) {
    // Each round reopens and overwrites s.mvk, so original is taken from the file that round's
    // editor opened.
    for (int answer : {ID_YES, ID_NO}) {
        TfrmMvkEdit* w = open({});
        ASSERT_NE(w, nullptr);
        const auto original = ReadFileBytes(path);
        ASSERT_TRUE(test::ClickToolButton(w, "btMiss"));
        test::ClickNeedle(w, 0, {0, 0}, Qt::LeftButton);
        // Resetting before queuing the answer leaves only the close question in the record.
        test::Ui().reset();
        test::Ui().answer(answer);
        frame.CloseAll();
        ASSERT_EQ(test::Ui().shown.size(), 1u);
        EXPECT_EQ(test::Ui().last().text, "数据已被修改!是否保存?");
        EXPECT_EQ(frame.ChildCount(), 0);
        // The file changes on disk only when the answer was yes.
        EXPECT_EQ(ReadFileBytes(path) != original, answer == ID_YES);
    }
}

TEST_F(StitchEditor, DamagedBackHidesItsPageWhenOpenedAndStaysAsStored) {
    test::FileSpec spec;
    spec.back = true;
    spec.corruptBackCrc = true;
    TfrmMvkEdit* w = open(spec);
    ASSERT_NE(w, nullptr);
    // A bad checksum on the back is not reported on opening; the back tab stays visible until it
    // is chosen.
    EXPECT_TRUE(test::TabShown(w, "tsTab", 1));
    EXPECT_TRUE(test::Ui().shown.empty());
    w->findChild<QTabWidget*>("tsTab")->setCurrentIndex(1);
    EXPECT_FALSE(test::TabShown(w, "tsTab", 1));
    // Choosing the tab shows two boxes, the first being the checksum message, and hides the tab
    // again.
    ASSERT_EQ(test::Ui().shown.size(), 2u);
    EXPECT_EQ(test::Ui().shown[0].text, kMsgBadCrc);
    EXPECT_EQ(w->Document().backState, MvkBackState::Damaged);
    ASSERT_TRUE(test::ClickToolButton(w, "btTuck"));
    // Since the tab is now hidden, ClickNeedle does not click it, and the press on view 1 must
    // leave the document unmodified.
    test::ClickNeedle(w, 1, {0, 0}, Qt::LeftButton); // nothing to edit
    EXPECT_FALSE(w->IsModified());
}

// Whatever makes a file fail to load, its window closes again and nothing
// is left in the frame.
TEST_F(StitchEditor, FailedLoadClosesTheWindow) {
    // Each spec differs from the default in a single field, and each must fail with exactly one
    // box and leave no child window.
    test::FileSpec damaged, noRows, noWidth;
    damaged.frontRowsClaimed = 3;
    noRows.rows = 0;
    noWidth.width = 0;
    for (const test::FileSpec& spec : {damaged, noRows, noWidth}) {
        test::Ui().reset();
        EXPECT_EQ(open(spec), nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frame.ChildCount(), 0);
        EXPECT_EQ(test::Ui().shown.size(), 1u);
    }
    const std::string big = dir.file("big.mvk");
    WriteFileAtomic(big, test::MakeFile({}));
    // resize_file pads the valid file to one byte over kMaxMvkFileBytes, which must be refused
    // with a stop box.
    std::filesystem::resize_file(big, kMaxMvkFileBytes + 1);
    test::Ui().reset();
    EXPECT_EQ(OpenMvkEditor(frame, QString::fromStdString(big)), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.ChildCount(), 0);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().flags, MB_STOP);
}

TEST_F(StitchEditor, MissingFileIsReportedInTheErrorBox) {
    // A path that does not exist gives one stop box captioned with the application title.
    EXPECT_EQ(OpenMvkEditor(frame, dir.file("none.mvk").c_str()), nullptr);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().caption, kAppTitle);
    EXPECT_EQ(test::Ui().last().flags, MB_STOP);
}

// The form sees the keys before its controls: they work with the focus on
// any control of the window, not only on the picture.
TEST_F(StitchEditor, ThePointerAndTheZoomShowInTheStatusBar) {
    // Child windows are activated only in the active main window.
    frame.MdiArea()->window()->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(frame.MdiArea()->window()->isActiveWindow());
    TfrmMvkEdit* w = open({}); // 12 x 5
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    // Clearing the panels makes the checks below see only what the mouse move and the key wrote.
    frame.panels.clear();
    PixelView* v = w->View(0);
    test::ViewMouse(*v, QEvent::MouseMove, QPoint(3, 2), Qt::NoButton);
    EXPECT_EQ(frame.panels[0], QString("3,2"));
    QTest::keyClick(v, Qt::Key_I);
    EXPECT_EQ(frame.panels[3], U("×") + QString::number(v->zoom(), 'f', 0) + "%");
}

TEST_F(StitchEditor, KeysWorkWhereverTheFocusIsInTheWindow) {
    test::FileSpec spec;
    // A 400 by 300 picture gives the view room to scroll in both directions.
    spec.width = 400;
    spec.rows = 300;
    TfrmMvkEdit* w = open(spec);
    ASSERT_NE(w, nullptr);
    PixelView* v = w->View(0);
    auto* tabs = w->findChild<QTabWidget*>("tsTab");
    QWidget* controls[] = {tabs->tabBar(), w->findChild<QToolBar*>("tbEditBar")->widgetForAction(
                                               w->findChild<QAction*>("btKnit"))};
    for (QWidget* control : controls) {
        ASSERT_NE(control, nullptr);
        v->fit();
        const double z = v->zoom();
        QTest::keyClick(control, Qt::Key_I);
        EXPECT_GT(v->zoom(), z) << control->metaObject()->className();
        QTest::keyClick(control, Qt::Key_Home);
        QTest::keyClick(control, Qt::Key_Home);
        // The offset after the two Home presses is the base from which each scroll step below is
        // measured.
        const QPoint at = v->scrollOffset();
        QTest::keyClick(control, Qt::Key_Right);
        // Right moves 10 across and Ctrl+Down moves 50 down. Keypad 4 then moves back the same 10,
        // so x returns to the base.
        EXPECT_EQ(v->scrollOffset().x(), at.x() + 10);
        QTest::keyClick(control, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(v->scrollOffset().y(), at.y() + 50);
        QTest::keyClick(control, Qt::Key_4, Qt::KeypadModifier);
        EXPECT_EQ(v->scrollOffset().x(), at.x());
        const double zin = v->zoom();
        QTest::keyClick(control, Qt::Key_O);
        EXPECT_LT(v->zoom(), zin);
    }
    // A key that is none of the editor's changes nothing.
    const double zoom = v->zoom();
    const QPoint offset = v->scrollOffset();
    QTest::keyClick(v, Qt::Key_A);
    EXPECT_EQ(v->zoom(), zoom);
    EXPECT_EQ(v->scrollOffset(), offset);
}

// F11 moves the window's content into a window that covers the screen; a
// second F11 brings it back. The editor never leaves the frame's window
// list, so closing everything still asks about its changes.
TEST_F(StitchEditor, F11CoversTheScreenAndComesBackWithinTheWindowList) {
    TfrmMvkEdit* w = open({});
    ASSERT_NE(w, nullptr);
    // The QPointer turns null if the editor is deleted, so the checks after each deferred-delete
    // flush show that moving it kept it alive.
    QPointer<TfrmMvkEdit> alive(w);
    PixelView* v = w->View(0);
    QWidget* frameWindow = w->window();
    QTest::keyClick(v, Qt::Key_F11);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive);
    ASSERT_TRUE(w->IsFullScreen());
    QWidget* full = v->window();
    EXPECT_NE(full, frameWindow);
    EXPECT_TRUE(full->isVisible());
    EXPECT_TRUE(full->windowState() & Qt::WindowFullScreen);
    QApplication::processEvents(); // the window system's answer to the new state
    // Only after processing events does the full-screen window's geometry equal its screen's.
    EXPECT_EQ(full->geometry(), full->screen()->geometry());
    // The editor still counts as the frame's one child while its content is shown full screen.
    EXPECT_EQ(frame.ChildCount(), 1);

    // The keys go on working in full screen, F11 included.
    const double z = v->zoom();
    QTest::keyClick(w->findChild<QTabWidget*>("tsTab")->tabBar(), Qt::Key_I);
    EXPECT_GT(v->zoom(), z);
    ASSERT_TRUE(test::ClickToolButton(w, "btMiss"));
    test::ClickNeedle(w, 0, {0, 0}, Qt::LeftButton);
    // The second F11 puts the view back into the frame's window, with the change made in full
    // screen still pending.
    QTest::keyClick(v, Qt::Key_F11);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(w->IsFullScreen());
    EXPECT_EQ(v->window(), frameWindow);
    EXPECT_EQ(frame.ChildCount(), 1);

    // In full screen again, closing every child asks about the change.
    QTest::keyClick(v, Qt::Key_F11);
    ASSERT_TRUE(w->IsFullScreen());
    test::Ui().reset();
    test::Ui().answer(ID_NO);
    // Closing every child from full screen asks once about the unsaved miss and, with no, deletes
    // the editor.
    frame.CloseAll();
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "数据已被修改!是否保存?");
    EXPECT_FALSE(alive);
    EXPECT_EQ(frame.ChildCount(), 0);
    // No visible top-level widget named FullScreen may remain once the editor is gone.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top->objectName() == "FullScreen");
}

// Closing the full-screen window through the window system brings the
// content back instead of losing it.
TEST_F(StitchEditor, ClosingTheFullScreenWindowBringsItBack) {
    TfrmMvkEdit* w = open({});
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w->View(0), Qt::Key_F11);
    ASSERT_TRUE(w->IsFullScreen());
    QWidget* full = w->View(0)->window();
    // Closing the full-screen window directly must return the view to the editor's own window and
    // keep the editor as the frame's only child.
    full->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->IsFullScreen());
    EXPECT_EQ(w->View(0)->window(), w->window());
    EXPECT_EQ(frame.ChildCount(), 1);
}

} // namespace
} // namespace tav
