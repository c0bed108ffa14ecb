// What the mouse does in a view of a document, without a window: the
// selections, the click that removes one, the lasso's least points, the drag
// threshold, the topmost layer under the pointer, a layer dragged or sized
// as one step, the zoom clicks and scroll drags it hands back, and a drag
// ended by a command.
#include "core/paint/view_mouse.h"

#include "paint_test_util.h"

#include <gtest/gtest.h>
#include <tuple>

namespace tav {
namespace {

using test::PictureOf;

// The pointer at picture pixel (x, y) of a view at 400 %, plus a nudge of
// screen pixels.
ViewPointer At(int x, int y, int nudge = 0, PointerButton b = PointerButton::Left, LayerHandle h = LayerHandle::None) {
    return {x, y, x * 4 + nudge, y * 4, b, h};
}

struct ViewMouseTest : ::testing::Test {
    PatternDocument doc;
    ViewMouse mouse;
    void SetUp() override {
        doc.SetPicture(PictureOf({"..........", "..........", "..........", "..........", "..........", ".........."}));
        mouse.SetDocument(&doc);
    }
    std::tuple<int, int, int, int> Box() const {
        const PixelRect b = doc.GetSelection().box;
        return {b.left, b.top, b.right, b.bottom};
    }
};

TEST_F(ViewMouseTest, ARectangleFollowsTheDragAndAClickOnItsPixelRemovesIt) {
    mouse.SetInteraction(ViewInteraction::RectSelect);
    mouse.Press(At(1, 1));
    mouse.Move(At(4, 3));
    EXPECT_FALSE(doc.GetSelection().empty()); // shown while dragged
    mouse.Release(At(4, 3));
    EXPECT_EQ(Box(), std::make_tuple(1, 1, 5, 4));
    // Outside the selection, a press and release on one pixel removes it.
    mouse.Press(At(8, 5));
    mouse.Release(At(8, 5));
    EXPECT_FALSE(doc.HasSelection());
}

TEST_F(ViewMouseTest, ADragInsideTheSelectionMovesItWithinThePicture) {
    mouse.SetInteraction(ViewInteraction::RectSelect);
    doc.SetSelection(RectSelection(1, 1, 2, 2, 10, 6));
    mouse.Press(At(1, 1));
    mouse.Move(At(9, 1));
    mouse.Release(At(9, 1));
    EXPECT_EQ(Box(), std::make_tuple(8, 1, 10, 3)); // stopped at the edge
}

TEST_F(ViewMouseTest, ALassoNeedsThreePoints) {
    mouse.SetInteraction(ViewInteraction::Lasso);
    struct Case {
        std::vector<std::pair<int, int>> points;
        bool selects;
    };
    for (const Case& c : {Case{{{1, 1}}, false}, Case{{{1, 1}, {5, 1}}, false}, Case{{{1, 1}, {5, 1}, {5, 4}}, true}}) {
        mouse.Press(At(c.points[0].first, c.points[0].second));
        for (const auto& p : c.points) mouse.Move(At(p.first, p.second));
        EXPECT_EQ(mouse.LassoPoints().size(), c.points.size());
        mouse.Release(At(c.points.back().first, c.points.back().second));
        EXPECT_EQ(doc.HasSelection(), c.selects) << c.points.size();
        EXPECT_TRUE(mouse.LassoPoints().empty());
        doc.ClearSelection();
    }
}

TEST_F(ViewMouseTest, AClickZoomsAndADragBeyondThreeScreenPixelsScrolls) {
    struct Case {
        ViewInteraction interaction;
        PointerButton button;
        int travel; // screen pixels
        ViewAction::Kind release;
        bool scrolled;
    };
    const Case cases[] = {
        {ViewInteraction::ZoomScroll, PointerButton::Left, 3, ViewAction::ZoomIn, false},
        {ViewInteraction::ZoomScroll, PointerButton::Right, 0, ViewAction::ZoomOut, false},
        {ViewInteraction::ZoomScroll, PointerButton::Left, 4, ViewAction::None, true},
        {ViewInteraction::ZoomSelect, PointerButton::Left, 2, ViewAction::ZoomIn, false},
        {ViewInteraction::ZoomSelect, PointerButton::Right, 1, ViewAction::ZoomOut, false},
        {ViewInteraction::RectSelect, PointerButton::Left, 0, ViewAction::None, false},
        {ViewInteraction::None, PointerButton::Middle, 9, ViewAction::None, true}, // the middle button pans anywhere
    };
    for (const Case& c : cases) {
        mouse.SetInteraction(c.interaction);
        mouse.Press(At(2, 2, 0, c.button));
        const ViewAction moved = mouse.Move(At(2, 2, c.travel, c.button));
        EXPECT_EQ(moved.kind == ViewAction::Scroll, c.scrolled) << int(c.interaction) << " " << c.travel;
        if (c.scrolled) {
            EXPECT_EQ(moved.dx, c.travel);
        }
        EXPECT_EQ(mouse.Release(At(2, 2, c.travel, c.button)).kind, c.release) << int(c.interaction);
    }
}

TEST_F(ViewMouseTest, APressTakesTheTopmostLayerAndADragMovesItInOneStep) {
    doc.AddLayer({PictureOf({"aaa", "aaa"}), 1, 1});
    doc.AddLayer({PictureOf({"bb"}), 2, 2});
    doc.SetCurrentLayer(0);
    EXPECT_EQ(TopLayerAt(doc, 2, 2), 2);
    EXPECT_EQ(TopLayerAt(doc, 1, 2), 1);
    EXPECT_EQ(TopLayerAt(doc, 5, 5), 0);
    mouse.SetInteraction(ViewInteraction::MoveLayers);
    const size_t steps = doc.History().UndoCount();
    // Within the threshold nothing moves and no step is taken.
    mouse.Press(At(2, 2));
    EXPECT_EQ(doc.CurrentLayer(), 2);
    mouse.Move(At(2, 2, 3));
    mouse.Release(At(2, 2, 3));
    EXPECT_EQ(doc.History().UndoCount(), steps);
    mouse.Press(At(2, 2));
    for (int x = 3; x <= 6; ++x) mouse.Move(At(x, 3));
    mouse.Release(At(6, 3));
    EXPECT_EQ(std::tie(doc.Layer(2).x, doc.Layer(2).y), std::make_tuple(6, 3));
    EXPECT_EQ(doc.History().UndoCount(), steps + 1);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(std::tie(doc.Layer(2).x, doc.Layer(2).y), std::make_tuple(2, 2));
}

TEST_F(ViewMouseTest, AHandleShowsTheNewSizeAndStretchesOnceAtTheRelease) {
    doc.AddLayer({PictureOf({"ab", "cd"}), 1, 1});
    mouse.SetInteraction(ViewInteraction::MoveLayers);
    ASSERT_TRUE(mouse.LayerHandlesShown());
    const size_t steps = doc.History().UndoCount();
    mouse.Press(At(3, 3, 0, PointerButton::Left, LayerHandle::BottomRight));
    mouse.Move(At(5, 5));
    ASSERT_TRUE(mouse.SizingFrame());
    EXPECT_EQ(std::tie(mouse.SizingFrame()->right, mouse.SizingFrame()->bottom), std::make_tuple(5, 5));
    EXPECT_EQ(doc.Layer(1).picture.width(), 2); // nothing stretched yet
    mouse.Release(At(5, 5));
    EXPECT_FALSE(mouse.SizingFrame());
    EXPECT_EQ(test::RasterRows(doc.Layer(1).picture.raster()), (test::Rows{"aabb", "aabb", "ccdd", "ccdd"}));
    EXPECT_EQ(doc.History().UndoCount(), steps + 1);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(test::RasterRows(doc.Layer(1).picture.raster()), (test::Rows{"ab", "cd"}));
}

TEST_F(ViewMouseTest, ACommandEndsTheDragWhereItStands) {
    doc.AddLayer({PictureOf({"ab"}), 1, 1});
    mouse.SetInteraction(ViewInteraction::MoveLayers);
    mouse.Press(At(1, 1));
    mouse.Move(At(4, 2));
    mouse.End();
    EXPECT_FALSE(doc.Editing());
    EXPECT_EQ(std::tie(doc.Layer(1).x, doc.Layer(1).y), std::make_tuple(4, 2));
    // The moves until the release do nothing.
    mouse.Move(At(7, 4));
    EXPECT_EQ(mouse.Release(At(7, 4)).kind, ViewAction::None);
    EXPECT_EQ(doc.Layer(1).x, 4);

    mouse.SetInteraction(ViewInteraction::Lasso);
    mouse.Press(At(1, 1));
    mouse.Move(At(5, 1));
    mouse.Move(At(5, 4));
    mouse.End();
    EXPECT_TRUE(doc.HasSelection());
}

} // namespace
} // namespace tav
