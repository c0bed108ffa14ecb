#pragma once
// The fixed palette of 256 colours and the conversions between colours and
// colour numbers. Colour numbers are stored in every library picture and
// machine file, so the table is binding value for value.
//
// TColor layout: red in bits 0-7, green 8-15, blue 16-23 (bits 24-31 zero in
// every table colour). Convert to and from Qt's 0xAARRGGBB at the GUI edge.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tav {

using TColor = uint32_t;

constexpr TColor MakeColor(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr uint8_t ColorR(TColor c) { return uint8_t(c); }
constexpr uint8_t ColorG(TColor c) { return uint8_t(c >> 8); }
constexpr uint8_t ColorB(TColor c) { return uint8_t(c >> 16); }

// The stitch colours and the hanging-line colour.
constexpr int kColorTuck = 1;   // 集
constexpr int kColorFloat = 7;  // 浮
constexpr int kColorKnit = 9;   // 编
constexpr int kColorHangLine = 3; // 直

extern const std::array<TColor, 256> PaletteColors;
extern const std::array<TColor, 11> SpecialColors;
extern const std::array<TColor, 10> BasicColors;

// Entry n of the palette; black for n >= 256.
TColor GetPaletteColor(int n);
// SpecialColors[i] for i in 0..10, else GetPaletteColor(i).
TColor GetSpecialColor(int i);
// BasicColors[i] for i in 0..9, else GetPaletteColor(i).
TColor GetBasicColor(int i);
// Exact palette match (all 32 bits) first, else the smallest truncated
// distance, the lowest number winning ties.
int NearestColorNumber(TColor c);
// The palette number of the special colour nearest to c.
int NearestSpecialNumber(TColor c);
bool IsSpecialColor(TColor c);
// Truncated Euclidean distance over the three low bytes, 0..441.
int ColorDistance(TColor a, TColor b);
// True for the stitch colours 1, 7 and 9.
bool IsStitchColor(int n);
// The number of the palette entry equal to c (all 32 bits), or -1.
int PaletteIndexOf(TColor c);
// The index of the entry of an arbitrary colour table nearest to c by the
// same rule as NearestColorNumber (exact match first, then the smallest
// truncated distance, lowest index on ties); 0 for an empty table.
int NearestTableIndex(const TColor* table, int count, TColor c);

// NearestColorCache: NearestColorNumber for whole pictures. Each distinct
// colour is resolved once and remembered (a table over all 2^24 colours in
// blocks of 4096 colours, a block made only when one of its colours is met),
// and runs of one colour cost a comparison. Results are exactly those of
// NearestColorNumber. Use one cache per picture conversion (or per thread of
// one); it is not thread-safe.
class NearestColorCache {
public:
    NearestColorCache();
    ~NearestColorCache();
    NearestColorCache(const NearestColorCache&) = delete;
    NearestColorCache& operator=(const NearestColorCache&) = delete;

    int Number(TColor c) {
        const uint32_t rgb = c & 0xFFFFFFu; // bits 24-31 never change the number
        if (rgb != lastRgb_) {
            lastRgb_ = rgb;
            lastNumber_ = Resolve(rgb);
        }
        return lastNumber_;
    }

private:
    int Resolve(uint32_t rgb);
    // Per block (the colour's upper 12 bits): colour -> number + 1, 0 = not
    // yet resolved. Small blocks keep a few colours cheap: one large table
    // would be backed by huge zeroed pages, megabytes per colour met.
    std::vector<std::unique_ptr<uint16_t[]>> blocks_;
    uint32_t lastRgb_ = 0xFFFFFFFFu;
    int lastNumber_ = 0;
};

} // namespace tav
