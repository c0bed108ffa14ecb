// CompressStream of 64 MB against zlib's own compress2 at level 6 on the
// same bytes. Prints the ratio of the two times (ratio_to_compress2; the
// target is at most 1.1) and our throughput.
#include "core/codec/compress.h"

#include <benchmark/benchmark.h>
#include <chrono>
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

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_CompressStream(benchmark::State& state) {
    static const std::vector<uint8_t> data = Content();
    std::vector<uint8_t> ref(compressBound(uLong(data.size())));
    double ours = 0, theirs = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        tav::ByteBuffer s(data); // the copy is not timed
        double ourTime = 0;
        // Alternate which one runs first, so neither gains from the other
        // warming the caches or the clock.
        for (int turn = 0; turn < 2; ++turn) {
            const auto t0 = std::chrono::steady_clock::now();
            if ((turn == 0) == oursFirst) {
                tav::CompressStream(s);
                ourTime = Seconds(std::chrono::steady_clock::now() - t0);
                ours += ourTime;
            } else {
                uLongf len = uLongf(ref.size());
                compress2(ref.data(), &len, data.data(), uLong(data.size()), 6);
                theirs += Seconds(std::chrono::steady_clock::now() - t0);
            }
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(ourTime);
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["ratio_to_compress2"] = ours / theirs;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_CompressStream)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

BENCHMARK_MAIN();
