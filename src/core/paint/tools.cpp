/*
 * Looks up each tool number's rule in one constant table by a linear search, and answers from a
 * rule's kind or Ctrl rule the yes/no questions the controller and the tool bar ask: whether a
 * tool draws on the picture, draws freehand, keeps the selection, or fills the selection on a Ctrl
 * palette click. The wand's mode comes from the keys alone.
 */
#include "core/paint/tools.h"

#include <algorithm>
#include <iterator>

namespace tav {

namespace {

using K = ToolKind;
using S = ShapeKind;

// One rule per tool; the tool bar's order is the editor's.
constexpr ToolRule kRules[] = {
    {ToolArrow, K::Arrow, S::Line, false, CtrlRule::None},
    {ToolSelect, K::RectSelect, S::Line, false, CtrlRule::BackgroundOnly},
    {ToolMagic, K::MagicWand, S::Line, false, CtrlRule::WholePicture},
    {ToolLasso, K::Lasso, S::Line, false, CtrlRule::None},
    {ToolPen, K::Pen, S::Line, false, CtrlRule::None},
    {ToolLine, K::Shape, S::Line, false, CtrlRule::Square},
    {ToolFill, K::Fill, S::Line, false, CtrlRule::None},
    {ToolBezier, K::Curve, S::Line, false, CtrlRule::None},
    {ToolRubber, K::Eraser, S::Line, false, CtrlRule::None},
    {ToolBrush, K::Brush, S::Line, false, CtrlRule::None},
    {ToolSpray, K::Spray, S::Line, false, CtrlRule::None},
    {ToolText, K::Text, S::Line, false, CtrlRule::None},
    {ToolRect, K::Shape, S::Rectangle, false, CtrlRule::Square},
    {ToolRectFill, K::Shape, S::Rectangle, true, CtrlRule::Square},
    {ToolRoundRect, K::Shape, S::RoundRect, false, CtrlRule::Square},
    {ToolRoundRectFill, K::Shape, S::RoundRect, true, CtrlRule::Square},
    {ToolEllipse, K::Shape, S::Ellipse, false, CtrlRule::Square},
    {ToolEllipseFill, K::Shape, S::Ellipse, true, CtrlRule::Square},
    {ToolDiamond, K::Shape, S::Diamond, false, CtrlRule::Square},
    {ToolDiamondFill, K::Shape, S::Diamond, true, CtrlRule::Square},
};

// The rule returned for any number the table lacks (0, the unused 6 and 7, anything out of range),
// so RuleOf can always return a reference that outlives the call.
constexpr ToolRule kNoTool{ToolNone, K::None, S::Line, false, CtrlRule::None};

} // namespace

const ToolRule& RuleOf(int tool) {
    // The search matches on the tool field, so the table's order does not matter; if a number were
    // listed twice, the first entry would win.
    const auto* it = std::find_if(std::begin(kRules), std::end(kRules), [tool](const ToolRule& t) { return t.tool == tool; });
    return it == std::end(kRules) ? kNoTool : *it;
}

bool DrawsOnPicture(ToolKind k) {
    switch (k) {
    case K::Pen: case K::Brush: case K::Eraser: case K::Fill: case K::Spray: case K::Text: case K::Shape: return true;
    default: return false;
    }
}

bool IsFreehand(ToolKind k) { return k == K::Pen || k == K::Brush || k == K::Eraser; }

bool KeepsSelection(ToolKind k) { return k == K::RectSelect || k == K::MagicWand || k == K::Lasso; }

// Only the rectangle selection carries BackgroundOnly, so it is the one tool that gives false; an
// unknown number gets kNoTool, whose rule is None, so true.
bool CtrlPickFillsSelection(int tool) { return RuleOf(tool).ctrl != CtrlRule::BackgroundOnly; }

WandMode WandModeFor(bool ctrl, bool alt) {
    // Ctrl is tested first: with both Ctrl and Alt held the mode is Global.
    return ctrl ? WandMode::Global : alt ? WandMode::Connected : WandMode::Outline;
}

} // namespace tav
