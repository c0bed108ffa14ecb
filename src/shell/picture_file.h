#pragma once
// Picture files for the imports: the core's readers (Photoshop, PNG, JPEG,
// BMP, PCX, TGA) and every other format Qt's image readers and the
// installed image-format plugins know (GIF, TIFF, WebP, ICO, PBM/PGM/PPM,
// XPM, SVG...). A file is recognised by its content first and only then by
// its extension, so a picture with a wrong extension still reads.

#include <QByteArray>
#include <QImage>
#include <QLoggingCategory>
#include <QString>

namespace tav {

// The imports' logging category ("tavrin.import"): why a file gave no
// picture or was not stored.
Q_DECLARE_LOGGING_CATEGORY(lcImport)

// Reads the picture of a file, in the form the colour mapping takes: an
// indexed image (Indexed8 or Mono, with its colour table) or a grey one
// for files of colour indices and greys, else an RGB32 image; any
// transparency is laid onto white. A size outside
// the pattern limits (1 to 16384 pixels a side) is refused with a message,
// from the size the file's header states, before anything is decoded.
// Any other failure (a file that cannot be read, a format no reader
// accepts, damaged data, data that end before the picture does: a file is
// never taken in part) gives a null image and one message naming the file
// and the reason ("提示", 48); the reason goes to lcImport too, in one line
// with the file's path. A large picture
// shows its progress while it is read.
QImage LoadPictureFile(const QString& path);
// The same for the bytes of a file whose name has the given extension;
// the reason of a failure goes into why instead of the log.
QImage LoadPictureData(const QByteArray& data, const QString& extension, QString* why = nullptr);

// The filter of the picture-open dialog: every readable picture file, then
// each format on its own, then every file.
QString PictureFileFilter();

} // namespace tav
