#include "core/base/worker_pool.h"

#include "core/base/parallel_work.h"

#include <algorithm>
#include <utility>

namespace tav {

WorkerPool::WorkerPool(int threads) : wanted_(std::max(threads, 0)) {}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard<std::mutex> lock(lock_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int WorkerPool::startedThreads() const {
    const std::lock_guard<std::mutex> lock(lock_);
    return int(threads_.size());
}

void WorkerPool::startThreads() {
    // Called with runLock_ held and no run in progress.
    try {
        while (int(threads_.size()) < wanted_) {
            std::thread t([this] { serve(); });
            const std::lock_guard<std::mutex> lock(lock_);
            threads_.push_back(std::move(t));
        }
    } catch (...) {
        // Out of threads or memory: the caller does the missing share, and
        // the next run tries again.
    }
}

void WorkerPool::run(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    const std::lock_guard<std::mutex> runLock(runLock_);
    startThreads();
    {
        const std::lock_guard<std::mutex> lock(lock_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        failed_ = false;
        failure_ = nullptr;
        ++generation_;
    }
    if (count > 1) wake_.notify_all();
    takeTasks(task, count);
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> lock(lock_);
        // Every task has begun; wait for the threads still in one. A thread
        // woken only after this sees no run and goes back to waiting.
        idle_.wait(lock, [this] { return busy_ == 0; });
        task_ = nullptr;
        failure = std::exchange(failure_, nullptr);
    }
    if (failure) std::rethrow_exception(failure);
}

void WorkerPool::serve() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
        if (quit_) return;
        seen = generation_;
        if (!task_) continue;
        const std::function<void(int)>& task = *task_;
        const int count = count_;
        ++busy_;
        lock.unlock();
        takeTasks(task, count);
        lock.lock();
        if (--busy_ == 0) idle_.notify_all();
    }
}

void WorkerPool::takeTasks(const std::function<void(int)>& task, int count) {
    for (int k = next_++; k < count && !failed_; k = next_++) {
        try {
            task(k);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(lock_);
            if (!failure_) failure_ = std::current_exception();
            failed_ = true;
        }
    }
}

void RunOnPool(int count, const std::function<void(int)>& task) {
    static WorkerPool pool(std::min(WorkThreads(), 8) - 1);
    pool.run(count, task);
}

} // namespace tav
