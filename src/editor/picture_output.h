#pragma once
// Pictures the editor hands out of the program: written to a picture file
// in the format its extension names, and printed.

#include "core/paint/pattern_document.h"

#include <QString>

class QImage;
class QPagedPaintDevice;
class QWidget;

namespace tav {

// The filter of the save-picture dialog: every format a picture can be
// written in (BMP first), then every file.
QString PictureSaveFilter();

// Writes the raster's colours to path in the format of its extension: BMP
// through the program's own codec (8 bits with the palette when every pixel
// is a palette colour, as faces are stored), any other format through the
// platform's image writers: PNG, TIFF and XPM as 8 bits with the palette
// as colour table when every pixel is a palette colour. The file is
// written under a temporary name and renamed over path, so a failure never
// leaves a partial or damaged file.
// Throws FileError, naming the cause, for an extension no writer knows or
// a file that cannot be written.
void WritePictureFile(const Raster32& r, const QString& path);

// Paints the picture on the printer's page, as large as the printable area
// allows with its proportions kept, every picture pixel an exact block of
// its colour (no smoothing), stored without loss where the printer writes
// a file. Returns false when the printer cannot start.
bool PrintPicture(QPagedPaintDevice& printer, const QImage& picture);

// The print preview (editor/on_demand.h) of the document's picture as seen
// (its layers merged), titled with title.
void PrintDocument(QWidget* parent, PatternDocument& doc, const QString& title, bool maximised = false);

} // namespace tav
