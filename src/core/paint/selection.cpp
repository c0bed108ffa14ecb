/*
 * Builds selections as a bounding box plus an optional byte mask. The rectangle keeps a box alone.
 * The lasso and the magic wand first mark a full-picture mask and shrink it to the box of its set
 * pixels. The wand's Outline mode then floods the complement from a one-pixel margin to add
 * enclosed holes. Callers read selections back through contains, GetSelectionRect and
 * FillSelection.
 */
#include "core/paint/selection.h"

#include "core/paint/flood_fill.h"
#include "core/paint/shapes.h"

#include <algorithm>
#include <cstdlib>

namespace tav {

namespace {

// Shrinks a full-picture mask to its bounding box.
Selection FromPictureMask(const std::vector<uint8_t>& m, int width, int height) {
    Selection s;
    // Starting the box inverted (left at width, right at -1) lets the first set pixel fix all four
    // edges; r stays -1 only when no pixel is set.
    int l = width, t = height, r = -1, b = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = m.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            if (!row[x]) continue;
            l = std::min(l, x); r = std::max(r, x);
            t = std::min(t, y); b = std::max(b, y);
        }
    }
    // An all-zero mask returns the Selection as default-constructed.
    if (r < 0) return s;
    // Right and bottom are exclusive, so a single set pixel at (4, 7) gives the box {4, 7, 5, 8}.
    s.box = {l, t, r + 1, b + 1};
    s.mask.resize(size_t(s.box.width()) * s.box.height());
    for (int y = t; y <= b; ++y)
        std::copy_n(m.data() + size_t(y) * width + l, s.box.width(), s.mask.data() + size_t(y - t) * s.box.width());
    return s;
}

} // namespace

bool Selection::contains(int x, int y) const {
    if (x < box.left || y < box.top || x >= box.right || y >= box.bottom) return false;
    // An empty mask selects every pixel of the box, as a rectangle selection does.
    return mask.empty() || mask[size_t(y - box.top) * box.width() + (x - box.left)] != 0;
}

bool ColorsWithin(uint32_t a, uint32_t b, int tolerance) {
    // Only bytes 0-2 are compared and the top byte is ignored; with tolerance 15, channels 100 and
    // 115 match, 100 and 116 do not.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}

Selection RectSelection(int x1, int y1, int x2, int y2, int width, int height) {
    Selection s;
    // Corners are ordered, the far one made exclusive, then clipped: (5, 3) and (2, 8) on a
    // picture 4 wide and at least 9 high give {2, 3, 4, 9}.
    PixelRect r{std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0),
                std::min(std::max(x1, x2) + 1, width), std::min(std::max(y1, y2) + 1, height)};
    if (!r.empty()) s.box = r;
    return s;
}

Selection PolygonSelection(const std::vector<std::pair<int, int>>& pts, int width, int height) {
    std::vector<uint8_t> m(size_t(width) * height, 0);
    PolygonSpans(pts, width, height, [&](int y, int a, int b) {
        // Spans are inclusive, so b + 1 is the exclusive end std::fill needs.
        std::fill(m.begin() + size_t(y) * width + a, m.begin() + size_t(y) * width + b + 1, 1);
    });
    return FromPictureMask(m, width, height);
}

Selection MagicWandSelection(const Raster32& r, int x, int y, WandMode mode, int tolerance) {
    if (!r.contains(x, y)) return {};
    const uint32_t c = r.at(x, y);
    std::vector<uint8_t> m;
    if (mode == WandMode::Global) {
        m.assign(size_t(r.width) * r.height, 0);
        for (int py = 0; py < r.height; ++py) {
            const uint32_t* row = r.row(py);
            for (int px = 0; px < r.width; ++px) m[size_t(py) * r.width + px] = ColorsWithin(row[px], c, tolerance);
        }
        return FromPictureMask(m, r.width, r.height);
    }
    MarkConnected(r.width, r.height, x, y, [&](int px, int py) { return ColorsWithin(r.at(px, py), c, tolerance); }, m);
    Selection s = FromPictureMask(m, r.width, r.height);
    if (mode == WandMode::Connected) return s;
    // Enclosed areas: what the outside of the region cannot reach from the
    // border of a box one pixel larger than the region's box.
    const int bw = s.box.width() + 2, bh = s.box.height() + 2;
    auto region = [&](int bx, int by) {
        return bx >= 1 && by >= 1 && bx <= s.box.width() && by <= s.box.height() &&
               s.mask[size_t(by - 1) * s.box.width() + (bx - 1)] != 0;
    };
    std::vector<uint8_t> outside;
    MarkConnected(bw, bh, 0, 0, [&](int bx, int by) { return !region(bx, by); }, outside);
    for (int by = 1; by <= s.box.height(); ++by) {
        for (int bx = 1; bx <= s.box.width(); ++bx) {
            if (!outside[size_t(by) * bw + bx]) s.mask[size_t(by - 1) * s.box.width() + (bx - 1)] = 1;
        }
    }
    return s;
}

std::optional<PixelRect> GetSelectionRect(const Selection& s, const RepeatView& v) {
    if (s.empty()) return std::nullopt;
    PixelRect r = s.box;
    // The centre tile spans [tileWidth, 2 * tileWidth) across, so a box {50, 0, 150, 10} with
    // tiles 100 wide becomes {100, 0, 150, 10}.
    if (v.on && v.across) r = Intersect(r, {v.tileWidth, r.top, 2 * v.tileWidth, r.bottom});
    if (v.on && v.down) r = Intersect(r, {r.left, v.tileHeight, r.right, 2 * v.tileHeight});
    if (r.empty()) return std::nullopt;
    return r;
}

bool FillSelection(const Raster32& r, const Selection& s, uint32_t value) {
    if (s.empty()) return false;
    // Loop bounds are clipped to the raster, so contains is only asked about pixels that exist.
    for (int y = std::max(s.box.top, 0); y < std::min(s.box.bottom, r.height); ++y) {
        for (int x = std::max(s.box.left, 0); x < std::min(s.box.right, r.width); ++x) {
            if (s.contains(x, y)) r.at(x, y) = value;
        }
    }
    return true;
}

} // namespace tav
