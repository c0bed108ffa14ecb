#include "core/paint/color_count.h"

#include "core/base/row_bands.h"
#include "core/paint/picture_bitmap.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tav {

namespace {

// Counts gathered in a small table of its own before they go into the
// tally's map: a dithered area is runs of one pixel, and a probe of a few
// kilobytes that stay in the cache costs far less per run than the map.
class CountBuffer {
public:
    CountBuffer(std::unordered_map<uint32_t, int64_t>& into, int sign) : into_(into), sign_(sign) { used_.fill(false); }
    CountBuffer(const CountBuffer&) = delete;
    CountBuffer& operator=(const CountBuffer&) = delete;
    ~CountBuffer() { Flush(); }
    void Add(uint32_t c, int64_t n) {
        size_t h = Slot(c);
        while (used_[h]) {
            if (keys_[h] == c) {
                counts_[h] += n;
                return;
            }
            h = (h + 1) & (kSlots - 1);
        }
        if (filled_.size() == kSlots * 3 / 4) {
            Flush();
            h = Slot(c);
        }
        used_[h] = true;
        keys_[h] = c;
        counts_[h] = n;
        filled_.push_back(uint16_t(h));
    }

private:
    static constexpr size_t kSlots = 1024;
    static size_t Slot(uint32_t c) { return uint32_t(c * 2654435761u) >> 22; }
    void Flush() {
        for (uint16_t h : filled_) {
            into_[keys_[h]] += sign_ * counts_[h];
            used_[h] = false;
        }
        filled_.clear();
    }
    std::unordered_map<uint32_t, int64_t>& into_;
    int sign_;
    std::array<uint32_t, kSlots> keys_;
    std::array<int64_t, kSlots> counts_;
    std::array<bool, kSlots> used_;
    std::vector<uint16_t> filled_;
};

// The tally of rows [from, to) of r, counted in runs (pattern rows are long
// runs of one colour). The runs of the two colours met last are summed
// apart first: a dithered area alternates between two colours pixel by
// pixel, and its runs then cost no look-up.
void TallyRows(const Raster32& r, int from, int to, std::unordered_map<uint32_t, int64_t>& counts, int sign) {
    CountBuffer buffer(counts, sign);
    uint32_t last = 0, before = 0;
    int64_t lastCount = 0, beforeCount = 0;
    for (int y = from; y < to; ++y) {
        const uint32_t* row = r.row(y);
        int x = 0;
        while (x < r.width) {
            const uint32_t c = row[x] & 0xFFFFFF;
            int end = x + 1;
            while (end < r.width && (row[end] & 0xFFFFFF) == c) ++end;
            if (c != last) {
                std::swap(last, before);
                std::swap(lastCount, beforeCount);
                if (c != last) {
                    if (lastCount) buffer.Add(last, lastCount);
                    last = c;
                    lastCount = 0;
                }
            }
            lastCount += end - x;
            x = end;
        }
    }
    if (lastCount) buffer.Add(last, lastCount);
    if (beforeCount) buffer.Add(before, beforeCount);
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

void ColorTally::Add(const std::vector<Raster32>& parts, int sign) {
    size_t pixels = 0;
    for (const Raster32& r : parts) pixels += size_t(r.width) * size_t(r.height);
    // Bands of parts, each counted apart and joined as it ends.
    std::mutex joining;
    ForRowBands(int(parts.size()), pixels, [&](int from, int to) {
        std::unordered_map<uint32_t, int64_t> mine;
        for (int i = from; i < to; ++i) TallyRows(parts[size_t(i)], 0, parts[size_t(i)].height, mine, sign);
        const std::lock_guard<std::mutex> lock(joining);
        for (const auto& [c, n] : mine) counts_[c] += n;
    });
}

void ColorTally::Add(const PictureSnapshot& s, int sign) {
    CountBuffer buffer(counts_, sign);
    s.EachRun([&](uint32_t value, int n) { buffer.Add(value & 0xFFFFFF, n); });
}

size_t ColorTally::Distinct() const {
    size_t n = 0;
    for (const auto& [c, count] : counts_) n += count > 0;
    return n;
}

} // namespace tav
