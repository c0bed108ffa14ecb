#pragma once
// The busy window "请稍后": a small always-on-top window shown while the
// export window reads a pattern. It is not modal; its "终止" button only
// closes the busy window, the work that showed it goes on.

#include "core/base/busy_state.h"

#include <QDialog>
#include <QPointer>

namespace tav {

class TfrmProcessBar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProcessBar(QWidget* parent = nullptr);

private:
    // 终止: closes the busy window; the work goes on (connected through
    // ConnectCommand, editor/child_window.h).
    void Button1Click();
};

// The busy window while it is shown, none otherwise.
extern QPointer<TfrmProcessBar> frmProcessBar;

// Creates and shows the busy window and lets pending events through once so
// it is drawn before the caller's long work begins.
void ShowProcessBar();
// Closes the busy window when it is shown.
void CloseProcessBar();

// Shows the busy window for the life of the guard, so it closes on every
// path out of the work, errors included; the program is held busy
// (core/base/busy_state.h) as long, from before the busy window lets the
// first events through.
class ProcessBarGuard {
public:
    ProcessBarGuard() { ShowProcessBar(); }
    ~ProcessBarGuard() { CloseProcessBar(); }
    ProcessBarGuard(const ProcessBarGuard&) = delete;
    ProcessBarGuard& operator=(const ProcessBarGuard&) = delete;

private:
    BusyHold held_;
};

} // namespace tav
