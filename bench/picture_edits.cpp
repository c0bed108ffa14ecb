// Whole-picture edits of the pattern editor on a 4000 x 4000 picture, each a
// ratio against a plain memory pass measured in the same run (the best of
// several runs of each, taken in turn, so both meet the same moments of a
// busy machine):
// - inserting 100 columns (with enlarging, and without) against one memcpy
//   of the picture's pixels;
// - the colour statistics against one pass that reads every pixel;
// - entering the 3 x 3 repeat view against one copy of the tiled picture's
//   pixels.
#include "core/paint/pattern_document.h"
#include "core/paint/repeat_view.h"
#include "core/paint/rows_columns.h"
#include "core/paint/face_bitmap.h"
#include "core/paint/yarn_statistics.h"
#include "support/pictures.h"
#include "support/timing.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <tuple>

namespace tav {
namespace {

constexpr int kSide = 4000;

using bench::BestOfBoth;
using bench::PatternPicture;

void Report(benchmark::State& state, const char* name, std::pair<double, double> t) {
    state.counters[std::string(name) + "_ms"] = t.first * 1000;
    state.counters["plain_ms"] = t.second * 1000;
    state.counters["ratio"] = t.first / t.second;
}

void BM_InsertColumns(benchmark::State& state) {
    const bool enlarge = state.range(0) != 0;
    const Picture32 p = PatternPicture(kSide, kSide);
    const Picture32 copy = Picture32::filled(kSide, kSide, 0);
    const size_t bytes = size_t(kSide) * kSide * 4;
    for (auto _ : state) {
        Report(state, "insert", BestOfBoth(5, [&] {
            PictureResult r = InsertColumns(p.raster(), 1000, 100, enlarge);
            benchmark::DoNotOptimize(r.picture.raster().bits);
        }, [&] {
            std::memcpy(copy.raster().bits, p.raster().bits, bytes);
            benchmark::ClobberMemory();
        }));
    }
}
BENCHMARK(BM_InsertColumns)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_YarnStatistics(benchmark::State& state) {
    // The statistics page counts the face as stored: 8 bits on the palette.
    const Bitmap face = PictureFaceBitmap(PatternPicture(kSide, kSide).raster());
    for (auto _ : state) {
        Report(state, "statistics", BestOfBoth(5, [&] {
            const auto slices = YarnStatistics(CountColorNumbers(face), 0.5);
            benchmark::DoNotOptimize(slices.data());
        }, [&] {
            // One plain pass: every pixel read once.
            uint32_t sum = 0;
            for (int y = 0; y < face.height; ++y) {
                const uint8_t* row = face.row(y);
                for (int x = 0; x < face.width; ++x) sum += row[x];
            }
            benchmark::DoNotOptimize(sum);
        }));
    }
}
BENCHMARK(BM_YarnStatistics)->Iterations(1)->Unit(benchmark::kMillisecond);

// Entering the repeat view of a face against one copy of the face; the
// copies it keeps are counted per face pixel (the same whatever the tiling).
void BM_EnterRepeatView(benchmark::State& state) {
    const Picture32 face = PatternPicture(kSide, kSide);
    const Picture32 copy = Picture32::filled(kSide, kSide, 0);
    const size_t bytes = size_t(kSide) * kSide * 4;
    PatternDocument doc;
    doc.SetPicture(Picture32::copyOf(face.raster()));
    for (auto _ : state) {
        Report(state, "repeat", BestOfBoth(3, [&] {
            doc.EnterRepeatView(true, true);
            benchmark::DoNotOptimize(doc.Copies().width());
            doc.LeaveRepeatView();
        }, [&] {
            std::memcpy(copy.raster().bits, face.raster().bits, bytes);
            benchmark::ClobberMemory();
        }));
        for (auto [across, down, name] : {std::tuple{true, false, "copies_bytes_per_pixel_3x1"}, {true, true, "copies_bytes_per_pixel_3x3"}}) {
            doc.EnterRepeatView(across, down);
            state.counters[name] = double(doc.Copies().memoryBytes()) / (double(kSide) * kSide);
            doc.LeaveRepeatView();
        }
    }
}
BENCHMARK(BM_EnterRepeatView)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav

BENCHMARK_MAIN();
