#include "core/paint/color_count.h"

#include "core/base/row_bands.h"
#include "core/paint/picture_bitmap.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tav {

namespace {

// The tally of rows [from, to) of r, counted in runs (pattern rows are long
// runs of one colour).
void TallyRows(const Raster32& r, int from, int to, std::unordered_map<uint32_t, int64_t>& counts, int sign) {
    for (int y = from; y < to; ++y) {
        const uint32_t* row = r.row(y);
        int x = 0;
        while (x < r.width) {
            const uint32_t c = row[x] & 0xFFFFFF;
            int end = x + 1;
            while (end < r.width && (row[end] & 0xFFFFFF) == c) ++end;
            counts[c] += sign * int64_t(end - x);
            x = end;
        }
    }
}

// Joins per-band tallies as the bands end.
template <class Band>
std::unordered_map<uint32_t, int64_t> TallyInBands(int height, size_t pixels, Band band) {
    std::unordered_map<uint32_t, int64_t> all;
    std::mutex joining;
    ForRowBands(height, pixels, [&](int from, int to) {
        std::unordered_map<uint32_t, int64_t> mine;
        band(from, to, mine);
        const std::lock_guard<std::mutex> lock(joining);
        for (const auto& [c, n] : mine) all[c] += n;
    });
    return all;
}

} // namespace

ColorTally ColorTally::Of(const Raster32& r) {
    ColorTally t;
    t.counts_ = TallyInBands(r.height, size_t(r.width) * size_t(r.height),
                             [&](int from, int to, std::unordered_map<uint32_t, int64_t>& m) { TallyRows(r, from, to, m, 1); });
    return t;
}

ColorTally ColorTally::Of(int height, int width, const std::function<const uint32_t*(int, uint32_t*)>& row) {
    ColorTally t;
    t.counts_ = TallyInBands(height, size_t(width) * size_t(height), [&](int from, int to, auto& m) {
        std::vector<uint32_t> buf(static_cast<size_t>(width));
        for (int y = from; y < to; ++y) TallyRows(Raster32{const_cast<uint32_t*>(row(y, buf.data())), width, 1, width}, 0, 1, m, 1);
    });
    return t;
}

ColorTally ColorTally::Of(const Bitmap& b) {
    // 24 bits: each row made into pixels and counted in runs.
    if (b.format != PixelFormat::pf8bit)
        return Of(b.height, b.width, [&b](int y, uint32_t* buf) {
            DrawBitmap(Raster32{buf, b.width, 1, b.width}, 0, -y, b);
            return static_cast<const uint32_t*>(buf);
        });
    // 8 bits: per index first, then by the colours of the table.
    ColorTally t;
    const auto perIndex = TallyInBands(b.height, size_t(b.width) * size_t(b.height), [&](int from, int to, auto& m) {
        std::array<int64_t, 256> n{};
        for (int y = from; y < to; ++y) {
            const uint8_t* row = b.row(y);
            for (int x = 0; x < b.width; ++x) ++n[row[x]];
        }
        for (size_t i = 0; i < n.size(); ++i)
            if (n[i]) m[uint32_t(i)] += n[i];
    });
    for (const auto& [i, n] : perIndex) {
        const TColor c = b.colorTable[i];
        t.counts_[uint32_t(ColorR(c)) << 16 | uint32_t(ColorG(c)) << 8 | ColorB(c)] += n;
    }
    return t;
}

void ColorTally::Add(const Raster32& r, int sign) { TallyRows(r, 0, r.height, counts_, sign); }

void ColorTally::Add(const PictureSnapshot& s, int sign) {
    uint32_t last = 0;
    int64_t run = 0;
    s.EachRun([&](uint32_t value, int n) {
        value &= 0xFFFFFF;
        if (run && value != last) {
            counts_[last] += sign * run;
            run = 0;
        }
        last = value;
        run += n;
    });
    if (run) counts_[last] += sign * run;
}

size_t ColorTally::Distinct() const {
    size_t n = 0;
    for (const auto& [c, count] : counts_) n += count > 0;
    return n;
}

} // namespace tav
