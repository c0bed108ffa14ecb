#pragma once
// ToolController: what the pattern editor's tools do with the mouse, apart
// from any window. The editor's view hands it the pointer in picture
// coordinates and the button pressed; the controller decides every pixel:
// the colour each button draws with, the eraser's white, the pen's width,
// the shape's rubber band, the Ctrl square, the spray, and where a tool may
// draw (on the current layer at its place, in the repeat view only inside
// the centre tile; EditCanvas of the document). Each press that draws is
// one edit of the document (PatternDocument::BeginEdit...EndEdit), so every
// undo point is the document's and holds only what the tool changed.
//
// The states are: idle, or drawing from a press of a freehand or shape tool
// to its release. Anything else that changes the document ends a drawing as
// its release would (the document closes the edit); Finish does so on
// purpose before a command, Escape takes back the rubber band first.
//
// The text tool's press asks for its text: the window asks the designer,
// renders the glyphs (fonts are the window system's) and hands them to
// PlaceText.

#include "core/paint/pattern_document.h"
#include "core/paint/shapes.h"
#include "core/paint/tools.h"

#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace tav {

enum class PointerButton { Left, Right, Middle };

// What the window shows after a move: the point the tool went to (a
// shape's far corner after the Ctrl rule, else the pointer) and, while a
// shape is dragged, its size for the status bar.
struct ToolFeedback {
    int x = 0, y = 0;
    std::optional<std::pair<int, int>> shapeSize;
};

// The glyphs of a text, as the window rendered them: w x h cells, each 0
// (nothing), 1 (the text's background box) or 2 (a glyph pixel).
struct TextStamp {
    int width = 0, height = 0;
    std::vector<uint8_t> cells;
    bool transparent = false; // the background box is left out
};

class ToolController {
public:
    explicit ToolController(PatternDocument& doc);

    // --- settings ------------------------------------------------------------
    int Tool() const { return tool_; }
    // Ends what is in progress, removes the selection unless the new tool
    // keeps it (the selection tools), and makes tool current. The observer
    // set with OnToolChanged hears of it, as of the tool changes the
    // controller makes itself (a middle-button pan, Escape).
    void SelectTool(int tool);
    void OnToolChanged(std::function<void(int)> f) { toolChanged_ = std::move(f); }
    // The foreground and background colours of drawing (pixel values).
    void SetColors(uint32_t fg, uint32_t bg);
    uint32_t Foreground() const { return fg_; }
    uint32_t Background() const { return bg_; }
    // The pen of the width and style choosers.
    void SetPen(int width, PenStyle style);

    // --- the mouse -----------------------------------------------------------
    // A press at picture pixel (x, y). Returns true when the text tool asks
    // for its text (then PlaceText at the same point).
    bool Press(int x, int y, PointerButton button);
    // A move; held tells whether a button is still down.
    ToolFeedback Move(int x, int y, bool held, bool ctrl);
    void Release(int x, int y, PointerButton button);
    // Esc: a drawing in progress takes back its rubber band (the part of a
    // stroke within the rectangle of the press and the last point) and ends;
    // then the arrow tool is chosen.
    void Escape();
    // A drawing in progress ends as its release would (before a command).
    void Finish();
    bool Drawing() const { return drawing_ && doc_.Editing(); }

    // The text tool: stamp written with its top-left corner at picture pixel
    // (x, y), glyphs in the foreground colour, the box in the background
    // colour, in one edit step. Nothing for an empty stamp.
    void PlaceText(int x, int y, const TextStamp& stamp);

    // A palette colour picked: the foreground and background colours both
    // become c, or with Ctrl the background alone; with Ctrl and a
    // selection the selection is also filled with c, unless the tool keeps
    // the selection unfilled (the rectangle selection). True when it filled.
    bool PickColor(uint32_t c, bool ctrl);

private:
    // The current layer's canvas and a picture point on it.
    struct Point {
        int x, y;
    };
    Point OnCanvas(const PatternDocument::Canvas& c, int x, int y) const { return {x - c.x, y - c.y}; }
    // Whether the tool may draw at picture pixel (x, y) now.
    bool MayDrawAt(int x, int y) const;
    void Stroke(int x, int y);
    ToolFeedback DragShape(int x, int y, bool ctrl);
    void SetTool(int tool);

    PatternDocument& doc_;
    std::function<void(int)> toolChanged_;
    int tool_ = ToolNone;
    int panTool_ = ToolNone;
    uint32_t fg_ = 0xFF000000u, bg_ = 0xFFFFFFFFu;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    // The drawing in progress.
    bool drawing_ = false;
    Pen pen_;
    std::optional<PenStroke> stroke_;
    int pressX_ = 0, pressY_ = 0, lastX_ = 0, lastY_ = 0;
    // The shape's rubber band on the canvas, which the next move takes back.
    PixelRect band_;
    std::mt19937 spray_{std::random_device{}()};
};

} // namespace tav
