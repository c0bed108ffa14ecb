#pragma once
// FullScreenSwitch: the F11 full screen of a child window. The form's body
// (everything the form shows) moves into a frameless window of its own that
// stays on top and covers the screen, and comes back into the form on the
// next Toggle. The form itself never leaves the frame's window list, so
// closing the program or switching the library still asks it about its
// changes; closing the full-screen window through the window system brings
// the body back instead of losing it.
//
// Use: the form creates one over its body (the only widget of its layout)
// and toggles it from its key handler; its closeEvent toggles back first,
// so any question is asked in the frame.

#include <QObject>

class QWidget;

namespace tav {

class FullScreenSwitch : public QObject {
public:
    FullScreenSwitch(QWidget* form, QWidget* body);

    // Into full screen, or back into the form (which then becomes the
    // frame's active child again).
    void Toggle();
    bool IsOn() const { return host_ != nullptr; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* form_;
    QWidget* body_;
    QWidget* host_ = nullptr; // the full-screen window, a child of the form
};

} // namespace tav
