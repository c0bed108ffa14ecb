#include "core/base/busy_state.h"

#include <algorithm>
#include <vector>

namespace tav {

namespace {
int g_holds = 0;

// Made before the first observer, so it outlives every observer that is a
// static of its own.
std::vector<BusyObserver*>& Observers() {
    static std::vector<BusyObserver*> observers;
    return observers;
}

void Tell() {
    // An observer may come or go while it is told: tell those of the start.
    const std::vector<BusyObserver*> told = Observers();
    for (BusyObserver* o : told)
        if (std::ranges::find(Observers(), o) != Observers().end()) o->busyChanged();
}
} // namespace

bool IsBusy() { return g_holds > 0; }

BusyHold::BusyHold() {
    ++g_holds;
    Tell();
}

BusyHold::~BusyHold() {
    --g_holds;
    Tell();
}

BusyObserver::BusyObserver() { Observers().push_back(this); }

BusyObserver::~BusyObserver() { std::erase(Observers(), this); }

} // namespace tav
