// Where a command or a tool meets a state of the editor: a pasted layer that
// is current at an offset, a mouse button still held when a command comes,
// the repeat view's darkened copies. Driven with the mouse and keys; the
// picture is checked as it is saved into the library.
#include "edit_commands_fixture.h"
#include "core/paint/picture_bitmap.h"
#include "editor/layer_panel.h"
#include "editor/picture_clipboard.h"

#include <QMouseEvent>
#include <QTest>

namespace tav {
namespace {

using test::PixelRows;
using test::PickTool;
using test::View;
using test::ViewDrag;
using test::ViewMouse;

class CommandPathTest : public test::EditCommandsTest {
protected:
    // The face as it stands in the library, after Ctrl+S.
    PixelRows Saved() {
        KeyIn(Qt::Key_S, Qt::ControlModifier);
        Bitmap b;
        EXPECT_TRUE(DM.LoadFace(id, false, b));
        return test::ImageRows(BitmapToImage(b));
    }
    // A 3 x 3 picture of column colour '2' pasted without a selection (a
    // layer at the top-left corner) and dragged with the arrow to (4, 3).
    void PasteLayerAt43() {
        QImage pasted(3, 3, QImage::Format_RGB32);
        pasted.fill(test::ColumnColor(2));
        ASSERT_TRUE(PutPictureOnClipboard(ReadRaster(pasted)));
        KeyIn(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(ed->Document().LayerCount(), 2);
        ViewDrag(*View(ed), {{1, 1}, {3, 2}, {5, 4}});
        ASSERT_EQ(ed->Document().Layer(1).x, 4);
        ASSERT_EQ(ed->Document().Layer(1).y, 3);
    }
    static PixelRows WithLayer(const char* code) {
        PixelRows rows = test::kColumns;
        for (int y = 3; y < 6; ++y) rows[size_t(y)].replace(4, 3, code);
        return rows;
    }
};

// The pen and the selection land on the pasted layer where it lies, in
// picture coordinates; nothing lands on its own pixels at the pointer's
// numbers, and the background beside the layer stays.
TEST_F(CommandPathTest, ToolsAndCommandsOnACurrentLayerLandWhereItLies) {
    PasteLayerAt43();
    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{0, 0}});
    EXPECT_EQ(Saved(), WithLayer("222"));
    ViewDrag(*View(ed), {{4, 3}});
    PixelRows want = WithLayer("222");
    want[3][4] = '#';
    EXPECT_EQ(Saved(), want);

    // Delete: a selection beside the layer clears nothing; one over it
    // clears the layer's pixels there.
    Select(0, 0, 1, 1);
    KeyIn(Qt::Key_Delete);
    EXPECT_EQ(Saved(), want);
    Select(5, 4, 6, 5);
    KeyIn(Qt::Key_Delete);
    want[4].replace(5, 2, "__");
    want[5].replace(5, 2, "__");
    EXPECT_EQ(Saved(), want);
}

// The wand reads the layer at the pointer: a click on it selects the
// layer's area where it lies.
TEST_F(CommandPathTest, TheWandOnACurrentLayerSelectsItsAreaWhereItLies) {
    PasteLayerAt43();
    PickTool(ed, ToolMagic);
    ViewDrag(*View(ed), {{5, 4}});
    ASSERT_TRUE(ed->HasSelection());
    const PixelRect box = ed->Document().GetSelection().box;
    EXPECT_EQ(box.left, 4);
    EXPECT_EQ(box.top, 3);
    EXPECT_EQ(box.width(), 3);
    EXPECT_EQ(box.height(), 3);
}

// Ctrl+Z while a rectangle is dragged: the rectangle ends as a step of its
// own and is undone; the earlier pen line stays whole, the moves after it
// draw nothing, and Redo brings the rectangle back.
TEST_F(CommandPathTest, ACommandWhileTheButtonIsHeldEndsTheDragFirst) {
    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{0, 6}, {9, 6}});
    PixelRows lineA = test::kColumns;
    lineA[6] = "##########";
    ASSERT_EQ(Rows(), lineA);

    PickTool(ed, ToolRect);
    ViewMouse(*View(ed), QEvent::MouseButtonPress, {2, 1});
    ViewMouse(*View(ed), QEvent::MouseMove, {8, 5});
    KeyIn(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rows(), lineA);
    ViewMouse(*View(ed), QEvent::MouseMove, {9, 7});
    ViewMouse(*View(ed), QEvent::MouseButtonRelease, {9, 7});
    EXPECT_EQ(Rows(), lineA);

    KeyIn(Qt::Key_R, Qt::ControlModifier);
    PixelRows rect = lineA;
    rect[1].replace(2, 6, "######");
    for (int y = 2; y < 4; ++y) rect[size_t(y)][2] = rect[size_t(y)][7] = '#';
    rect[4].replace(2, 6, "######");
    EXPECT_EQ(Rows(), rect);
    KeyIn(Qt::Key_Z, Qt::ControlModifier);
    KeyIn(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rows(), test::kColumns);
}

