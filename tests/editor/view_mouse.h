#pragma once
// Synthetic mouse events on a PixelView, given in picture coordinates: each
// lands on the centre of the picture pixel's screen area.

#include "editor/pixel_view.h"

#include <QApplication>
#include <QMouseEvent>

namespace tav::test {

inline void ViewMouse(PixelView& v, QEvent::Type type, QPoint pt, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF s = v.pictureToScreen(QPointF(pt.x() + 0.5, pt.y() + 0.5));
    const QPointF pos(std::floor(s.x()), std::floor(s.y()));
    Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    if (type == QEvent::MouseMove && button == Qt::NoButton) buttons = Qt::NoButton;
    QMouseEvent e(type, pos, v.viewport()->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                  buttons, mods);
    QApplication::sendEvent(v.viewport(), &e);
}

// Press at a, moves through the points, release at the last.
inline void ViewDrag(PixelView& v, std::initializer_list<QPoint> pts, Qt::MouseButton button = Qt::LeftButton,
                     Qt::KeyboardModifiers mods = Qt::NoModifier) {
    auto it = pts.begin();
    ViewMouse(v, QEvent::MouseButtonPress, *it, button, mods);
    QPoint last = *it;
    for (++it; it != pts.end(); ++it) {
        ViewMouse(v, QEvent::MouseMove, *it, button, mods);
        last = *it;
    }
    ViewMouse(v, QEvent::MouseButtonRelease, last, button, mods);
}

} // namespace tav::test
