// Exporting a jacquard file at the machine's limits: a 4080 x 4000 front
// with 8 fed yarn colours and a back face interleaved by pattern rows
// (模式1). Printed, each measured in the same run:
// - export_vs_zlib: the whole export against zlib alone compressing the
//   same pass-row bytes at level 6 (should stay at or under 1.5);
// - peak_vs_rows: the peak of memory allocated during the export against
//   the uncompressed pass-row bytes plus the faces (at or under 2);
// - read_vs_inflate: reading the section back (length checks, inflate,
//   CRC) against zlib's inflate of the same block alone (at or under 1.3).
#include "core/codec/compress.h"
#include "core/machine/jacquard_writer.h"
#include "core/machine/row_groups.h"
#include "core/pattern/pattern_stream.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <ctime>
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
void Uncount(void* p) {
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

// CPU seconds of this thread: the figures compare work done, so they hold
// on a busy machine too, where wall time also counts other programs.
double CpuNow() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A jacquard motif: 8 yarn colours in diagonal bands and blocks, with knit,
// tuck and float stitches scattered through it.
Bitmap Front() {
    Bitmap b = Bitmap::create(kWidth, kHeight, PixelFormat::pf24bit);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int c = 20 + ((x / 17 + y / 11 + (x * y / 900) % 3) % 8);
            if ((x + 3 * y) % 41 == 0) c = 9;
            if ((x * 7 + y) % 97 == 0) c = 1;
            if ((x + y * 5) % 89 == 0) c = 7;
            b.setPixel(x, y, GetPaletteColor(c));
        }
    return b;
}

Bitmap Back() {
    Bitmap b = Bitmap::create(kWidth, kHeight, PixelFormat::pf24bit);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) b.setPixel(x, y, GetPaletteColor(((x / 4 + y / 4) % 2) ? 12 : 9));
    return b;
}

void BM_ExportFourThousandSquare(benchmark::State& state) {
    Bitmap front = Front(), back = Back();
    ByteBuffer frontStream, backStream;
    BitmapToPatternStream(front, frontStream);
    BitmapToPatternStream(back, backStream);
    AssignRowGroups(frontStream, {}, true);
    AssignRowGroups(backStream, {}, false);
    TExportJob job;
    job.frontFace = &front;
    job.backFace = &back;
    job.frontStream = &frontStream;
    job.backStream = &backStream;
    job.settings = DefaultAreaSettings(frontStream, backStream, false);
    job.options.doubleFaced = true;
    job.options.doubleMode = 1;

    for (auto _ : state) {
        ByteBuffer file;
        const size_t before = g_live.load();
        g_peak = before;
        const double t0 = CpuNow();
        if (!WriteJacquardFile(job, file)) state.SkipWithError("export refused");
        const double exportS = CpuNow() - t0;
        const size_t peak = g_peak.load() - before;

        const TMvkHeader h = TMvkHeader::readFrom(file.data());
        const std::span<const uint8_t> block(file.data() + h.dataOffset, h.storedSize);
        const size_t rowBytes = size_t(h.rows) * (h.width + 16u);

        const double t1 = CpuNow();
        const std::optional<TMvkSection> read = ReadMvkSection(file.span(), MvkSide::Front);
        const double readS = CpuNow() - t1;
        if (!read) state.SkipWithError("read back failed");

        // zlib alone also needs a buffer for the rows it inflates; its
        // pages are first touched inside the timing, as the reader's are.
        const double t2 = CpuNow();
        std::unique_ptr<uint8_t[]> plain(new uint8_t[rowBytes]);
        uLongf plainLen = uLongf(rowBytes);
        uncompress(plain.get(), &plainLen, block.data() + 4, uLong(block.size() - 4));
        const double inflateS = CpuNow() - t2;

        std::vector<uint8_t> packed(compressBound(uLong(rowBytes)));
        const double t3 = CpuNow();
        uLongf packedLen = uLongf(packed.size());
        compress2(packed.data(), &packedLen, plain.get(), uLong(rowBytes), 6);
        const double zlibS = CpuNow() - t3;

        const double faces = double(front.pixels.size() + back.pixels.size());
        state.counters["pass_rows"] = h.rows;
        state.counters["row_MB"] = double(rowBytes) / 1e6;
        state.counters["export_s"] = exportS;
        state.counters["zlib6_s"] = zlibS;
        state.counters["export_vs_zlib"] = exportS / zlibS;
        state.counters["peak_MB"] = double(peak) / 1e6;
        state.counters["peak_vs_rows"] = double(peak) / (double(rowBytes) + faces);
        state.counters["read_s"] = readS;
        state.counters["inflate_s"] = inflateS;
        state.counters["read_vs_inflate"] = readS / inflateS;
    }
}
BENCHMARK(BM_ExportFourThousandSquare)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav

BENCHMARK_MAIN();
