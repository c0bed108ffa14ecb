#pragma once
// DecodedPicture: a picture as the readers of picture files hand it to the
// imports, in the form the colour mapping takes without another copy:
// indexed (one byte a pixel into a table of 256 colours) when the file
// holds colour indices or greys, else 32-bit pixels 0xFFRRGGBB (the layout
// of the windows' RGB32 images and of Raster32) with any transparency
// already laid onto white paper. The pixels come from malloc, so a window
// can take them over and free them with std::free.
//
// The readers fill rows top-down and report them to a RowProgress, which
// a long read uses to show how far it is.

#include "core/codec/bitmap.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

namespace tav {

// Told the number of rows done so far out of a picture's height; may be
// empty.
using RowProgress = std::function<void(int done, int total)>;

struct DecodedPicture {
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };

    int width = 0;
    int height = 0;
    bool indexed = false;
    std::array<TColor, 256> colorTable{};  // indexed pictures only
    std::unique_ptr<uint8_t[], Free> pixels; // height rows of stride() bytes

    // A picture whose pixels are not set; an indexed one starts with a
    // black table. Throws ImageFormatError for sides beyond kMaxBitmapSide
    // or more than kMaxDecodedBytes of pixels, std::bad_alloc without
    // memory.
    static DecodedPicture allocate(int width, int height, bool indexed);

    size_t stride() const { return size_t(width) * (indexed ? 1 : 4); }
    uint8_t* row8(int y) const { return pixels.get() + size_t(y) * stride(); }
    uint32_t* row32(int y) const { return reinterpret_cast<uint32_t*>(pixels.get() + size_t(y) * stride()); }
};

// Pictures of at least this many pixels show the progress of their reading
// and of their colour mapping.
constexpr int64_t kProgressPixels = int64_t(2048) * 2048;

// One 32-bit copy of the largest pattern (16384 x 16384).
constexpr size_t kMaxDecodedBytes = size_t(1) << 30;

// The picture as a bitmap: indexed pictures in 8 bits with their table,
// the others in 24 bits. Throws ImageFormatError beyond the bitmap limits.
Bitmap ToBitmap(const DecodedPicture& p);

// A pixel 0xFFRRGGBB.
constexpr uint32_t OpaquePixel(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// A channel of a pixel of coverage alpha (0 clear .. 255 opaque) as it
// shows on white paper.
constexpr uint8_t OnWhite(unsigned channel, unsigned alpha) {
    return uint8_t((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Reports progress every few rows only, and the last row always.
class ProgressEvery {
public:
    ProgressEvery(const RowProgress& progress, int total) : progress_(progress), total_(total) {}
    void operator()(int done) {
        if (!progress_ || (done < total_ && done < next_)) return;
        next_ = done + std::max(1, total_ / 64);
        progress_(done, total_);
    }

private:
    const RowProgress& progress_;
    int total_;
    int next_ = 0;
};

} // namespace tav
