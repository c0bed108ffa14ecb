#include "editor/window_font.h"

#include <QWidget>

namespace tav {

QFont UiFont(int pixelSize) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    return f;
}

QFont ColumnFont(int pixelSize) {
    // Zen Hei's fixed-pitch face: its Latin characters are exactly half as
    // wide as its Chinese ones (Micro Hei Mono's are three fifths).
    QFont f(QStringLiteral("WenQuanYi Zen Hei Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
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
