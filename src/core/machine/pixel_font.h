#pragma once
// A small pixel font of the core for the labels of the jacquard thumbnail's
// colour legend (digits and finger letters), so the core needs no font
// service. Glyphs are 5 x 7 pixels with one pixel between them.

#include "core/codec/bitmap.h"

#include <string>

namespace tav {

constexpr int kPixelFontHeight = 7;

// Width in pixels of text drawn with the pixel font (0 for "").
int PixelTextWidth(const std::string& text);
// Draws text with its top-left corner at (x, y) in colour c, clipped to the
// bitmap. Characters without a glyph (only 0-9 and A-Z have one) leave a gap.
void DrawPixelText(Bitmap& b, int x, int y, const std::string& text, TColor c);

} // namespace tav
