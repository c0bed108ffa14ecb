#include "core/base/parallel_work.h"

#include "core/base/errors.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <system_error>
#include <utility>

namespace tav {

namespace {

// The failure being handled, with a thread that could not start turned into
// a typed error whose message is fit for the user.
std::exception_ptr StartFailure() noexcept {
    try {
        throw;
    } catch (const std::system_error& e) {
        try {
            return std::make_exception_ptr(CoreError("系统资源不足, 无法启动工作线程 (" + e.code().message() + ")"));
        } catch (...) {
            return std::current_exception();
        }
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

int WorkThreads() {
    // The processors this process may run on, which taskset, cgroup cpusets
    // and the like narrow; the machine's count would split work for cores
    // the program never gets.
    cpu_set_t set;
    CPU_ZERO(&set);
    const int allowed = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    const int n = allowed > 0 ? allowed : int(std::thread::hardware_concurrency());
    // Beyond a few dozen threads the work handed out (picture bands, pieces
    // of a compressed block) is too small to share further.
    return std::clamp(n, 1, 32);
}

// One run: its tasks, the next one to hand out and the first failure.
struct WorkerPool::Job {
    Job(const std::function<void(int)>& task, int count, int helpers)
        : task(task), count(std::max(count, 0)), helpers(std::clamp(helpers, 0, std::max(count, 0))) {}

    void takeTasks() noexcept {
        while (!stopped) {
            const int k = next++;
            if (k >= count) return;
            try {
                task(k);
            } catch (...) {
                fail(std::current_exception());
            }
        }
    }
    void fail(std::exception_ptr e) noexcept {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = e;
        stopped = true;
    }
    bool failed() const {
        const std::lock_guard<std::mutex> lock(failureLock);
        return failure != nullptr;
    }
    void rethrow() {
        std::exception_ptr e;
        {
            const std::lock_guard<std::mutex> lock(failureLock);
            e = std::exchange(failure, nullptr);
        }
        if (e) std::rethrow_exception(e);
    }
    // Whether another pool thread would find a task in it.
    bool hasRoom() const { return inside < helpers && !stopped && next.load() < count; }

    const std::function<void(int)>& task;
    const int count;
    const int helpers;          // most pool threads in it at once
    int inside = 0;             // pool threads in it now (the pool's lock)
    int promised = 0;           // idle threads that are to join it (the pool's lock)
    std::atomic<int> next{0};
    std::atomic<bool> stopped{false};
    mutable std::mutex failureLock;
    std::exception_ptr failure;
};

WorkerPool::WorkerPool(int threads) : size_(std::max(threads, 0)) {}

WorkerPool::~WorkerPool() { endThreads(); }

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(WorkThreads());
    return pool;
}

int WorkerPool::startedThreads() const {
    const std::lock_guard<std::mutex> lock(lock_);
    return int(threads_.size());
}

void WorkerPool::endThreads() {
    std::vector<std::thread> ending;
    {
        const std::lock_guard<std::mutex> lock(lock_);
        quit_ = true;
        ending.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& t : ending) t.join();
    const std::lock_guard<std::mutex> lock(lock_);
    quit_ = false;
    // The threads promised to runs in progress are gone; those runs' callers
    // do their tasks.
    for (Job* j : jobs_) promise(*j, -j->promised);
}

void WorkerPool::add(Job& job, IfThreadsCannotStart ifNot) {
    // Whether anyone is to be woken is decided under the lock: once it is
    // released a pool thread may take up the promise.
    bool wake = false;
    {
        const std::lock_guard<std::mutex> lock(lock_);
        jobs_.push_back(&job);
        // The job is promised the idle threads no other job has been
        // promised, and threads are started for the helpers they cannot
        // give, up to the pool's size. A job whose caller goes on with other
        // work (Fail: a ParallelWork) that gets no thread so gets one beyond
        // the size, so that its tasks begin although every thread is busy in
        // long jobs; that thread then stays, idle, so the pool outgrows its
        // size by at most the runs in progress at once.
        const int fromIdle = std::min(job.helpers, std::max(idle_ - promised_, 0));
        promise(job, fromIdle);
        int start = std::min(job.helpers - fromIdle, size_ - int(threads_.size()));
        if (ifNot == IfThreadsCannotStart::Fail && job.helpers > 0 && fromIdle == 0) start = std::max(start, 1);
        try {
            for (int i = 0; i < start; ++i) {
                threads_.emplace_back([this] { serve(); });
                ++idle_;
                promise(job, 1);
            }
        } catch (...) {
            // Out of threads or memory. Threads already there still help.
            if (ifNot == IfThreadsCannotStart::Fail) job.fail(StartFailure());
        }
        wake = job.promised > 0;
    }
    if (wake) wake_.notify_all();
}

void WorkerPool::promise(Job& job, int threads) {
    job.promised += threads;
    promised_ += threads;
}

void WorkerPool::finish(Job& job) {
    std::unique_lock<std::mutex> lock(lock_);
    // No thread joins a job without room, so once the last one has left,
    // none comes back to it.
    left_.wait(lock, [&] { return job.inside == 0; });
    jobs_.erase(std::find(jobs_.begin(), jobs_.end(), &job));
    promise(job, -job.promised);
}

WorkerPool::Job* WorkerPool::jobToJoin() {
    // Promises go first, oldest job first; a promise to a job that has no
    // room any more is dropped. With none left, any job with room will do.
    for (Job* j : jobs_) {
        if (j->promised == 0) continue;
        if (j->hasRoom()) {
            promise(*j, -1);
            return j;
        }
        promise(*j, -j->promised);
    }
    for (Job* j : jobs_)
        if (j->hasRoom()) return j;
    return nullptr;
}

void WorkerPool::serve() {
    // Counted idle by whoever started the thread, and by itself after each
    // job it leaves.
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        Job* job = nullptr;
        wake_.wait(lock, [&] { return quit_ || (job = jobToJoin()) != nullptr; });
        --idle_;
        if (quit_) return;
        ++job->inside;
        lock.unlock();
        job->takeTasks();
        lock.lock();
        if (--job->inside == 0) left_.notify_all();
        ++idle_;
    }
}

void WorkerPool::run(int count, const std::function<void(int)>& task, int threads) {
    if (count <= 0) return;
    // The caller takes one task at least.
    Job job(task, count, std::min(threads, count) - 1);
    add(job, IfThreadsCannotStart::CallerWorks);
    job.takeTasks();
    finish(job);
    job.rethrow();
}

ParallelWork::ParallelWork(int count, std::function<void(int)> task, int threads, WorkerPool& pool)
    : task_(std::move(task)), pool_(pool), job_(std::make_unique<WorkerPool::Job>(task_, count, threads)) {
    pool_.add(*job_, WorkerPool::IfThreadsCannotStart::Fail);
}

ParallelWork::~ParallelWork() {
    if (finished_) return;
    job_->stopped = true;
    pool_.finish(*job_);
}

void ParallelWork::wait() {
    job_->takeTasks();
    finished_ = true;
    pool_.finish(*job_);
    job_->rethrow();
}

bool ParallelWork::failed() const { return job_->failed(); }

void RunParallel(int count, const std::function<void(int)>& task, int threads) {
    ParallelWork work(count, task, threads - 1);
    work.wait();
}

} // namespace tav
