#pragma once
// The plumbing every child window of the main window shares: the one
// opener of MDI children, the one way to close one, and the one guard that
// turns an exception of a command into the error box. Windows of every
// layer above the core use these; none opens, closes or guards on its own.

#include "core/base/ui.h"

#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <exception>
#include <functional>
#include <utility>

namespace tav {

// The logging category of commands that failed ("tavrin.command"): what a
// command threw is written here before the error box shows it, so a user's
// report can be traced.
inline const QLoggingCategory& lcCommand() {
    static const QLoggingCategory category("tavrin.command");
    return category;
}

// Runs a command's work. An exception it throws is logged and shown in a
// stop box captioned with the application title (ShowCoreError); nothing
// crosses the event loop. True when the work ended without one.
template <class Work>
bool RunGuarded(Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcCommand).noquote() << QString::fromUtf8(e.what());
        ShowCoreError(e);
        return false;
    }
}

// What a window hands its pages and panels to run their commands through
// its command entry (which ends what is in progress, runs the command under
// RunGuarded and refreshes what depends on it).
using CommandRunner = std::function<void(const std::function<void()>&)>;

// Closes the child window that holds w (w itself when it stands alone), so
// no empty frame is left in the MDI area. Returns whether it closed.
inline bool CloseMdiChild(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub->close();
    return w->close();
}

// Whether w is the frame's active child window: only that one writes into
// the frame's status bar.
template <class Frame>
bool IsActiveMdiChild(Frame& frame, const QWidget* w) {
    const QMdiSubWindow* active = frame.MdiArea()->activeSubWindow();
    return active && active->widget() == w;
}

// Shows w maximised in the frame's MDI area (any frame with MdiArea()) (it frees itself when closed)
// and then runs load(w) under RunGuarded. onActivate (when given) runs each
// time the child becomes the active one, from its first showing on. When
// load returns false, or throws (shown as above), the child is closed again
// and the result is nullptr; otherwise w.
template <class Frame, class W, class Load>
W* OpenMdiChild(Frame& frame, W* w, Load&& load, void (W::*onActivate)() = nullptr) {
    QMdiSubWindow* sub = frame.MdiArea()->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (onActivate)
        QObject::connect(frame.MdiArea(), &QMdiArea::subWindowActivated, w, [w, sub, onActivate](QMdiSubWindow* active) {
            if (active == sub) (w->*onActivate)();
        });
    w->showMaximized();
    bool ok = false;
    RunGuarded([&] { ok = load(w); });
    if (!ok) {
        sub->close();
        return nullptr;
    }
    return w;
}

} // namespace tav
