// Saving a pattern face of 16384 x 16384 (and 12000 x 12000) pixels into
// the library as the editor does, timed against compressing the face's
// 8-bit bytes alone with the library's block compression (CompressStream):
// save_ratio, goal at most 2. Two faces: one as loaded from the library
// (the document still holds the loaded 8-bit bitmap) and one drawn on (the
// background at 32 bits, a pasted layer over it). Also the BMP writer's
// throughput over the 8-bit face (bmp_gb_per_s) and the time FaceBitmap
// takes to compose the face (face_bitmap_ms). Best of the runs of each
// step, the steps alternated.
#include "core/base/parallel_work.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"
#include "core/library/tdm.h"
#include "core/paint/face_bitmap.h"
#include "core/platform/paths.h"
#include "support/library_fixture.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <malloc.h>

namespace tav {
namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A pattern face: a 97 x 61 motif of eight palette colours repeated, one
// pixel in 50 changed so that it is not a pure repeat.
std::shared_ptr<const Bitmap> Face(int side) {
    auto b = std::make_shared<Bitmap>(Bitmap::create(side, side, PixelFormat::pf8bit));
    uint32_t x = 99;
    auto next = [&] { return x = x * 1664525u + 1013904223u; };
    std::vector<uint8_t> motif(97 * 61);
    for (uint8_t& m : motif) m = uint8_t(10 + (next() >> 24) % 8);
    for (int y = 0; y < side; ++y) {
        uint8_t* row = b->row(y);
        for (int i = 0; i < side; ++i) row[i] = motif[size_t((y % 61) * 97 + i % 97)];
    }
    for (uint8_t& p : b->pixels)
        if ((next() >> 16) % 50 == 0) p = uint8_t(20 + (next() >> 24) % 8);
    return b;
}

// What the editor's save does with the document.
int Save(TDM& db, int id, PatternDocument& doc) {
    return db.SavePicture(-1, id, false, "", FaceBitmap(doc).get());
}

void BM_SaveFace(benchmark::State& state) {
    // Freed buffers stay in the heap: neither side of a ratio pays the
    // machine's page faults for its large buffers.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const bool drawn = state.range(1) != 0;
    const std::shared_ptr<const Bitmap> face = Face(int(state.range(0)));
    PatternDocument doc;
    doc.SetBitmap(face);
    if (drawn) {
        doc.EditStep([](const Raster32& r) { r.at(0, 0) = RasterPixel(GetPaletteColor(3)); });
        doc.AddLayer({Picture32::filled(500, 300, RasterPixel(GetPaletteColor(5))), 1000, 2000, {}});
    }
    test::TempDir dir;
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    const std::string path = dir.file("faces.mvd");
    test::CopyTemplateLibrary(path);
    TDM db;
    db.OpenProject(path);
    const Bitmap small = Bitmap::create(8, 8, PixelFormat::pf8bit);
    const int id = db.SavePicture(-1, -1, false, "face", &small);

    double save = 1e300, compress = 1e300, bmp = 1e300, compose = 1e300;
    bool saved = true;
    for (auto _ : state) {
        {
            ByteBuffer s(face->pixels);
            const auto t0 = Clock::now();
            CompressStream(s);
            compress = std::min(compress, Ms(Clock::now() - t0));
        }
        {
            const auto t0 = Clock::now();
            try {
                saved = Save(db, id, doc) == id && saved;
            } catch (const std::exception&) {
                saved = false;
            }
            save = std::min(save, Ms(Clock::now() - t0));
        }
        {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(FaceBitmap(doc).get());
            compose = std::min(compose, Ms(Clock::now() - t0));
        }
        {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(WriteBmp(*face).data());
            bmp = std::min(bmp, Ms(Clock::now() - t0));
        }
    }
    if (!saved) state.SkipWithError("the face was not saved");
    state.counters["cores"] = WorkThreads();
    state.counters["compress_ms"] = compress;
    state.counters["save_ms"] = save;
    state.counters["save_ratio"] = save / compress;
    state.counters["face_bitmap_ms"] = compose;
    state.counters["bmp_gb_per_s"] = double(face->pixels.size()) / (bmp * 1e6);
}
BENCHMARK(BM_SaveFace)
    ->ArgNames({"side", "drawn"})
    ->Args({12000, 0})
    ->Args({12000, 1})
    ->Args({16384, 0})
    ->Args({16384, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav

BENCHMARK_MAIN();
