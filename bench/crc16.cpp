// Crc16Update over 64 MB. Prints bytes per second (bytes_per_second).
#include "core/codec/crc16.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

void BM_Crc16Update(benchmark::State& state) {
    std::vector<uint8_t> data(size_t(64) << 20);
    std::mt19937 rng(1);
    // The buffer is filled once, outside the timed loop, from a fixed seed, so every run measures
    // only the checksum over the same bytes.
    for (auto& b : data) b = uint8_t(rng());
    // DoNotOptimize keeps the result, so the call cannot be dropped as unused.
    for (auto _ : state) benchmark::DoNotOptimize(tav::Crc16Update(data.data(), long(data.size()), 0));
    // Each iteration counts 64 << 20 = 67,108,864 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Crc16Update)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
