#include "core/paint/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tav {

namespace {

// Dash patterns of a one-pixel pen, in pixels on, off, on, off...
// Wider pens draw solid, as the drawing platform of the designers does.
const std::vector<int>& DashPattern(PenStyle s) {
    static const std::vector<int> solid;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (s) {
    case PenStyle::Dash: return dash;
    case PenStyle::Dot: return dot;
    case PenStyle::DashDot: return dashDot;
    case PenStyle::DashDotDot: return dashDotDot;
    default: return solid;
    }
}

// Whether the pixel at `phase` along a path is drawn.
bool PhaseOn(const Pen& pen, int phase) {
    if (pen.style == PenStyle::Clear) return false;
    if (pen.width > 1) return true;
    const auto& pat = DashPattern(pen.style);
    if (pat.empty()) return true;
    int period = 0;
    for (int p : pat) period += p;
    int pos = phase % period;
    for (size_t i = 0; i < pat.size(); ++i) {
        if (pos < pat[i]) return i % 2 == 0;
        pos -= pat[i];
    }
    return true;
}

// Stamps the pen's footprint centred on (x, y): a square for widths up to
// 2, a disc beyond.
void Stamp(const Raster32& r, int x, int y, const Pen& pen) {
    const int w = std::max(1, pen.width);
    if (w == 1) {
        r.plot(x, y, pen.color);
        return;
    }
    const int lo = -(w / 2), hi = (w - 1) / 2;
    for (int dy = lo; dy <= hi; ++dy) {
        for (int dx = lo; dx <= hi; ++dx) {
            if (w > 2) {
                // Distance of the cell centre from the footprint centre.
                double cx = dx - (hi + lo) / 2.0, cy = dy - (hi + lo) / 2.0;
                if (cx * cx + cy * cy > (w / 2.0) * (w / 2.0)) continue;
            }
            r.plot(x + dx, y + dy, pen.color);
        }
    }
}

// Calls f(x, y) for every pixel of the line from (x1, y1) to (x2, y2),
// both ends included, in order.
template <class F>
void LinePixels(int x1, int y1, int x2, int y2, F f) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        f(x1, y1);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
}

// Strokes an ordered path of pixels with the pen, phase from 0.
void StrokePath(const Raster32& r, const std::vector<std::pair<int, int>>& path, const Pen& pen) {
    int phase = 0;
    for (auto [x, y] : path) {
        if (PhaseOn(pen, phase)) Stamp(r, x, y, pen);
        ++phase;
    }
}

// A convex closed region given row by row: span(y) returns the inclusive
// columns of row y that lie inside (from > to for none), for rows t..b-1.
// Fills the inside with `fill` (when set) and strokes its border pixels
// (inside pixels with a 4-neighbour outside), ordered around the centre so
// that dashes run along the outline. The work follows the outline and the
// visible part of the inside, never the whole box.
template <class Span>
void DrawRegion(const Raster32& ras, int l, int t, int r, int b, Span span, const Pen& pen,
                const uint32_t* fill) {
    if (r <= l || b <= t) return;
    if (fill) {
        for (int y = std::max(t, 0); y < std::min(b, ras.height); ++y) {
            auto [from, to] = span(y);
            from = std::max(from, 0);
            to = std::min(to, ras.width - 1);
            uint32_t* row = ras.row(y);
            for (int x = from; x <= to; ++x) row[x] = *fill;
        }
    }
    if (pen.style == PenStyle::Clear) return;
    // The border is searched over every row of the shape: a wide pen reaches
    // into the picture from border pixels that lie outside it.
    std::vector<std::pair<int, int>> border;
    auto rowSpan = [&](int y) { return y < t || y >= b ? std::pair<int, int>{1, 0} : span(y); };
    for (int y = t; y < b; ++y) {
        auto [from, to] = rowSpan(y);
        if (from > to) continue;
        auto [uf, ut] = rowSpan(y - 1);
        auto [df, dt] = rowSpan(y + 1);
        // Inside the neighbours' common span a pixel's upper and lower
        // neighbours are inside; everything else in this row is border.
        int cf = std::max(uf, df), ct = std::min(ut, dt);
        if (uf > ut || df > dt) { cf = 1; ct = 0; }
        for (int x = from; x <= to; ++x) {
            bool inner = x > from && x < to && x >= cf && x <= ct;
            if (!inner) border.push_back({x, y});
            else x = std::min(ct, to - 1); // jump over the inner run
        }
    }
    if (pen.width == 1 && !DashPattern(pen.style).empty()) {
        const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
        std::stable_sort(border.begin(), border.end(), [&](auto& a, auto& c) {
            return std::atan2(a.second + 0.5 - cy, a.first + 0.5 - cx) <
                   std::atan2(c.second + 0.5 - cy, c.first + 0.5 - cx);
        });
    }
    StrokePath(ras, border, pen);
}

// The inclusive columns of the curve |x + 0.5 - c| <= half.
std::pair<int, int> CentredSpan(double c, double half, int l, int r) {
    int from = int(std::ceil(c - half - 0.5)), to = int(std::floor(c + half - 0.5));
    return {std::max(from, l), std::min(to, r - 1)};
}

} // namespace

int PenWidthForItem(int index) {
    static const int widths[] = {1, 1, 2, 3, 4, 6, 8, 12, 20};
    return index >= 0 && index < 9 ? widths[index] : 1;
}

