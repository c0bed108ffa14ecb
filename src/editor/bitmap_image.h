#pragma once
// Conversions between the core's Bitmap and the QImage the windows draw
// on. Colours keep their values: the core's TColor (red in the low byte)
// becomes Qt's 0xFFRRGGBB and back.

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/paint/picture.h"
#include "core/pattern/picture_to_8bit.h"

#include <QImage>
#include <QList>
#include <array>

namespace tav {

inline QRgb ToQRgb(TColor c) { return qRgb(ColorR(c), ColorG(c), ColorB(c)); }
inline TColor ToTColor(QRgb c) { return MakeColor(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))); }

// The colour table of an 8-bit image with the colours of a 256-entry table
// (a bitmap's, a decoded picture's, PaletteColors).
QList<QRgb> ColorTableOf(const std::array<TColor, 256>& table);

// A new RGB32 image of w x h pixels whose contents are not set. A whole
// picture is tens of millions of pixels, so its memory is asked for in huge
// pages where the system offers them, which spares most of the page faults
// of touching it the first time. Throws std::bad_alloc without memory.
QImage NewLargeImage(int w, int h);

// An RGB32 image of the bitmap's colours (through the colour table for
// 8-bit bitmaps).
QImage BitmapToImage(const Bitmap& b);
// A 24-bit bitmap of the image's colours (alpha ignored).
Bitmap ImageToBitmap(const QImage& img);
// A picture of the image's colours (alpha ignored).
Picture32 ImagePicture(const QImage& img);
// An RGB32 image of img with every transparent or half-transparent pixel
// as it shows on white paper (pictures from files and other programs).
QImage OntoWhite(const QImage& img);
// The same in place: an ARGB32 image's own pixels are laid onto white and
// it becomes RGB32 without a copy (other formats are converted first).
void LayOntoWhite(QImage& img);
// The core's name of an image format (Mono for both bit orders).
PixelForm FormOf(QImage::Format format);
// The image's pixels as the core's rows, over the image's memory, with its
// colour table for an indexed image.
PixelRows RowsOfImage(const QImage& img);
// The picture as an 8-bit bitmap by the core's rules (PictureTo8Bit of
// core/pattern/picture_to_8bit.h): a picture of a form the mapping does not
// take as it is is brought to RGB32 first, a monochrome one is unpacked to
// Indexed8, and the image's rows are handed to the core. Transparency is
// ignored: lay it onto white first (OntoWhite).
Bitmap PictureTo8Bit(const QImage& picture);
// An RGB32 image over the raster's pixels, no copy: painting on it (text)
// changes the raster. Valid while the raster's memory is.
QImage RasterImage(const Raster32& r);
// A view for reading only: no copy of shared pixels is made, so the caller
// must not write through it.
Raster32 ReadRaster(const QImage& img);

} // namespace tav
