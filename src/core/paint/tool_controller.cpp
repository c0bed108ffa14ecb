#include "core/paint/tool_controller.h"

#include "core/paint/document_commands.h"
#include "core/paint/flood_fill.h"

#include <algorithm>
#include <cstdlib>

namespace tav {

namespace {

// The box of two points, both included, grown by `grow` pixels each way.
PixelRect BoxOf(int x1, int y1, int x2, int y2, int grow) {
    return {std::min(x1, x2) - grow, std::min(y1, y2) - grow, std::max(x1, x2) + grow + 1, std::max(y1, y2) + grow + 1};
}

} // namespace

ToolController::ToolController(PatternDocument& doc) : doc_(doc) {}

// --- settings ----------------------------------------------------------------------

void ToolController::SetTool(int tool) {
    tool_ = tool;
    if (toolChanged_) toolChanged_(tool);
}

void ToolController::SelectTool(int tool) {
    Finish();
    if (!KeepsSelection(RuleOf(tool).kind)) doc_.ClearSelection();
    SetTool(tool);
}

void ToolController::SetColors(uint32_t fg, uint32_t bg) {
    fg_ = fg;
    bg_ = bg;
}

void ToolController::SetPen(int width, PenStyle style) {
    penWidth_ = std::max(width, 1);
    penStyle_ = style;
}

bool ToolController::PickColor(uint32_t c, bool ctrl) {
    if (ctrl) SetColors(fg_, c);
    else SetColors(c, c);
    if (!ctrl || !doc_.HasSelection() || !CtrlPickFillsSelection(tool_)) return false;
    Finish();
    return FillSelection(doc_, c);
}

// --- the mouse ------------------------------------------------------------------------

bool ToolController::MayDrawAt(int x, int y) const { return InEditableTile(doc_.Repeat(), x, y); }

bool ToolController::Press(int x, int y, PointerButton button) {
    Finish();
    pressX_ = lastX_ = x;
    pressY_ = lastY_ = y;
    if (button == PointerButton::Middle) {
        // A pan: the arrow tool until the button comes up.
        panTool_ = tool_;
        SelectTool(ToolArrow);
    }
    const uint32_t color = button == PointerButton::Left ? fg_ : bg_;
    // A press outside what may be drawn on reads and writes nothing.
    if (!doc_.Editable(x, y)) return false;
    const ToolRule& rule = RuleOf(tool_);
    switch (rule.kind) {
    case ToolKind::Pen:
    case ToolKind::Brush:
    case ToolKind::Eraser: {
        // The pen draws one pixel wide, the eraser in white with the chosen
        // width; the brush sets nothing until the pointer moves.
        pen_ = Pen{color, penWidth_, penStyle_};
        if (rule.kind == ToolKind::Pen) pen_.width = 1;
        if (rule.kind == ToolKind::Eraser) pen_.color = kWhitePixel;
        const PatternDocument::Canvas c = doc_.EditCanvas();
        const Point p = OnCanvas(c, x, y);
        stroke_.emplace(pen_);
        stroke_->moveTo(p.x, p.y);
        doc_.BeginEdit();
        if (rule.kind != ToolKind::Brush) {
            const PixelRect at = c.InLayer({p.x, p.y, p.x + 1, p.y + 1});
            doc_.Touch(at);
            c.raster.plot(p.x, p.y, pen_.color);
            doc_.Changed(at);
        }
        drawing_ = true;
        return false;
    }
    case ToolKind::Fill: {
        // The undo point keeps the runs the fill is about to change, so it
        // costs what the fill changed.
        const PatternDocument::Canvas c = doc_.EditCanvas();
        const Point p = OnCanvas(c, x, y);
        std::optional<PixelRect> filled;
        doc_.BeginEdit();
        FloodFill(c.raster, p.x, p.y, color, [&](PixelRect run) {
            doc_.Touch(c.InLayer(run));
            filled = filled ? PixelRect{std::min(filled->left, run.left), std::min(filled->top, run.top),
                                        std::max(filled->right, run.right), std::max(filled->bottom, run.bottom)}
                            : run;
        });
        if (filled) doc_.Changed(c.InLayer(*filled));
        doc_.EndEdit();
        return false;
    }
    case ToolKind::Spray: {
        const Point p = OnCanvas(doc_.EditCanvas(), x, y);
        doc_.CanvasStep({p.x, p.y, p.x + 14, p.y + 14}, [&](const Raster32& r) { Spray(r, p.x, p.y, color, spray_); });
        return false;
    }
    case ToolKind::Text:
        return true;
    case ToolKind::Shape:
        // The shape is first drawn at the first move.
        pen_ = Pen{color, penWidth_, penStyle_};
        doc_.BeginEdit();
        band_ = {};
        drawing_ = true;
        return false;
    default:
        return false;
    }
}

void ToolController::Stroke(int x, int y) {
    const PatternDocument::Canvas c = doc_.EditCanvas();
    const Point p = OnCanvas(c, x, y);
    const PixelRect area = c.InLayer(BoxOf(stroke_->x(), stroke_->y(), p.x, p.y, pen_.width));
    doc_.Touch(area);
    stroke_->lineTo(c.raster, p.x, p.y);
    doc_.Changed(area);
}

ToolFeedback ToolController::DragShape(int x, int y, bool ctrl) {
    const ToolRule& rule = RuleOf(tool_);
    if (ctrl && rule.ctrl == CtrlRule::Square) std::tie(x, y) = ConstrainSquare(pressX_, pressY_, x, y);
    const PatternDocument::Canvas c = doc_.EditCanvas();
    // The last outline goes first.
    doc_.RestoreTouched(c.InLayer(band_));
    Point a = OnCanvas(c, pressX_, pressY_), b = OnCanvas(c, x, y);
    // The corners clamped as the shape clamps them, so the band holds all
    // it draws.
    for (Point* p : {&a, &b}) {
        p->x = std::clamp(p->x, 0, c.raster.width);
        p->y = std::clamp(p->y, 0, c.raster.height);
    }
    band_ = Intersect(BoxOf(a.x, a.y, b.x, b.y, pen_.width), {0, 0, c.raster.width, c.raster.height});
    doc_.Touch(c.InLayer(band_));
    DrawShape(c.raster, rule.shape, a.x, a.y, b.x, b.y, pen_, rule.filled ? &bg_ : nullptr);
    doc_.Changed(c.InLayer(band_));
    return {x, y, std::pair{std::min(std::abs(pressX_ - x), doc_.Width()), std::min(std::abs(pressY_ - y), doc_.Height())}};
}

ToolFeedback ToolController::Move(int x, int y, bool held, bool ctrl) {
    if (drawing_ && !doc_.Editing()) Finish(); // ended by a command
    ToolFeedback shown{x, y, std::nullopt};
    // A drag goes on outside the picture: a shape's corner is clamped to
    // the edge and a stroke writes only what falls inside. Outside the
    // centre tile of the repeat view nothing is drawn until the pointer
    // comes back.
    if (drawing_ && held && MayDrawAt(x, y)) {
        const ToolKind kind = RuleOf(tool_).kind;
        if (IsFreehand(kind)) Stroke(x, y);
        else if (kind == ToolKind::Shape) shown = DragShape(x, y, ctrl);
    }
    lastX_ = shown.x;
    lastY_ = shown.y;
    return shown;
}

void ToolController::Release(int x, int y, PointerButton button) {
    if (drawing_ && !doc_.Editing()) Finish();
    // A release away from the last move still ends the stroke where the
    // pointer is, so no part of a fast stroke is lost.
    if (drawing_ && stroke_ && (x != lastX_ || y != lastY_) && MayDrawAt(x, y)) Stroke(x, y);
    Finish();
    if (button == PointerButton::Middle && panTool_ != ToolNone) {
        const int back = panTool_;
        panTool_ = ToolNone;
        SelectTool(back);
    }
}

void ToolController::Escape() {
    if (Drawing()) {
        const PatternDocument::Canvas c = doc_.EditCanvas();
        if (stroke_) {
            // The part of the stroke within the rectangle of the press and
            // the last point comes back, as the rubber band of a shape does.
            const Point a = OnCanvas(c, pressX_, pressY_), b = OnCanvas(c, lastX_, lastY_);
            doc_.RestoreTouched(c.InLayer(BoxOf(a.x, a.y, b.x, b.y, pen_.width)));
        } else {
            doc_.RestoreTouched(c.InLayer(band_));
        }
    }
    Finish();
    SelectTool(ToolArrow);
}

void ToolController::Finish() {
    if (drawing_ && doc_.Editing()) doc_.EndEdit();
    drawing_ = false;
    stroke_.reset();
    band_ = {};
}

void ToolController::PlaceText(int x, int y, const TextStamp& stamp) {
    if (stamp.width < 1 || stamp.height < 1) return;
    const Point p = OnCanvas(doc_.EditCanvas(), x, y);
    doc_.CanvasStep({p.x, p.y, p.x + stamp.width, p.y + stamp.height}, [&](const Raster32& r) {
        for (int j = 0; j < stamp.height; ++j) {
            for (int i = 0; i < stamp.width; ++i) {
                const uint8_t cell = stamp.cells[size_t(j) * size_t(stamp.width) + size_t(i)];
                if (cell == 2) r.plot(p.x + i, p.y + j, fg_);
                else if (cell == 1 && !stamp.transparent) r.plot(p.x + i, p.y + j, bg_);
            }
        }
    });
}

} // namespace tav
