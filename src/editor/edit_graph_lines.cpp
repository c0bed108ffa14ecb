// The pattern editor's hanging lines (吊线): lines in colour number 3 at a
// fixed step, or one vertical line, over the whole height of the current
// layer, drawn with the line style the drawing tools last chose.
#include "editor/edit_graph.h"

#include "core/base/ui.h"
#include "core/paint/hanging_lines.h"
#include "editor/draw_dx_option.h"

namespace tav {

namespace {

// The marker colour of hanging lines: palette colour number 3.
uint32_t LineColor() { return RasterPixel(GetPaletteColor(3)); }

} // namespace

void TfrmEditGraph::X1Click() {
    int start = 0, step = 0, width = 0;
    if (ShowDrawDxOptions(start, step, width)) InsertHangingLines(start, step, width);
}

void TfrmEditGraph::V1Click() {
    int x = 0, width = 0;
    if (ShowVerticalLineOptions(x, width)) InsertVerticalLine(x, width);
}

void TfrmEditGraph::InsertHangingLines(int start, int step, int width) {
    if (const std::string refusal = CheckHangingLines(step, width); !refusal.empty()) {
        ShowMsg(refusal, kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    doc_.EditStep([&](const Raster32& r) { tav::InsertHangingLines(r, start, step, width, Pen{LineColor(), width, penStyle_}); });
}

void TfrmEditGraph::InsertVerticalLine(int x, int width) {
    if (const std::string refusal = CheckHangingLines(1, width); !refusal.empty()) {
        ShowMsg(refusal, kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    doc_.EditStep([&](const Raster32& r) { tav::InsertVerticalLine(r, x, width, Pen{LineColor(), width, penStyle_}); });
}

} // namespace tav
