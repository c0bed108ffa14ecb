#pragma once
// Changing the picture's size (图形大小): scaling the picture to the new
// size, or changing the canvas around it with an alignment. Scaling picks
// pixels (nearest neighbour), never blends them.
// Written ahead of its command: used by the editor's size dialog (图形大小).

#include "core/paint/picture.h"

namespace tav {

// Where the old picture sits on a new canvas along one side: at the start
// (left, top), centred, or at the end (right, bottom). By the numbers the
// size dialog returns.
enum class CanvasAlign { Start = 0, Centre = 1, End = 2 };

// The picture scaled to width x height: each pixel takes the picture's
// pixel as StretchIntoRect picks it. Refused outside the pattern limits.
PictureResult ScalePicture(const Raster32& src, int width, int height);

// The picture on a canvas of width x height, unscaled, placed by the two
// alignments (centred: offset (new - old) / 2, rounded towards zero); what
// the picture does not cover is white, what falls outside is cut. Refused
// outside the pattern limits.
PictureResult ResizeCanvas(const Raster32& src, int width, int height, CanvasAlign horizontal,
                           CanvasAlign vertical);

// The height the size dialog proposes when it scales in proportion: the
// whole part of oldHeight / oldWidth x newWidth, computed in extended
// precision (kept within the range of int; oldHeight itself when the old
// width is below 1, which no picture has).
int ProportionalHeight(int oldWidth, int oldHeight, int newWidth);

} // namespace tav
