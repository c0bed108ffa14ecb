#pragma once
// The program's busy state: long work is out. Work that lets the window's
// events through before it has ended (a face read or stored on the pool, an
// import reading a file or mapping its colours, a decomposition, a WAC
// file read, a window reading a pattern) holds it from its start to its
// end, and so does every BusyGuard (core/base/ui.h). What arrives meanwhile
// and would change what the work reads (a library handed over or dropped,
// a close) waits for its end: the GUI keeps those requests and carries
// them out then, in the order they came.
//
// Held and asked on the window's thread only.

namespace tav {

// Whether a BusyHold lives.
bool IsBusy();

// Holds the busy state for its lifetime; holds nest.
class BusyHold {
public:
    BusyHold();
    ~BusyHold();
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;
};

// Told after each change of the busy state (a hold begun or ended) for as
// long as it lives.
class BusyObserver {
public:
    BusyObserver();
    virtual ~BusyObserver();
    BusyObserver(const BusyObserver&) = delete;
    BusyObserver& operator=(const BusyObserver&) = delete;
    virtual void busyChanged() = 0;
};

} // namespace tav
