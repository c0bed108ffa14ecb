#pragma once
// The fixed palette of 256 colours and the conversions between colours and
// colour numbers. Colour numbers are stored in every library picture and
// machine file, so the table is binding value for value.
//
// TColor layout: red in bits 0-7, green 8-15, blue 16-23 (bits 24-31 zero in
// every table colour). Convert to and from Qt's 0xAARRGGBB at the GUI edge.

#include <array>
#include <cstdint>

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

} // namespace tav
