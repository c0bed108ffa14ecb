#include "core/codec/halftone.h"

#include "core/base/row_bands.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace tav {

namespace {

constexpr int kCubeLevels = 6;
constexpr int kCubeStep = 51; // 00 33 66 99 CC FF
constexpr int kExtraGreys = 28;
constexpr int kFirstOwn = 10, kLastOwn = 245;

constexpr bool IsStaticNumber(int n) { return n < kFirstOwn || n > kLastOwn; }

int StaticNumberOf(TColor c) {
    for (int n = 0; n < 256; ++n)
        if (IsStaticNumber(n) && PaletteColors[size_t(n)] == c) return n;
    return -1;
}

constexpr TColor CubeColor(int r, int g, int b) {
    return MakeColor(uint8_t(r * kCubeStep), uint8_t(g * kCubeStep), uint8_t(b * kCubeStep));
}

// The static colours, then the cube without the corners the static colours
// hold already, then greys spread evenly between black and white.
std::array<TColor, 256> BuildColors() {
    std::array<TColor, 256> colors{};
    for (int n = 0; n < 256; ++n)
        if (IsStaticNumber(n)) colors[size_t(n)] = PaletteColors[size_t(n)];
    int next = kFirstOwn;
    for (int r = 0; r < kCubeLevels; ++r)
        for (int g = 0; g < kCubeLevels; ++g)
            for (int b = 0; b < kCubeLevels; ++b) {
                const TColor c = CubeColor(r, g, b);
                if (StaticNumberOf(c) < 0) colors[size_t(next++)] = c;
            }
    for (int k = 1; k <= kExtraGreys; ++k) {
        const int v = (k * 255 * 2 + (kExtraGreys + 1)) / (2 * (kExtraGreys + 1));
        colors[size_t(next++)] = MakeColor(uint8_t(v), uint8_t(v), uint8_t(v));
    }
    return colors;
}

// The answer for every colour, held box by box: the colour space is cut
// into boxes of 4 x 4 x 4 colours, and the 64 answers of a box share one
// cache line, so the nearby colours of a photo are answered from a few
// lines. Built once, on first use, on several cores: for each box only the
// entries that can be the nearest somewhere in it are tried (an entry
// whose least distance to the box passes the greatest distance of another
// entry to the box never is), and most boxes have one.
constexpr int kBoxBits = 2;
constexpr int kBoxSide = 1 << kBoxBits;
constexpr int kBoxes = 256 / kBoxSide;
constexpr int kCoarse = 16;  // boxes are found within coarse boxes of this side
constexpr size_t kTableSize = size_t(1) << 24;

inline size_t TableIndex(int r, int g, int b) {
    const size_t box = size_t(((r >> kBoxBits) * kBoxes + (g >> kBoxBits)) * kBoxes + (b >> kBoxBits));
    const int m = kBoxSide - 1;
    return box << (3 * kBoxBits) | size_t((r & m) << (2 * kBoxBits) | (g & m) << kBoxBits | (b & m));
}

struct Channels {
    std::array<int32_t, 256> red{}, green{}, blue{};
};

// Entry numbers in ascending order.
struct EntryList {
    std::array<uint8_t, 256> n;
    int count = 0;
};

// The entries of `from` that can be the nearest for a colour of the box
// whose channels run from lo to lo + side - 1. A box inside a larger box
// has no entry that the larger one has not.
void Candidates(const Channels& c, const EntryList& from, const int lo[3], int side, EntryList& out) {
    std::array<int, 256> least;
    int reach = 1 << 30;
    for (int i = 0; i < from.count; ++i) {
        const int n = from.n[size_t(i)];
        const int v[3] = {c.red[size_t(n)], c.green[size_t(n)], c.blue[size_t(n)]};
        int l2 = 0, m2 = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const int l = lo[ch], h = lo[ch] + side - 1;
            const int out = v[ch] < l ? l - v[ch] : v[ch] > h ? v[ch] - h : 0;
            const int far = std::max(v[ch] - l, h - v[ch]);
            l2 += out * out;
            m2 += far * far;
        }
        least[size_t(i)] = l2;
        reach = std::min(reach, m2);
    }
    out.count = 0;
    for (int i = 0; i < from.count; ++i)
        if (least[size_t(i)] <= reach) out.n[size_t(out.count++)] = from.n[size_t(i)];
}

// The nearest of the candidates for one colour: the smallest squared
// distance, then the lowest number (both in one key).
uint8_t NearestOf(const Channels& c, const EntryList& list, int r, int g, int b) {
    int32_t best = INT32_MAX;
    for (int i = 0; i < list.count; ++i) {
        const int n = list.n[size_t(i)];
        const int32_t dr = c.red[size_t(n)] - r, dg = c.green[size_t(n)] - g, db = c.blue[size_t(n)] - b;
        best = std::min(best, (dr * dr + dg * dg + db * db) << 8 | n);
    }
    return uint8_t(best & 0xFF);
}

