#pragma once
// Span-walking region search shared by the flood fill and the magic wand.
// Each span of matching pixels is found once, marked, and the rows above
// and below are searched only along that span, so the work is one pass over
// the area plus its border.

#include <vector>

namespace tav {

template <class Inside>
size_t MarkConnected(int width, int height, int x, int y, Inside inside, std::vector<uint8_t>& mask) {
    mask.assign(size_t(width) * size_t(height), 0);
    if (x < 0 || y < 0 || x >= width || y >= height || !inside(x, y)) return 0;
    auto ok = [&](int px, int py) { return mask[size_t(py) * width + px] == 0 && inside(px, py); };
    struct Seed { int x, y; };
    std::vector<Seed> stack;
    stack.push_back({x, y});
    size_t count = 0;
    while (!stack.empty()) {
        Seed s = stack.back();
        stack.pop_back();
        if (!ok(s.x, s.y)) continue;
        int left = s.x, right = s.x;
        while (left > 0 && ok(left - 1, s.y)) --left;
        while (right + 1 < width && ok(right + 1, s.y)) ++right;
        uint8_t* m = mask.data() + size_t(s.y) * width;
        for (int i = left; i <= right; ++i) m[i] = 1;
        count += size_t(right - left + 1);
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= height) continue;
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                bool good = ok(i, ny);
                if (good && !inRun) stack.push_back({i, ny});
                inRun = good;
            }
        }
    }
    return count;
}

} // namespace tav
