#pragma once
// The repeat view: the picture shown with copies of itself beside it (3 x 1),
// above and below it (1 x 3) or all around (3 x 3), the copies darkened, so
// that the designer sees how the pattern joins when it is knitted again and
// again. Only the centre tile is edited; leaving the view keeps the centre
// tile. Also the tiled picture of the preview page.

#include "core/paint/picture.h"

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

// The picture the view shows on entering: 3 copies of src across (across),
// down (down) or 3 x 3 (both); every copy but the centre one darkened by
// kRepeatDarken on each of red, green and blue (clamped at 0, the top byte
// kept); the centre copy is src unchanged. With neither flag, a copy of src.
// Refused when the tiled picture would pass the pattern limits.
PictureResult MakeRepeatPreview(const Raster32& src, bool across, bool down);

// The single tile on leaving the view: the tile-sized area of the view's
// picture whose top-left corner is (tile width, 0), (0, tile height) or
// (tile width, tile height) by the view's directions, clipped to the
// picture. Refused when nothing of it lies inside the picture.
PictureResult ExtractTile(const Raster32& tiled, const RepeatView& v);

// The preview page's picture: src repeated across and down from the
// top-left corner to width x height; a source wider than width is squeezed
// into it (nearest column), a source taller than height keeps its top rows.
// Refused when the size lies outside the pattern limits.
PictureResult TilePreview(const Raster32& src, int width, int height);

} // namespace tav
