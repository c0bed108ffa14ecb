#pragma once
// FormKeyPreview: the key preview of a child window (a form). Every key
// pressed in one of the form's controls reaches the form's key handler
// before the control sees it, also while the form's content is shown full
// screen (FullScreenSwitch), so the form's keys work wherever its focus is.
//
// Keys reach the form only while it is the active window: in the frame's
// MDI area while its sub-window is the active one, in full screen while that
// window is. Keys typed into a text box of the form (an edit or spin box)
// stay the box's, but for Esc and the function keys, which no box uses.
// Dialogs the form opens are windows of their own: their keys are theirs.
//
// Use: the form creates one in its constructor with its key handler, which
// returns true when it used the key (the control then never sees it).
// isFormKey, when given, names the keys that no shortcut elsewhere in the
// program may take from the form.

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace tav {
class PixelView;
}

namespace tav {

class FormKeyPreview : public QObject {
public:
    using KeyDown = std::function<bool(QKeyEvent* e)>;
    using IsFormKey = std::function<bool(int key, Qt::KeyboardModifiers mods)>;

    FormKeyPreview(QWidget* form, KeyDown keyDown, IsFormKey isFormKey = {});

    // Whether o is one of the form's controls (in full screen too), not a
    // control of a window the form opened.
    bool IsOwnControl(QObject* o) const;
    // Whether the form is the window the keys go to now.
    bool FormIsActive() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* form_;
    KeyDown keyDown_;
    IsFormKey isFormKey_;
};

// The numeric pad's 4, 6, 8 and 2 as the arrows they stand for in the
// editors' key tables; any other key as it is.
int ArrowOfKeypad(int key, Qt::KeyboardModifiers mods);

// The zoom and scroll keys every editor's key table has, acted on view:
// I and Home zoom in, O and End zoom out (with the fitting stop), the arrows
// (the numeric pad's too) scroll 10 screen pixels, 50 with Ctrl. Returns
// whether key was one of them.
bool ZoomScrollKey(PixelView& view, int key, Qt::KeyboardModifiers mods);

} // namespace tav
