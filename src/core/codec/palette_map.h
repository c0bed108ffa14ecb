#pragma once
// Pictures that come from other programs made of palette colours: set to 8
// bits (SetTo8Bit), then each colour of the table given its nearest palette
// colour, so that every pixel is a colour of the fixed palette and a face
// made of the picture is stored as 8 bits like every other.

#include "core/codec/bitmap.h"

namespace tav {

// Sets b to 8 bits per pixel and every colour of its table to the nearest
// palette colour (the palette's nearest-colour rule).
void SetToPaletteColors(Bitmap& b);

} // namespace tav
