#include "core/paint/color_count.h"

#include "core/base/row_bands.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace tav {

namespace {

// A set of 24-bit colours: open addressing over a table kept at most half
// full; 0xFFFFFFFF marks an empty slot (no 24-bit colour has it).
class ColorSet {
public:
    void insert(uint32_t c) {
        size_t h = (c * 2654435761u) & mask_;
        while (table_[h] != kEmpty) {
            if (table_[h] == c) return;
            h = (h + 1) & mask_;
        }
        table_[h] = c;
        if (++count_ * 2 <= table_.size()) return;
        std::vector<uint32_t> old(table_.size() * 2, kEmpty);
        old.swap(table_);
        mask_ = table_.size() - 1;
        for (uint32_t v : old) {
            if (v == kEmpty) continue;
            size_t k = (v * 2654435761u) & mask_;
            while (table_[k] != kEmpty) k = (k + 1) & mask_;
            table_[k] = v;
        }
    }
    void insertAll(const ColorSet& other) {
        for (uint32_t v : other.table_)
            if (v != kEmpty) insert(v);
    }
    size_t size() const { return count_; }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    std::vector<uint32_t> table_ = std::vector<uint32_t>(1024, kEmpty);
    size_t mask_ = 1023, count_ = 0;
};

// Reads a whole picture in bands on several threads: band(from, to, set)
// puts the colours of the rows [from, to) into a set of its own, and the
// sets are joined afterwards.
template <class Band>
size_t CountInBands(int height, size_t pixels, Band band) {
    ColorSet all;
    std::mutex joining;
    ForRowBands(height, pixels, [&](int from, int to) {
        ColorSet mine;
        band(from, to, mine);
        const std::lock_guard<std::mutex> lock(joining);
        all.insertAll(mine);
    });
    return all.size();
}

// Puts a row's colours into the set; pattern rows are long runs, so the
// previous pixel is tested first.
template <class ColorAt>
void InsertRow(int width, uint32_t& last, ColorSet& set, ColorAt colorAt) {
    for (int x = 0; x < width; ++x) {
        const uint32_t c = colorAt(x);
        if (c == last) continue;
        last = c;
        set.insert(c);
    }
}

} // namespace

size_t CountDistinctColors(const Raster32& r) {
    return CountInBands(r.height, size_t(r.width) * size_t(r.height), [&](int from, int to, ColorSet& set) {
        uint32_t last = 0xFFFFFFFFu;
        for (int y = from; y < to; ++y) {
            const uint32_t* row = r.row(y);
            InsertRow(r.width, last, set, [row](int x) { return row[x] & 0xFFFFFF; });
        }
    });
}

// --- the tally ------------------------------------------------------------------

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
    ColorTally t;
    if (b.format != PixelFormat::pf8bit) {
        t.counts_ = TallyInBands(b.height, size_t(b.width) * size_t(b.height), [&](int from, int to, auto& m) {
            for (int y = from; y < to; ++y) {
                const uint8_t* row = b.row(y);
                for (int x = 0; x < b.width; ++x)
                    ++m[uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x])];
            }
        });
        return t;
    }
    // Per index first, then by the colours of the table.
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

size_t CountDistinctColors(const Bitmap& b) {
    const size_t pixels = size_t(b.width) * size_t(b.height);
    if (b.format == PixelFormat::pf8bit) {
        // The colours of the indices in use.
        return CountInBands(b.height, pixels, [&](int from, int to, ColorSet& set) {
            std::array<bool, 256> used{};
            for (int y = from; y < to && b.width > 0; ++y) {
                const uint8_t* row = b.row(y);
                // Pattern rows are long runs of one colour: eight pixels
                // that repeat the last one marked are passed over at once.
                uint8_t last = row[0];
                used[last] = true;
                int x = 0;
                for (; x + 8 <= b.width; x += 8) {
                    uint64_t eight;
                    std::memcpy(&eight, row + x, 8);
                    if (eight == last * 0x0101010101010101ull) continue;
                    for (int i = 0; i < 8; ++i) used[row[x + i]] = true;
                    last = row[x + 7];
                }
                for (; x < b.width; ++x) used[row[x]] = true;
            }
            for (size_t i = 0; i < used.size(); ++i)
                if (used[i]) set.insert(b.colorTable[i] & 0xFFFFFF);
        });
    }
    return CountInBands(b.height, pixels, [&](int from, int to, ColorSet& set) {
        uint32_t last = 0xFFFFFFFFu;
        for (int y = from; y < to; ++y) {
            const uint8_t* row = b.row(y);
            InsertRow(b.width, last, set, [row](int x) {
                return uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16;
            });
        }
    });
}

} // namespace tav
