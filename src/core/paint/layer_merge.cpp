#include "core/paint/layer_merge.h"

#include <algorithm>
#include <optional>

namespace tav {

namespace {

PixelRect Bounds(const PictureLayer& l) { return {l.x, l.y, l.x + l.picture.width(), l.y + l.picture.height()}; }

// Draws the covering pixels of `upper` over `lower`, cut to lower's
// rectangle; lower's pixels that take one start to cover.
void DrawOver(PictureLayer& lower, const PictureLayer& upper) {
    DrawLayer(lower.picture.raster(), upper, upper.x - lower.x, upper.y - lower.y);
    if (lower.opaque.empty()) return;
    const PixelRect a = Intersect(Bounds(lower), Bounds(upper));
    const size_t w = size_t(lower.picture.width());
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x)
            if (upper.covers(x - upper.x, y - upper.y)) lower.opaque[size_t(y - lower.y) * w + size_t(x - lower.x)] = 1;
}

// A layer over both rectangles, transparent where neither covers, holding
// `lower` with `upper` over it.
PictureLayer Union(const PictureLayer& lower, const PictureLayer& upper) {
    const PixelRect a = Bounds(lower), b = Bounds(upper);
    const PixelRect u{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
    PictureLayer out{Picture32::filled(u.width(), u.height(), 0), u.left, u.top,
                     std::vector<uint8_t>(size_t(u.width()) * size_t(u.height()), 0), lower.id};
    DrawOver(out, lower);
    DrawOver(out, upper);
    return out;
}

} // namespace

void DrawLayer(const Raster32& r, const PictureLayer& layer, int x, int y) {
    const Raster32 s = layer.picture.raster();
    if (layer.opaque.empty()) {
        Blit(r, x, y, s);
        return;
    }
    const PixelRect a = Intersect({x, y, x + s.width, y + s.height}, {0, 0, r.width, r.height});
    for (int py = a.top; py < a.bottom; ++py)
        for (int px = a.left; px < a.right; ++px)
            if (layer.covers(px - x, py - y)) r.at(px, py) = s.at(px - x, py - y);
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
