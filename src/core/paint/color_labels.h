#pragma once
// What the editor's palette strip and pointed-colour box show: the order of
// the strip's cells and the label of a colour.

#include "core/color/palette.h"

#include <array>
#include <string>

namespace tav {

// The strip's 256 colours: the eleven special colours first, then every
// other palette colour by ascending colour number.
std::array<TColor, 256> PaletteStripOrder();

// A strip cell's label: "集", "浮", "编" for colour numbers 1, 7, 9; nothing
// for the other special colours; else the colour number. `small` is set
// when the number (drawn in the smaller font) is returned.
std::string PaletteCellLabel(TColor c, bool* small = nullptr);

// The pointed-colour box's label: "集", "直", "浮", "编" for 1, 3, 7, 9,
// else the colour number.
std::string PointColorLabel(TColor c);

// The colour a label is drawn in on colour c: black on white, white on
// black, else c exclusive-or 0x808080.
TColor LabelColor(TColor c);

} // namespace tav
