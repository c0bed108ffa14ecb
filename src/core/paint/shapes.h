#pragma once
// Rasterisation of the editor's drawing tools: pen strokes, lines, the
// outline and filled shapes, polygons and the spray. Everything is
// pixel-exact and aliased: a pixel is either written with the pen or brush
// value or left alone. Points outside the raster are never written.
//
// Shapes follow the rectangle convention of the drawing tools: the shape
// between corners (x1, y1) and (x2, y2) covers columns min..max-1 and rows
// min..max-1 (the far corner is exclusive), the ellipse being the one
// inscribed in that box.

#include "core/paint/raster.h"

#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace tav {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

struct Pen {
    uint32_t color = 0;
    int width = 1;        // in pixels, at least 1
    PenStyle style = PenStyle::Solid;
};

// The pen width in pixels of the width chooser's item `index`
// (1, 1, 2, 3, 4, 6, 8, 12, 20 for items 0..8; 1 for every other item).
int PenWidthForItem(int index);

// A freehand stroke: consecutive segments share the dash phase, so a dashed
// pen keeps its pattern along the whole stroke.
class PenStroke {
public:
    explicit PenStroke(const Pen& pen) : pen_(pen) {}
    void moveTo(int x, int y) { x_ = x; y_ = y; }
    // Draws from the current point to (x, y), both ends included, and makes
    // (x, y) the current point.
    void lineTo(const Raster32& r, int x, int y);
    // Stamps one point with the pen (in its phase).
    void plot(const Raster32& r, int x, int y);
    const Pen& pen() const { return pen_; }
    // The current point.
    int x() const { return x_; }
    int y() const { return y_; }
private:
    Pen pen_;
    int x_ = 0, y_ = 0;
    int phase_ = 0;
};

enum class ShapeKind { Line, Rectangle, Ellipse, RoundRect, Diamond };

// Draws a shape between two corners. Both corners are first clamped to
// 0..width and 0..height (the width and height themselves allowed). With
// `fill` set the inside takes that value and the outline the pen's colour
// (a line ignores `fill`). A Clear pen draws no outline.
void DrawShape(const Raster32& r, ShapeKind kind, int x1, int y1, int x2, int y2, const Pen& pen,
               const uint32_t* fill);

// Calls span(y, xFrom, xTo) (inclusive) for every row segment inside the
// closed polygon through `pts`, pixel centres tested with the even-odd rule
// (a centre exactly on a bottom or right edge is outside, so polygons that
// share an edge never share a pixel), rows limited to 0..height-1 and columns to 0..width-1.
void PolygonSpans(const std::vector<std::pair<int, int>>& pts, int width, int height,
                  const std::function<void(int, int, int)>& span);

// The point a shape drag reaches with Ctrl held: the far corner is moved so
// that the shape is a square, its side the larger of the two distances from
// the press point (px, py), its direction that of the pointer (a pointer
// level with the press point counts as upwards or leftwards).
std::pair<int, int> ConstrainSquare(int px, int py, int x, int y);

// The spray: 25 pixels at (x + r, y + s), r and s uniform in 0..13, set to
// `value`; pixels outside the raster are skipped.
void Spray(const Raster32& r, int x, int y, uint32_t value, std::mt19937& rng);

} // namespace tav
