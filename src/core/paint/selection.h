#pragma once
// Selections of the pixel view: a bounding box in picture pixels and, for
// the lasso and the magic wand, a mask of the pixels inside that box. The
// rectangle-based commands use the box; fill and clear use the exact shape.

#include "core/paint/raster.h"
#include "core/paint/repeat_view.h"

#include <optional>
#include <utility>
#include <vector>

namespace tav {

// The magic wand's three ways of taking a region around the clicked pixel.
enum class WandMode {
    Global,    // every pixel of the clicked colour in the whole picture (Ctrl)
    Connected, // the connected area of that colour, enclosed areas left out (Alt)
    Outline,   // the area inside the outline of the connected area, enclosed areas included
};

constexpr int kWandTolerance = 15;

struct Selection {
    PixelRect box;               // empty box: no selection
    std::vector<uint8_t> mask;   // box.width() x box.height(); empty: the whole box

    bool empty() const { return box.empty(); }
    bool contains(int x, int y) const;
};

// Whether every one of the three colour channels of a and b (bytes 0-2 of
// the pixel value) differ by at most `tolerance`.
bool ColorsWithin(uint32_t a, uint32_t b, int tolerance);

// The rectangle between two pixel corners (both inclusive, any order),
// clipped to width x height; empty when it lies wholly outside.
Selection RectSelection(int x1, int y1, int x2, int y2, int width, int height);
// The closed polygon (lasso) through the points, pixel centres inside by the
// even-odd rule, clipped to the picture.
Selection PolygonSelection(const std::vector<std::pair<int, int>>& pts, int width, int height);
// The magic wand at (x, y); empty when (x, y) lies outside the raster.
Selection MagicWandSelection(const Raster32& r, int x, int y, WandMode mode,
                             int tolerance = kWandTolerance);

// The selection's rectangle, which every rectangle-based command uses: the
// bounding box (a lasso or magic-wand shape counts as its box), in repeat
// view clipped to the centre tile in each repeated direction. None without
// a selection, and none when the clipped rectangle is empty (a selection
// wholly outside the centre tile), so no command sees a negative size.
// Written ahead of its commands: used by the editor's selection commands.
std::optional<PixelRect> GetSelectionRect(const Selection& s, const RepeatView& v);

// Sets every selected pixel (exact shape) to `value`; returns false when
// the selection is empty.
bool FillSelection(const Raster32& r, const Selection& s, uint32_t value);

} // namespace tav
