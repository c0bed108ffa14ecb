#pragma once
// FaceBitmap: a pattern document's face as a bitmap to store or hand on (the
// library's face, a BMP file, the yarn figures): the picture as the designer
// sees it, every layer drawn over the background, at one byte a pixel.
//
// While the background is still the bitmap the face was loaded from and no
// layer lies over it, that bitmap itself is the face, converted in nothing
// (unless its colour table holds colours off the palette). Otherwise the
// face is composed a row at a time, bands of rows side by side on several
// cores, each pixel written as its palette colour number into a new 8-bit
// bitmap with PaletteColors as its colour table: no 32-bit or 24-bit copy
// of the whole picture is made. Only when some pixel is not a palette
// colour is the face composed again at 24 bits, as a BMP file keeps such a
// picture; a face too large for a 24-bit bitmap (no face of over
// kMaxBitmapBytes could be read back) keeps the nearest palette colour of
// each such pixel instead, and the log says so.
//
// Use: FaceBitmap face(doc); then face.get() while the document is left
// unchanged (it may be the document's own bitmap).

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/paint/pattern_document.h"

namespace tav {

class FaceBitmap {
public:
    // Reads the document only. Throws std::bad_alloc without memory for
    // the new bitmap, ImageFormatError should it pass the bitmap limits.
    explicit FaceBitmap(const PatternDocument& doc);
    FaceBitmap(const FaceBitmap&) = delete;
    FaceBitmap& operator=(const FaceBitmap&) = delete;

    const Bitmap* get() const { return face_; }
    const Bitmap& operator*() const { return *face_; }
    const Bitmap* operator->() const { return face_; }
    // Whether the face is the document's own bitmap.
    bool shared() const { return face_ != &own_; }

private:
    Bitmap own_;
    const Bitmap* face_ = &own_;
};

// A picture (an exported or copied one) as a BMP file keeps it: the face
// of a document whose only layer it is, composed as FaceBitmap composes
// one. Throws like FaceBitmap.
Bitmap PictureFaceBitmap(const Raster32& r);

} // namespace tav
