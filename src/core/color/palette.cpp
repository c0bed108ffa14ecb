#include "core/color/palette.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace tav {

namespace {

// Table colours are written RRGGBB for reading; TColor keeps red lowest.
constexpr TColor FromRgb(uint32_t rrggbb) {
    return MakeColor(uint8_t(rrggbb >> 16), uint8_t(rrggbb >> 8), uint8_t(rrggbb));
}

constexpr uint32_t kPaletteRgb[256] = {
    // 0-15
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0xC0DCC0, 0xA6CAF0, 0xDF0000, 0xDFDF00, 0x00DFDF, 0x00DF00, 0xBFBF00, 0x00BFBF,
    // 16-31
    0x0000DF, 0x9F9F00, 0x009F9F, 0x9F009F, 0x9F0000, 0xDF9F00, 0x00CD9F, 0x9F00DF,
    0x91C69F, 0x0106D8, 0x404D45, 0xCA0000, 0x00B300, 0xBD5F4A, 0x0000DD, 0xBF9F00,
    // 32-47
    0x00BF9F, 0x9F00BF, 0x235A05, 0x5963D7, 0xB97C00, 0xFF8A8A, 0x9F9F9F, 0xB4BA7C,
    0x0C5C03, 0xE7C643, 0x7281E4, 0x9FDF00, 0x009FDF, 0xDF009F, 0x00DF9F, 0x5C3C03,
    // 48-63
    0x005F3F, 0x7E00BB, 0x9F2EB8, 0xBFDF00, 0x00BFDF, 0xDFBF00, 0x00DFBF, 0xBF00DF,
    0x0FD0A5, 0x1F5F00, 0x003DBB, 0x5F001F, 0xC71C03, 0xDF9F5F, 0x5FDF9F, 0x9F5FDF,
    // 64-79
    0x5F9FDF, 0xDF5F9F, 0x9FDF5F, 0xDCC763, 0x4B226C, 0x008029, 0x0C8D30, 0xBF3F5F,
    0x5FBF3F, 0x7DA6DD, 0xC1C159, 0xAC8D79, 0x89A45E, 0x4EBC98, 0xBF1F9F, 0xBF1F5F,
    // 80-95
    0x4848FF, 0xBF1F1F, 0x98BE7E, 0x485E9D, 0xEDDDF2, 0x332BD9, 0x429326, 0x9FDF1F,
    0xBE3F82, 0xC5CBA5, 0x97AE95, 0xE1A97B, 0x9E32EF, 0xCE5766, 0x4E34B4, 0x9D469D,
    // 96-111
    0x5F3C60, 0x297C81, 0xBAA6D9, 0x85367B, 0x863724, 0xDDAE95, 0xCF2805, 0xFFFF5E,
    0x54DF54, 0xFF2FBB, 0x63529C, 0xA95875, 0xA23FA2, 0xA23F5F, 0x95A43E, 0xA23F1F,
    // 112-127
    0xA21FDF, 0xA31FBF, 0xA21FA2, 0xA21F5F, 0xA21F3F, 0xA21F1F, 0x54DFDF, 0x6B2E61,
    0x1FBF3F, 0xCA3713, 0x2DB6D2, 0xDAD503, 0xE2BDFD, 0x6D8042, 0x1F40DF, 0xA02164,
    // 128-143
    0x1FA23F, 0xA54E38, 0x1F54A2, 0x1FA2A2, 0x1F543F, 0x89D389, 0x1F3FDF, 0xC6CF0E,
    0x1F3FA2, 0x1275AF, 0xA4EEB7, 0x000064, 0x54543F, 0x54541F, 0x543FDF, 0x543FBF,
    // 144-159
    0x543FA2, 0x543F54, 0x543F3F, 0x543F1F, 0x541FDF, 0x541FBF, 0x541FA2, 0x541F54,
    0x541F3F, 0x541F1F, 0x3FDFDF, 0x3FDFBF, 0x3FDFA2, 0x3FDF54, 0x3FDF3F, 0x3FDF1F,
    // 160-175
    0x3FBFDF, 0x3FBFBF, 0x3FBFA2, 0x3FBF54, 0x3FBF3F, 0x3FBF1F, 0x3FA2DF, 0x3FA2BF,
    0x3FA2A2, 0x3FA254, 0x3FA23F, 0x3FA21F, 0x3F54DF, 0x3F54BF, 0x3F54A2, 0x3F5454,
    // 176-191
    0x3F543F, 0x3F541F, 0x3F3FDF, 0x3F3FBF, 0x3F3FA2, 0x3F3F54, 0x3F3F3F, 0x3F3F1F,
    0x3F1FDF, 0x3F1FBF, 0x3F1FA2, 0x3F1F54, 0x3F1F3F, 0x3F1F1F, 0x1FDFDF, 0x1FDFBF,
    // 192-207
    0x1FDFA2, 0x1FDF54, 0x1FDF3F, 0x1FDF1F, 0x1FBFDF, 0x1FBFBF, 0x1FBFA2, 0x1FBF54,
    0x1FBF40, 0xCA3714, 0x2DB6D3, 0xDAD603, 0xE3BDFD, 0x6D8043, 0x1F54E0, 0xA12164,
    // 208-223
    0x1FA33F, 0xA64E38, 0x1F54A4, 0x1FA2A4, 0x1F553F, 0x89D38A, 0x1F3FE0, 0xC6D00E,
    0x1F3FA3, 0x1275B0, 0xA4EFB7, 0x000065, 0x644002, 0xC1EACC, 0xA56D23, 0x63A0EB,
    // 224-239
    0x000069, 0x00006A, 0x00006B, 0x00006C, 0x00006D, 0x00006E, 0x00006F, 0x4B8967,
    0xF5477B, 0x39BD43, 0xABB863, 0xC4D2CC, 0x000075, 0x000076, 0x000077, 0x000078,
    // 240-255
    0x000079, 0x00007A, 0x00007B, 0x00007C, 0x00007D, 0x00007E, 0xFFFBF0, 0xA0A0A4,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,

};

constexpr std::array<TColor, 256> BuildPalette() {
    std::array<TColor, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = FromRgb(kPaletteRgb[i]);
    return p;
}

// The palette split into channels, laid out so the compiler vectorises the
// 256-entry distance scan.
struct Channels {
    int32_t r[256], g[256], b[256];
};
constexpr Channels BuildChannels() {
    Channels ch{};
    for (int i = 0; i < 256; ++i) {
        ch.r[i] = ColorR(FromRgb(kPaletteRgb[i]));
        ch.g[i] = ColorG(FromRgb(kPaletteRgb[i]));
        ch.b[i] = ColorB(FromRgb(kPaletteRgb[i]));
    }
    return ch;
}
constexpr Channels kChannels = BuildChannels();

int32_t SquaredDistance(TColor a, TColor b) {
    const int32_t dr = int32_t(ColorR(a)) - ColorR(b);
    const int32_t dg = int32_t(ColorG(a)) - ColorG(b);
    const int32_t db = int32_t(ColorB(a)) - ColorB(b);
    return dr * dr + dg * dg + db * db;
}

// Floor of the square root of a sum of three squared byte differences
// (at most 195075); double square roots of such integers are exact enough
// that truncation never lands on the wrong side of a whole number.
int32_t TruncatedRoot(int32_t sum) { return int32_t(std::sqrt(double(sum))); }

// Exact look-up of palette colours: open addressing over 1024 slots, built at
// compile time (slot value = number + 1, 0 = empty).
constexpr size_t kIndexSlots = 1024;
constexpr size_t IndexSlot(TColor c) { return size_t((c * 2654435761u) >> 22); }
constexpr std::array<uint16_t, kIndexSlots> BuildIndex() {
    std::array<uint16_t, kIndexSlots> slots{};
    for (int n = 0; n < 256; ++n) {
        size_t i = IndexSlot(FromRgb(kPaletteRgb[n]));
        while (slots[i] != 0) i = (i + 1) % kIndexSlots;
        slots[i] = uint16_t(n + 1);
    }
    return slots;
}
constexpr std::array<uint16_t, kIndexSlots> kIndex = BuildIndex();

} // namespace

