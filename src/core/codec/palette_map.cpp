/*
 * Reduces a bitmap to 8 bits, then snaps each table colour to its nearest palette colour.
 */
#include "core/codec/palette_map.h"

#include "core/codec/halftone.h"
#include "core/color/palette.h"

namespace tav {

void SetToPaletteColors(Bitmap& b) {
    SetTo8Bit(b);
    for (TColor& c : b.colorTable) c = GetPaletteColor(NearestColorNumber(c));
}

} // namespace tav
