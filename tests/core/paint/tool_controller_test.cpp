// The tools pressed, dragged and released on a plain picture, on a pasted
// layer moved to an offset, in the repeat view and interrupted by a command:
// the pixels of every layer and the undo history checked exactly.
#include "core/paint/tool_controller.h"

#include "core/paint/document_commands.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::PictureOf;
using test::RasterRows;
using test::Rows;
using test::SeenRows;

constexpr uint32_t kFg = 'F', kBg = 'B';

// Where a case's tool works.
enum class State {
    Plain,  // an 8 x 5 picture of '.'
    Layer,  // the same with a 3 x 3 layer of 'g' at (4, 2), current
    Repeat, // a 4 x 3 picture of '.' in the repeat view across (12 x 3)
};

struct Drag {
    std::vector<std::pair<int, int>> points; // press, moves..., release
    PointerButton button = PointerButton::Left;
    bool ctrl = false;
};

struct Case {
    const char* name;
    int tool;
    State state;
    Drag drag;
    Rows background; // the background as seen after the drag
    Rows layer;      // the layer after the drag (State::Layer)
    int penWidth = 1;
};

void Prepare(PatternDocument& doc, State s) {
    if (s == State::Repeat) {
        doc.SetPicture(Picture32::filled(4, 3, '.'));
        ASSERT_EQ(doc.EnterRepeatView(true, false), "");
        return;
    }
    doc.SetPicture(Picture32::filled(8, 5, '.'));
    if (s == State::Layer) doc.AddLayer({Picture32::filled(3, 3, 'g'), 4, 2, {}});
}

void DragWith(ToolController& tools, const Drag& d) {
    const auto [px, py] = d.points.front();
    tools.Press(px, py, d.button);
    for (size_t i = 1; i + 1 < d.points.size(); ++i) tools.Move(d.points[i].first, d.points[i].second, true, d.ctrl);
    const auto [rx, ry] = d.points.back();
    if (d.points.size() > 1) tools.Move(rx, ry, true, d.ctrl);
    tools.Release(rx, ry, d.button);
}

// The background as it is seen: in the repeat view the tiled picture.
Rows Background(PatternDocument& doc) {
    return doc.InRepeatView() ? SeenRows(doc) : RasterRows(doc.Layer(0).picture.raster());
}

class ToolTable : public ::testing::TestWithParam<Case> {};

TEST_P(ToolTable, DrawsExactlyAndIsOneUndoStep) {
    const Case& c = GetParam();
    PatternDocument doc;
    Prepare(doc, c.state);
    ToolController tools(doc);
    tools.SetColors(kFg, kBg);
    tools.SetPen(c.penWidth, PenStyle::Solid);
    tools.SelectTool(c.tool);
    const Rows beforeBg = Background(doc);
    const Rows beforeLayer = c.state == State::Layer ? RasterRows(doc.Layer(1).picture.raster()) : Rows{};
    const size_t points = doc.History().UndoCount();

    DragWith(tools, c.drag);
    EXPECT_FALSE(tools.Drawing());
    EXPECT_EQ(Background(doc), c.background);
    if (c.state == State::Layer) {
        EXPECT_EQ(RasterRows(doc.Layer(1).picture.raster()), c.layer);
    }
    EXPECT_EQ(doc.History().UndoCount(), points + 1);
    EXPECT_TRUE(doc.IsModified());

    // Undo gives back exactly what was there, redo the drawing again.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Background(doc), beforeBg);
    if (c.state == State::Layer) {
        EXPECT_EQ(RasterRows(doc.Layer(1).picture.raster()), beforeLayer);
    }
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(Background(doc), c.background);
    if (c.state == State::Layer) {
        EXPECT_EQ(RasterRows(doc.Layer(1).picture.raster()), c.layer);
    }
}

