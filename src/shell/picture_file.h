#pragma once
// Picture files for the imports: every format Qt's image readers and the
// installed image-format plugins know (BMP, JPEG, PNG, GIF, TIFF, TGA,
// WebP, ICO, PBM/PGM/PPM, XPM, SVG...) plus the core's readers of PCX and
// Photoshop pictures. A file is recognised by its content first and only
// then by its extension, so a picture with a wrong extension still reads.

#include <QImage>
#include <QLoggingCategory>
#include <QString>

namespace tav {

// The imports' logging category ("tavrin.import"): why a file gave no
// picture or was not stored, which the designer is not told.
Q_DECLARE_LOGGING_CATEGORY(lcImport)

// Reads the picture of a file. Transparency is flattened onto white. A
// picture larger than the pattern limits (16384 pixels a side) is refused
// with a message before its pixels are decoded where the reader tells its
// size first, and never allocated past that size otherwise; any other
// failure (a file that cannot be read, a format no reader accepts,
// damaged data) gives a null image without a message; the reason goes to
// lcImport.
QImage LoadPictureFile(const QString& path);

// The filter of the picture-open dialog: every readable picture file, then
// each format on its own, then every file.
QString PictureFileFilter();

} // namespace tav
