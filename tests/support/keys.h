#pragma once
// Keys as the keyboard gives them: a press and a release sent to a widget
// (an ignored key travels on to its parents, as a real one does), and text
// typed one character at a time.

#include <QApplication>
#include <QKeyEvent>
#include <QString>

namespace tav::test {

inline void PressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Types plain text (letters, digits, signs) into w.
inline void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        PressKey(w, key, Qt::NoModifier, QString(c));
    }
}

} // namespace tav::test
