#pragma once
// Hanging lines (吊线): vertical lines over the whole height of the picture
// in the hanging-line colour (colour number 3), at a fixed step from a start
// column, or one single vertical line. The machine reads these columns as
// the places where the fabric hangs. The editor's "插入吊线(&X)" and
// "插入垂直线(&V)" draw them.

#include "core/paint/shapes.h"

#include <string>
#include <vector>

namespace tav {

// The columns the lines are centred on: start, start + step, ... while below
// the picture's width, each line drawn `width` pixels wide (columns
// c - width / 2 to c + (width - 1) / 2 for a line centred on c); a line at
// column 0 is centred on width / 2 instead, so that a wide first line begins
// at the left edge. Lines that lie wholly left of the picture are left out.
// Empty when the request is refused (see CheckHangingLines).
std::vector<int> HangingLineCentres(int pictureWidth, int start, int step, int width);

// "" when step and width are both at least 1, else the message that refuses
// the request (the loop would never reach the picture's width).
std::string CheckHangingLines(int step, int width);

// The face the lines are counted on, as the raster drawn on sees it: the
// raster's column 0 is column `left` of a face `width` columns wide (a
// pasted layer further right, the centre tile of the repeat view). The
// default is the raster itself.
struct LineFace {
    int left = 0;
    int width = -1; // -1: the raster's width
};

// Draws the hanging lines with `pen` (its width set to `width`): each line
// from the top row to the bottom row; a line one pixel wide follows the
// pen's dash style, a wider one is a solid band of `width` columns (as a
// wide pen draws). Columns are counted on the face; what falls outside the
// raster is left out. Returns the refusal of CheckHangingLines, drawing
// nothing, or "".
std::string InsertHangingLines(const Raster32& r, int start, int step, int width, Pen pen, LineFace face = {});
// One vertical line at column x (centred on width / 2 when x is 0); a width
// below 1 is refused as above.
std::string InsertVerticalLine(const Raster32& r, int x, int width, Pen pen, LineFace face = {});

} // namespace tav
