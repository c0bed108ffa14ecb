#pragma once
// The program's one font: the system's CJK sans face at the pixel sizes the
// windows use (12 for most windows, 11 for the small-print ones).

#include <QFont>

class QWidget;

namespace tav {

QFont UiFont(int pixelSize);
// Sets UiFont(pixelSize) on w (its children inherit it).
void SetUiFont(QWidget* w, int pixelSize);

} // namespace tav
