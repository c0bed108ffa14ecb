#pragma once
// Long work of a window (saving a face, reading a large one, writing a large
// picture file) runs on a thread of the shared pool while the window's
// thread goes on with its events: windows repaint, timers fire, other
// programs' messages are answered. From its start the program is busy
// (core/base/busy_state.h): the busy cursor shows, and a library handed
// over or dropped and a close of the main window wait for the work's end
// (waiting_requests.h); after kProgressDelayMs a progress window with the
// work's caption and a moving indicator stands over the window, so no step
// leaves the program without a sign of life.
//
// RunInBackground waits for the work's end before it returns, as a call of
// the work itself would, so its callers keep their order of things. The
// user's keys and clicks made meanwhile wait until the work has ended and
// then reach the windows in the order they were made: nothing the user
// does can change what the work reads while it reads it. A request to
// close a window from the window system arrives meanwhile: a window whose
// work reads its document puts the close off until the work has ended.

#include <QString>
#include <functional>

class QWidget;

namespace tav {

// How long work may run before its progress window shows, in milliseconds.
inline constexpr int kProgressDelayMs = 1000;

// Runs work on a thread of the shared pool (a new thread when all are busy)
// and lets the window's thread handle its events, except the user's input,
// until it has ended. Throws what work threw. over: the window the
// progress window stands over (nullptr: the active window).
void RunInBackground(const QString& caption, const std::function<void()>& work, QWidget* over = nullptr);

} // namespace tav
