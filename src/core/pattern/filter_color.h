#pragma once
// The colour mapping of imported pictures: what the dialog "颜色处理" shows
// and edits. An 8-bit picture (SetTo8Bit) is analysed into one entry per
// colour index it uses, each with a proposed colour number; the user may
// change any entry's target; applying the entries gives a picture on the
// fixed palette whose pixels are colour numbers.
//
//   SetTo8Bit(picture);
//   std::vector<TColorConv> list = AnalyzeColors(picture, wholePalette);
//   ... ChooseTarget / HideTarget on entries ...
//   ApplyColorMap(picture, list);   // picture now holds colour numbers

#include "core/codec/bitmap.h"

#include <string>
#include <vector>

namespace tav {

// One colour index of the picture and the colour number its pixels get.
struct TColorConv {
    int sourceIndex = 0;     // index in the picture's own colour table
    bool mapped = true;      // the entry shows its target
    TColor sourceColor = 0;  // the picture's table entry at sourceIndex
    TColor targetColor = 0;  // the palette colour of targetNumber
    int targetNumber = 0;    // the colour number its pixels receive
    bool operator==(const TColorConv&) const = default;
};

// One entry per index that the 8-bit picture uses, in the order the indices
// first occur (rows from the top, pixels from the left). Each is proposed
// NearestColorNumber of its colour when wholePalette is set, else
// NearestSpecialNumber; every entry starts mapped. Each index is resolved
// once, whatever the size of the picture. Throws ImageFormatError for a
// picture that is not 8 bits per pixel.
std::vector<TColorConv> AnalyzeColors(const Bitmap& picture8, bool wholePalette);

// The user picked a palette colour for the entry: it shows it, and its
// pixels get that colour's number.
void ChooseTarget(TColorConv& entry, TColor picked);
// The user hid the entry's target (a double-click): it shows only its
// source colour, yet its pixels still get its target number.
void HideTarget(TColorConv& entry);

// Maps the 8-bit picture in place onto PaletteColors: each pixel becomes
// the target number of its index's entry, whatever its mapped flag;
// indices without an entry become 0. Throws ImageFormatError for a picture
// that is not 8 bits per pixel (it is then unchanged).
void ApplyColorMap(Bitmap& picture8, const std::vector<TColorConv>& entries);

// The label of an entry's target swatch: "半针", "直条", "平针", "全针" for
// the colour numbers 1, 3, 7, 9 of the colour, else the number in decimal.
std::string TargetLabel(TColor target);

} // namespace tav
