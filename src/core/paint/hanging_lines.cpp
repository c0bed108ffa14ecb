#include "core/paint/hanging_lines.h"

namespace tav {

namespace {

int LineCentre(int64_t x, int width) { return x == 0 ? width / 2 : int(x); }

void DrawLine(const Raster32& r, int centre, int width, Pen pen) {
    pen.width = width;
    PenStroke stroke(pen);
    stroke.moveTo(centre, 0);
    stroke.lineTo(r, centre, r.height - 1);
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

std::string InsertHangingLines(const Raster32& r, int start, int step, int width, Pen pen) {
    if (std::string refusal = CheckHangingLines(step, width); !refusal.empty()) return refusal;
    for (int centre : HangingLineCentres(r.width, start, step, width)) DrawLine(r, centre, width, pen);
    return "";
}

std::string InsertVerticalLine(const Raster32& r, int x, int width, Pen pen) {
    if (std::string refusal = CheckHangingLines(1, width); !refusal.empty()) return refusal;
    DrawLine(r, LineCentre(x, width), width, pen);
    return "";
}

} // namespace tav
