#pragma once
// WorkerPool: threads kept waiting for short work that comes often, such as
// repainting a view after every change. Starting threads for each piece of
// such work (as ParallelWork does) costs more than the work itself; the
// pool's threads are started once and woken for each run. Long work (an
// export, a whole-picture conversion) keeps using ParallelWork, whose
// threads end with the work.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tav {

class WorkerPool {
public:
    // A pool of up to `threads` threads beside the callers', started at the
    // first run. Threads that cannot start are tried again at later runs;
    // until then the caller does their share.
    explicit WorkerPool(int threads);
    // Ends and joins the threads. No run may be in progress.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs task(0) .. task(count-1), each once, on the calling thread and
    // the pool's threads, and returns when all have ended. A task that
    // throws stops the tasks not yet begun; its exception reaches the
    // caller once the others have ended. Runs from several threads at once
    // take turns.
    void run(int count, const std::function<void(int)>& task);
    // The threads started so far (for tests).
    int startedThreads() const;

private:
    void startThreads();
    void serve();
    void takeTasks(const std::function<void(int)>& task, int count);

    const int wanted_;
    std::mutex runLock_;                // one run at a time
    mutable std::mutex lock_;           // guards what follows
    std::condition_variable wake_, idle_;
    const std::function<void(int)>* task_ = nullptr; // the run in progress
    int count_ = 0;
    uint64_t generation_ = 0;           // one more for each run
    int busy_ = 0;                      // threads working on the current run
    bool quit_ = false;
    std::exception_ptr failure_;
    std::atomic<int> next_{0};
    std::atomic<bool> failed_{false};
    std::vector<std::thread> threads_;
};

// Runs the tasks as WorkerPool::run on one pool of the process with a thread
// per core beside the caller (at most eight in all: the work it serves waits
// on memory, which more threads do not make faster).
void RunOnPool(int count, const std::function<void(int)>& task);

} // namespace tav
