/*
 * Allocates decoded pictures within the size limits and turns them into Bitmaps, copying indexed
 * bytes and table unchanged and narrowing 32-bit pixels to 24 bits.
 */
#include "core/codec/decoded_picture.h"

#include "core/base/errors.h"

#include <algorithm>
#include <new>
#include <string>

namespace tav {

DecodedPicture DecodedPicture::allocate(int width, int height, bool indexed) {
    // Both sides are bounded before the product is taken in size_t, so it cannot wrap; a product
    // equal to kMaxDecodedBytes still passes.
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        size_t(width) * size_t(height) * (indexed ? 1 : 4) > kMaxDecodedBytes)
        throw ImageFormatError("图片尺寸无效: " + std::to_string(width) + " x " + std::to_string(height));
    DecodedPicture p;
    p.width = width;
    p.height = height;
    p.indexed = indexed;
    const size_t bytes = p.stride() * size_t(height);
    // A picture with a zero side still gets one byte, so a null pointer only ever means malloc
    // failed.
    p.pixels.reset(static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1)));
    if (!p.pixels) throw std::bad_alloc();
    return p;
}

Bitmap ToBitmap(const DecodedPicture& p) {
    Bitmap b = Bitmap::create(p.width, p.height, p.indexed ? PixelFormat::pf8bit : PixelFormat::pf24bit);
    if (p.indexed) {
        b.colorTable = p.colorTable;
        std::copy_n(p.pixels.get(), b.pixels.size(), b.pixels.data());
        return b;
    }
    for (int y = 0; y < p.height; ++y) {
        const uint32_t* s = p.row32(y);
        uint8_t* d = b.row(y);
        for (int x = 0; x < p.width; ++x, d += 3) {
            // For example 0xFF112233 gives the bytes 33 22 11 (blue, green, red); the top byte is
            // dropped.
            d[0] = uint8_t(s[x]), d[1] = uint8_t(s[x] >> 8), d[2] = uint8_t(s[x] >> 16);
        }
    }
    return b;
}

} // namespace tav
