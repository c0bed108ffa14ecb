#pragma once
// Pictures on the desktop's clipboard, as the pattern editor copies and
// pastes them. A picture put there is offered to other programs as an
// image and, for this program, as its exact pixels in a format of its own
// (a BMP file), so that what is copied here pastes back with every colour
// unchanged. A picture that another program copied is set to 8 bits as the
// imports set a picture (transparency onto white, at most 256 colours kept,
// others onto the halftone table), each colour then given its nearest
// palette colour: every pixel of a face is a palette colour.

#include "core/paint/picture.h"

namespace tav {

// Whether the clipboard holds a picture, this program's or another's.
bool ClipboardHasPicture();

// Puts the raster's pixels on the clipboard. True once the clipboard serves
// them; false, with the cause in the log, when it did not take them (the
// window system refused, another program took it back at once).
bool PutPictureOnClipboard(const Raster32& r);

// The clipboard's picture: this program's with its pixels exactly, another
// program's set to 8 bits. An empty picture when the clipboard holds none;
// a refusal, before its pixels are copied, when it lies outside the pattern
// limits.
PictureResult PictureFromClipboard();

} // namespace tav
