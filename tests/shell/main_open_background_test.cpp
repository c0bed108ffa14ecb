// A double-click on the front-face node of a large face in the library
// tree: the face is read and decoded on the pool while the window's thread
// goes on with its events (timers fire, the tree repaints), in the busy
// state; keys pressed meanwhile reach the window that has the focus, and the
// editor then opens on the face as stored, unchanged. Another connection
// holds the library's lock while the double-click comes, so the read is
// under way for certain when the test acts (it waits for the lock), however
// fast the machine is.
#include "main_frame_fixture.h"

#include "core/paint/pattern_document.h"
#include "editor/bitmap_image.h"
#include "support/gui_input.h"
#include "support/library_fixture.h"

#include <QTest>
#include <QTimer>

namespace tav {
namespace {

constexpr int kWidth = 2400, kHeight = 1600;

class OpenInBackground : public test::Frame {
protected:
    // Palette colour numbers dithered over the whole face.
    static Bitmap Face() {
        Bitmap b = Bitmap::create(kWidth, kHeight, PixelFormat::pf8bit);
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* row = b.row(y);
            for (int x = 0; x < kWidth; ++x) row[x] = uint8_t(1 + (x * 7 + y * 13 + (x ^ y)) % 250);
        }
        return b;
    }
};

TEST_F(OpenInBackground, TheWindowGoesOnWhileTheFaceIsReadAndKeysMeanwhileStayOutOfTheOpenedFace) {
    const Bitmap face = Face();
    const int large = DM.SavePicture(-1, -1, false, "large", &face);
    ASSERT_GT(large, 0);
    w.RefreshTree();
    ShowActive();
    const QModelIndex pattern = w.SelectPictureNode(large);
    w.TreeView()->expand(pattern);
    const QModelIndex front = w.TreeModel()->index(0, 0, pattern);
    const QModelIndex back = w.TreeModel()->index(1, 0, pattern);
    ASSERT_TRUE(back.isValid());

    test::RawDb holder(DM.ProjectFile());
    holder.exec("BEGIN EXCLUSIVE");
    test::PaintCounter counter;
    w.TreeView()->viewport()->installEventFilter(&counter);
    // The steps run from the loop that waits for the read: the first tick
    // that finds the frame busy without the editor acts; the tree's repaint
    // then comes while the read still waits, and the tick that sees it lets
    // the read go on (without it the read gives up when the library's wait
    // ends, and the test fails).
    int step = 0, paintsDuringRead = 0;
    bool busyDuringRead = false, editorDuringRead = true;
    QModelIndex currentAfterKey;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (step == 0 && test::Ui().busyDepth > 0) {
            step = 1;
            busyDuringRead = true;
            editorDuringRead = w.FindEditor(large, 0) != nullptr;
            w.TreeView()->viewport()->update();
            // The designer presses Down on the tree, which has the focus.
            ASSERT_EQ(QApplication::focusWidget(), w.TreeView());
            QTest::keyClick(w.TreeView(), Qt::Key_Down);
            currentAfterKey = w.TreeView()->currentIndex();
        } else if (step == 1 && counter.paints > 0) {
            step = 2;
            paintsDuringRead = counter.paints;
            holder.exec("COMMIT");
            tick.stop();
        }
    });
    tick.start();
    DoubleClickNode(w.TreeView(), front);
    for (int i = 0; i < 1000 && !w.FindEditor(large, 0); ++i) QApplication::processEvents();
    tick.stop();
    if (step == 1) holder.exec("COMMIT");

    EXPECT_EQ(step, 2);
    EXPECT_TRUE(busyDuringRead);
    EXPECT_FALSE(editorDuringRead);
    EXPECT_GT(paintsDuringRead, 0);
    // The key was not lost: it moved the tree's selection to the next node.
    EXPECT_EQ(currentAfterKey, back);
    EXPECT_EQ(test::Ui().busyDepth, 0);
    EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;

    // The editor shows the face as stored, unmodified, with nothing to undo.
    TfrmEditGraph* ed = w.FindEditor(large, 0);
    ASSERT_NE(ed, nullptr);
    EXPECT_FALSE(ed->IsModified());
    EXPECT_FALSE(ed->Document().History().CanUndo());
    const QImage shown = RasterImage(ed->Document().Raster());
    ASSERT_EQ(shown.size(), QSize(kWidth, kHeight));
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* row = face.row(y);
        for (int x = 0; x < kWidth; ++x)
            if ((ToQRgb(face.colorTable[row[x]]) & 0xFFFFFF) != (shown.pixel(x, y) & 0xFFFFFF)) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs from the stored face";
                return;
            }
    }
}

} // namespace
} // namespace tav
