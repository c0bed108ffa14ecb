/*
 * Sends key presses from any of a form's controls to the form's key handler first, through one
 * event filter installed on the whole application. For each KeyPress or ShortcutOverride,
 * eventFilter uses IsOwnControl to check that the receiver belongs to the form or to its
 * full-screen host, lets ordinary keys stay with text boxes, and uses FormIsActive to check that
 * the form is the window taking keys. Only then does it hand the key to the form. ArrowOfKeypad
 * and ZoomScrollKey turn keypad digits into arrows and act on a PixelView's zoom and scroll.
 */
#include "editor/form_key_preview.h"

#include "core/paint/zoom.h"
#include "editor/pixel_view.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tav {

namespace {

// A control the designer types text into.
bool IsTextBox(QObject* o) {
    // Read-only edits count as plain controls, so their keys go to the form; spin boxes count as
    // text boxes whether read-only or not.
    if (auto* e = qobject_cast<QLineEdit*>(o)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(o)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(o)) return !e->isReadOnly();
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->isEditable();
    return qobject_cast<QAbstractSpinBox*>(o) != nullptr;
}

// Keys that no text box uses.
bool IsCommandKey(int key) { return key == Qt::Key_Escape || (key >= Qt::Key_F1 && key <= Qt::Key_F35); }

} // namespace

FormKeyPreview::FormKeyPreview(QWidget* form, KeyDown keyDown, IsFormKey isFormKey)
    : QObject(form), form_(form), keyDown_(std::move(keyDown)), isFormKey_(std::move(isFormKey)) {
    // The filter sits on the application, not on the form, so it also sees controls that have
    // moved into the full-screen host, which is a separate window. Being a child of form, the
    // preview is deleted with it.
    qApp->installEventFilter(this);
}

bool FormKeyPreview::IsOwnControl(QObject* o) const {
    // Walks up the parent chain from the receiver; a receiver that is not a widget gives a null
    // start and so false.
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget()) {
        if (w == form_) return true;
        // A window of its own (a dialog) that is not the form's full-screen
        // host, whose parent is the form itself.
        if (w->isWindow() && w->parentWidget() != form_) return false;
    }
    return false;
}

bool FormKeyPreview::FormIsActive() const {
    // A form that is not inside a sub-window, or whose sub-window has no MDI area, counts as
    // active.
    auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget());
    return !sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub;
}

bool FormKeyPreview::eventFilter(QObject* o, QEvent* e) {
    // ShortcutOverride comes before any shortcut is matched; accepting it keeps the key from
    // shortcuts and sends it on as a KeyPress.
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (!IsOwnControl(o) || (IsTextBox(o) && !IsCommandKey(k->key()))) return false;
    // A control in the full-screen window gets keys only while that window
    // is the active one; in the frame the form must be the active child.
    const bool inFullScreen = static_cast<QWidget*>(o)->window() != form_->window();
    if (!inFullScreen && !FormIsActive()) return false;
    if (e->type() == QEvent::ShortcutOverride) {
        // Only keys that isFormKey claims are kept from shortcuts; every other key may still
        // trigger a shortcut elsewhere.
        if (!isFormKey_ || !isFormKey_(k->key(), k->modifiers())) return false;
        e->accept();
        return true;
    }
    // The handler's answer decides the outcome: true consumes the key, false lets the control
    // receive it.
    return keyDown_(k);
}

int ArrowOfKeypad(int key, Qt::KeyboardModifiers mods) {
    // Without the keypad flag (for example, a main-row 8) the key is returned unchanged.
    if (!(mods & Qt::KeypadModifier)) return key;
    switch (key) {
    case Qt::Key_4: return Qt::Key_Left;
    case Qt::Key_6: return Qt::Key_Right;
    case Qt::Key_8: return Qt::Key_Up;
    case Qt::Key_2: return Qt::Key_Down;
    default: return key;
    }
}

bool ZoomScrollKey(PixelView& view, int key, Qt::KeyboardModifiers mods) {
    const int step = ScrollKeyStep(mods & Qt::ControlModifier);
    const QPoint at = view.scrollOffset();
    // Keypad digits are mapped first, so keypad 4 scrolls left exactly like the Left arrow.
    switch (ArrowOfKeypad(key, mods)) {
    case Qt::Key_Home: case Qt::Key_I: view.zoomIn(); return true;
    case Qt::Key_End: case Qt::Key_O: view.zoomOut(); return true;
    // Moves the offset by step in screen pixels; the view receives the raw new offset.
    case Qt::Key_Left: view.setScrollOffset(at - QPoint(step, 0)); return true;
    case Qt::Key_Right: view.setScrollOffset(at + QPoint(step, 0)); return true;
    case Qt::Key_Up: view.setScrollOffset(at - QPoint(0, step)); return true;
    case Qt::Key_Down: view.setScrollOffset(at + QPoint(0, step)); return true;
    default: return false;
    }
}

} // namespace tav
