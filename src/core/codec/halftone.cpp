#include "core/codec/halftone.h"

#include "core/base/row_bands.h"

#include <algorithm>
#include <climits>
#include <cstring>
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

// The colour space cut into boxes of 4 x 4 x 4 colours, each with the
// entries that can be the nearest for some colour in it: an entry whose
// least distance to the box passes the greatest distance of another entry
// to the box is never the nearest there. Most boxes keep one or two
// entries, sorted by number so that the lowest number wins a tie. A box of
// at most four is resolved without branches from its four slots (filled
// up with its last entry); the few boxes of more go through their list.
constexpr int kBoxBits = 2;
constexpr int kBoxSide = 1 << kBoxBits;
constexpr int kBoxes = 256 / kBoxSide;
constexpr int kSlots = 4;

struct Boxes {
    std::array<TColor, 256> colors{};
    std::array<int32_t, 256> red{}, green{}, blue{};
    std::vector<std::array<uint8_t, kSlots>> slots; // per box
    std::vector<uint64_t> crowded;                  // per box, one bit: more than kSlots entries
    std::vector<uint32_t> listAt;                   // per crowded box: where its list starts in `lists`
    std::vector<uint8_t> lists;                     // each crowded box's count, then its entries
};

// Entry numbers in ascending order.
struct EntryList {
    std::array<uint8_t, 256> n;
    int count = 0;
};

inline size_t BoxOf(int r, int g, int b) {
    return size_t(((r >> kBoxBits) * kBoxes + (g >> kBoxBits)) * kBoxes + (b >> kBoxBits));
}

// The entries of `from` that can be the nearest for a colour of the box
// whose channels run from lo to lo + side - 1. A box inside a larger box
// has no entry that the larger one has not, so the boxes are found coarse
// first and fine within them.
void Candidates(const Boxes& b, const EntryList& from, const int lo[3], int side, EntryList& out) {
    std::array<int, 256> least;
    int reach = 1 << 30;
    for (int i = 0; i < from.count; ++i) {
        const int n = from.n[size_t(i)];
        const int v[3] = {b.red[size_t(n)], b.green[size_t(n)], b.blue[size_t(n)]};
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

Boxes BuildBoxes() {
    Boxes b;
    b.colors = BuildColors();
    for (size_t n = 0; n < 256; ++n) {
        b.red[n] = ColorR(b.colors[n]);
        b.green[n] = ColorG(b.colors[n]);
        b.blue[n] = ColorB(b.colors[n]);
    }
    constexpr int kCoarse = 16;
    constexpr int kPerCoarse = kCoarse / kBoxSide;
    EntryList all, near, fine;
    for (int n = 0; n < 256; ++n) all.n[size_t(n)] = uint8_t(n);
    all.count = 256;
    const size_t boxes = size_t(kBoxes) * kBoxes * kBoxes;
    b.slots.resize(boxes);
    b.crowded.resize(boxes / 64);
    b.listAt.resize(boxes);
    for (int cr = 0; cr < 256; cr += kCoarse)
        for (int cg = 0; cg < 256; cg += kCoarse)
            for (int cb = 0; cb < 256; cb += kCoarse) {
                const int coarse[3] = {cr, cg, cb};
                Candidates(b, all, coarse, kCoarse, near);
                for (int i = 0; i < kPerCoarse * kPerCoarse * kPerCoarse; ++i) {
                    const int lo[3] = {cr + (i / (kPerCoarse * kPerCoarse)) * kBoxSide,
                                       cg + (i / kPerCoarse % kPerCoarse) * kBoxSide, cb + (i % kPerCoarse) * kBoxSide};
                    Candidates(b, near, lo, kBoxSide, fine);
                    const size_t box = BoxOf(lo[0], lo[1], lo[2]);
                    for (int k = 0; k < kSlots; ++k) b.slots[box][size_t(k)] = fine.n[size_t(std::min(k, fine.count - 1))];
                    if (fine.count <= kSlots) continue;
                    b.crowded[box / 64] |= uint64_t(1) << (box % 64);
                    b.listAt[box] = uint32_t(b.lists.size());
                    b.lists.push_back(uint8_t(fine.count));
                    b.lists.insert(b.lists.end(), fine.n.begin(), fine.n.begin() + fine.count);
                }
            }
    return b;
}

// Built once, on first use.
const Boxes& HalftoneBoxes() {
    static const Boxes boxes = BuildBoxes();
    return boxes;
}

// The nearest of the entries n: the smallest squared distance, then the
// lowest number (both in one key).
struct Keys {
    const int32_t* red;
    const int32_t* green;
    const int32_t* blue;
    int32_t operator()(int n, int r, int g, int b) const {
        const int32_t dr = red[n] - r, dg = green[n] - g, db = blue[n] - b;
        return (dr * dr + dg * dg + db * db) << 8 | n;
    }
};

// One row of pixels to entry numbers. Everything the loop reads is held in
// locals: the bytes written may alias anything, and the loop must not
// read the tables' addresses again for every pixel.
void NearestRow(const Boxes& boxes, const uint8_t* p, int bytesPerPixel, int width, uint8_t* out) {
    const Keys key{boxes.red.data(), boxes.green.data(), boxes.blue.data()};
    const std::array<uint8_t, kSlots>* slots = boxes.slots.data();
    const uint64_t* crowded = boxes.crowded.data();
    const uint32_t* listAt = boxes.listAt.data();
    const uint8_t* lists = boxes.lists.data();
    for (int x = 0; x < width; ++x, p += bytesPerPixel) {
        const int r = p[2], g = p[1], b = p[0];
        const size_t box = BoxOf(r, g, b);
        const std::array<uint8_t, kSlots>& s = slots[box];
        // Slots are sorted and filled up with the last entry: a box of one
        // entry holds it four times.
        if (s[0] == s[3]) {
            out[x] = s[0];
            continue;
        }
        int32_t best;
        if ((crowded[box / 64] >> (box % 64)) & 1) [[unlikely]] {
            best = INT32_MAX;
            const uint8_t* list = lists + listAt[box];
            for (int i = 1; i <= list[0]; ++i) best = std::min(best, key(list[i], r, g, b));
        } else {
            best = std::min(std::min(key(s[0], r, g, b), key(s[1], r, g, b)),
                            std::min(key(s[2], r, g, b), key(s[3], r, g, b)));
        }
        out[x] = uint8_t(best & 0xFF);
    }
}

uint32_t RgbAt(const uint8_t* p) { return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16; }

// Small map of at most 256 colours to their table numbers.
class ExactColours {
public:
    ExactColours() { keys_.fill(kEmpty); }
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
    ExactColours colours;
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
    const Boxes& boxes = HalftoneBoxes();
    ForRowBands(src.height, size_t(src.width) * size_t(src.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) NearestRow(boxes, src.row(y), bpp, src.width, out.row(y));
    });
    out.colorTable = boxes.colors;
}

} // namespace

const std::array<TColor, 256> HalftoneColors = BuildColors();

int NearestHalftoneIndex(TColor c) {
    const uint8_t bgr[3] = {ColorB(c), ColorG(c), ColorR(c)};
    uint8_t n;
    NearestRow(HalftoneBoxes(), bgr, 3, 1, &n);
    return n;
}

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
