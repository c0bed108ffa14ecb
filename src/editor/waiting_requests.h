#pragma once
// Requests that may not run while long work is out (the program's busy
// state, core/base/busy_state.h): a library handed over by a later start or
// dropped on the window, a close of the main window, a close of an editor
// whose save is under way. The work lets the window's events through, and
// such a request would change what it reads (the library, the window, the
// document), so the request waits, and once the work has ended the
// requests run in the order they came.
//
// One request runs at a time: a request made while another runs (in the
// question a library switch asks, say) waits for it, and one that starts
// long work of its own keeps the rest waiting until that has ended.

#include <functional>

class QObject;

namespace tav {

// Runs request now when the program is not busy and no request waits or
// runs; otherwise keeps it after those. The requests kept run once the
// work has ended and the event that ended it has been handled. A request
// given a context is dropped when the context has been deleted before its
// turn. Each runs under RunGuarded (child_window.h).
void RunWhenIdle(std::function<void()> request, const QObject* context = nullptr);

} // namespace tav
