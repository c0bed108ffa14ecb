// BitmapToPatternStream on a 4080 x 4000 face: drawn in palette colours,
// and photo-like 24-bit content with well over 100,000 distinct colours.
// Prints pixels per second (pixels_per_s).
#include "core/pattern/pattern_stream.h"
#include "support/pictures.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 4080, kHeight = 4000;

tav::Bitmap PaletteDrawing() {
    tav::Bitmap b = tav::Bitmap::create(kWidth, kHeight, tav::PixelFormat::pf24bit);
    // Bands and blocks of up to 200 colour numbers, like a jacquard design.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int n = ((x / 7) * 31 + (y / 5) * 17 + ((x ^ y) & 8)) % 200;
            b.setPixel(x, y, tav::PaletteColors[size_t(n)]);
        }
    return b;
}

void Run(benchmark::State& state, tav::Bitmap& b) {
    tav::ByteBuffer s;
    for (auto _ : state) {
        tav::BitmapToPatternStream(b, s);
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["pixels_per_s"] =
        benchmark::Counter(double(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PaletteDrawing(benchmark::State& state) {
    static tav::Bitmap b = PaletteDrawing();
    Run(state, b);
}
BENCHMARK(BM_PaletteDrawing)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PhotoLike(benchmark::State& state) {
    static tav::Bitmap b = tav::bench::PhotoLike(kWidth, kHeight);
    static const size_t distinct = tav::bench::DistinctColors(b);
    Run(state, b);
    state.counters["distinct_colours"] = double(distinct);
}
BENCHMARK(BM_PhotoLike)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
