#pragma once
// The first steps of the colour mapping of an imported picture: which forms
// of pixels it takes as they are, laying transparency onto white paper, and
// setting the picture to 8 bits with its colours kept exactly where its
// form allows. The windows hand the pixels over as they hold them.

#include "core/codec/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tav {

// The forms of pixels a window may hold a picture in.
enum class PixelForm {
    Mono,      // one bit a pixel, an index into a table of two colours
    Indexed8,  // one byte a pixel, an index into a table of up to 256 colours
    Grey8,     // one byte a pixel, a grey level
    Grey16,    // two bytes a pixel in the machine's order, a grey level
    Rgb32,     // 0xFFRRGGBB in the machine's order
    Argb32,    // 0xAARRGGBB in the machine's order, not premultiplied
    Other,     // any other form
};

// What the mapping does first with a picture of this form: takes it as it
// is (colour indices, greys and opaque 32-bit pixels, which it holds
// exactly), lays it onto white (any picture with transparency, brought to
// Argb32 first), or has it brought to Rgb32 (every other form).
enum class MappingStep { AsItIs, OntoWhite, ToRgb32 };
MappingStep MappingStepOf(PixelForm form, bool hasAlpha);

// Lays Argb32 pixels onto white paper in place: each becomes the opaque
// pixel its colour shows as at its coverage (OnWhite). stride counts
// pixels.
void LayOntoWhite(uint32_t* pixels, int width, int height, std::ptrdiff_t stride);

// Rows of pixels of one form, not owned.
struct PixelRows {
    PixelForm form = PixelForm::Rgb32;
    const uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t strideBytes = 0;
    std::vector<TColor> table;   // Indexed8: the colour table, possibly short
};

// The picture as an 8-bit bitmap: an indexed picture keeps its colour table
// (entries past a short table are black), a grey picture gets a table of
// the 256 greys (16-bit levels v taken to the nearest 8-bit level,
// (v + 128) / 257), and a picture of 32-bit pixels goes through
// ReduceTo8Bit (its own colours when it holds at most 256, else the
// halftone table). Throws ImageFormatError for any other form (Mono
// pictures come as Indexed8) and for sizes beyond the bitmap limits.
Bitmap PictureTo8Bit(const PixelRows& rows);

} // namespace tav
