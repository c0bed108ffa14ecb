#pragma once
// The pattern editor's drawing tools as one table: per tool number what a
// press does (its kind), the shape it draws and whether filled, and what
// Ctrl does with it. The tool controller and the editor's tool bar read the
// table; no rule depends on the order of the tool numbers.

#include "core/paint/selection.h"
#include "core/paint/shapes.h"

#include <cstdint>

namespace tav {

// The tool numbers of the editor's tool bar (6 and 7 are not used).
enum EditorTool : uint8_t {
    ToolNone = 0, ToolArrow = 1, ToolSelect = 2, ToolMagic = 3, ToolLasso = 4, ToolPen = 5,
    ToolBrush = 8, ToolFill = 9, ToolRubber = 10, ToolText = 11, ToolSpray = 12, ToolLine = 13,
    ToolRect = 14, ToolEllipse = 15, ToolRoundRect = 16, ToolRectFill = 17, ToolEllipseFill = 18,
    ToolRoundRectFill = 19, ToolDiamond = 20, ToolDiamondFill = 21, ToolBezier = 22,
};

enum class ToolKind : uint8_t {
    None,                         // no tool yet (before the window is first shown)
    Arrow,                        // zoom, scroll and move layers
    RectSelect, MagicWand, Lasso, // the selection tools
    Pen, Brush, Eraser,           // freehand strokes
    Fill, Spray, Text,            // one change per press
    Shape,                        // a shape dragged from the press point
    Curve,                        // the hidden curve button: draws nothing
};

enum class CtrlRule : uint8_t {
    None,           // Ctrl+click in the palette fills the selection
    Square,         // a shape dragged with Ctrl is kept square
    WholePicture,   // the wand with Ctrl takes the colour in the whole picture, with Alt the connected area
    BackgroundOnly, // Ctrl+click in the palette sets the background colour only, the selection stays unfilled
};

struct ToolRule {
    int tool;        // EditorTool
    ToolKind kind;
    ShapeKind shape; // shapes only
    bool filled;     // shapes: the inside takes the background colour
    CtrlRule ctrl;
};

// The rule of a tool number; a number of no tool gives kind None.
const ToolRule& RuleOf(int tool);

// Whether the tool's press changes the picture (read-only views disable
// these tools).
bool DrawsOnPicture(ToolKind k);
// Pen, brush and eraser: a drag draws a line from the last point.
bool IsFreehand(ToolKind k);
// The selection tools keep the selection when they are chosen; every other
// tool removes it.
bool KeepsSelection(ToolKind k);
// Whether a click on a palette colour with Ctrl held fills the selection
// with that colour while the tool is chosen.
bool CtrlPickFillsSelection(int tool);
// How the magic wand's next click takes its region, by the keys held as the
// pointer moves: Ctrl the colour in the whole picture, else Alt the
// connected area alone, else the area inside its outline.
WandMode WandModeFor(bool ctrl, bool alt);

} // namespace tav
