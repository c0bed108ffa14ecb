#pragma once
// Runs a thumbnail fill to its end as a window does, without one: starts
// its decoders and takes what they make, n at a time, waiting for them
// between takes. The entries come in the order they were made.

#include "core/app/thumb_list.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace tav::test {

inline std::vector<ThumbEntry> TakeWholeFill(ThumbFill& fill, size_t n, std::vector<size_t>* leftOut = nullptr,
                                             int threads = WorkThreads()) {
    // A decoder may still be calling ready when the last thumbnail has been
    // taken: what it uses lives as long as the fill's decoders.
    struct Wake {
        std::mutex m;
        std::condition_variable cv;
        bool ready = false;
    };
    const auto wake = std::make_shared<Wake>();
    fill.Start([wake] {
        {
            const std::lock_guard<std::mutex> l(wake->m);
            wake->ready = true;
        }
        wake->cv.notify_all();
    }, threads);
    std::vector<ThumbEntry> out;
    while (!fill.done()) {
        {
            std::unique_lock<std::mutex> l(wake->m);
            wake->cv.wait(l, [&] { return wake->ready; });
            wake->ready = false;
        }
        // A full batch may leave more waiting, which calls for no new wake.
        for (bool full = true; full && !fill.done();) {
            std::vector<ThumbEntry> got = fill.Take(n, leftOut);
            full = got.size() == n;
            for (ThumbEntry& e : got) out.push_back(std::move(e));
        }
    }
    return out;
}

} // namespace tav::test
