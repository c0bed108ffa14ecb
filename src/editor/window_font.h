#pragma once
// The program's one font: the system's CJK sans face at the pixel sizes the
// windows use (12 for most windows, 11 for the small-print ones).

#include <QFont>

class QWidget;

namespace tav {

QFont UiFont(int pixelSize);
// The fixed-pitch CJK face for text laid out in columns (reports): every
// Latin character of one width, every Chinese character of twice that
// width (Debian's fonts-wqy-zenhei).
QFont ColumnFont(int pixelSize);
// Sets UiFont(pixelSize) on w (its children inherit it).
void SetUiFont(QWidget* w, int pixelSize);

} // namespace tav
