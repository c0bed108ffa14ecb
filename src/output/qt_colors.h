#pragma once
// Palette colours at the Qt edge: the core keeps red in the low byte, Qt
// keeps 0xAARRGGBB.

#include "core/colour/palette.h"

#include <QColor>

namespace tav {

inline QRgb ToQRgb(TColor c) { return qRgb(ColorR(c), ColorG(c), ColorB(c)); }
inline QColor ToQColor(TColor c) { return QColor(ColorR(c), ColorG(c), ColorB(c)); }
inline TColor FromQRgb(QRgb c) { return MakeColor(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))); }

} // namespace tav
