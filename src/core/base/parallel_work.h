#pragma once
// ParallelWork: the one way the program works on several threads. Tasks
// numbered 0 .. count-1 are taken one after another by worker threads; the
// caller collects them with wait(), which joins every thread and hands on
// the first exception any task threw. A failure never ends the program:
// a task that throws, or a thread that cannot start, stops the tasks not
// yet begun and reaches the caller once the others are joined.
//
// Use it synchronously through RunParallel, or keep the object while the
// calling thread does other work (a writer producing the next data while
// the last is being compressed) and call wait() when the results are due.

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tav {

// The number of threads work is split over: the machine's cores (1 when
// the count is unknown), at most 32.
int WorkThreads();

class ParallelWork {
public:
    // Starts up to `threads` new threads (never more than count) that take
    // task(0) .. task(count-1) in order, each task once. Returns at once.
    // A thread that cannot start is a failure like a throwing task.
    ParallelWork(int count, std::function<void(int)> task, int threads);
    // Stops the tasks not yet begun and joins the threads; a failure that
    // wait() did not hand on is dropped (the caller is already failing).
    ~ParallelWork();
    ParallelWork(const ParallelWork&) = delete;
    ParallelWork& operator=(const ParallelWork&) = delete;

    // Runs the tasks no thread has taken yet on the calling thread, then
    // joins every thread. Rethrows the first exception a task threw, or a
    // CoreError when a thread could not start; after a failure the tasks
    // not yet begun never run. Call it once.
    void wait();
    // Whether a task has failed or a thread could not start so far; wait()
    // then throws. Tasks that wait for one another check it to give up.
    bool failed() const;

private:
    void runTasks() noexcept;
    void fail(std::exception_ptr e) noexcept;
    void join() noexcept;

    std::function<void(int)> task_;
    const int count_;
    std::atomic<int> next_{0};
    std::atomic<bool> stopped_{false};
    mutable std::mutex failureLock_;
    std::exception_ptr failure_;
    std::vector<std::thread> workers_;
};

// Runs task(0) .. task(count-1) on `threads` threads, the caller's among
// them, and returns when all are done; throws as ParallelWork::wait().
void RunParallel(int count, const std::function<void(int)>& task, int threads = WorkThreads());

} // namespace tav