// In the repeat view a stroke and a shape dragged out of the centre tile
// draw nothing outside it: the darkened copies never show what leaving the
// view would drop, and the face keeps exactly what was drawn in the tile.
TEST_F(CommandPathTest, InTheRepeatViewToolsStayInsideTheCentreTile) {
    KeyIn(Qt::Key_X);
    ASSERT_TRUE(ed->InRepeatView());
    const PixelRows tiled = Rows();
    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{12, 2}, {18, 2}, {25, 2}, {28, 2}});
    PickTool(ed, ToolRect);
    ViewDrag(*View(ed), {{15, 4}, {19, 6}, {26, 7}});
    const PixelRows shown = Rows();
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(shown[size_t(y)].substr(0, 10), tiled[size_t(y)].substr(0, 10)) << y;
        EXPECT_EQ(shown[size_t(y)].substr(20), tiled[size_t(y)].substr(20)) << y;
    }
    KeyIn(Qt::Key_X);
    ASSERT_FALSE(ed->InRepeatView());
    PixelRows want = test::kColumns;
    // Moves outside the tile draw nothing: the stroke and the rectangle
    // stay as the last move inside left them.
    want[2].replace(2, 7, "#######");
    want[4].replace(5, 4, "####");
    want[5].replace(5, 4, "####");
    EXPECT_EQ(Saved(), want);
}

// A mouse event at a point of the view's viewport (not a pixel's centre).
void ScreenMouse(PixelView& v, QEvent::Type type, QPointF pos) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, v.viewport()->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  held, Qt::NoModifier);
    QApplication::sendEvent(v.viewport(), &e);
}