void PenStroke::plot(const Raster32& r, int x, int y) {
    if (PhaseOn(pen_, phase_)) Stamp(r, x, y, pen_);
    ++phase_;
}

void PenStroke::lineTo(const Raster32& r, int x, int y) {
    LinePixels(x_, y_, x, y, [&](int px, int py) { plot(r, px, py); });
    x_ = x;
    y_ = y;
}

void PolygonSpans(const std::vector<std::pair<int, int>>& pts, int width, int height,
                  const std::function<void(int, int, int)>& span) {
    if (pts.size() < 3) return;
    int ymin = pts[0].second, ymax = pts[0].second;
    for (auto& p : pts) { ymin = std::min(ymin, p.second); ymax = std::max(ymax, p.second); }
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, height - 1);
    std::vector<double> xs;
    for (int y = ymin; y <= ymax; ++y) {
        const double cy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            auto [ax, ay] = pts[i];
            auto [bx, by] = pts[(i + 1) % pts.size()];
            if ((ay + 0.5 <= cy) != (by + 0.5 <= cy)) {
                // Vertices are taken at their pixel centres.
                double t = (cy - (ay + 0.5)) / double(by - ay);
                xs.push_back(ax + 0.5 + t * (bx - ax));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            int from = int(std::ceil(xs[i] - 0.5));
            // Half-open like the rows: a centre on the right edge is outside.
            int to = int(std::ceil(xs[i + 1] - 0.5)) - 1;
            from = std::max(from, 0);
            to = std::min(to, width - 1);
            if (from <= to) span(y, from, to);
        }
    }
}

void DrawShape(const Raster32& r, ShapeKind kind, int x1, int y1, int x2, int y2, const Pen& pen,
               const uint32_t* fill) {
    x1 = std::clamp(x1, 0, r.width);
    x2 = std::clamp(x2, 0, r.width);
    y1 = std::clamp(y1, 0, r.height);
    y2 = std::clamp(y2, 0, r.height);
    if (kind == ShapeKind::Line) {
        PenStroke s(pen);
        s.moveTo(x1, y1);
        s.lineTo(r, x2, y2);
        return;
    }
    if (kind == ShapeKind::Diamond) {
        const int xm = x1 + (x2 - x1) / 2, ym = y1 + (y2 - y1) / 2;
        std::vector<std::pair<int, int>> pts{{x1, ym}, {xm, y2}, {x2, ym}, {xm, y1}};
        if (fill) {
            PolygonSpans(pts, r.width, r.height, [&](int y, int a, int b) {
                for (int x = a; x <= b; ++x) r.at(x, y) = *fill;
            });
        }
        PenStroke s(pen);
        s.moveTo(x1, ym);
        for (size_t i = 1; i <= pts.size(); ++i) s.lineTo(r, pts[i % pts.size()].first, pts[i % pts.size()].second);
        return;
    }
    int l = std::min(x1, x2), rt = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    if (pen.style == PenStyle::InsideFrame && pen.width > 1) {
        // The whole pen stays inside the box.
        const int in = pen.width / 2;
        l += in; t += in; rt -= (pen.width - 1) / 2; b -= (pen.width - 1) / 2;
    }
    if (rt <= l || b <= t) return;
    switch (kind) {
    case ShapeKind::Rectangle:
        DrawRegion(r, l, t, rt, b, [=](int) { return std::pair<int, int>{l, rt - 1}; }, pen, fill);
        break;
    case ShapeKind::Ellipse: {
        const double cx = (l + rt) / 2.0, cy = (t + b) / 2.0, a = (rt - l) / 2.0, bb = (b - t) / 2.0;
        DrawRegion(r, l, t, rt, b, [=](int y) {
            double v = (y + 0.5 - cy) / bb;
            if (v * v > 1.0) return std::pair<int, int>{1, 0};
            return CentredSpan(cx, a * std::sqrt(1.0 - v * v), l, rt);
        }, pen, fill);
        break;
    }
    case ShapeKind::RoundRect: {
        // Corner ellipses half as wide and half as high as the shape.
        const double ra = (std::abs(x1 - x2) / 2) / 2.0, rb = (std::abs(y1 - y2) / 2) / 2.0;
        DrawRegion(r, l, t, rt, b, [=](int y) {
            const double py = y + 0.5;
            if (ra <= 0 || rb <= 0 || (py >= t + rb && py <= b - rb)) return std::pair<int, int>{l, rt - 1};
            const double cy = py < t + rb ? t + rb : b - rb;
            const double v = (py - cy) / rb;
            const double half = (rt - l) / 2.0 - ra + ra * std::sqrt(std::max(0.0, 1.0 - v * v));
            return CentredSpan((l + rt) / 2.0, half, l, rt);
        }, pen, fill);
        break;
    }
    default:
        break;
    }
}

std::pair<int, int> ConstrainSquare(int px, int py, int x, int y) {
    const int ax = std::abs(x - px), ay = std::abs(y - py);
    if (ax > ay) return {x, py + ax * (y > py ? 1 : -1)};
    return {px + ay * (x > px ? 1 : -1), y};
}

void Spray(const Raster32& r, int x, int y, uint32_t value, std::mt19937& rng) {
    std::uniform_int_distribution<int> d(0, 13);
    for (int i = 0; i < 25; ++i) {
        int dx = d(rng), dy = d(rng);
        r.plot(x + dx, y + dy, value);
    }
}

} // namespace tav
