// Exporting a jacquard file at the machine's limits: a 4080 x 4000 front
// with 8 fed yarn colours and a back face interleaved by pattern rows
// (模式1). Printed, each measured in the same run (wall time, the two sides
// of a ratio alternated, the best of several rounds), with the number of
// cores the machine gives the program:
// - export_vs_zlib: the whole export against zlib alone compressing the
//   same pass-row bytes at level 6 on one thread (at or under 0.35 on 8
//   cores: the rows are compressed in pieces on every core while the next
//   are made);
// - size_vs_zlib: the section's compressed size against that single zlib
//   run's (within 1%);
// - peak_vs_rows: the peak of memory allocated during the export against
//   the uncompressed pass-row bytes plus the faces (under 0.19);
// - read_vs_inflate: reading the section back (length checks, inflate,
//   CRC) against zlib's inflate of the same block alone (at or under 1.3).
#include "core/base/parallel_work.h"
#include "core/codec/compress.h"
#include "core/machine/export_source.h"
#include "support/export_jobs.h"
#include "support/pictures.h"
#include "support/timing.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>
#include <zlib.h>

// A counting allocator: every allocation of the program goes through it, so
// the peak of live bytes during the export is known exactly.
namespace {
std::atomic<size_t> g_live{0}, g_peak{0};

void* Count(void* p) {
    if (!p) throw std::bad_alloc();
    const size_t now = g_live += malloc_usable_size(p);
    size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
    return p;
}
// Kept out of line: inlined into a delete, its free() of memory that came
// from operator new is what the compiler warns of as a mismatch.
[[gnu::noinline]] void Uncount(void* p) {
    if (p) g_live -= malloc_usable_size(p);
    std::free(p);
}
} // namespace

void* operator new(size_t n) { return Count(std::malloc(n ? n : 1)); }
void* operator new[](size_t n) { return Count(std::malloc(n ? n : 1)); }
void operator delete(void* p) noexcept { Uncount(p); }
void operator delete[](void* p) noexcept { Uncount(p); }
void operator delete(void* p, size_t) noexcept { Uncount(p); }
void operator delete[](void* p, size_t) noexcept { Uncount(p); }

namespace tav {
namespace {

constexpr int kWidth = 4080, kHeight = 4000;

using bench::Clock;
using bench::SecondsSince;

// A jacquard motif of 8 yarn colours.
Bitmap Front() {
    Bitmap b = Bitmap::create(kWidth, kHeight, PixelFormat::pf24bit);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) b.setPixel(x, y, GetPaletteColor(bench::JacquardMotif(x, y, 20, 8)));
    return b;
}

Bitmap Back() {
    Bitmap b = Bitmap::create(kWidth, kHeight, PixelFormat::pf24bit);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) b.setPixel(x, y, GetPaletteColor(((x / 4 + y / 4) % 2) ? 12 : 9));
    return b;
}

void BM_ExportFourThousandSquare(benchmark::State& state) {
    const TExportSource source = MakeExportSource("bench", Front(), Back());
    TExportOptions options;
    options.doubleFaced = true;
    options.doubleMode = 1;
    const TExportJob job = test::MakeDefaultExportJob(source, options);

    // The best of the rounds of each side: on a busy machine the other
    // rounds measure the machine, not the code.
    double exportS = 1e300, zlibS = 1e300, readS = 1e300, inflateS = 1e300;
    size_t peak = 0, rowBytes = 0, stored = 0, zlibSize = 0;
    int rows = 0;
    std::unique_ptr<uint8_t[]> plain;
    std::vector<uint8_t> packed;
    bool exportFirst = true;
    for (auto _ : state) {
        ByteBuffer file;
        auto exportOnce = [&] {
            const size_t before = g_live.load();
            g_peak = before;
            const Clock::time_point t0 = Clock::now();
            if (!WriteJacquardFile(job, file)) state.SkipWithError("export refused");
            exportS = std::min(exportS, SecondsSince(t0));
            peak = std::max(peak, g_peak.load() - before);
        };
        // zlib alone on one thread, over the pass-row bytes of the first
        // export.
        auto zlibOnce = [&] {
            if (!plain) return;
            const Clock::time_point t0 = Clock::now();
            uLongf packedLen = uLongf(packed.size());
            compress2(packed.data(), &packedLen, plain.get(), uLong(rowBytes), 6);
            zlibS = std::min(zlibS, SecondsSince(t0));
            zlibSize = packedLen;
        };
        if (exportFirst) {
            exportOnce();
            zlibOnce();
        } else {
            zlibOnce();
            exportOnce();
        }
        exportFirst = !exportFirst;

        const TMvkHeader h = TMvkHeader::readFrom(file.data());
        const std::span<const uint8_t> block(file.data() + h.dataOffset, h.storedSize);
        rows = h.rows;
        rowBytes = size_t(h.rows) * (h.width + 16u);
        stored = block.size() - 4;

        const Clock::time_point t1 = Clock::now();
        const std::optional<TMvkSection> read = ReadMvkSection(file.span(), MvkSide::Front);
        readS = std::min(readS, SecondsSince(t1));
        if (!read) state.SkipWithError("read back failed");

        // zlib alone also needs a buffer for the rows it inflates; its
        // pages are first touched inside the timing, as the reader's are.
        const Clock::time_point t2 = Clock::now();
        std::unique_ptr<uint8_t[]> inflated(new uint8_t[rowBytes]);
        uLongf plainLen = uLongf(rowBytes);
        uncompress(inflated.get(), &plainLen, block.data() + 4, uLong(block.size() - 4));
        inflateS = std::min(inflateS, SecondsSince(t2));
        if (!plain) {
            plain = std::move(inflated);
            packed.resize(compressBound(uLong(rowBytes)));
            zlibOnce();
        }
    }
    const double faces = double(source.front.pixels.size() + source.back->pixels.size());
    state.counters["cores"] = WorkThreads();
    state.counters["pass_rows"] = rows;
    state.counters["row_MB"] = double(rowBytes) / 1e6;
    state.counters["export_s"] = exportS;
    state.counters["zlib6_s"] = zlibS;
    state.counters["export_vs_zlib"] = exportS / zlibS;
    state.counters["size_vs_zlib"] = double(stored) / double(zlibSize);
    state.counters["peak_MB"] = double(peak) / 1e6;
    state.counters["peak_vs_rows"] = double(peak) / (double(rowBytes) + faces);
    state.counters["read_s"] = readS;
    state.counters["inflate_s"] = inflateS;
    state.counters["read_vs_inflate"] = readS / inflateS;
}
BENCHMARK(BM_ExportFourThousandSquare)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav

BENCHMARK_MAIN();
