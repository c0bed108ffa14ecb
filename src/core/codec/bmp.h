#pragma once
// BMP files: reading 1, 4, 8, 24 and 32 bits per pixel (uncompressed, plus
// BI_BITFIELDS for 32 bits), writing 8 bits (colour table = PaletteColors)
// when every pixel is a palette colour, else 24 bits.

#include "core/base/byte_buffer.h"
#include "core/codec/bitmap.h"
#include "core/codec/decoded_picture.h"

#include <functional>
#include <span>

namespace tav {

// True when the file is a BMP file of a kind ReadBmp decodes (by its mark,
// header size, bits per pixel and compression; its size and data are not
// checked): other BMP files (run-length coded, 16 bits) are left to other
// readers.
bool IsBmpThisReaderReads(std::span<const uint8_t> file);

// Decodes a BMP file held in memory. 1/4/8-bit files give a pf8bit bitmap
// with the file's colour table; 24/32-bit files give pf24bit. Transparent
// 32-bit pixels (the fourth byte, or the alpha mask of a longer header;
// never when every pixel has 0 there) are laid onto white. Throws
// ImageFormatError for truncated data, unknown compressions, bad sizes and
// pixel buffers over kMaxBitmapBytes (checked before allocating). Also
// reads the 12-byte OS/2 header; RLE compressions are refused.
Bitmap ReadBmp(std::span<const uint8_t> file);
// The same for a file that is no longer needed: 8- and 24-bit pictures are
// decoded inside the file's own buffer, without a second copy of the
// pixels (large library faces load with one buffer instead of two).
Bitmap ReadBmp(std::vector<uint8_t>&& file);
// The same as a picture file of the imports: 1, 4 and 8 bits per pixel
// give an indexed picture with the file's colour table, 24 and 32 bits
// 32-bit pixels, up to the 32-bit picture's limit (every picture of up to
// 16384 a side). The same errors as ReadBmp; a file whose rows end before
// the picture's last row is refused, never read in part.
DecodedPicture DecodeBmpPicture(std::span<const uint8_t> file, const RowProgress& progress = {});

// The BMP file of a bitmap: 8 bits with PaletteColors as the colour table
// when every pixel is a palette colour, else 24 bits; rows bottom-up, 72
// dpi. The format is decided when it is made, so the file's size is known
// before its bytes are (a compressed block states its length first). The
// bitmap must outlive it unchanged.
class BmpFile {
public:
    // Throws ImageFormatError when the file would pass 4 GB.
    explicit BmpFile(const Bitmap& b);

    size_t size() const { return size_; }
    // Hands the file's bytes to put in order, in parts of one row or more:
    // the file is never held whole (it goes into a compressed block so).
    void write(const std::function<void(std::span<const uint8_t>)>& put) const;
    // Writes the whole file to out (size() bytes), bands of rows side by
    // side on several threads.
    void writeTo(uint8_t* out) const;

private:
    void header(uint8_t* out) const;
    // The file's row of bitmap row y, padding included.
    void row(int y, uint8_t* out) const;

    const Bitmap& b_;
    bool indexed_;
    // 8 bits whose colour table is the palette: rows are stored as they are.
    bool asIs_ = false;
    uint8_t map_[256] = {}; // 8-bit source index -> palette number
    size_t stride_ = 0, offset_ = 0, size_ = 0;
};

// The bitmap's BMP file (BmpFile) in memory. Throws ImageFormatError when
// the file would pass 4 GB.
std::vector<uint8_t> WriteBmp(const Bitmap& b);

} // namespace tav
