// Saving a pattern face (a stitched face of bench/support) of 16384 x 16384
// (and 12000 x 12000) pixels into the library as the editor does, timed
// against compressing the face's 8-bit bytes alone with the library's block
// compression (CompressStream): save_ratio, goal at most 2. Two faces: one
// as loaded from the library (the document still holds the loaded 8-bit
// bitmap) and one drawn on (the background at 32 bits, a pasted layer over
// it). Also the time FaceBitmap takes to compose the face (face_bitmap_ms),
// the time the save's packing takes (encode_ms: EncodeFaceBlob, the BMP
// file's rows streamed into the block compression on several cores, the
// library write excluded), and two copy rates over the 8-bit face's bytes:
// bmp_gb_per_s is WriteBmp, the whole BMP file made in memory, its rows
// copied bottom-up in bands on every core into a buffer whose pages the
// heap keeps mapped between runs (so it measures the machine's multi-core
// copy rate, not any part of the save, which never makes the whole file);
// memcpy_gb_per_s is one thread's memcpy of the same bytes into such a
// buffer, for scale. Best of the runs of each step, the steps alternated.
#include "core/app/face_save.h"
#include "core/base/parallel_work.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"
#include "core/library/face_blob.h"
#include "core/library/tdm.h"
#include "core/paint/face_bitmap.h"
#include "core/platform/paths.h"
#include "support/library_fixture.h"
#include "support/pictures.h"
#include "support/timing.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <vector>

namespace tav {
namespace {

using bench::Seconds;

// What the editor's save does with the document (on a thread of the pool
// there; here on the benchmark's).
int Save(TDM& db, int id, PatternDocument& doc) {
    const TDM::OwnConnection library = db.OpenSecondConnection();
    return SaveFace(doc, library.get(), id, false);
}

void BM_SaveFace(benchmark::State& state) {
    // Freed buffers stay in the heap: neither side of a ratio pays the
    // machine's page faults for its large buffers.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const bool drawn = state.range(1) != 0;
    const int side = int(state.range(0));
    const auto face = std::make_shared<const Bitmap>(bench::StitchedFace(side, side, 1));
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

    double save = 1e300, compress = 1e300, bmp = 1e300, compose = 1e300, encode = 1e300, copy = 1e300;
    std::vector<uint8_t> target(face->pixels.size());
    bool saved = true;
    for (auto _ : state) {
        {
            ByteBuffer s(face->pixels);
            compress = std::min(compress, 1000 * Seconds([&] { CompressStream(s); }));
        }
        save = std::min(save, 1000 * Seconds([&] {
            try {
                saved = Save(db, id, doc) == id && saved;
            } catch (const std::exception&) {
                saved = false;
            }
        }));
        compose = std::min(compose, 1000 * Seconds([&] { benchmark::DoNotOptimize(FaceBitmap(doc).get()); }));
        bmp = std::min(bmp, 1000 * Seconds([&] { benchmark::DoNotOptimize(WriteBmp(*face).data()); }));
        encode = std::min(encode, 1000 * Seconds([&] { benchmark::DoNotOptimize(EncodeFaceBlob(*face).size()); }));
        copy = std::min(copy, 1000 * Seconds([&] {
            std::memcpy(target.data(), face->pixels.data(), target.size());
            benchmark::DoNotOptimize(target.data());
        }));
    }
    if (!saved) state.SkipWithError("the face was not saved");
    state.counters["cores"] = WorkThreads();
    state.counters["compress_ms"] = compress;
    state.counters["save_ms"] = save;
    state.counters["save_ratio"] = save / compress;
    state.counters["face_bitmap_ms"] = compose;
    state.counters["bmp_gb_per_s"] = double(face->pixels.size()) / (bmp * 1e6);
    state.counters["encode_ms"] = encode;
    state.counters["memcpy_gb_per_s"] = double(face->pixels.size()) / (copy * 1e6);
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