// Fills the answers of the boxes within the coarse box at (cr, cg, cb).
void FillCoarseBox(const Channels& c, const EntryList& all, int cr, int cg, int cb, uint8_t* table) {
    EntryList near, fine;
    const int coarse[3] = {cr, cg, cb};
    Candidates(c, all, coarse, kCoarse, near);
    for (int r = cr; r < cr + kCoarse; r += kBoxSide)
        for (int g = cg; g < cg + kCoarse; g += kBoxSide)
            for (int b = cb; b < cb + kCoarse; b += kBoxSide) {
                const int lo[3] = {r, g, b};
                Candidates(c, near, lo, kBoxSide, fine);
                uint8_t* box = table + TableIndex(r, g, b);
                if (fine.count == 1) {
                    std::memset(box, fine.n[0], size_t(1) << (3 * kBoxBits));
                    continue;
                }
                for (int i = 0; i < kBoxSide; ++i)
                    for (int j = 0; j < kBoxSide; ++j)
                        for (int k = 0; k < kBoxSide; ++k)
                            box[TableIndex(r + i, g + j, b + k) & ((size_t(1) << (3 * kBoxBits)) - 1)] =
                                NearestOf(c, fine, r + i, g + j, b + k);
            }
}

std::unique_ptr<uint8_t[]> BuildTable() {
    const std::array<TColor, 256> colors = BuildColors();
    Channels c;
    EntryList all;
    for (size_t n = 0; n < 256; ++n) {
        c.red[n] = ColorR(colors[n]);
        c.green[n] = ColorG(colors[n]);
        c.blue[n] = ColorB(colors[n]);
        all.n[n] = uint8_t(n);
    }
    all.count = 256;
    // Left unset: every byte is written below, each band touching its own
    // part first.
    auto table = std::make_unique_for_overwrite<uint8_t[]>(kTableSize);
    ForRowBands(256 / kCoarse, kTableSize, [&](int from, int to) {
        for (int cr = from * kCoarse; cr < to * kCoarse; cr += kCoarse)
            for (int cg = 0; cg < 256; cg += kCoarse)
                for (int cb = 0; cb < 256; cb += kCoarse) FillCoarseBox(c, all, cr, cg, cb, table.get());
    });
    return table;
}

const uint8_t* HalftoneTable() {
    static const std::unique_ptr<uint8_t[]> table = BuildTable();
    return table.get();
}

// One row of pixels to entry numbers. The table's address is held in a
// local: the bytes written may alias anything.
void NearestRow(const uint8_t* table, const uint8_t* p, int bytesPerPixel, int width, uint8_t* out) {
    for (int x = 0; x < width; ++x, p += bytesPerPixel) out[x] = table[TableIndex(p[2], p[1], p[0])];
}

uint32_t RgbAt(const uint8_t* p) { return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16; }

// Small map of at most 256 colours to their table numbers.
class ExactColors {
public:
    ExactColors() { keys_.fill(kEmpty); }
    // The number of c, adding it when new; -1 once a 257th colour comes.
    int Index(uint32_t c) {
        size_t h = (c * 2654435761u) >> 22;
        while (keys_[h] != kEmpty) {
            if (keys_[h] == c) return values_[h];
            h = (h + 1) & (keys_.size() - 1);
        }
        if (count_ == 256) return -1;
        keys_[h] = c;
        values_[h] = uint8_t(count_);
        table[size_t(count_++)] = c;
        return values_[h];
    }
    std::array<TColor, 256> table{};

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    std::array<uint32_t, 1024> keys_;
    std::array<uint8_t, 1024> values_{};
    int count_ = 0;
};

// Writes the exact colour numbers into out; false when the picture holds
// more than 256 colours.
bool ReduceExactly(const PixelRowsView& src, Bitmap& out) {
    ExactColors colours;
    const int bpp = src.bytesPerPixel;
    uint32_t last = 0xFFFFFFFFu;
    int lastIndex = 0;
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* p = src.row(y);
        uint8_t* o = out.row(y);
        for (int x = 0; x < src.width; ++x, p += bpp) {
            const uint32_t c = RgbAt(p);
            if (c != last) {
                lastIndex = colours.Index(c);
                if (lastIndex < 0) return false;
                last = c;
            }
            o[x] = uint8_t(lastIndex);
        }
    }
    out.colorTable = colours.table;
    return true;
}

void ReduceToHalftone(const PixelRowsView& src, Bitmap& out) {
    const int bpp = src.bytesPerPixel;
    const uint8_t* table = HalftoneTable();
    ForRowBands(src.height, size_t(src.width) * size_t(src.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) NearestRow(table, src.row(y), bpp, src.width, out.row(y));
    });
    out.colorTable = HalftoneColors;
}

} // namespace

const std::array<TColor, 256> HalftoneColors = BuildColors();

PixelRowsView RowsOf(const Bitmap& b24) {
    return {b24.pixels.data(), b24.width, b24.height, std::ptrdiff_t(b24.stride()), 3};
}

Bitmap ReduceTo8Bit(const PixelRowsView& src) {
    Bitmap out = Bitmap::create(src.width, src.height, PixelFormat::pf8bit);
    if (!ReduceExactly(src, out)) ReduceToHalftone(src, out);
    return out;
}

void SetTo8Bit(Bitmap& b) {
    if (b.format == PixelFormat::pf8bit) return;
    b = ReduceTo8Bit(RowsOf(b));
}

} // namespace tav
