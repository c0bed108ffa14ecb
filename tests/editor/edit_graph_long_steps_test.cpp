// The long part of a step on a large face (over a million pixels) goes
// from the document to the window's work runner: it runs on the pool in
// the busy state while the window's thread goes on with its events (timers
// fire, the view repaints); the document stays as the work reads it: an
// undo or a stroke that reaches the editor meanwhile is refused, and a
// request to close the editor waits for the work's end. A small face's
// steps are made at once.
#include "editor_fixture.h"
#include "support/gui_input.h"
#include "view_mouse.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <future>

namespace tav {
namespace {

constexpr int kWidth = 1200, kHeight = 900;

struct LongStepsTest : EditorTest {
    Bitmap Face() override { return DitheredFace(kWidth, kHeight); }
    // A click on a button of the right tool bar.
    void Press(const char* name) {
        auto* bar = Widget<QToolBar>(ed, "tbEditSetBar");
        QWidget* button = bar->widgetForAction(bar->findChild<QAction*>(name));
        ASSERT_NE(button, nullptr);
        test::ClickAt(button, button->rect().center());
    }
};

// The mirror of a large face is made in the busy state, that of a small
// one (a selection of a few pixels) at once.
TEST_F(LongStepsTest, ALongStepIsMadeInTheBusyState) {
    const QImage was = Shown();
    int before = test::Ui().busyEntries;
    Press("btMirrorH");
    EXPECT_EQ(Shown(), was.mirrored(true, false));
    EXPECT_GT(test::Ui().busyEntries, before);
    EXPECT_EQ(test::Ui().busyDepth, 0);
    QTest::keyClick(View(ed)->viewport(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(), was);

    PickTool(ed, ToolSelect);
    test::ViewDrag(*View(ed), {{1, 1}, {6, 3}});
    before = test::Ui().busyEntries;
    Press("btMirrorH");
    EXPECT_EQ(Shown().pixel(1, 1), was.pixel(6, 1));
    EXPECT_EQ(test::Ui().busyEntries, before);
}

TEST_F(LongStepsTest, TheWindowGoesOnWhileTheWorkRunsAndInputMeanwhileIsRefused) {
    PickTool(ed, ToolPen);
    test::ViewDrag(*View(ed), {{0, 0}, {4, 0}});
    ed->Document().MarkStored();
    const QImage atWork = Shown();
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(ed->parentWidget());
    test::PaintCounter counter;
    View(ed)->viewport()->installEventFilter(&counter);
    std::promise<void> released;
    bool busy = false, closedMeanwhile = true;
    int paints = 0;
    // Runs on the window's thread with the first pass of the work's wait.
    QTimer::singleShot(0, [&] {
        busy = test::Ui().busyDepth > 0;
        View(ed)->viewport()->update();
        QTimer::singleShot(0, [&] {
            paints = counter.paints;
            QTest::keyClick(View(ed)->viewport(), Qt::Key_Z, Qt::ControlModifier);
            test::ViewDrag(*View(ed), {{0, 5}, {6, 5}});
            sub->close();
            closedMeanwhile = !sub->isVisible();
            released.set_value();
        });
    });
    ed->Document().Work("正在修改图形 ...", int64_t(kWidth) * kHeight, [&] { released.get_future().wait(); });
    EXPECT_TRUE(busy);
    EXPECT_GT(paints, 0);
    EXPECT_FALSE(closedMeanwhile);
    EXPECT_EQ(test::Ui().busyDepth, 0);
    EXPECT_EQ(Shown(), atWork);
    EXPECT_EQ(ed->Document().History().UndoCount(), 1u);
    // The close asked for meanwhile follows: the face was stored, so it
    // asks nothing.
    for (int i = 0; i < 20 && sub && sub->isVisible(); ++i) QApplication::processEvents();
    EXPECT_TRUE(!sub || !sub->isVisible());
    EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
}

} // namespace
} // namespace tav
