#pragma once
// The pattern editor's drawing tools as one table: per tool number its
// button, what a press does (its kind), the view's interaction and the
// cursor while it is selected, the shape it draws and whether filled, and
// what Ctrl does with it. The editor's tool handling reads the table; no
// rule depends on the order of the tool numbers.

#include "core/paint/shapes.h"
#include "editor/pixel_view.h"

#include <QIcon>
#include <functional>
#include <span>

namespace tav {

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

struct ToolInfo {
    int tool;            // TfrmEditGraph::Tool
    const char* button;  // the button's object name
    const char* hint;
    ToolKind kind;
    PixelView::Interaction interaction;
    Qt::CursorShape cursor;
    ShapeKind shape;     // shapes only
    bool filled;         // shapes: the inside takes the background colour
    CtrlRule ctrl;
};

// The tools in the order of the tool bar, from the top.
std::span<const ToolInfo> ToolBarTools();
// The entry of a tool number; a number of no tool gives kind None.
const ToolInfo& ToolOf(int tool);

// Whether the tool's press changes the picture (read-only views disable
// these tools).
bool DrawsOnPicture(ToolKind k);
// Pen, brush and eraser: a drag draws a line from the last point.
bool IsFreehand(ToolKind k);
// The selection tools keep the selection when they are chosen; every other
// tool removes it.
bool KeepsSelection(ToolKind k);

// The tool's pictogram, drawn once for the program.
QIcon ToolIcon(const ToolInfo& t);

// A pictogram of the editor's tool bars, drawn by draw once for the program
// (every editor window shows the same ones; drawing them cost every opening
// a part of a millisecond) and kept in the pixmap cache under key.
QIcon CachedIcon(const QString& key, const std::function<QPixmap()>& draw);

} // namespace tav
