#include "core/paint/flood_fill.h"

namespace tav {

bool FloodFill(const Raster32& r, int x, int y, uint32_t value) {
    if (!r.contains(x, y)) return false;
    const uint32_t old = r.at(x, y);
    if (old == value) return false;
    // Filling in place: a filled pixel no longer has the old value, so it
    // stops every later search without a separate mask.
    struct Seed { int x, y; };
    std::vector<Seed> stack;
    stack.push_back({x, y});
    while (!stack.empty()) {
        Seed s = stack.back();
        stack.pop_back();
        uint32_t* row = r.row(s.y);
        if (row[s.x] != old) continue;
        int left = s.x, right = s.x;
        while (left > 0 && row[left - 1] == old) --left;
        while (right + 1 < r.width && row[right + 1] == old) ++right;
        for (int i = left; i <= right; ++i) row[i] = value;
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= r.height) continue;
            const uint32_t* nrow = r.row(ny);
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                bool good = nrow[i] == old;
                if (good && !inRun) stack.push_back({i, ny});
                inRun = good;
            }
        }
    }
    return true;
}

} // namespace tav
