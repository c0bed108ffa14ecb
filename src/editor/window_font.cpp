#include "editor/window_font.h"

#include <QWidget>

namespace tav {

QFont UiFont(int pixelSize) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    return f;
}

void SetUiFont(QWidget* w, int pixelSize) {
    QFont f = w->font();
    f.setFamily(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    w->setFont(f);
}

} // namespace tav
