#include "core/paint/hanging_lines.h"

#include <algorithm>

namespace tav {

namespace {

int LineCentre(int64_t x, int width) { return x == 0 ? width / 2 : int(x); }

// Draws the line centred on raster column `centre` (which may lie outside).
void DrawLine(const Raster32& r, int64_t centre, int width, Pen pen) {
    pen.width = width;
    if (width == 1) {
        if (centre < 0 || centre >= r.width) return;
        // One column follows the pen's dash style.
        PenStroke stroke(pen);
        stroke.moveTo(int(centre), 0);
        stroke.lineTo(r, int(centre), r.height - 1);
        return;
    }
    // A wide pen draws solid: the whole band of columns from the top row to
    // the bottom one, however wide (the work is the band's part inside the
    // picture, so a huge width costs no more than the picture).
    if (pen.style == PenStyle::Clear) return;
    const int64_t from = std::max<int64_t>(centre - width / 2, 0);
    const int64_t to = std::min<int64_t>(centre + (width - 1) / 2, int64_t(r.width) - 1);
    if (from > to) return;
    for (int y = 0; y < r.height; ++y) std::fill(r.row(y) + from, r.row(y) + to + 1, pen.color);
}

} // namespace

std::string CheckHangingLines(int step, int width) {
    if (step >= 1 && width >= 1) return "";
    return "步进长度和线宽必须至少为 1!";
}

std::vector<int> HangingLineCentres(int pictureWidth, int start, int step, int width) {
    std::vector<int> out;
    if (!CheckHangingLines(step, width).empty()) return out;
    const int reach = (width - 1) / 2; // columns right of a line's centre
    int64_t x = start;
    // Lines wholly left of the picture are skipped at once, not stepped over
    // one by one.
    if (x + reach < 0) x += (-(x + reach) + step - 1) / step * step;
    // 64 bits: the last step may pass the largest int.
    for (; x < pictureWidth; x += step) out.push_back(LineCentre(x, width));
    return out;
}

std::string InsertHangingLines(const Raster32& r, int start, int step, int width, Pen pen, LineFace face) {
    if (std::string refusal = CheckHangingLines(step, width); !refusal.empty()) return refusal;
    for (int centre : HangingLineCentres(face.width < 0 ? r.width : face.width, start, step, width))
        DrawLine(r, int64_t(centre) - face.left, width, pen);
    return "";
}

std::string InsertVerticalLine(const Raster32& r, int x, int width, Pen pen, LineFace face) {
    if (std::string refusal = CheckHangingLines(1, width); !refusal.empty()) return refusal;
    DrawLine(r, int64_t(LineCentre(x, width)) - face.left, width, pen);
    return "";
}

} // namespace tav
