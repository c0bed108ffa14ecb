#pragma once
// The repeat view: the picture shown with copies of itself beside it (3 x 1),
// above and below it (1 x 3) or all around (3 x 3), the copies darkened, so
// that the designer sees how the pattern joins when it is knitted again and
// again. Only the centre tile is edited. The view is a way of showing the
// one picture: the copies are drawn from a copy of the face kept as it was
// when the view was entered (RepeatCopies), at a byte a pixel, so the view
// costs no more whatever the face's size and the tiling. Also the tiled
// picture of the preview page.

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/paint/picture.h"

#include <array>
#include <memory>
#include <vector>

namespace tav {

// The repeat-view state of one editor: all off and 0 when it opens; the tile
// size is the picture's size when the view was entered.
struct RepeatView {
    bool on = false;
    bool across = false; // copies left and right
    bool down = false;   // copies above and below
    int tileWidth = 0;
    int tileHeight = 0;
};

// Darkening of the copies around the centre tile, per colour channel.
constexpr int kRepeatDarken = 50;

// The pixel darkened by kRepeatDarken per colour channel (clamped at 0), the
// top byte kept.
uint32_t DarkenedPixel(uint32_t p);

// What the darkened copies around the centre tile show: the face as it was
// when the view was entered, darkened. A face of palette colours is kept as
// its colour numbers, one byte a pixel, with the darkened palette (a face
// still held as its 8-bit bitmap is shared, not copied); a face of other
// colours keeps its darkened pixels whole.
class RepeatCopies {
public:
    RepeatCopies() = default;
    static RepeatCopies Of(const Raster32& face);
    static RepeatCopies Of(std::shared_ptr<const Bitmap> face);

    int width() const { return width_; }
    int height() const { return height_; }
    // The darkened pixel (x, y) of the face.
    uint32_t at(int x, int y) const {
        if (bitmap_) return darkened_[bitmap_->row(y)[x]];
        const size_t i = size_t(y) * size_t(width_) + size_t(x);
        return indices_ ? darkened_[indices_[i]] : pixels_[i];
    }
    // Bytes held besides a shared bitmap.
    size_t memoryBytes() const {
        return (indices_ ? size_t(width_) * size_t(height_) : 0) + pixels_.capacity() * sizeof(uint32_t);
    }

private:
    int width_ = 0, height_ = 0;
    std::shared_ptr<const Bitmap> bitmap_;
    std::shared_ptr<uint8_t[]> indices_; // the colour numbers, width x height
    std::vector<uint32_t> pixels_;
    std::array<uint32_t, 256> darkened_{};
};

// Whether picture pixel (x, y) of the view lies in the editable centre tile:
// always while the view is off; else x within [tile width, 2 x tile width)
// when the picture repeats across and y within [tile height, 2 x tile
// height) when it repeats down (a direction that does not repeat does not
// limit).
bool InEditableTile(const RepeatView& v, int x, int y);

// The centre tile within the view's picture (the whole tile-sized face at
// (tile width, 0), (0, tile height) or (tile width, tile height) by the
// directions), the face that leaving the view keeps.
PixelRect CentreTile(const RepeatView& v);

// A 1-based column (row) of the view as a 1-based column (row) within the
// tile: x itself while the view is off or does not repeat across; else x mod
// tile width, a remainder of 0 given as the tile width.
int TileX(const RepeatView& v, int x);
int TileY(const RepeatView& v, int y);

// The picture the view shows, as one picture (to export, preview or print
// it): 3 tiles across, down or 3 x 3 by the view's directions, the centre
// one the face as it is now, every other the darkened copies. Refused when
// the tiled picture would pass the pattern limits.
PictureResult RepeatPicture(const Raster32& face, const RepeatCopies& copies, const RepeatView& v);

// The preview page's picture: src repeated across and down from the
// top-left corner to width x height; a source wider than width is squeezed
// into it (nearest column), a source taller than height keeps its top rows.
// Refused when the size lies outside the pattern limits.
PictureResult TilePreview(const Raster32& src, int width, int height);

} // namespace tav
