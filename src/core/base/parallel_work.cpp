#include "core/base/parallel_work.h"

#include "core/base/errors.h"

#include <algorithm>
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
    // Beyond a few dozen threads the work handed out (picture bands, pieces
    // of a compressed block) is too small to share further.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 32u));
}

ParallelWork::ParallelWork(int count, std::function<void(int)> task, int threads)
    : task_(std::move(task)), count_(count) {
    const int n = std::clamp(threads, 0, std::max(count, 0));
    try {
        workers_.reserve(size_t(n));
        for (int i = 0; i < n; ++i) workers_.emplace_back([this] { runTasks(); });
    } catch (...) {
        // The threads already started stop at their next task; wait() or
        // the destructor joins them.
        fail(StartFailure());
    }
}

ParallelWork::~ParallelWork() {
    stopped_ = true;
    join();
}

void ParallelWork::wait() {
    runTasks();
    join();
    std::exception_ptr failure;
    {
        const std::lock_guard<std::mutex> lock(failureLock_);
        failure = std::exchange(failure_, nullptr);
    }
    if (failure) std::rethrow_exception(failure);
}

bool ParallelWork::failed() const {
    const std::lock_guard<std::mutex> lock(failureLock_);
    return failure_ != nullptr;
}

void ParallelWork::runTasks() noexcept {
    while (!stopped_) {
        const int k = next_++;
        if (k >= count_) return;
        try {
            task_(k);
        } catch (...) {
            fail(std::current_exception());
        }
    }
}

void ParallelWork::fail(std::exception_ptr e) noexcept {
    const std::lock_guard<std::mutex> lock(failureLock_);
    if (!failure_) failure_ = e;
    stopped_ = true;
}

void ParallelWork::join() noexcept {
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
}

void RunParallel(int count, const std::function<void(int)>& task, int threads) {
    ParallelWork work(count, task, threads - 1);
    work.wait();
}

} // namespace tav
