/*
 * Decodes TGA files held in memory through stb_image, built here for TGA only, with no file
 * reading, no HDR or linear output, and sides capped at 65535. ParseHeader reads the fixed header
 * into a TgaHeader. ProbeTga takes only the size from it. DecodeTgaPicture also uses it to refuse
 * pictures that are too large or whose pixel data end early, before stb_image allocates anything.
 * The RGBA bytes that stb_image returns are then rewritten in the same buffer, row by row, as
 * opaque pixels laid on white, with progress reported after each row.
 */
#include "core/codec/tga.h"

#include "core/base/byte_buffer.h"
#include "core/base/errors.h"

#include <climits>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// TGA stores each side in 16 bits, so this cap refuses no side that a header can state.
#define STBI_MAX_DIMENSIONS 65535
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace tav {

namespace {

// The header has a fixed size; the image ID field (its length is in byte 0) and the colour map
// follow it, before the pixels.
constexpr size_t kHeaderSize = 18;

[[noreturn]] void Refuse(const std::string& why) { throw ImageFormatError("TGA 文件无效: " + why); }

struct TgaHeader {
    int width = 0, height = 0;
    bool rle = false;
    size_t pixelBytes = 0;  // bytes of one stored pixel (or index)
    size_t dataAt = 0;      // where the pixels start
    bool alpha = false;     // 32-bit pixels with alpha bits stated
};

// Returns false for any image type other than 1, 2, 3, 9, 10 or 11. On false, h may already be
// partly written, so callers discard it.
bool ParseHeader(std::span<const uint8_t> file, TgaHeader& h) {
    if (file.size() < kHeaderSize) return false;
    const uint8_t* p = file.data();
    // Byte 1 is the colour-map type, byte 2 the image type and byte 16 the bits of one stored
    // pixel or index.
    const int mapType = p[1], type = p[2], bits = p[16];
    const bool mapped = type == 1 || type == 9;
    // A colour map is accepted only with a colour-mapped type (1 or 9); for example, type 2 with
    // map type 1 is refused.
    if (mapType > 1 || (mapType == 1) != mapped) return false;
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    if (mapped ? (bits != 8 && bits != 16) : (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32))
        return false;
    size_t mapBytes = 0;
    if (mapped) {
        const int entryBits = p[7];
        if (entryBits != 8 && entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32) return false;
        // Entry count (bytes 5-6) times the entry size rounded up to whole bytes: 256 entries of
        // 24 bits give 768 bytes, and 15 bits count as 2 bytes.
        mapBytes = size_t(GetU16LE(p + 5)) * size_t((entryBits + 7) / 8);
        // The low four bits of the descriptor byte give the number of alpha bits; zero means the
        // fourth byte is not alpha.
        h.alpha = entryBits == 32 && (p[17] & 0x0F) != 0;
    } else {
        h.alpha = bits == 32 && (p[17] & 0x0F) != 0;
    }
    h.width = GetU16LE(p + 12);
    h.height = GetU16LE(p + 14);
    if (h.width < 1 || h.height < 1) return false;
    // Types 9, 10 and 11 are the run-length coded forms of 1, 2 and 3.
    h.rle = type >= 9;
    h.pixelBytes = size_t((bits + 7) / 8);
    // Example: no ID field and a 768-byte map put the pixels at 18 + 0 + 768 = 786.
    h.dataAt = kHeaderSize + p[0] + mapBytes;
    return true;
}

// Whether the pixel data reach the last pixel: stb_image reads past the end
// of a file as zero bytes, so a file cut short would read in part.
bool PixelsComplete(std::span<const uint8_t> file, const TgaHeader& h) {
    const uint64_t pixels = uint64_t(h.width) * uint64_t(h.height);
    if (h.dataAt > file.size()) return false;
    // Example: 100 x 50 pixels at 24 bits need 15000 bytes after dataAt.
    if (!h.rle) return pixels * h.pixelBytes <= file.size() - h.dataAt;
    size_t at = h.dataAt;
    for (uint64_t done = 0; done < pixels;) {
        if (at >= file.size()) return false;
        const uint8_t packet = file[at++];
        const uint64_t n = (packet & 0x7Fu) + 1u;
        // The high bit marks a run, which is one stored pixel repeated n times; otherwise n
        // literal pixels follow. At 24 bits, 0x83 covers 4 pixels in 3 bytes, and 0x03 covers 4
        // pixels in 12 bytes.
        const uint64_t bytes = (packet & 0x80) ? h.pixelBytes : n * h.pixelBytes;
        if (bytes > file.size() - at) return false;
        at += size_t(bytes);
        // A last packet may run past the pixel count; done then exceeds pixels and the loop still
        // ends.
        done += n;
    }
    return true;
}

} // namespace

bool ProbeTga(std::span<const uint8_t> file, int& width, int& height) {
    TgaHeader h;
    if (!ParseHeader(file, h)) return false;
    width = h.width;
    height = h.height;
    return true;
}

DecodedPicture DecodeTgaPicture(std::span<const uint8_t> file, const RowProgress& progress) {
    TgaHeader h;
    if (!ParseHeader(file, h)) Refuse("未知的文件头");
    // Sizes are checked before stb_image allocates the picture; each side
    // fits 16 bits.
    if (uint64_t(h.width) * uint64_t(h.height) * 4 > kMaxDecodedBytes) Refuse("图片太大");
    if (!PixelsComplete(file, h)) Refuse("像素数据不完整");
    // stb_image takes the length as an int.
    if (file.size() > size_t(INT_MAX)) Refuse("文件太大");
    int w = 0, ht = 0, channels = 0;
    // Asking for 4 components makes every pixel come back as four bytes, whatever the file stores;
    // channels receives the file's own count and is not used.
    stbi_uc* rgba = stbi_load_from_memory(file.data(), int(file.size()), &w, &ht, &channels, 4);
    if (!rgba) Refuse(stbi_failure_reason() ? stbi_failure_reason() : "无法解码");
    DecodedPicture p;
    p.width = w;
    p.height = ht;
    p.pixels.reset(rgba); // stb_image allocates with malloc
    // The bytes R, G, B, A of each pixel become 0xFFRRGGBB in place.
    ProgressEvery report(progress, ht);
    for (int y = 0; y < ht; ++y) {
        uint32_t* row = p.row32(y);
        // The four bytes of pixel x are read before row[x] overwrites those same four bytes, so no
        // converted pixel is read again.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(row);
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = bytes + 4 * size_t(x);
            // A 32-bit file whose descriptor states no alpha bits has its fourth byte ignored and
            // is treated as fully opaque.
            const unsigned a = h.alpha ? s[3] : 255;
            row[x] = OpaquePixel(OnWhite(s[0], a), OnWhite(s[1], a), OnWhite(s[2], a));
        }
        // Called with the number of rows finished, from 1 to ht.
        report(y + 1);
    }
    return p;
}

} // namespace tav
