/*
 * Moves pixels between the core's Bitmap, Raster32 and PixelRows and the QImage the windows draw
 * on. Large images get memory aligned to 2 MiB with huge-page advice, and BitmapToImage fills it
 * in parallel row bands. ImageToBitmap copies the other way row by row. RasterImage, ReadRaster
 * and RowsOfImage share the image's or raster's memory without copying, so they are valid only
 * while that memory lives.
 */
#include "editor/bitmap_image.h"

#include "core/base/row_bands.h"
#include "core/codec/decoded_picture.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace tav {

// For example 1920 x 1080 gives 8,294,400 bytes, over the 2,097,152-byte threshold.
QImage NewLargeImage(int w, int h) {
    const size_t bytes = size_t(w) * 4 * size_t(h);
    constexpr size_t kHuge = size_t(2) << 20;
    // Smaller images, e.g. 512 x 512 at 1,048,576 bytes, use Qt's own allocation.
    if (bytes < kHuge) return QImage(w, h, QImage::Format_RGB32);
    // aligned_alloc needs a size that is a multiple of the alignment: 8,294,400 rounds up to 4 x 2
    // MiB = 8,388,608.
    const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    void* p = std::aligned_alloc(kHuge, rounded);
    if (!p) throw std::bad_alloc();
    // Only advice: its result is ignored, and the image works without huge pages.
    madvise(p, rounded, MADV_HUGEPAGE);
    // Rows are exactly w * 4 bytes with no padding; the cleanup function frees the buffer when the
    // last image sharing it goes.
    return QImage(static_cast<uchar*>(p), w, h, w * 4, QImage::Format_RGB32, [](void* q) { std::free(q); }, p);
}

QImage BitmapToImage(const Bitmap& b) {
    QImage img = NewLargeImage(b.width, b.height);
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    // Each band writes only its own rows, so bands run at once without overlap.
    ForRowBands(b.height, size_t(b.width) * size_t(b.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const uint8_t* src = b.row(y);
            auto* dst = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bpl);
            if (b.format == PixelFormat::pf8bit) {
                for (int x = 0; x < b.width; ++x) dst[x] = ToQRgb(b.colorTable[src[x]]);
            } else {
                // 24-bit rows store blue, green, red in that order.
                for (int x = 0; x < b.width; ++x) dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            }
        }
    });
    return img;
}

Bitmap ImageToBitmap(const QImage& img) {
    // ARGB32 is read as it is, since only the red, green and blue parts are taken.
    const QImage src = img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32
                           ? img
                           : img.convertToFormat(QImage::Format_RGB32);
    Bitmap b;
    b.width = src.width();
    b.height = src.height();
    b.format = PixelFormat::pf24bit;
    // stride() may pad each row, so the size is stride times height, not width times 3.
    b.pixels.resize(b.stride() * size_t(b.height));
    for (int y = 0; y < src.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uint8_t* d = b.row(y);
        for (int x = 0; x < src.width(); ++x) {
            d[3 * x] = uint8_t(qBlue(s[x]));
            d[3 * x + 1] = uint8_t(qGreen(s[x]));
            d[3 * x + 2] = uint8_t(qRed(s[x]));
        }
    }
    return b;
}

Picture32 ImagePicture(const QImage& img) {
    // ReadRaster views a temporary image, so copyOf gives the picture its own pixels before the
    // temporary goes.
    return Picture32::copyOf(ReadRaster(img.convertToFormat(QImage::Format_RGB32)));
}

QList<QRgb> ColorTableOf(const std::array<TColor, 256>& table) {
    QList<QRgb> out;
    out.reserve(qsizetype(table.size()));
    for (const TColor c : table) out << ToQRgb(c);
    return out;
}

QImage OntoWhite(const QImage& img) {
    QImage out = img;
    LayOntoWhite(out);
    return out;
}

void LayOntoWhite(QImage& img) {
    // The core's routine takes 32-bit pixels with a stride counted in pixels; afterwards
    // reinterpretAsFormat relabels the same memory as RGB32 without a copy.
    img.convertTo(QImage::Format_ARGB32);
    LayOntoWhite(reinterpret_cast<uint32_t*>(img.bits()), img.width(), img.height(), img.bytesPerLine() / 4);
    img.reinterpretAsFormat(QImage::Format_RGB32);
}

PixelForm FormOf(QImage::Format format) {
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return PixelForm::Mono;
    case QImage::Format_Indexed8: return PixelForm::Indexed8;
    case QImage::Format_Grayscale8: return PixelForm::Grey8;
    case QImage::Format_Grayscale16: return PixelForm::Grey16;
    case QImage::Format_RGB32: return PixelForm::Rgb32;
    case QImage::Format_ARGB32: return PixelForm::Argb32;
    default: return PixelForm::Other;
    }
}

PixelRows RowsOfImage(const QImage& img) {
    PixelRows rows{FormOf(img.format()), img.constBits(), img.width(), img.height(), img.bytesPerLine(), {}};
    if (rows.form == PixelForm::Indexed8)
        for (const QRgb c : img.colorTable()) rows.table.push_back(ToTColor(c));
    return rows;
}

QImage RasterImage(const Raster32& r) {
    // The stride is kept in pixels, so times 4 gives bytes per line; the image does not own or
    // free the raster's memory.
    return QImage(reinterpret_cast<uchar*>(r.bits), r.width, r.height, qsizetype(r.stride) * 4, QImage::Format_RGB32);
}

Raster32 ReadRaster(const QImage& img) {
    return Raster32{const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(img.constBits())), img.width(),
                    img.height(), std::ptrdiff_t(img.bytesPerLine() / 4)};
}

Bitmap PictureTo8Bit(const QImage& picture) {
    // A form the mapping takes as it is stays unconverted; any other becomes RGB32, and Mono is
    // unpacked to Indexed8 before the rows go to the core.
    QImage img = MappingStepOf(FormOf(picture.format()), false) == MappingStep::AsItIs
                     ? picture
                     : picture.convertToFormat(QImage::Format_RGB32);
    if (FormOf(img.format()) == PixelForm::Mono) img = img.convertToFormat(QImage::Format_Indexed8);
    return PictureTo8Bit(RowsOfImage(img));
}

} // namespace tav
