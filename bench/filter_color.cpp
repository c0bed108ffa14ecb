// The colour mapping of an imported photo against one plain pass over its
// pixels, both measured in the same run: a 4000 x 3000 (12-megapixel)
// 24-bit photo-like picture with hundreds of thousands of distinct colours
// is set to 8 bits (the halftone table), analysed and mapped (ReduceTo8Bit,
// AnalyzeColors, ApplyColorMap); the plain pass reads every pixel once and
// writes one byte for it (its grey level) on one thread. Prints both times
// (best of the runs) and their ratio (target: at most 3).
#include "core/codec/halftone.h"
#include "core/pattern/filter_color.h"
#include "support/pictures.h"
#include "support/timing.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

using tav::bench::Seconds;

void BM_ColorMappingOfAPhoto(benchmark::State& state) {
    static const tav::Bitmap photo = tav::bench::PhotoLike(kWidth, kHeight);
    static const size_t distinct = tav::bench::DistinctColors(photo);
    std::vector<uint8_t> grey(size_t(kWidth) * kHeight);
    double mapping = 1e9, plain = 1e9;
    size_t entries = 0;
    for (auto _ : state) {
        mapping = std::min(mapping, Seconds([&] {
                               tav::Bitmap b8 = tav::ReduceTo8Bit(tav::RowsOf(photo));
                               const std::vector<tav::TColorConv> list = tav::AnalyzeColors(b8, false);
                               tav::ApplyColorMap(b8, list);
                               entries = list.size();
                               benchmark::DoNotOptimize(b8.pixels.data());
                           }));
        plain = std::min(plain, Seconds([&] {
                             const uint8_t* p = photo.pixels.data();
                             for (size_t i = 0; i < grey.size(); ++i, p += 3) grey[i] = uint8_t((p[0] + p[1] + p[2]) / 3);
                             benchmark::DoNotOptimize(grey.data());
                         }));
    }
    state.counters["distinct_colours"] = double(distinct);
    state.counters["entries"] = double(entries);
    state.counters["mapping_ms"] = mapping * 1000;
    state.counters["plain_pass_ms"] = plain * 1000;
    state.counters["ratio"] = mapping / plain;
}
BENCHMARK(BM_ColorMappingOfAPhoto)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