const std::array<TColor, 256> PaletteColors = BuildPalette();

const std::array<TColor, 11> SpecialColors = {
    FromRgb(0x000000), // black
    FromRgb(0x00FF00), // lime
    FromRgb(0xFF0000), // red
    FromRgb(0x0000FF), // blue
    FromRgb(0x00FFFF), // aqua
    FromRgb(0xFFFF00), // yellow
    FromRgb(0xFF00FF), // fuchsia
    FromRgb(0xFFFFFF), // white
    FromRgb(0xA6CAF0), // sky blue
    FromRgb(0x800000), // maroon
    FromRgb(0xC0C0C0), // silver
};

const std::array<TColor, 10> BasicColors = {
    FromRgb(0x000000), FromRgb(0x00FF00), FromRgb(0xFF0000), FromRgb(0x0000FF), FromRgb(0x00FFFF),
    FromRgb(0xFFFF00), FromRgb(0xFF00FF), FromRgb(0xFFFFFF), FromRgb(0x800000), FromRgb(0xC0C0C0),
};

TColor GetPaletteColor(int n) {
    return n >= 0 && n < 256 ? PaletteColors[size_t(n)] : TColor(0);
}

TColor GetSpecialColor(int i) {
    return i >= 0 && i < int(SpecialColors.size()) ? SpecialColors[size_t(i)] : GetPaletteColor(i);
}

