// CompressStream of 64 MB against zlib's own compress2 at level 6 on one
// thread over the same bytes, wall time, the two alternated. Prints the
// ratio of the best times (ratio_to_compress2: at most 0.5 on 8 cores, as
// the block is compressed in pieces on every core), the ratio of the
// compressed sizes (size_to_compress2: within 1%), the number of cores and
// our throughput.
#include "core/base/parallel_work.h"
#include "core/codec/compress.h"
#include "support/timing.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <random>
#include <zlib.h>

namespace {

// Pattern-like content: runs of colour numbers with some noise, as faces
// and pass rows are.
std::vector<uint8_t> Content() {
    std::vector<uint8_t> v(size_t(64) << 20);
    std::mt19937 rng(3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (rng() % 16 == 0) ? uint8_t(rng()) : uint8_t((i / 37) % 23 + 1);
    return v;
}

void BM_CompressStream(benchmark::State& state) {
    static const std::vector<uint8_t> data = Content();
    std::vector<uint8_t> ref(compressBound(uLong(data.size())));
    // The best run of each side: on a busy machine the other runs measure
    // the machine, not the code.
    double ours = 1e300, theirs = 1e300;
    size_t ourSize = 0, theirSize = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        tav::ByteBuffer s(data); // the copy is not timed
        double ourTime = 0;
        // Alternate which one runs first, so neither gains from the other
        // warming the caches or the clock.
        for (int turn = 0; turn < 2; ++turn) {
            const auto t0 = tav::bench::Clock::now();
            if ((turn == 0) == oursFirst) {
                tav::CompressStream(s);
                ourTime = tav::bench::SecondsSince(t0);
                ours = std::min(ours, ourTime);
                ourSize = s.size() - 4;
            } else {
                uLongf len = uLongf(ref.size());
                compress2(ref.data(), &len, data.data(), uLong(data.size()), 6);
                theirs = std::min(theirs, tav::bench::SecondsSince(t0));
                theirSize = len;
            }
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(ourTime);
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["cores"] = tav::WorkThreads();
    state.counters["ratio_to_compress2"] = ours / theirs;
    state.counters["size_to_compress2"] = double(ourSize) / double(theirSize);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_CompressStream)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