// A pasted layer is sized by its handles: while the handle is dragged the
// frame shows the size, and the picture is stretched once when the button
// comes up, pixel for pixel (no new colours), in one step; the face is
// saved with it.
TEST_F(CommandPathTest, APastedLayerIsSizedByItsHandles) {
    ASSERT_TRUE(PutPictureOnClipboard(BitmapPicture(test::CodedBitmap({"23", "45"})).raster()));
    KeyIn(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ed->Document().LayerCount(), 2);
    PixelView& v = *View(ed);
    // The bottom-right handle, from (2, 2) to (4, 4) and back to (3, 4).
    ScreenMouse(v, QEvent::MouseButtonPress, v.pictureToScreen({2, 2}));
    ScreenMouse(v, QEvent::MouseMove, v.pictureToScreen({4, 4}));
    EXPECT_EQ(ed->Document().Layer(1).picture.width(), 2);
    // The frame's right edge is drawn at the new size, not at the old.
    const QImage shot = v.viewport()->grab().toImage();
    const auto redAlong = [&](double x) {
        int n = 0;
        const int sx = int(v.pictureToScreen({x, 0}).x()) - 1;
        for (int sy = int(v.pictureToScreen({0, 0.5}).y()); sy < int(v.pictureToScreen({0, 1.5}).y()); ++sy)
            n += shot.pixel(sx, sy) == qRgb(255, 0, 0);
        return n;
    };
    EXPECT_GT(redAlong(4), 0);
    EXPECT_EQ(redAlong(2), 0);
    ScreenMouse(v, QEvent::MouseMove, v.pictureToScreen({3, 4}));
    ScreenMouse(v, QEvent::MouseButtonRelease, v.pictureToScreen({3, 4}));
    EXPECT_TRUE(ed->IsModified());
    PixelRows want = test::kColumns;
    want[0].replace(0, 3, "223");
    want[1].replace(0, 3, "223");
    want[2].replace(0, 3, "445");
    want[3].replace(0, 3, "445");
    EXPECT_EQ(Rows(), want);
    // One step: undo gives back the pasted 2 x 2, redo the sized layer.
    KeyIn(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed->Document().Layer(1).picture.width(), 2);
    EXPECT_EQ(Rows()[0].substr(0, 3), "232");
    KeyIn(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Rows(), want);
    // The left edge's handle moves that edge alone; the 3 columns "223" are
    // squeezed into 2.
    ScreenMouse(v, QEvent::MouseButtonPress, v.pictureToScreen({0, 2}));
    ScreenMouse(v, QEvent::MouseButtonRelease, v.pictureToScreen({1, 2}));
    EXPECT_EQ(ed->Document().Layer(1).x, 1);
    EXPECT_EQ(ed->Document().Layer(1).picture.width(), 2);
    want = test::kColumns;
    for (int y = 0; y < 4; ++y) want[size_t(y)].replace(1, 2, y < 2 ? "22" : "44");
    EXPECT_EQ(Saved(), want);
}

// A click on the layer panel's thumbnail of layer i.
void ClickThumbnail(TfrmEditGraph* ed, int i) {
    auto* list = test::Widget<LayerThumbnails>(ed, "ImageEnMView1");
    list->scrollToItem(list->item(i));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(i)).center());
}

// A pasted layer sized by its handle, the background picked in the layer
// panel before Ctrl+Z and again before Ctrl+R: each makes the sized layer
// current, and the next stroke lands on it.
TEST_F(CommandPathTest, UndoAndRedoOfALayerSizedByItsHandleMakeThatLayerCurrent) {
    ASSERT_TRUE(PutPictureOnClipboard(BitmapPicture(test::CodedBitmap(PixelRows(4, "2222"))).raster()));
    KeyIn(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ed->Document().LayerCount(), 2);
    PixelView& v = *View(ed);
    ScreenMouse(v, QEvent::MouseButtonPress, v.pictureToScreen({4, 4}));
    ScreenMouse(v, QEvent::MouseMove, v.pictureToScreen({8, 8}));
    ScreenMouse(v, QEvent::MouseButtonRelease, v.pictureToScreen({8, 8}));
    ASSERT_EQ(ed->Document().Layer(1).picture.width(), 8);
    const auto panelSelects = [&] { return test::Widget<LayerThumbnails>(ed, "ImageEnMView1")->SelectedIndices(); };

    // Ctrl+Z gives back the 4 x 4 layer, Ctrl+R the 8 x 8 one.
    for (const auto& [key, width] : {std::pair{Qt::Key_Z, 4}, {Qt::Key_R, 8}}) {
        ClickThumbnail(ed, 0);
        ASSERT_EQ(ed->Document().CurrentLayer(), 0);
        KeyIn(key, Qt::ControlModifier);
        EXPECT_EQ(ed->Document().Layer(1).picture.width(), width);
        EXPECT_EQ(ed->Document().CurrentLayer(), 1);
        EXPECT_EQ(panelSelects(), std::vector<int>{1});
    }

    PickTool(ed, ToolPen);
    ViewDrag(*View(ed), {{0, 0}, {3, 0}});
    const Raster32 layer = ed->Document().Layer(1).picture.raster();
    std::string row;
    for (int x = 0; x < 6; ++x) row += test::PixelCode(layer.at(x, 0));
    EXPECT_EQ(row, "####22");
}

} // namespace
} // namespace tav
