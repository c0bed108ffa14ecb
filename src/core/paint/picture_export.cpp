/*
 * Turns raster pixels into palette numbers and writes a picture as a BMP file. RowPaletteNumbers
 * handles one row, remembering the last two colours before it asks the nearest-colour cache.
 * PaletteNumbers runs it over bands of rows, and each band has a cache of its own. PictureBmpBytes
 * encodes the face bitmap of a raster, and ExportPictureBmp writes those bytes out.
 */
#include "core/paint/picture_export.h"

#include "core/base/file_io.h"
#include "core/base/row_bands.h"
#include "core/codec/bmp.h"
#include "core/paint/face_bitmap.h"

#include <atomic>
#include <utility>

namespace tav {

bool RowPaletteNumbers(const uint32_t* s, uint8_t* d, int n, NearestColorCache& nearest) {
    bool exact = true;
    // Pictures come in runs of one colour, or dithered between two: the two
    // colours met last cost no look-up.
    uint32_t last = 0xFFFFFFFFu, before = 0xFFFFFFFFu;
    uint8_t number = 0, numberBefore = 0;
    for (int x = 0; x < n; ++x) {
        const uint32_t rgb = s[x] & 0xFFFFFFu;
        if (rgb != last) {
            // The current colour and the one before swap places. For A, B, A, B the swap brings
            // back the other colour's number without a look-up.
            std::swap(last, before);
            std::swap(number, numberBefore);
            if (rgb != last) {
                last = rgb;
                const TColor c = RasterColor(rgb);
                number = uint8_t(nearest.Number(c));
                exact = exact && PaletteColors[number] == c;
            }
        }
        d[x] = number;
    }
    return exact;
}

bool PaletteNumbers(const Raster32& r, uint8_t* out, std::ptrdiff_t outStride) {
    std::atomic<bool> all{true};
    ForRowBands(r.height, size_t(r.width) * size_t(r.height), [&](int from, int to) {
        // Each band gets its own cache, so bands working side by side share no look-up state.
        NearestColorCache nearest;
        // Once any row is off the palette, every band stops at its next row. The relaxed load only
        // cuts the work short.
        for (int y = from; y < to && all.load(std::memory_order_relaxed); ++y)
            if (!RowPaletteNumbers(r.row(y), out + std::ptrdiff_t(y) * outStride, r.width, nearest)) all = false;
    });
    return all;
}

std::vector<uint8_t> PictureBmpBytes(const Raster32& r) {
    return WriteBmp(PictureFaceBitmap(r));
}

void ExportPictureBmp(const Raster32& r, const std::string& path) { WriteFileAtomic(path, PictureBmpBytes(r)); }

} // namespace tav
