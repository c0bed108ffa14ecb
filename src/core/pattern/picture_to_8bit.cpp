/*
 * Picks the first step of mapping an imported picture by its pixel form and performs the early
 * conversions. It composites non-premultiplied Argb32 pixels onto white in place, and it turns
 * indexed, grey or opaque 32-bit rows into an 8-bit bitmap. PictureTo8Bit accepts only the forms
 * MappingStepOf lets through as they are, apart from Mono; the rest must be converted first.
 */
#include "core/pattern/picture_to_8bit.h"

#include "core/base/errors.h"
#include "core/codec/decoded_picture.h"
#include "core/codec/halftone.h"

#include <algorithm>
#include <cstring>

namespace tav {

MappingStep MappingStepOf(PixelForm form, bool hasAlpha) {
    // Transparency takes precedence over the form, so even an indexed or grey picture with alpha
    // is sent to be laid onto white.
    if (hasAlpha) return MappingStep::OntoWhite;
    switch (form) {
    case PixelForm::Mono:
    case PixelForm::Indexed8:
    case PixelForm::Grey8:
    case PixelForm::Grey16:
    case PixelForm::Rgb32: return MappingStep::AsItIs;
    case PixelForm::Argb32:
    case PixelForm::Other: break;
    }
    return MappingStep::ToRgb32;
}

void LayOntoWhite(uint32_t* pixels, int width, int height, std::ptrdiff_t stride) {
    for (int y = 0; y < height; ++y) {
        // stride counts uint32_t pixels, not bytes, so this pointer step moves one whole row.
        uint32_t* row = pixels + y * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            row[x] = OpaquePixel(OnWhite((p >> 16) & 0xFF, a), OnWhite((p >> 8) & 0xFF, a), OnWhite(p & 0xFF, a));
        }
    }
}

Bitmap PictureTo8Bit(const PixelRows& rows) {
    const auto row = [&](int y) { return rows.bits + y * rows.strideBytes; };
    switch (rows.form) {
    case PixelForm::Indexed8: {
        Bitmap b = Bitmap::create(rows.width, rows.height, PixelFormat::pf8bit);
        // Zeroing first makes every entry past a short source table black.
        b.colorTable.fill(0);
        std::copy_n(rows.table.begin(), std::min<size_t>(rows.table.size(), 256), b.colorTable.begin());
        for (int y = 0; y < b.height; ++y) std::memcpy(b.row(y), row(y), size_t(b.width));
        return b;
    }
    case PixelForm::Grey8:
    case PixelForm::Grey16: {
        Bitmap b = Bitmap::create(rows.width, rows.height, PixelFormat::pf8bit);
        for (int i = 0; i < 256; ++i) b.colorTable[size_t(i)] = MakeColor(uint8_t(i), uint8_t(i), uint8_t(i));
        for (int y = 0; y < b.height; ++y) {
            if (rows.form == PixelForm::Grey8) {
                std::memcpy(b.row(y), row(y), size_t(b.width));
                continue;
            }
            uint8_t* out = b.row(y);
            for (int x = 0; x < b.width; ++x) {
                uint16_t v;
                // memcpy reads the two bytes without assuming the row is 2-byte aligned.
                std::memcpy(&v, row(y) + 2 * x, 2);
                // Dividing by 257 (65535/255) with +128 rounds to nearest: v=128 gives 256/257=0,
                // v=129 gives 1, and v=65535 gives 65663/257=255.
                out[x] = uint8_t((unsigned(v) + 128) / 257);
            }
        }
        return b;
    }
    case PixelForm::Rgb32:
        // Bytes 0, 1, 2 of a pixel are blue, green and red on this machine.
        return ReduceTo8Bit({rows.bits, rows.width, rows.height, rows.strideBytes, 4});
    case PixelForm::Mono:
    case PixelForm::Argb32:
    case PixelForm::Other: break;
    }
    // Reached by Mono, Argb32 and Other pixels, which must be converted before calling.
    throw ImageFormatError("图片的像素格式无法设为 8 位");
}

} // namespace tav
