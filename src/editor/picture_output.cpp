#include "editor/picture_output.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/ui.h"
#include "core/paint/picture_export.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/on_demand.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

namespace tav {

QString PictureSaveFilter() {
    QStringList patterns{"*.bmp"};
    for (const QByteArray& f : QImageWriter::supportedImageFormats())
        if (f != "bmp") patterns << "*." + QString::fromLatin1(f);
    return U("图片文件 (%1);;BMP文件(*.bmp);;所有文件 (*)").arg(patterns.join(' '));
}

namespace {

// The formats whose writers store an 8-bit picture with its colour table
// as such (the others would turn it into grey or lose colours).
bool KeepsColorTable(const QString& suffix) {
    static const QStringList kFormats{"png", "tif", "tiff", "xpm"};
    return kFormats.contains(suffix);
}

// The picture a writer is given: an 8-bit picture of the palette numbers
// with the palette as colour table where the format keeps it and every
// pixel is a palette colour (a third of the bytes to compress or write),
// else the raster's own pixels, not copied.
QImage ImageToWrite(const Raster32& r, const QString& suffix) {
    if (KeepsColorTable(suffix)) {
        QImage numbers(r.width, r.height, QImage::Format_Indexed8);
        if (!numbers.isNull() && PaletteNumbers(r, numbers.bits(), numbers.bytesPerLine())) {
            numbers.setColorTable(ColorTableOf(PaletteColors));
            return numbers;
        }
    }
    return RasterImage(r);
}

} // namespace

void WritePictureFile(const Raster32& r, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::string file = path.toStdString();
    if (suffix == "bmp") {
        ExportPictureBmp(r, file);
        return;
    }
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix.toLatin1()))
        throw FileError("不支持的图片格式: " + (suffix.isEmpty() ? std::string("(无扩展名)") : "." + suffix.toStdString()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, suffix.toLatin1());
    if (!writer.write(ImageToWrite(r, suffix)))
        throw FileError("无法写入图片 " + file + ": " + writer.errorString().toStdString());
    WriteFileAtomic(file, std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

bool PrintPicture(QPagedPaintDevice& printer, const QImage& picture) {
    QPainter p;
    if (!p.begin(&printer)) return false;
    const QRect page = p.viewport();
    QSize size = picture.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    // Every stitch stays a sharp block of its exact colour: no smoothing
    // when the picture is enlarged onto the page, and no lossy compression
    // of the picture in the printer's file (a PDF engine otherwise stores
    // it as a JPEG, whose blur mixes the colours at every border).
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::LosslessImageRendering, true);
    p.drawImage(QRect(page.topLeft(), size), picture);
    return p.end();
}

void PrintDocument(QWidget* parent, PatternDocument& doc, const QString& title, bool maximised) {
    PictureResult picture;
    {
        // In the repeat view the tiled picture is made first.
        const BusyGuard busy;
        picture = doc.SeenPicture();
    }
    if (!picture.ok()) {
        ShowMsg(picture.refusal, kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    const QImage image = RasterImage(picture.picture.raster());
    ShowPrintPreview(parent, title, maximised, [&](QPagedPaintDevice& printer) { PrintPicture(printer, image); });
}

} // namespace tav
