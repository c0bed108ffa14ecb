#pragma once
// ThreadsCannotStart: while it lives, no new thread of the process can
// start, as on a machine out of threads or memory. The program's worker
// pool first ends the threads it keeps waiting, so work that wants threads
// has to start them. On glibc the default stack of new threads is set
// beyond the address space, so pthread_create fails with EAGAIN; active()
// says whether that took hold (tests skip when the platform does not allow
// it).

#include "core/base/parallel_work.h"

#include <pthread.h>

namespace tav::test {

class ThreadsCannotStart {
public:
    ThreadsCannotStart() {
#ifdef __GLIBC__
        WorkerPool::Shared().endThreads();
        pthread_attr_t huge;
        if (pthread_getattr_default_np(&old_) != 0) return;
        saved_ = true;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, size_t(1) << 48);
        const bool set = pthread_setattr_default_np(&huge) == 0;
        pthread_attr_destroy(&huge);
        if (!set) return;
        pthread_t probe;
        if (pthread_create(&probe, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == 0) {
            pthread_join(probe, nullptr);
            return;
        }
        active_ = true;
#endif
    }
    ~ThreadsCannotStart() {
#ifdef __GLIBC__
        if (!saved_) return;
        pthread_setattr_default_np(&old_);
        pthread_attr_destroy(&old_);
#endif
    }
    ThreadsCannotStart(const ThreadsCannotStart&) = delete;
    ThreadsCannotStart& operator=(const ThreadsCannotStart&) = delete;

    bool active() const { return active_; }

private:
    pthread_attr_t old_{};
    bool saved_ = false;
    bool active_ = false;
};

} // namespace tav::test
