#pragma once
// Turning the picture by a whole number of degrees. Every pixel of the
// result is a pixel of the picture or the background: nothing is blended,
// whatever the rotation dialog's antialiasing box says, so a pattern keeps
// exactly its palette colours.
// Written ahead of its command: used by the editor's rotation dialog.

#include "core/paint/picture.h"

namespace tav {

// The picture turned by `degrees`, positive counter-clockwise as seen on the
// screen. Multiples of 90 are exact (the sides swap for 90 and 270). Other
// angles make the picture large enough to hold the whole turned picture
// (each side the rounded-up extent of the turned rectangle); each pixel
// takes the picture's pixel under its centre, and the corners that the
// picture does not cover take `background`. Refused when the result would
// pass the pattern limits.
PictureResult RotatePicture(const Raster32& src, int degrees, uint32_t background);

} // namespace tav