const Rows kPlain = {"........", "........", "........", "........", "........"};
const Rows kLayer = {"ggg", "ggg", "ggg"};

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolTable,
    ::testing::Values(
        // Plain picture.
        Case{"PenClick", ToolPen, State::Plain, {{{1, 1}, {1, 1}}}, {"........", ".F......", "........", "........", "........"}, {}},
        Case{"PenRightButtonDrawsTheBackgroundColour", ToolPen, State::Plain, {{{0, 0}, {3, 0}}, PointerButton::Right},
             {"BBBB....", "........", "........", "........", "........"}, {}},
        Case{"BrushPressSetsNothingUntilItMoves", ToolBrush, State::Plain, {{{2, 2}}}, kPlain, {}},
        Case{"EraserIsWhite", ToolRubber, State::Plain, {{{0, 4}, {2, 4}}}, {"........", "........", "........", "........", "___....."}, {}},
        Case{"Rectangle", ToolRect, State::Plain, {{{1, 1}, {3, 2}, {5, 4}}},
             {"........", ".FFFF...", ".F..F...", ".FFFF...", "........"}, {}},
        Case{"FilledRectangleInsideTakesTheBackground", ToolRectFill, State::Plain, {{{1, 1}, {5, 4}}},
             {"........", ".FFFF...", ".FBBF...", ".FFFF...", "........"}, {}},
        Case{"ShapeClickWithoutMovingDrawsNothing", ToolRect, State::Plain, {{{1, 1}}}, kPlain, {}},
        Case{"LineBeyondThePictureIsClampedToItsEdge", ToolLine, State::Plain, {{{5, 2}, {20, 2}}},
             {"........", "........", ".....FFF", "........", "........"}, {}},
        Case{"CtrlKeepsTheShapeSquare", ToolRect, State::Plain, {{{0, 0}, {3, 1}}, PointerButton::Left, true},
             {"FFF.....", "F.F.....", "FFF.....", "........", "........"}, {}},
        Case{"Fill", ToolFill, State::Plain, {{{3, 3}}}, {"FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF"}, {}},
        // A pasted layer at (4, 2), current: the tools land on its pixels
        // where it lies; the background stays.
        Case{"PenOnTheLayerWhereItLies", ToolPen, State::Layer, {{{4, 2}, {4, 2}}}, kPlain, {"Fgg", "ggg", "ggg"}},
        Case{"PenBesideTheLayerChangesNothing", ToolPen, State::Layer, {{{0, 0}, {2, 0}}}, kPlain, kLayer},
        Case{"StrokeRunsOffTheLayer", ToolPen, State::Layer, {{{5, 3}, {7, 3}}}, kPlain, {"ggg", "gFF", "ggg"}},
        Case{"RectangleOnTheLayer", ToolRect, State::Layer, {{{3, 1}, {6, 4}}}, kPlain, {"FFg", "FFg", "ggg"}},
        Case{"FillOnTheLayer", ToolFill, State::Layer, {{{5, 3}}}, kPlain, {"FFF", "FFF", "FFF"}},
        // The repeat view across: only the centre tile (columns 4..7) is
        // drawn on, also when the drag leaves it.
        Case{"PenStrokeLeavingTheCentreTile", ToolPen, State::Repeat, {{{5, 1}, {6, 1}, {9, 1}, {11, 1}}},
             {"............", ".....FF.....", "............"}, {}},
        Case{"WideBrushAtTheTileEdgeStaysInside", ToolBrush, State::Repeat, {{{4, 1}, {7, 1}}},
             {"....FFFF....", "....FFFF....", "....FFFF...."}, {}, 3},
        Case{"ShapeDraggedOutOfTheTile", ToolRect, State::Repeat, {{{4, 0}, {6, 2}, {11, 2}}},
             {"....FF......", "....FF......", "............"}, {}},
        Case{"FillStopsAtTheTileEdge", ToolFill, State::Repeat, {{{5, 1}}},
             {"....FFFF....", "....FFFF....", "....FFFF...."}, {}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// A press outside the centre tile, or in a read-only view, takes no step.
TEST(ToolController, PressesThatMayNotDrawTakeNoStep) {
    PatternDocument doc;
    Prepare(doc, State::Repeat);
    ToolController tools(doc);
    tools.SetColors(kFg, kBg);
    tools.SelectTool(ToolPen);
    DragWith(tools, {{{1, 1}, {5, 1}}});
    EXPECT_EQ(doc.History().UndoCount(), 0u);
    EXPECT_EQ(Background(doc), (Rows{"............", "............", "............"}));
    doc.LeaveRepeatView();
    doc.SetReadOnly(true);
    DragWith(tools, {{{1, 1}, {2, 1}}});
    EXPECT_EQ(doc.History().UndoCount(), 0u);
}

// A command while the button is held (undo, here) ends the drag first: the
// shape is a step of its own, nothing of the earlier stroke is lost, and
// the moves after it draw nothing.
TEST(ToolController, ACommandDuringADragEndsItAsItsOwnStep) {
    PatternDocument doc;
    Prepare(doc, State::Plain);
    ToolController tools(doc);
    tools.SetColors(kFg, kBg);
    tools.SelectTool(ToolPen);
    DragWith(tools, {{{0, 4}, {7, 4}}});
    const Rows strokeA = Background(doc);
    ASSERT_EQ(strokeA[4], "FFFFFFFF");

    tools.SelectTool(ToolRect);
    tools.Press(2, 1, PointerButton::Left);
    tools.Move(6, 4, true, false);
    ASSERT_TRUE(doc.Undo()); // the rectangle, ended as its release would
    EXPECT_FALSE(tools.Drawing());
    EXPECT_EQ(Background(doc), strokeA);
    tools.Move(7, 3, true, false);
    tools.Release(7, 3, PointerButton::Left);
    EXPECT_EQ(Background(doc), strokeA);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(Background(doc), (Rows{"........", "..FFFF..", "..F..F..", "..FFFF..", "FFFFFFFF"}));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Background(doc), kPlain);
}

// Esc takes back the rubber band of a shape being dragged (and the part of
// a stroke within the rectangle of its press and last point), keeps the
// step and chooses the arrow tool; a selection goes with it.
TEST(ToolController, EscapeTakesBackTheRubberBandAndChoosesTheArrow) {
    PatternDocument doc;
    Prepare(doc, State::Plain);
    ToolController tools(doc);
    int shown = -1;
    tools.OnToolChanged([&](int t) { shown = t; });
    tools.SetColors(kFg, kBg);
    tools.SelectTool(ToolEllipse);
    EXPECT_EQ(shown, ToolEllipse);
    tools.Press(1, 0, PointerButton::Left);
    tools.Move(6, 4, true, false);
    ASSERT_NE(Background(doc), kPlain);
    tools.Escape();
    EXPECT_EQ(Background(doc), kPlain);
    EXPECT_FALSE(tools.Drawing());
    EXPECT_EQ(tools.Tool(), ToolArrow);
    EXPECT_EQ(shown, ToolArrow);
    EXPECT_EQ(doc.History().UndoCount(), 1u);
}

// The shape's size for the status bar is the constrained one, never more
// than the picture; a middle-button press pans with the arrow tool and the
// release brings the tool back, the selection gone.
TEST(ToolController, ShapeSizeAndTheMiddleButtonPan) {
    PatternDocument doc;
    doc.SetPicture(Picture32::filled(40, 40, '.'));
    ToolController tools(doc);
    tools.SelectTool(ToolRect);
    tools.Press(10, 10, PointerButton::Left);
    const ToolFeedback f = tools.Move(30, 14, true, true);
    EXPECT_EQ(f.x, 30);
    EXPECT_EQ(f.y, 30);
    EXPECT_EQ(f.shapeSize, (std::pair{20, 20}));
    EXPECT_EQ(tools.Move(90, 10, true, false).shapeSize, (std::pair{40, 0}));
    tools.Release(90, 10, PointerButton::Left);

    doc.SetSelection(RectSelection(0, 0, 3, 3, 40, 40));
    tools.Press(5, 5, PointerButton::Middle);
    EXPECT_EQ(tools.Tool(), ToolArrow);
    EXPECT_FALSE(doc.HasSelection());
    tools.Release(5, 5, PointerButton::Middle);
    EXPECT_EQ(tools.Tool(), ToolRect);
}

// The spray sets pixels only right of and below the press point; the text
// goes where the pointer was, glyphs in the foreground colour, its box in
// the background colour unless transparent.
TEST(ToolController, SprayAndText) {
    PatternDocument doc;
    doc.SetPicture(Picture32::filled(30, 30, '.'));
    ToolController tools(doc);
    tools.SetColors(kFg, kBg);
    tools.SelectTool(ToolSpray);
    tools.Press(10, 10, PointerButton::Left);
    tools.Release(10, 10, PointerButton::Left);
    const Raster32 r = doc.Raster();
    int set = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (r.at(x, y) == kFg) {
                ++set;
                EXPECT_TRUE(x >= 10 && x < 24 && y >= 10 && y < 24) << x << "," << y;
            }
    EXPECT_GT(set, 0);

    doc.SetPicture(Picture32::filled(6, 3, '.'));
    tools.SelectTool(ToolText);
    EXPECT_TRUE(tools.Press(1, 1, PointerButton::Right));
    tools.PlaceText(1, 1, {3, 2, {2, 1, 2, 0, 2, 1}, false});
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"......", ".FBF..", "..FB..", }));
    tools.PlaceText(3, 0, {2, 1, {1, 2}, true});
    EXPECT_EQ(RasterRows(doc.Raster()), (Rows{"....F.", ".FBF..", "..FB..", }));
    EXPECT_EQ(doc.History().UndoCount(), 2u);
}

// A palette colour picked with Ctrl fills the selection (on the current
// layer where it lies), except while the rectangle selection is the tool.
TEST(ToolController, CtrlPickFillsTheSelectionOnTheLayer) {
    PatternDocument doc;
    Prepare(doc, State::Layer);
    ToolController tools(doc);
    tools.SelectTool(ToolLasso);
    doc.SetSelection(RectSelection(3, 1, 4, 2, 8, 5));
    EXPECT_TRUE(tools.PickColor('q', true));
    EXPECT_EQ(tools.Background(), uint32_t('q'));
    EXPECT_EQ(RasterRows(doc.Layer(1).picture.raster()), (Rows{"qgg", "ggg", "ggg"}));
    EXPECT_EQ(Background(doc), kPlain);
    tools.SelectTool(ToolSelect);
    EXPECT_FALSE(tools.PickColor('r', true));
    EXPECT_FALSE(tools.PickColor('s', false));
    EXPECT_EQ(tools.Foreground(), uint32_t('s'));
    EXPECT_EQ(RasterRows(doc.Layer(1).picture.raster()), (Rows{"qgg", "ggg", "ggg"}));
}

} // namespace
} // namespace tav
