/*
 * Writes a tiled pattern or a stretched source into a target rectangle of the picture. Both paths
 * clip the target through ForTargetRows, which hands row bands from ForRowBands to a per-row
 * writer. Tiling and scaling are measured from the unclipped target, so clipping never shifts the
 * source.
 */
#include "core/paint/selection_paste.h"

#include "core/base/row_bands.h"

#include <vector>

namespace tav {

namespace {

// The three colour bytes used when comparing with the key.
constexpr uint32_t kColorBits = 0x00FFFFFFu;

// The target clipped to the picture; calls row(y, x0, x1) for every picture
// row y of it, columns [x0, x1).
template <class Row>
bool ForTargetRows(const Raster32& picture, PixelRect target, Row row) {
    const PixelRect t = Intersect(target, {0, 0, picture.width, picture.height});
    if (t.empty()) return false;
    // The pixel count goes with the row count; each band covers rows [from, to) counted from the
    // clipped top.
    ForRowBands(t.height(), size_t(t.width()) * size_t(t.height()), [&](int from, int to) {
        for (int y = t.top + from; y < t.top + to; ++y) row(y, t.left, t.right);
    });
    return true;
}

} // namespace

bool PasteIntoRect(const Raster32& picture, PixelRect target, const Raster32& pattern, PasteMode mode,
                   uint32_t key) {
    if (pattern.width < 1 || pattern.height < 1) return false;
    // Dropping the key's top byte makes it match pixels whatever their own top byte.
    key &= kColorBits;
    return ForTargetRows(picture, target, [&](int y, int x0, int x1) {
        // Offsets run from the target's own corner, not the clipped one: a target at left -3 with
        // a 4-wide pattern starts picture column 0 at pattern column 3.
        const uint32_t* s = pattern.row((y - target.top) % pattern.height);
        uint32_t* d = picture.row(y);
        int sx = (x0 - target.left) % pattern.width;
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = s[sx];
            switch (mode) {
            case PasteMode::All: d[x] = p; break;
            case PasteMode::AllButKey:
                if ((p & kColorBits) != key) d[x] = p;
                break;
            case PasteMode::OntoKey:
                if ((d[x] & kColorBits) == key) d[x] = p;
                break;
            }
            // Wrapping by comparison avoids a modulo for every pixel.
            if (++sx == pattern.width) sx = 0;
        }
    });
}

bool StretchIntoRect(const Raster32& picture, PixelRect target, const Raster32& src) {
    // An empty target is refused here because its width and height divide below.
    if (src.width < 1 || src.height < 1 || target.empty()) return false;
    const int64_t tw = target.width(), th = target.height();
    std::vector<int> column;
    const PixelRect t = Intersect(target, {0, 0, picture.width, picture.height});
    // Source columns are computed once for the clipped columns and indexed by offset from x0, with
    // 64-bit products; a target 10 wide and a source 4 wide send column 7 to 7 * 4 / 10 = 2.
    for (int x = t.left; x < t.right; ++x) column.push_back(int(int64_t(x - target.left) * src.width / tw));
    return ForTargetRows(picture, target, [&](int y, int x0, int x1) {
        const uint32_t* s = src.row(int(int64_t(y - target.top) * src.height / th));
        uint32_t* d = picture.row(y) + x0;
        for (int i = 0; i < x1 - x0; ++i) d[i] = s[column[size_t(i)]];
    });
}

} // namespace tav
