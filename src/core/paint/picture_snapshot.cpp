#include "core/paint/picture_snapshot.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tav {

namespace {

// Colour -> index lookup for up to 256 colours: open addressing over 1024
// slots. One lookup serves a thread's captures one after the other: it
// clears only the slots it filled, so the many small captures of an edit's
// tiles cost no clearing of the whole table each.
class ColorIndex {
public:
    ColorIndex() { used_.fill(false); }
    // Forgets every colour.
    void Reset() {
        for (uint16_t slot : filled_) used_[slot] = false;
        filled_.clear();
    }
    // The index of c, adding it when new; -1 when the 257th colour arrives.
    int Find(uint32_t c, std::vector<uint32_t>& table) {
        size_t h = (c * 2654435761u) >> 22;
        while (used_[h]) {
            if (keys_[h] == c) return values_[h];
            h = (h + 1) & 1023;
        }
        if (table.size() == 256) return -1;
        used_[h] = true;
        keys_[h] = c;
        values_[h] = uint8_t(table.size());
        filled_.push_back(uint16_t(h));
        table.push_back(c);
        return values_[h];
    }
private:
    std::array<uint32_t, 1024> keys_{};
    std::array<uint8_t, 1024> values_{};
    std::array<bool, 1024> used_;
    std::vector<uint16_t> filled_;
};

// Packs one row of pixels as the indices of their colours, in runs: a
// control byte n < 128 is followed by n + 1 literal indices; n >= 128
// repeats the next index n - 125 times (3..130). Pattern rows are mostly
// long runs of one colour: each run is looked up once. False when the 257th
// colour arrives.
bool PackPixels(const uint32_t* row, int w, ColorIndex& lookup, std::vector<uint32_t>& table, std::vector<uint8_t>& out,
                uint32_t& lastColor, int& last) {
    uint8_t literal[128];
    int literals = 0;
    const auto flush = [&] {
        if (!literals) return;
        out.push_back(uint8_t(literals - 1));
        out.insert(out.end(), literal, literal + literals);
        literals = 0;
    };
    int x = 0;
    while (x < w) {
        const uint32_t c = row[x];
        int end = x + 1;
        while (end < w && row[end] == c) ++end;
        if (c != lastColor || last < 0) {
            last = lookup.Find(c, table);
            lastColor = c;
            if (last < 0) return false;
        }
        int run = end - x;
        x = end;
        if (run >= 3) {
            flush();
            for (; run >= 3; run -= std::min(run, 130)) {
                out.push_back(uint8_t(std::min(run, 130) + 125));
                out.push_back(uint8_t(last));
            }
        }
        for (; run > 0; --run) {
            literal[literals++] = uint8_t(last);
            if (literals == 128) flush();
        }
    }
    flush();
    return true;
}

// Unpacks one row of a snapshot straight into its pixels.
void UnpackPixels(const uint8_t* data, size_t pos, int w, const uint32_t* table, uint32_t* dst) {
    int i = 0;
    while (i < w) {
        const uint8_t n = data[pos++];
        if (n < 128) {
            for (int k = 0; k <= n; ++k) dst[i + k] = table[data[pos + size_t(k)]];
            pos += n + 1u;
            i += n + 1;
        } else {
            std::fill(dst + i, dst + i + (n - 125), table[data[pos++]]);
            i += n - 125;
        }
    }
}

} // namespace

PictureSnapshot PictureSnapshot::capture(const Raster32& r, uint64_t layer) {
    PictureSnapshot s;
    s.layer_ = layer;
    s.width_ = r.width;
    s.height_ = r.height;
    thread_local ColorIndex lookup;
    lookup.Reset();
    s.data_.reserve(size_t(r.width) * r.height / 4 + 64);
    s.rowStart_.reserve(size_t(r.height));
    uint32_t lastColor = 0;
    int last = -1;
    for (int y = 0; y < r.height; ++y) {
        s.rowStart_.push_back(s.data_.size());
        if (PackPixels(r.row(y), r.width, lookup, s.table_, s.data_, lastColor, last)) continue;
        // Too many colours for indices: keep the plain pixels.
        s.indexed_ = false;
        s.table_.clear();
        s.rowStart_.clear();
        s.data_.resize(size_t(r.width) * r.height * 4);
        for (int yy = 0; yy < r.height; ++yy)
            std::memcpy(s.data_.data() + size_t(yy) * r.width * 4, r.row(yy), size_t(r.width) * 4);
        s.data_.shrink_to_fit();
        return s;
    }
    // A large picture gives back what its runs did not need.
    if (s.data_.capacity() - s.data_.size() > s.data_.size() / 64 + 4096) s.data_.shrink_to_fit();
    return s;
}

void PictureSnapshot::restoreRows(const Raster32& out, int top, int bottom, int left, int right) const {
    // A row cut at the sides is unpacked whole here, then copied.
    std::vector<uint32_t> row;
    for (int y = top; y < bottom; ++y) {
        uint32_t* dst = out.row(y);
        if (!indexed_) {
            std::memcpy(dst + left, data_.data() + (size_t(y) * width_ + left) * 4, size_t(right - left) * 4);
            continue;
        }
        if (left == 0 && right == width_) {
            UnpackPixels(data_.data(), rowStart_[size_t(y)], width_, table_.data(), dst);
            continue;
        }
        row.resize(size_t(width_));
        UnpackPixels(data_.data(), rowStart_[size_t(y)], width_, table_.data(), row.data());
        std::copy(row.begin() + left, row.begin() + right, dst + left);
    }
}

void PictureSnapshot::restore(const Raster32& out) const {
    if (out.width != width_ || out.height != height_) return;
    restoreRows(out, 0, height_, 0, width_);
}

size_t PictureSnapshot::memoryBytes() const {
    return sizeof(*this) + data_.capacity() + table_.capacity() * sizeof(uint32_t) +
           rowStart_.capacity() * sizeof(size_t);
}

void RestoreSnapshotArea(const PictureSnapshot& s, const Raster32& out, PixelRect a) {
    if (out.width != s.width() || out.height != s.height()) return;
    a.left = std::max(a.left, 0);
    a.top = std::max(a.top, 0);
    a.right = std::min(a.right, s.width());
    a.bottom = std::min(a.bottom, s.height());
    if (a.empty()) return;
    s.restoreRows(out, a.top, a.bottom, a.left, a.right);
}

} // namespace tav
