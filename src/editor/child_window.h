#pragma once
// The plumbing every child window of the main window shares: the one
// opener of MDI children, the one way to close one, the one guard that
// turns an exception of a command into the error box, and the one way a
// handler is connected to its button, menu entry, view or key (through the
// window's command entry, under that guard). Windows of every layer above
// the core use these; none opens, closes, connects or guards on its own.

#include "core/base/ui.h"

#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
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

// The command entry of a window that has nothing in progress between two
// events and nothing to refresh beyond what its command does: the command
// under RunGuarded.
inline CommandRunner GuardedRunner() {
    return [](const std::function<void()>& command) { RunGuarded(command); };
}

namespace detail {
template <class F, class Args, size_t... I>
constexpr bool TakesPrefix(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, Args>&...>;
}
// Calls f with the longest leading part of args it takes, as Qt passes a
// signal's arguments to a slot that declares fewer.
template <size_t N, class F, class Args>
void CallWithLeading(F& f, Args& args) {
    if constexpr (TakesPrefix<F, Args>(std::make_index_sequence<N>{})) {
        [&]<size_t... I>(std::index_sequence<I...>) { std::invoke(f, std::get<I>(args)...); }(
            std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler takes none of the signal's arguments");
        if constexpr (N > 0) CallWithLeading<N - 1>(f, args);
    }
}
} // namespace detail

// Connects a window's handler to a signal, the one way every window of the
// program connects its buttons, menu entries, grids, views and keys: each
// time the signal comes, run (the window's command entry) runs the handler
// with as many of the signal's arguments as it takes. A member function of
// receiver is called on receiver; the connection ends with receiver.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection ConnectCommand(Sender* sender, Signal signal, Receiver* receiver, Handler handler,
                                       CommandRunner run = GuardedRunner(),
                                       Qt::ConnectionType type = Qt::AutoConnection) {
    auto call = [receiver, handler](auto&... args) {
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            auto bound = [receiver, handler](auto&... a) -> decltype((receiver->*handler)(a...)) {
                return (receiver->*handler)(a...);
            };
            auto all = std::forward_as_tuple(args...);
            detail::CallWithLeading<sizeof...(args)>(bound, all);
        } else {
            Handler f = handler;
            auto all = std::forward_as_tuple(args...);
            detail::CallWithLeading<sizeof...(args)>(f, all);
        }
    };
    return QObject::connect(sender, signal, receiver, [run = std::move(run), call](auto... args) {
        run([&] { call(args...); });
    }, type);
}

// Runs work with setBusy(true) before it and setBusy(false) after it, also
// when work throws (the exception goes on to the command's guard). What
// work returns.
template <class SetBusy, class Work>
auto RunWhileBusy(SetBusy&& setBusy, Work&& work) {
    setBusy(true);
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            setBusy(false);
        } else {
            auto result = work();
            setBusy(false);
            return result;
        }
    } catch (...) {
        setBusy(false);
        throw;
    }
}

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
