#pragma once
// The entry points of the fuzz targets, shared with the tests that replay
// the seed corpus (tests/data/fuzz_seeds). Each returns true when the input
// was decoded and false when it was refused with one of the core's typed
// errors. Any other exception, or a broken round trip (std::logic_error),
// is a fault and escapes.

#include "core/base/errors.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"
#include "core/codec/jpeg.h"
#include "core/codec/crc16.h"
#include "core/machine/mvk_format.h"
#include "core/machine/mvz_format.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace tav::fuzz {

// A decoded BMP written by our codec and read again keeps every colour.
inline bool ReadBmpEntry(const uint8_t* data, size_t size) {
    Bitmap b;
    try {
        b = ReadBmp({data, size});
    } catch (const CoreError&) {
        return false;
    }
    const Bitmap again = ReadBmp(WriteBmp(b));
    if (again.width != b.width || again.height != b.height) throw std::logic_error("BMP round trip changed the size");
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (again.pixel(x, y) != b.pixel(x, y)) throw std::logic_error("BMP round trip changed a colour");
    return true;
}

inline bool DecodeJpegEntry(const uint8_t* data, size_t size) {
    try {
        const Bitmap b = DecodeJpeg({data, size});
        if (b.pixels.size() != size_t(b.width) * size_t(b.height) * 3) throw std::logic_error("JPEG buffer size");
        return true;
    } catch (const CoreError&) {
        return false;
    }
}

// Decompressed data compressed again and decompressed give the same bytes.
inline bool DecompressEntry(const uint8_t* data, size_t size) {
    ByteBuffer s(std::vector<uint8_t>(data, data + size));
    try {
        DecompressStream(s);
    } catch (const CoreError&) {
        return false;
    }
    const std::vector<uint8_t> plain = s.bytes();
    if (CompressStream(s) < 0) return true; // nothing to compress
    DecompressStream(s);
    if (s.bytes() != plain) throw std::logic_error("compressed block round trip changed the data");
    return true;
}

// Every reader of a jacquard file: a section that reads is whole and its
// CRC holds; nothing else may escape (the readers report damage through
// ShowMsg and give nothing).
inline bool ReadMvkEntry(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    bool read = false;
    for (MvkSide side : {MvkSide::Front, MvkSide::Back}) {
        const std::optional<TMvkSection> s = ReadMvkSection(file, side);
        if (!s) continue;
        read = true;
        if (s->entry.width > 4080 || s->rows.size() != size_t(s->entry.rows) * (s->entry.width + 16u))
            throw std::logic_error("section rows do not match their entry");
        if (Crc16Update(s->rows.data(), long(s->rows.size()), 0) != s->entry.crc)
            throw std::logic_error("section read with a wrong CRC");
    }
    ReadMvkPicture(file, true);
    ReadMvkPicture(file, false);
    ReadMvkPassRows(file, true, false);
    ReadMvkPassRows(file, false, true);
    return read;
}

// The yarn-change reader: a file that reads gives a picture 10 pixels wide
// and as high as its row count (1..65535), on the palette.
inline bool ReadMvzEntry(const uint8_t* data, size_t size) {
    const std::optional<Bitmap> b = ReadMvzData({data, size});
    if (!b) return false;
    if (b->width != 10 || b->height < 1 || b->height > 65535 || b->format != PixelFormat::pf8bit ||
        b->pixels.size() != size_t(b->height) * 10)
        throw std::logic_error("yarn-change picture of a wrong size");
    return true;
}

} // namespace tav::fuzz
