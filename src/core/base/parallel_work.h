#pragma once
// The one way the program works on several threads: a pool of threads,
// started when work first needs them and then kept waiting for more, that
// runs numbered tasks. Everything the program splits over its cores runs on
// the one shared pool: the bands of a picture (ForRowBands), the pieces of
// a compressed block, the bands of a view's repaint, the thumbnails'
// decoding, and single background jobs that a window starts while it goes
// on building itself. Its size is the number of processors the program may
// run on (its CPU affinity: under `taskset -c 2,3` it works on two).
//
// A run hands out task(0) .. task(count-1) in order, each once, and hands
// the first exception a task threw to its caller once every task begun has
// ended; the tasks not yet begun then never run. Runs from several threads,
// and runs started from within a task, share the pool's threads; each
// caller takes tasks of its own run only, so a run never waits for threads
// busy elsewhere: what no pool thread takes, the caller does.
//
// Use it synchronously (RunParallel; WorkerPool::run for work that must not
// fail for want of threads), or keep a ParallelWork while the calling
// thread does other work (a writer producing the next data while the last
// is being compressed, a window built while its picture is counted) and
// call wait() when the results are due.

#include <climits>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tav {

// The number of threads work is split over: the processors the program may
// run on (1 when unknown), at most 32.
int WorkThreads();

class WorkerPool {
public:
    // A pool of `threads` threads (besides the callers'), started as runs
    // ask for them; a ParallelWork that finds them all busy starts one more
    // (see there).
    explicit WorkerPool(int threads);
    // Ends and joins the threads. No run may be in progress.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The program's pool: WorkThreads() threads.
    static WorkerPool& Shared();

    // Runs task(0) .. task(count-1) on the calling thread and up to
    // threads - 1 of the pool's threads, and returns when all have ended;
    // throws what a task threw (see above). For work the caller can always
    // do alone, such as painting: a thread that cannot start is no failure,
    // the caller does its share. Threads that could not start are tried
    // again by later runs.
    void run(int count, const std::function<void(int)>& task, int threads = INT_MAX);

    // The threads started so far and not ended (for tests).
    int startedThreads() const;
    // Ends the pool's threads once they have left the runs they work on;
    // later runs start threads again. Tests use it to make the next run start
    // threads. Never call it from a task.
    void endThreads();

private:
    friend class ParallelWork;
    struct Job;
    enum class IfThreadsCannotStart { CallerWorks, Fail };

    void add(Job& job, IfThreadsCannotStart ifNot);
    void finish(Job& job);
    void promise(Job& job, int threads);
    void serve();
    Job* jobToJoin();

    const int size_;
    mutable std::mutex lock_;           // guards what follows
    std::condition_variable wake_;      // a job came, or the threads end
    std::condition_variable left_;      // a thread left a job
    std::vector<Job*> jobs_;            // runs in progress, oldest first
    std::vector<std::thread> threads_;
    int idle_ = 0;                      // threads waiting for a job
    int promised_ = 0;                  // of those, the ones promised to jobs
    bool quit_ = false;
};

// A run of numbered tasks on a pool that the caller keeps while it does
// other work. Its tasks begin at once on the pool's threads, and on the
// caller's only in wait(): tasks may wait for what the caller does next.
// When every thread of the pool is busy in other runs, one thread is
// started for it beyond the pool's size, and then kept as the others.
class ParallelWork {
public:
    // Hands task(0) .. task(count-1) in order to up to `threads` threads of
    // the shared pool (or of `pool`). Returns at once. A thread the run
    // needs that cannot start is a failure like a throwing task.
    ParallelWork(int count, std::function<void(int)> task, int threads, WorkerPool& pool = WorkerPool::Shared());
    // Stops the tasks not yet begun and waits for those begun; a failure
    // that wait() did not hand on is dropped (the caller is already
    // failing).
    ~ParallelWork();
    ParallelWork(const ParallelWork&) = delete;
    ParallelWork& operator=(const ParallelWork&) = delete;

    // Runs the tasks no pool thread has taken yet on the calling thread,
    // then waits for the others. Rethrows the first exception a task threw,
    // or a CoreError when a thread could not start; after a failure the
    // tasks not yet begun never run. Call it once.
    void wait();
    // Whether a task has failed or a thread could not start so far; wait()
    // then throws. Tasks that wait for one another check it to give up.
    bool failed() const;

private:
    std::function<void(int)> task_;
    WorkerPool& pool_;
    std::unique_ptr<WorkerPool::Job> job_;
    bool finished_ = false;
};

// Runs task(0) .. task(count-1) on `threads` threads, the caller's among
// them, and returns when all are done; throws as ParallelWork::wait().
void RunParallel(int count, const std::function<void(int)>& task, int threads = WorkThreads());

} // namespace tav
