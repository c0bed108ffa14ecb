#pragma once
// Pasting a picture into the selection rectangle: tiled in one of the three
// paste modes with a key colour (the paste dialog, the transparent paste,
// the mirrors), or stretched to the rectangle (the zoom paste, an inserted
// picture file, the resize by scaling). Pixels are copied exactly: no
// smoothing, and no pixel outside the rectangle changes.
// Written ahead of its command: used by the editor's paste commands.

#include "core/paint/raster.h"

namespace tav {

// The paste dialog's modes, by the numbers the dialog returns.
enum class PasteMode {
    All = 0,       // 全部复制: the pasted pixel
    AllButKey = 1, // 复制指定颜色外的其他色: the picture's pixel where the pasted one has the key colour
    OntoKey = 2,   // 复制到指定颜色的区域: the pasted pixel only where the picture has the key colour
};

// The paste into the selection: `pattern` repeated across and down from the
// top-left corner of `target` (a smaller pattern repeats, a larger one is cut
// at the right and bottom), combined with each pixel of the picture in
// `target` by `mode`. Colours compare without their top byte. `target` is
// clipped to the picture; the tiling still starts at its own corner. Returns
// false, changing nothing, when the clipped target or the pattern is empty.
// `pattern` must not share pixels with the target area.
bool PasteIntoRect(const Raster32& picture, PixelRect target, const Raster32& pattern, PasteMode mode,
                   uint32_t key);

// The stretched paste: the whole of `src` stretched or squeezed into
// `target` (clipped to the picture as above), each pixel taking the source
// pixel at (i x source width / target width, j x source height / target
// height), rounded down. Returns false, changing nothing, when either is
// empty. `src` must not share pixels with the target area.
bool StretchIntoRect(const Raster32& picture, PixelRect target, const Raster32& src);

} // namespace tav
