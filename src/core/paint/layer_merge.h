#pragma once
// Merging the layers selected in the layer panel (合并选择图层). Layers are
// listed bottom first (layer 0 the background); a layer sits at its position
// relative to the background and covers what lies under it, except where it
// is clear.

#include "core/paint/picture.h"

#include <cstdint>
#include <vector>

namespace tav {

// A pixel of a layer above the background that holds kClearPixel is clear:
// what lies under it shows. The value's top byte, which no colour uses
// (colours are 0xFFRRGGBB; the drawing code compares and copies values as
// they are), marks it. Only a merge of two layers above the background
// makes clear pixels (the parts of the merged rectangle that neither layer
// covered); a pasted picture and everything drawn covers. What a layer
// covers is thus part of its pixels, and every command that moves, turns,
// sizes or crops them, and undo, carries it along.
constexpr uint32_t kClearPixel = 0x01000000u;
constexpr bool CoversPixel(uint32_t v) { return (v >> 24) != (kClearPixel >> 24); }

struct PictureLayer {
    Picture32 picture;
    int x = 0, y = 0; // top-left corner, in background pixels
    // Names the layer while it is moved, merged or deleted (the document
    // keeps each undo point with the layer it was taken of); 0 is the
    // background's.
    uint64_t id = 0;

    bool covers(int px, int py) const { return CoversPixel(picture.raster().at(px, py)); }
};

// Draws the covering pixels of `layer` onto r with the layer's top-left
// corner at (x, y) of r; what falls outside r is left out.
void DrawLayer(const Raster32& r, const PictureLayer& layer, int x, int y);

// Merges the selected layers (indices in any order; repeats and indices
// outside the list are ignored) into the lowest of them, which keeps its
// id: with a the highest
// selected index, each lower selected index m, from the highest to the
// lowest, gets layer a drawn over it and layer a is removed; then a := m.
// Drawn over the background, a layer is cut to the picture; drawn over
// another layer, the merged layer grows to hold both, so nothing of either
// is lost. Unselected layers keep their pictures and order. Returns false,
// changing nothing, when fewer than two layers are selected. Throws
// std::bad_alloc without memory (the layers are then unchanged).
bool MergeSelectedLayers(std::vector<PictureLayer>& layers, std::vector<int> selected);

} // namespace tav