TColor GetBasicColor(int i) {
    return i >= 0 && i < int(BasicColors.size()) ? BasicColors[size_t(i)] : GetPaletteColor(i);
}

int ColorDistance(TColor a, TColor b) { return TruncatedRoot(SquaredDistance(a, b)); }

int NearestColorNumber(TColor c) {
    // One pass gives the same number as "exact match first, then the smallest
    // truncated distance, lowest number on ties": the palette has no
    // duplicates, so an exact match is the only entry at distance 0, and a
    // colour with high bits set finds its low-byte twin at distance 0 just as
    // the distance pass would. The smallest truncated distance d belongs to
    // the smallest squared distance; the winner is the lowest number whose
    // squared distance is still below (d + 1)^2.
    const int32_t r = ColorR(c), g = ColorG(c), b = ColorB(c);
    int32_t sums[256];
    int32_t best = INT32_MAX;
    for (int n = 0; n < 256; ++n) {
        const int32_t dr = kChannels.r[n] - r, dg = kChannels.g[n] - g, db = kChannels.b[n] - b;
        sums[n] = dr * dr + dg * dg + db * db;
        best = sums[n] < best ? sums[n] : best;
    }
    const int32_t d = TruncatedRoot(best);
    const int32_t limit = (d + 1) * (d + 1);
    for (int n = 0; n < 256; ++n)
        if (sums[n] < limit) return n;
    return 0; // unreachable: the entry with the smallest sum is below limit
}

int NearestSpecialNumber(TColor c) {
    if (IsSpecialColor(c)) return NearestColorNumber(c);
    int best = 65535;
    size_t chosen = 0;
    for (size_t i = 0; i < SpecialColors.size(); ++i) {
        const int d = ColorDistance(SpecialColors[i], c);
        if (d < best) {
            best = d;
            chosen = i;
        }
    }
    return NearestColorNumber(SpecialColors[chosen]);
}

bool IsSpecialColor(TColor c) {
    for (TColor s : SpecialColors)
        if (s == c) return true;
    return false;
}

int PaletteIndexOf(TColor c) {
    for (size_t i = IndexSlot(c);; i = (i + 1) % kIndexSlots) {
        const int slot = kIndex[i];
        if (slot == 0) return -1;
        if (PaletteColors[size_t(slot - 1)] == c) return slot - 1;
    }
}

int NearestTableIndex(const TColor* table, int count, TColor c) {
    for (int i = 0; i < count; ++i)
        if (table[i] == c) return i;
    int best = 65535, result = 0;
    for (int i = 0; i < count; ++i) {
        const int d = ColorDistance(table[i], c);
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

bool IsStitchColor(int n) { return n == kColorTuck || n == kColorFloat || n == kColorKnit; }

NearestColorCache::NearestColorCache() = default;
NearestColorCache::~NearestColorCache() = default;

int NearestColorCache::Resolve(uint32_t rgb) {
    constexpr size_t kBlock = size_t(1) << 12;
    if (blocks_.empty()) blocks_.resize(size_t(1) << 12);
    std::unique_ptr<uint16_t[]>& block = blocks_[rgb >> 12];
    if (!block) {
        block.reset(new (std::nothrow) uint16_t[kBlock]());
        if (!block) return NearestColorNumber(rgb);
    }
    uint16_t& slot = block[rgb & (kBlock - 1)];
    if (slot == 0) slot = uint16_t(NearestColorNumber(rgb) + 1);
    return slot - 1;
}

} // namespace tav
