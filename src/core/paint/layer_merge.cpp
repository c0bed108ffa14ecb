#include "core/paint/layer_merge.h"

#include <algorithm>
#include <optional>

namespace tav {

namespace {

PixelRect Bounds(const PictureLayer& l) { return {l.x, l.y, l.x + l.picture.width(), l.y + l.picture.height()}; }

// Draws the covering pixels of `upper` over `lower`, cut to lower's
// rectangle.
void DrawOver(PictureLayer& lower, const PictureLayer& upper) {
    DrawLayer(lower.picture.raster(), upper, upper.x - lower.x, upper.y - lower.y);
}

// A layer over both rectangles, transparent where neither covers, holding
// `lower` with `upper` over it.
PictureLayer Union(const PictureLayer& lower, const PictureLayer& upper) {
    const PixelRect a = Bounds(lower), b = Bounds(upper);
    const PixelRect u{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
    PictureLayer out{Picture32::filled(u.width(), u.height(), kClearPixel), u.left, u.top, lower.id};
    DrawOver(out, lower);
    DrawOver(out, upper);
    return out;
}

} // namespace

void DrawLayer(const Raster32& r, const PictureLayer& layer, int x, int y) {
    const Raster32 s = layer.picture.raster();
    const PixelRect a = Intersect({x, y, x + s.width, y + s.height}, {0, 0, r.width, r.height});
    for (int py = a.top; py < a.bottom; ++py) {
        const uint32_t* from = s.row(py - y) - x;
        uint32_t* to = r.row(py);
        for (int px = a.left; px < a.right; ++px)
            if (CoversPixel(from[px])) to[px] = from[px];
    }
}

bool MergeSelectedLayers(std::vector<PictureLayer>& layers, std::vector<int> selected) {
    std::erase_if(selected, [&](int i) { return i < 0 || i >= int(layers.size()); });
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    if (selected.size() < 2) return false;
    // The merges above the background make new layers and the background is
    // drawn on last, when nothing can fail any more: a failure leaves the
    // list as it was.
    std::optional<PictureLayer> merged;
    const PictureLayer* upper = &layers[size_t(selected.back())];
    for (size_t k = selected.size() - 1; k-- > 0;) {
        const int m = selected[k];
        if (m == 0) {
            DrawOver(layers[0], *upper);
        } else {
            merged = Union(layers[size_t(m)], *upper);
            upper = &*merged;
        }
    }
    if (selected[0] != 0) layers[size_t(selected[0])] = std::move(*merged);
    for (size_t k = selected.size(); k-- > 1;) layers.erase(layers.begin() + selected[k]);
    return true;
}

} // namespace tav
