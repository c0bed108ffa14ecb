#include "core/codec/halftone.h"

#include "core/base/row_bands.h"

#include <algorithm>
#include <cstring>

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
struct Tables {
    std::array<TColor, 256> colors{};
    std::array<uint8_t, 216> cube{};      // cube colour (r*36 + g*6 + b) -> number
    std::array<uint8_t, 766> grey{};      // r+g+b -> number of the nearest grey
    std::array<uint8_t, 16> others{};     // numbers of the static colours neither cube nor grey
    int otherCount = 0;
};

constexpr int GreyLevel(TColor c) {
    return ColorR(c) == ColorG(c) && ColorG(c) == ColorB(c) ? ColorR(c) : -1;
}

Tables BuildTables() {
    Tables t{};
    for (int n = 0; n < 256; ++n)
        if (IsStaticNumber(n)) t.colors[size_t(n)] = PaletteColors[size_t(n)];
    int next = kFirstOwn;
    for (int r = 0; r < kCubeLevels; ++r)
        for (int g = 0; g < kCubeLevels; ++g)
            for (int b = 0; b < kCubeLevels; ++b) {
                const TColor c = CubeColor(r, g, b);
                const int fixed = StaticNumberOf(c);
                const int n = fixed >= 0 ? fixed : next++;
                t.colors[size_t(n)] = c;
                t.cube[size_t(r * 36 + g * 6 + b)] = uint8_t(n);
            }
    for (int k = 1; k <= kExtraGreys; ++k) {
        const int v = (k * 255 * 2 + (kExtraGreys + 1)) / (2 * (kExtraGreys + 1));
        t.colors[size_t(next++)] = MakeColor(uint8_t(v), uint8_t(v), uint8_t(v));
    }
    // The squared distance of (r, g, b) to a grey v is 3 (v - m)^2 plus a
    // part that does not depend on v (m the mean), so the nearest grey is
    // the one with the smallest |3v - (r + g + b)|.
    for (int s = 0; s <= 765; ++s) {
        int best = 1 << 30, bestN = 0;
        for (int n = 0; n < 256; ++n) {
            const int v = GreyLevel(t.colors[size_t(n)]);
            if (v < 0) continue;
            const int d = 3 * v > s ? 3 * v - s : s - 3 * v;
            if (d < best) {
                best = d;
                bestN = n;
            }
        }
        t.grey[size_t(s)] = uint8_t(bestN);
    }
    for (int n = 0; n < 256; ++n) {
        if (!IsStaticNumber(n) || GreyLevel(t.colors[size_t(n)]) >= 0) continue;
        const TColor c = t.colors[size_t(n)];
        const bool onCube = ColorR(c) % kCubeStep == 0 && ColorG(c) % kCubeStep == 0 && ColorB(c) % kCubeStep == 0;
        if (!onCube) t.others[size_t(t.otherCount++)] = uint8_t(n);
    }
    return t;
}

// Built once, on first use.
const Tables& HalftoneTables() {
    static const Tables tables = BuildTables();
    return tables;
}

int SquaredDistance(TColor a, int r, int g, int b) {
    const int dr = ColorR(a) - r, dg = ColorG(a) - g, db = ColorB(a) - b;
    return dr * dr + dg * dg + db * db;
}

// Resolves colours of one band, remembering the last few thousand: photos
// repeat their colours nearby, so most pixels are found in the cache.
class HalftoneCache {
public:
    HalftoneCache() { keys_.fill(0xFFFFFFFFu); }
    uint8_t Index(uint32_t rgb) {
        const size_t slot = (rgb * 2654435761u) >> (32 - kBits);
        if (keys_[slot] != rgb) {
            keys_[slot] = rgb;
            values_[slot] = uint8_t(NearestHalftoneIndex(rgb));
        }
        return values_[slot];
    }

private:
    static constexpr int kBits = 13;
    std::array<uint32_t, size_t(1) << kBits> keys_;
    std::array<uint8_t, size_t(1) << kBits> values_{};
};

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
    ForRowBands(src.height, size_t(src.width) * size_t(src.height), [&](int from, int to) {
        HalftoneCache cache;
        for (int y = from; y < to; ++y) {
            const uint8_t* p = src.row(y);
            uint8_t* o = out.row(y);
            uint32_t last = 0xFFFFFFFFu;
            uint8_t lastIndex = 0;
            for (int x = 0; x < src.width; ++x, p += bpp) {
                const uint32_t c = RgbAt(p);
                if (c != last) {
                    last = c;
                    lastIndex = cache.Index(c);
                }
                o[x] = lastIndex;
            }
        }
    });
    out.colorTable = HalftoneTables().colors;
}

} // namespace

const std::array<TColor, 256> HalftoneColors = HalftoneTables().colors;

int NearestHalftoneIndex(TColor c) {
    const Tables& t = HalftoneTables();
    const int r = ColorR(c), g = ColorG(c), b = ColorB(c);
    // The nearest cube colour is unique (no byte lies halfway between two
    // levels), the nearest grey is looked up by the sum, and the static
    // colours off the cube and off the grey line are few: the nearest entry
    // of the whole table is the best of these.
    auto level = [](int v) { return (v + kCubeStep / 2) / kCubeStep; };
    int bestN = t.cube[size_t(level(r) * 36 + level(g) * 6 + level(b))];
    int best = SquaredDistance(t.colors[size_t(bestN)], r, g, b);
    auto consider = [&](int n) {
        const int d = SquaredDistance(t.colors[size_t(n)], r, g, b);
        if (d < best || (d == best && n < bestN)) {
            best = d;
            bestN = n;
        }
    };
    consider(t.grey[size_t(r + g + b)]);
    for (int i = 0; i < t.otherCount; ++i) consider(t.others[size_t(i)]);
    return bestN;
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
