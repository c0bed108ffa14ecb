#include "core/paint/colour_count.h"

#include <vector>

namespace tav {

size_t CountDistinctColors(const Raster32& r) {
    // Open addressing over a table kept at most half full; 0xFFFFFFFF marks
    // an empty slot (no 24-bit colour has it). Pattern rows are long runs,
    // so the previous pixel is tested first.
    constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    std::vector<uint32_t> table(1024, kEmpty);
    size_t mask = table.size() - 1, count = 0;
    auto insert = [&](uint32_t c) {
        size_t h = (c * 2654435761u) & mask;
        while (table[h] != kEmpty) {
            if (table[h] == c) return;
            h = (h + 1) & mask;
        }
        table[h] = c;
        if (++count * 2 <= table.size()) return;
        std::vector<uint32_t> old(table.size() * 2, kEmpty);
        old.swap(table);
        mask = table.size() - 1;
        for (uint32_t v : old) {
            if (v == kEmpty) continue;
            size_t k = (v * 2654435761u) & mask;
            while (table[k] != kEmpty) k = (k + 1) & mask;
            table[k] = v;
        }
    };
    uint32_t last = kEmpty;
    for (int y = 0; y < r.height; ++y) {
        const uint32_t* row = r.row(y);
        for (int x = 0; x < r.width; ++x) {
            const uint32_t c = row[x] & 0xFFFFFF;
            if (c == last) continue;
            last = c;
            insert(c);
        }
    }
    return count;
}

} // namespace tav
