#include "core/paint/flood_fill.h"

#include <algorithm>

namespace tav {

bool FloodFill(const Raster32& r, int x, int y, uint32_t value, const std::function<void(PixelRect)>& beforeSpan) {
    if (!r.contains(x, y)) return false;
    const uint32_t old = r.at(x, y);
    if (old == value) return false;
    // Filling in place: a filled pixel no longer has the old value, so it
    // stops every later search without a separate mask. Each seed carries
    // the span of the row it came from; that row is searched again only
    // beyond the span's ends, so most pixels are read about twice.
    struct Seed { int x, y, dir, pl, pr; };
    std::vector<Seed> stack;
    stack.push_back({x, y, 0, 1, 0});
    const int height = r.height;
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        uint32_t* row = r.row(s.y);
        if (row[s.x] != old) continue;
        int left = s.x, right = s.x;
        while (left > 0 && row[left - 1] == old) --left;
        while (right + 1 < r.width && row[right + 1] == old) ++right;
        if (beforeSpan) beforeSpan({left, s.y, right + 1, s.y + 1});
        std::fill(row + left, row + right + 1, value);
        auto push = [&](int ny, int from, int to, int dir) {
            if (ny < 0 || ny >= height || from > to) return;
            const uint32_t* nrow = r.row(ny);
            bool inRun = false;
            for (int i = from; i <= to; ++i) {
                const bool good = nrow[i] == old;
                if (good && !inRun) stack.push_back({i, ny, dir, left, right});
                inRun = good;
            }
        };
        // Onwards: the whole span; backwards: only beyond the parent span.
        if (s.dir != 0) {
            push(s.y + s.dir, left, right, s.dir);
            push(s.y - s.dir, left, s.pl - 1, -s.dir);
            push(s.y - s.dir, s.pr + 1, right, -s.dir);
        } else {
            push(s.y - 1, left, right, -1);
            push(s.y + 1, left, right, 1);
        }
    }
    return true;
}

} // namespace tav
