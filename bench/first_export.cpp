// The first exporter at the machine's limits: a 4080 x 4000 face decomposed
// in yarn-change mode and written as a layout-1 jacquard file (decomposition,
// CRC, compressed rows, thumbnail). Printed, measured in the same run:
// - export_vs_zlib: the whole export against zlib alone compressing the
//   same pass-row bytes at level 6 (should stay at or under 1.5), in wall
//   time (what the designer waits for);
// - export_vs_zlib_cpu: the same in CPU time of the whole process, which a
//   busy machine disturbs less.
#include "core/machine/mvk_layout1_writer.h"
#include "support/pictures.h"
#include "support/timing.h"

#include <benchmark/benchmark.h>
#include <vector>
#include <zlib.h>

namespace tav {
namespace {

constexpr int kWidth = 4080, kHeight = 4000;

using bench::Clock;
using bench::ProcessCpuNow;
using bench::SecondsSince;

// A jacquard motif of colour numbers with three yarn colours of their own
// in each band of 50 rows.
Bitmap Face() {
    Bitmap b = Bitmap::create(kWidth, kHeight, PixelFormat::pf8bit);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = b.row(y);
        const int band = (y / 50) % 4;
        for (int x = 0; x < kWidth; ++x) row[x] = uint8_t(bench::JacquardMotif(x, y, 20 + band * 3, 3));
    }
    return b;
}

void BM_FirstExportFourThousandSquare(benchmark::State& state) {
    const Bitmap face = Face();
    TFirstExportOptions o;
    o.yarnChange = true;
    TFirstExportJob job;
    job.front = &face;
    job.options = o;
    job.analysis = AnalyzeColors(face, nullptr);
    job.groups = CompleteGroups({}, kHeight);
    ReadGroupTable(MakeGroupGrid(face, job.groups, 0, true), true, job.tables[0]);

    for (auto _ : state) {
        ByteBuffer file;
        const Clock::time_point t0 = Clock::now();
        const double c0 = ProcessCpuNow();
        if (!WriteJacquardFile(job, file)) state.SkipWithError("export refused");
        const double exportS = SecondsSince(t0), exportCpu = ProcessCpuNow() - c0;

        const TFirstDecomposition d = DecomposePattern(job, face, true, false, false);
        std::vector<uint8_t> packed(compressBound(uLong(d.rows.size())));
        const Clock::time_point t1 = Clock::now();
        const double c1 = ProcessCpuNow();
        uLongf packedLen = uLongf(packed.size());
        compress2(packed.data(), &packedLen, d.rows.data(), uLong(d.rows.size()), 6);
        const double zlibS = SecondsSince(t1), zlibCpu = ProcessCpuNow() - c1;

        state.counters["pass_rows"] = d.count();
        state.counters["row_MB"] = double(d.rows.size()) / 1e6;
        state.counters["export_s"] = exportS;
        state.counters["zlib6_s"] = zlibS;
        state.counters["export_vs_zlib"] = exportS / zlibS;
        state.counters["export_vs_zlib_cpu"] = exportCpu / zlibCpu;
    }
}
BENCHMARK(BM_FirstExportFourThousandSquare)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav

BENCHMARK_MAIN();
