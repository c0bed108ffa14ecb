#include "shell/picture_file.h"

#include "core/app/pattern_commands.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/ui.h"
#include "core/codec/picture_file.h"
#include "core/paint/raster.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tav {

Q_LOGGING_CATEGORY(lcImport, "tavrin.import")

namespace {

// Qt's readers may hold a picture of the largest size in 64 bits per
// pixel (16-bit channels) before it is brought to 32 bits: as much as the
// largest picture file.
constexpr int kAllocationLimitMb = int(kMaxPictureFileBytes >> 20);

// The reason of a size refused with its message already shown.
const QString kOutsideLimits = QStringLiteral("a size outside the pattern limits");

// The size a file states is refused with the message when it lies outside
// the pattern limits.
bool SizeAllowed(int64_t width, int64_t height) {
    if (ValidPatternSize(width, height)) return true;
    CheckNewPatternSize(int(std::clamp<int64_t>(width, -1, 65536)), int(std::clamp<int64_t>(height, -1, 65536)));
    return false;
}

// The decoded picture as an image over its own pixels, without a copy.
QImage ImageOf(DecodedPicture&& p) {
    const int w = p.width, h = p.height;
    const qsizetype stride = qsizetype(p.stride());
    uint8_t* bits = p.pixels.release();
    QImage img(bits, w, h, stride, p.indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32,
               [](void* q) { std::free(q); }, bits);
    if (p.indexed) img.setColorTable(ColorTableOf(p.colorTable));
    return img;
}

// An image of Qt's readers in a form the colour mapping takes, by the
// core's first step (MappingStepOf).
QImage MappingForm(QImage img) {
    switch (MappingStepOf(FormOf(img.format()), img.hasAlphaChannel())) {
    case MappingStep::AsItIs: break;
    case MappingStep::OntoWhite: LayOntoWhite(img); break;
    case MappingStep::ToRgb32: img = img.convertToFormat(QImage::Format_RGB32); break;
    }
    return img;
}

// One of Qt's readers: by content (format empty) or by the format the
// extension names. Nothing when the file is not its own or the reader
// failed on it (its reason added to why, and the others may try); a null
// image when it is the reader's and was refused (why says so).
std::optional<QImage> ReadWithQt(const QByteArray& data, const QByteArray& format, bool sizeStated, QStringList& why) {
    QByteArray copy = data; // shared, not copied
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // The format's name for the log: the one asked for, else the one the
    // content shows.
    const QByteArray name = format.isEmpty() ? QImageReader::imageFormat(&buffer) : format;
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    reader.setAllocationLimit(kAllocationLimitMb);
    if (!reader.canRead()) return std::nullopt;
    const QSize size = reader.size();
    if (!sizeStated && size.isValid() && !SizeAllowed(size.width(), size.height())) {
        why << kOutsideLimits;
        return QImage();
    }
    // A walk over the file's structure, before the picture is decoded.
    if (!PictureDataComplete({reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())})) {
        why << "the file ends before its picture data do";
        return QImage();
    }
    const QImage img = reader.read();
    // A reader that claims a file wrongly (the icon reader does for some
    // TGA files) leaves it to the others.
    if (img.isNull()) {
        why << "the " + QString::fromLatin1(name.isEmpty() ? QByteArray("Qt picture") : name) +
                   " reader failed: " + reader.errorString();
        return std::nullopt;
    }
    if (!SizeAllowed(img.width(), img.height())) {
        why << kOutsideLimits;
        return QImage();
    }
    return MappingForm(img);
}

} // namespace

QImage LoadPictureData(const QByteArray& data, const QString& extension, QString* why) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    const std::string ext = extension.toLower().toStdString();
    QStringList reasons;
    const auto refused = [&](const QString& reason) {
        if (why) *why = reason;
        return QImage();
    };
    const std::optional<StatedSize> stated = StatedPictureSize(bytes, ext);
    if (stated && !SizeAllowed(stated->width, stated->height)) return refused(kOutsideLimits);
    const bool large = stated && stated->width * stated->height >= kProgressPixels;
    ProgressGuard progress("正在读取图片...");
    const RowProgress rows = large ? RowProgress(std::ref(progress)) : RowProgress();
    if (large) progress(0, 1);
    try {
        std::optional<QImage> img;
        if (auto p = DecodePictureFile(bytes, ext, PictureMarks::Strong, rows)) return ImageOf(std::move(*p));
        if ((img = ReadWithQt(data, {}, stated.has_value(), reasons))) return img->isNull() ? refused(reasons.join("; ")) : *img;
        if (auto p = DecodePictureFile(bytes, ext, PictureMarks::WeakOrName, rows)) return ImageOf(std::move(*p));
        if ((img = ReadWithQt(data, extension.toLower().toLatin1(), stated.has_value(), reasons)))
            return img->isNull() ? refused(reasons.join("; ")) : *img;
    } catch (const CoreError& e) {
        return refused(QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc&) {
        return refused("not enough memory");
    }
    reasons << "no picture reader understands it";
    return refused(reasons.join("; "));
}

QImage LoadPictureFile(const QString& path) {
    QImage img;
    QString why;
    try {
        const std::vector<uint8_t> bytes = ReadFileBytes(path.toStdString(), kMaxPictureFileBytes);
        // The bytes are lent to the readers, not copied: they outlive the call.
        img = LoadPictureData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                              QFileInfo(path).suffix(), &why);
    } catch (const CoreError& e) {
        why = QString::fromUtf8(e.what());
    }
    if (img.isNull()) {
        qCWarning(lcImport).noquote() << "no picture taken from" << path << ":" << why;
        // A size refusal has said so already.
        if (why != kOutsideLimits)
            ShowMsg(WithReason("无法读取图片文件 " + ShortValue(QFileInfo(path).fileName().toStdString(), 200) + "!",
                               why.toStdString()),
                    kCaptionInfo, MB_EXCLAMATION);
    }
    return img;
}

QString PictureFileFilter() {
    QStringList patterns, each;
    QList<QByteArray> formats = QImageReader::supportedImageFormats();
    formats << "pcx" << "psd" << "psb";
    if (!formats.contains("tga")) formats << "tga";
    for (const QByteArray& f : formats) {
        const QString p = "*." + QString::fromLatin1(f);
        patterns << p;
        each << QString::fromLatin1(f).toUpper() + " (" + p + ")";
    }
    return U("所有图片 (") + patterns.join(' ') + ");;" + each.join(";;") + U(";;所有文件 (*)");
}

} // namespace tav
