#pragma once
// Pictures on the desktop's clipboard, as the pattern editor copies and
// pastes them. A picture put there is offered to other programs as an
// image and, for this program, as its exact pixels in a format of its own
// (a BMP file), so that what is copied here pastes back with every colour
// unchanged. A picture that another program copied is set to 8 bits as the
// imports set a picture (transparency onto white, at most 256 colours kept,
// others onto the halftone table), each colour then given its nearest
// palette colour: every pixel of a face is a palette colour.
//
// The clipboard is read on the window's thread (TakeClipboard); the
// picture is made of what it held on any thread (PictureOf), as a large
// one takes seconds.

#include "core/paint/picture.h"

#include <QByteArray>
#include <QImage>
#include <optional>

namespace tav {

// Whether the clipboard holds a picture, this program's or another's.
bool ClipboardHasPicture();

// Puts the raster's pixels on the clipboard. True once the clipboard serves
// them; false, with the cause in the log, when it did not take them (the
// window system refused, another program took it back at once).
bool PutPictureOnClipboard(const Raster32& r);

// What the clipboard held of a picture: this program's format, else
// another program's image; neither when it held no picture.
struct ClipboardContent {
    std::optional<QByteArray> own;
    QImage image;
};
// Reads the clipboard (the window's thread only).
ClipboardContent TakeClipboard();

// The clipboard's picture: this program's with its pixels exactly, another
// program's set to 8 bits. An empty picture when the clipboard held none;
// a refusal, before its pixels are copied, when it lies outside the
// pattern limits. Reads content only: runs on any thread.
PictureResult PictureOf(const ClipboardContent& content);

} // namespace tav
