// StreamCrc16 over 64 MB. Prints bytes per second (bytes_per_second).
#include "core/codec/crc16.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void BM_StreamCrc16(benchmark::State& state) {
    std::vector<uint8_t> data(size_t(64) << 20);
    std::mt19937 rng(1);
    for (auto& b : data) b = uint8_t(rng());
    tav::ByteBuffer s(std::move(data));
    for (auto _ : state) benchmark::DoNotOptimize(tav::StreamCrc16(s));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}
BENCHMARK(BM_StreamCrc16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
