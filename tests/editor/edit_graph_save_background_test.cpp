// Ctrl+S on a large face: the save runs on the pool while the window's
// thread goes on with its events (timers fire, the view repaints), in the
// busy state; the document stays as the save reads it: a stroke or an undo
// that reaches the editor meanwhile is refused, and a request to close the
// editor waits for the save's end. The library's write lock is held by
// another connection while the save starts, so the save is under way for
// certain when the test acts (it waits for the lock), however fast the
// machine is.
#include "editor_fixture.h"
#include "support/gui_input.h"
#include "support/library_fixture.h"
#include "view_mouse.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

namespace tav {
namespace {

constexpr int kWidth = 3000, kHeight = 2000;

struct SaveInBackgroundTest : EditorTest {
    Bitmap Face() override { return DitheredFace(kWidth, kHeight); }
    // The face as stored now, 8 bits a pixel.
    static Bitmap Stored(int pid) {
        Bitmap b;
        EXPECT_TRUE(DM.LoadFace(pid, false, b));
        return b;
    }
    // Runs step on the window's thread once the save has begun waiting
    // for the library (the first timer the save's wait lets through).
    static void WhileSaving(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }
};

TEST_F(SaveInBackgroundTest, TheWindowGoesOnWhileTheSaveRunsAndAnEditMeanwhileIsRefused) {
    PickTool(ed, ToolPen);
    test::ViewDrag(*View(ed), {{0, 0}, {4, 0}});
    ASSERT_TRUE(ed->IsModified());
    const QImage atSave = Shown();
    // What the pen drew, found independently of the save: the stroke's
    // pixels differ from the face the editor opened.
    const Bitmap opened = Face();
    ASSERT_NE(atSave.pixel(2, 0) & 0xFFFFFF, ToQRgb(opened.colorTable[opened.row(0)[2]]) & 0xFFFFFF);

    test::RawDb holder(DM.ProjectFile());
    holder.exec("BEGIN IMMEDIATE");
    test::PaintCounter counter;
    View(ed)->viewport()->installEventFilter(&counter);
    bool ranDuringSave = false, busyDuringSave = false, savingSeen = false;
    int paintsDuringSave = 0;
    WhileSaving([&] {
        ranDuringSave = true;
        savingSeen = ed->IsSaving();
        busyDuringSave = test::Ui().busyDepth > 0;
        View(ed)->viewport()->update();
        // The repaint comes with the next pass of the save's wait.
        QTimer::singleShot(0, [&] {
            paintsDuringSave = counter.paints;
            // An undo and a stroke that reach the editor now change nothing.
            QTest::keyClick(View(ed)->viewport(), Qt::Key_Z, Qt::ControlModifier);
            test::ViewDrag(*View(ed), {{0, 5}, {6, 5}});
            holder.exec("COMMIT");
        });
    });
    QTest::keyClick(View(ed)->viewport(), Qt::Key_S, Qt::ControlModifier);

    EXPECT_TRUE(ranDuringSave);
    EXPECT_TRUE(savingSeen);
    EXPECT_TRUE(busyDuringSave);
    EXPECT_GT(paintsDuringSave, 0);
    EXPECT_FALSE(ed->IsSaving());
    EXPECT_EQ(test::Ui().busyDepth, 0);
    EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
    EXPECT_FALSE(ed->IsModified());
    // The document is as it was when the save began, and so is the face
    // stored.
    EXPECT_EQ(Shown(), atSave);
    const Bitmap stored = Stored(id);
    ASSERT_EQ(stored.width, kWidth);
    ASSERT_EQ(stored.height, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* row = stored.row(y);
        for (int x = 0; x < kWidth; ++x)
            if ((ToQRgb(stored.colorTable[row[x]]) & 0xFFFFFF) != (atSave.pixel(x, y) & 0xFFFFFF)) {
                ADD_FAILURE() << "stored pixel (" << x << ", " << y << ") differs from the document at the save";
                return;
            }
    }
}

TEST_F(SaveInBackgroundTest, ClosingTheEditorDuringTheSaveClosesItOnceTheFaceIsStored) {
    PickTool(ed, ToolPen);
    test::ViewDrag(*View(ed), {{0, 0}, {4, 0}});
    const QImage atSave = Shown();
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(ed->parentWidget());
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(sub->isVisible());

    test::RawDb holder(DM.ProjectFile());
    holder.exec("BEGIN IMMEDIATE");
    bool closedDuringSave = true;
    WhileSaving([&] {
        sub->close();
        closedDuringSave = !sub->isVisible();
        holder.exec("COMMIT");
    });
    QTest::keyClick(View(ed)->viewport(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(closedDuringSave);
    for (int i = 0; i < 20 && sub && sub->isVisible(); ++i) QApplication::processEvents();
    EXPECT_TRUE(!sub || !sub->isVisible());
    // Stored, so the close asked nothing.
    EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
    const Bitmap stored = Stored(id);
    ASSERT_EQ(stored.width, kWidth);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(ToQRgb(stored.colorTable[stored.row(0)[x]]) & 0xFFFFFF, atSave.pixel(x, 0) & 0xFFFFFF) << x;
}

} // namespace
} // namespace tav
