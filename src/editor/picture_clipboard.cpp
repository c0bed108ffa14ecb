#include "editor/picture_clipboard.h"

#include "core/base/ui.h"
#include "core/codec/bmp.h"
#include "core/codec/palette_map.h"
#include "core/paint/picture_bitmap.h"
#include "core/paint/picture_export.h"
#include "editor/bitmap_image.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <span>

namespace tav {

namespace {

// The program's own clipboard format: the picture as a BMP file, 8 bits
// with the palette when every pixel is a palette colour, else 24 bits.
const QString kPictureFormat = QStringLiteral("application/x-tavrin-picture");

} // namespace

bool ClipboardHasPicture() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && (mime->hasFormat(kPictureFormat) || mime->hasImage());
}

bool PutPictureOnClipboard(const Raster32& r) {
    const std::vector<uint8_t> bmp = PictureBmpBytes(r);
    auto* mime = new QMimeData;
    mime->setData(kPictureFormat, QByteArray(reinterpret_cast<const char*>(bmp.data()), qsizetype(bmp.size())));
    mime->setImageData(RasterImage(r).copy());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(mime);
    // The clipboard owns the data from here on; it serves them only when
    // the window system let the program take the clipboard.
    if (clipboard->mimeData() == mime) return true;
    LogLine("the clipboard did not take the copied picture");
    return false;
}

ClipboardContent TakeClipboard() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return {};
    // Another program may offer this program's format too: its size is
    // checked as any other picture's.
    if (mime->hasFormat(kPictureFormat)) return {mime->data(kPictureFormat), {}};
    if (!mime->hasImage()) return {};
    return {{}, qvariant_cast<QImage>(mime->imageData())};
}

PictureResult PictureOf(const ClipboardContent& content) {
    if (content.own) {
        const QByteArray& data = *content.own;
        const Bitmap b = ReadBmp(std::span(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())));
        if (std::string refusal = CheckPatternSize(b.width, b.height); !refusal.empty()) return {{}, refusal};
        return PictureFromBitmap(b);
    }
    const QImage& img = content.image;
    if (img.isNull()) return {};
    if (std::string refusal = CheckPatternSize(img.width(), img.height()); !refusal.empty()) return {{}, refusal};
    Bitmap b = PictureTo8Bit(img.hasAlphaChannel() ? OntoWhite(img) : img);
    SetToPaletteColors(b);
    return PictureFromBitmap(b);
}

} // namespace tav
