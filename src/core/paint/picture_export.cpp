#include "core/paint/picture_export.h"

#include "core/base/file_io.h"
#include "core/base/row_bands.h"
#include "core/codec/bmp.h"
#include "core/paint/face_bitmap.h"

#include <array>
#include <atomic>

namespace tav {

bool PaletteNumbers(const Raster32& r, uint8_t* out, std::ptrdiff_t outStride) {
    std::atomic<bool> all{true};
    ForRowBands(r.height, size_t(r.width) * size_t(r.height), [&](int from, int to) {
        // The colours met last, in a small table by a hash of the colour:
        // a pattern has few colours, so nearly every pixel is found there.
        struct Seen {
            uint32_t colour = 0;
            int number = -2; // nothing seen yet
        };
        std::array<Seen, 64> seen{};
        for (int y = from; y < to && all.load(std::memory_order_relaxed); ++y) {
            const uint32_t* s = r.row(y);
            uint8_t* d = out + std::ptrdiff_t(y) * outStride;
            for (int x = 0; x < r.width; ++x) {
                const uint32_t c = s[x] & 0xFFFFFFu;
                Seen& e = seen[(c * 0x9E3779B1u) >> 26];
                if (e.number == -2 || e.colour != c) e = {c, PaletteIndexOf(RasterColor(c))};
                if (e.number < 0) {
                    all = false;
                    return;
                }
                d[x] = uint8_t(e.number);
            }
        }
    });
    return all;
}

std::vector<uint8_t> PictureBmpBytes(const Raster32& r) {
    return WriteBmp(PictureFaceBitmap(r));
}

void ExportPictureBmp(const Raster32& r, const std::string& path) { WriteFileAtomic(path, PictureBmpBytes(r)); }

} // namespace tav
