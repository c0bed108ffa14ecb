#include "shell/picture_file.h"

#include "core/app/pattern_commands.h"
#include "core/base/errors.h"
#include "core/codec/pcx.h"
#include "core/codec/psd.h"
#include "core/paint/raster.h"
#include "editor/bitmap_image.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <span>

namespace tav {

Q_LOGGING_CATEGORY(lcImport, "tavrin.import")

namespace {

// Enough for the largest pattern in 32 bits per pixel, so a picture within
// the limits always decodes and a larger one is never allocated whole.
constexpr int kAllocationLimitMb = int((int64_t(kMaxPatternSide) * kMaxPatternSide * 4 >> 20) + 64);

// A size a pattern may have; a larger one is refused with a message.
bool SizeAllowed(int width, int height) {
    if (width <= kMaxPatternSide && height <= kMaxPatternSide) return true;
    CheckNewPatternSize(width, height);
    return false;
}

// Each reader below answers true when it decoded the picture into out or
// refused its size, and false when the file is not its own or it could not
// decode it (a reader that claims a file wrongly, as the icon reader does
// for some TGA files, then leaves it to the others).

// One of the core's readers, when it recognises the content.
template <class Probe, class Read>
bool ReadWithCore(std::span<const uint8_t> bytes, Probe probe, Read read, QImage& out, bool& refused) {
    int w = 0, h = 0;
    if (!probe(bytes, w, h)) return false;
    if (!SizeAllowed(w, h)) {
        refused = true;
        return true;
    }
    try {
        out = BitmapToImage(read(bytes));
    } catch (const CoreError&) {
        return false;
    }
    return true;
}

// Qt's readers: by content, or by the format the extension names.
bool ReadWithQt(QByteArray& data, const QByteArray& format, QImage& out, bool& refused) {
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    reader.setAllocationLimit(kAllocationLimitMb);
    if (!reader.canRead()) return false;
    const QSize size = reader.size();
    if (size.isValid() && !SizeAllowed(size.width(), size.height())) {
        refused = true;
        return true;
    }
    out = reader.read();
    return !out.isNull();
}

} // namespace

QImage LoadPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcImport) << "cannot read" << path << ":" << file.errorString();
        return {};
    }
    QByteArray data = file.readAll();
    file.close();
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    QImage img;
    bool refused = false;
    const bool found = ReadWithCore(bytes, ProbePsd, [](auto b) { return ReadPsd(b); }, img, refused) ||
                       ReadWithQt(data, {}, img, refused) ||
                       ReadWithCore(bytes, ProbePcx, [](auto b) { return ReadPcx(b); }, img, refused) ||
                       ReadWithQt(data, QFileInfo(path).suffix().toLower().toLatin1(), img, refused);
    if (!found) qCWarning(lcImport) << "no picture reader understands" << path;
    if (!found || refused) return {};
    if (!SizeAllowed(img.width(), img.height())) return {};
    return img.hasAlphaChannel() ? OntoWhite(img) : img;
}

QString PictureFileFilter() {
    QStringList patterns, each;
    QList<QByteArray> formats = QImageReader::supportedImageFormats();
    formats << "pcx" << "psd";
    for (const QByteArray& f : formats) {
        const QString p = "*." + QString::fromLatin1(f);
        patterns << p;
        each << QString::fromLatin1(f).toUpper() + " (" + p + ")";
    }
    return QString::fromUtf8("所有图片 (") + patterns.join(' ') + ");;" + each.join(";;") + QString::fromUtf8(";;所有文件 (*)");
}

} // namespace tav
