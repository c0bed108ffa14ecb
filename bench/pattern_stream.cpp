// BitmapToPatternStream on a 4080 x 4000 face: drawn in palette colours,
// and photo-like 24-bit content with well over 100,000 distinct colours.
// Prints pixels per second (pixels_per_s).
#include "core/pattern/pattern_stream.h"

#include <benchmark/benchmark.h>
#include <random>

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

tav::Bitmap PhotoLike() {
    tav::Bitmap b = tav::Bitmap::create(kWidth, kHeight, tav::PixelFormat::pf24bit);
    std::mt19937 rng(42);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* p = b.row(y);
        for (int x = 0; x < kWidth; ++x) {
            // Smooth light and shade with sensor-like noise of a few levels.
            const int noise = int(rng() % 7) - 3;
            const int r = 40 + x * 180 / kWidth + noise;
            const int g = 30 + y * 190 / kHeight + (noise >> 1);
            const int bl = 90 + ((x / 16 + y / 16) % 64) + noise;
            p[3 * x] = uint8_t(bl);
            p[3 * x + 1] = uint8_t(g);
            p[3 * x + 2] = uint8_t(r);
        }
    }
    return b;
}

size_t DistinctColours(const tav::Bitmap& b) {
    std::vector<bool> seen(size_t(1) << 24);
    size_t n = 0;
    for (size_t i = 0; i < b.pixels.size(); i += 3) {
        const size_t c = b.pixels[i] | (size_t(b.pixels[i + 1]) << 8) | (size_t(b.pixels[i + 2]) << 16);
        if (!seen[c]) {
            seen[c] = true;
            ++n;
        }
    }
    return n;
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
    static tav::Bitmap b = PhotoLike();
    static const size_t distinct = DistinctColours(b);
    Run(state, b);
    state.counters["distinct_colours"] = double(distinct);
}
BENCHMARK(BM_PhotoLike)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
