#pragma once
// Bitmap helpers shared by the windows and the machine writers: mirrored and
// flipped copies, grid swatches, the colours a picture uses, tiling a
// picture into a fixed size (jacquard thumbnails and the editor's preview)
// and a picture set onto the palette.
// Routines returning a Bitmap make a new one; those taking Bitmap& change it
// in place and say so.
//
// New 8-bit bitmaps made here carry PaletteColors as their colour table, so
// every pixel they hold is a colour number.

#include "core/codec/bitmap.h"

#include <optional>
#include <string>
#include <vector>

namespace tav {

// A copy mirrored left to right / flipped top to bottom, same format.
Bitmap MirrorBitmap(const Bitmap& b);
Bitmap FlipBitmap(const Bitmap& b);
// A new 8-bit bitmap w x h filled with c (its nearest palette colour), with
// a one-pixel black frame on its outermost pixels.
Bitmap CreateSwatchBitmap(int w, int h, TColor c);
// For each pixel value of an 8-bit bitmap in order of first use (rows from
// the top, pixels from the left), one line "value,colour text", the colour
// being the bitmap's colour-table entry in ColorToString form. For a 24-bit
// bitmap the values are the colour numbers of the pixels and the palette
// gives the colour.
void ListUsedColors(const Bitmap& b, std::vector<std::string>& out);
// The text form of a colour: the name of a standard colour (clBlack,
// clMaroon, ... clWhite, clMoneyGreen, clSkyBlue, clCream, clMedGray), else
// "$" and eight hexadecimal digits of the value.
std::string ColorToString(TColor c);
// The colour a text of ColorToString's form names: a standard colour name
// (without regard to case), "$" and hexadecimal digits, or decimal
// digits; nothing for any other text.
std::optional<TColor> StringToColor(const std::string& text);
// A new 8-bit bitmap w x h: the source repeated from the top-left corner;
// a source wider than w is squeezed into w columns (nearest column), a
// source taller than h keeps its top h rows. Throws ImageFormatError for an
// empty source or a size below 1.
Bitmap TileBitmap(const Bitmap& src, int w, int h);
// The source column that column x of such a tiling of w columns shows: the
// columns repeat, or a source wider than w is squeezed in (nearest column).
inline int TileSourceColumn(int x, int srcWidth, int w) {
    return srcWidth <= w ? x % srcWidth : int(int64_t(x) * srcWidth / w);
}
// A new 8-bit bitmap of b on PaletteColors: every pixel becomes the colour
// number of its colour (nearest-colour rule).
Bitmap ToPaletteBitmap(const Bitmap& b);

} // namespace tav
