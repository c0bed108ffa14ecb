#pragma once
// The buttons of the pattern editor's drawing tools: per tool number its
// button, its hint, the view's interaction and the cursor while it is
// selected, and the order of the tool bar. What each tool does is the
// core's tool table (core/paint/tools.h).

#include "core/paint/tools.h"
#include "editor/pixel_view.h"

#include <QIcon>
#include <functional>
#include <span>

namespace tav {

struct ToolButton {
    int tool;           // EditorTool (core/paint/tools.h)
    const char* button; // the button's object name
    const char* hint;
    PixelView::Interaction interaction;
    Qt::CursorShape cursor;
};

// The buttons in the order of the tool bar, from the top.
std::span<const ToolButton> ToolBarButtons();
// The button of a tool number; a number of no tool gives no interaction.
const ToolButton& ButtonOf(int tool);

// The tool's pictogram, drawn once for the program.
QIcon ToolIcon(int tool);

// A pictogram of the editor's tool bars, drawn by draw once for the program
// (every editor window shows the same ones; drawing them cost every opening
// a part of a millisecond) and kept in the pixmap cache under key.
QIcon CachedIcon(const QString& key, const std::function<QPixmap()>& draw);

} // namespace tav
