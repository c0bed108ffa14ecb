// The pattern library under load: a library of 10,000 patterns in 100
// classes for the look-ups that the library tree and unique names run
// (each should stay under 5 ms; "ms" is the time of one call), and storing
// and loading a 4080 x 4000 face. Storing is timed against zlib's compress2
// of the same BMP bytes on one thread (store_vs_compress2: at or under 0.5
// on 8 cores, printed beside the number of cores, as the face is compressed
// in pieces on every core); store_ratio and store_new_ratio show what the
// library adds to CompressStream of those bytes (the BMP file and the
// database's write to disk). Loading is timed against uncompressing the
// block alone (load_ratio, at or under 1.3).
#include "core/base/parallel_work.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"
#include "core/library/tdm.h"
#include "core/platform/paths.h"
#include "support/library_fixture.h"
#include "support/timing.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <malloc.h>
#include <cstdlib>
#include <sqlite3.h>
#include <stdexcept>
#include <zlib.h>

namespace tav {
namespace {

constexpr int kPatterns = 10000;
constexpr int kClasses = 100;
constexpr int kRecycled = 500;

using test::TempDir;

// The template library is built beside the program, in src/shell of the
// build tree.
void UseBuiltTemplate() { SetProgramDir(TAVRIN_PROGRAM_DIR); }

// The big library, made once: patterns named 新图形, 新图形1 .. 新图形9999
// (the worst case for a unique name), spread over 100 classes and the top
// level, 500 of them in the recycle bin, each with a small face blob.
class BigLibrary {
public:
    BigLibrary() {
        UseBuiltTemplate();
        path_ = dir_.file("big.mvd");
        test::CopyTemplateLibrary(path_);
        sqlite3* raw = nullptr;
        sqlite3_open(path_.c_str(), &raw);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* cls = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO class (parent_id, name) VALUES (?1, ?2)", -1, &cls, nullptr);
        for (int c = 0; c < kClasses; ++c) {
            // A third of the classes nest under the class before them.
            sqlite3_bind_int(cls, 1, c % 3 == 2 ? c : -1);
            const std::string name = "分类" + std::to_string(c);
            sqlite3_bind_text(cls, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(cls);
            sqlite3_reset(cls);
        }
        sqlite3_finalize(cls);
        std::vector<uint8_t> blob(2048);
        uint32_t x = 12345;
        for (uint8_t& b : blob) b = uint8_t(x = x * 1103515245u + 12345u);
        sqlite3_stmt* pic = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO picture (class_id, name, width, height, Deleted, image, bkImage) "
                           "VALUES (?1, ?2, 64, 64, ?3, ?4, ?4)",
                           -1, &pic, nullptr);
        for (int i = 0; i < kPatterns; ++i) {
            // Every 101st pattern lies at the top level, the rest in the classes.
            sqlite3_bind_int(pic, 1, i % 101 == 0 ? -1 : 1 + i % kClasses);
            const std::string name = i == 0 ? "新图形" : "新图形" + std::to_string(i);
            sqlite3_bind_text(pic, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(pic, 3, i % (kPatterns / kRecycled) == 1 ? 1 : 0);
            sqlite3_bind_blob(pic, 4, blob.data(), int(blob.size()), SQLITE_STATIC);
            sqlite3_step(pic);
            sqlite3_reset(pic);
        }
        sqlite3_finalize(pic);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        db_.OpenProject(path_);
    }
    TDM& db() { return db_; }

private:
    TempDir dir_;
    std::string path_;
    TDM db_;
};

BigLibrary& Big() {
    static BigLibrary lib;
    return lib;
}

template <class F>
void TimeCalls(benchmark::State& state, F call) {
    double total = 0;
    for (auto _ : state) {
        total += bench::Seconds([&] { benchmark::DoNotOptimize(call()); }) * 1000;
    }
    state.counters["ms"] = total / double(state.iterations());
}

void BM_MakeUniqueName(benchmark::State& state) {
    TimeCalls(state, [] { return Big().db().MakeUniqueName("新图形"); });
}
void BM_TopLevelClasses(benchmark::State& state) {
    TimeCalls(state, [] { return Big().db().ListClasses(-1).size(); });
}
void BM_TopLevelPatterns(benchmark::State& state) {
    TimeCalls(state, [] { return Big().db().ListPictures(-1).size(); });
}
void BM_ClassChildren(benchmark::State& state) {
    TimeCalls(state, [] {
        TDM& db = Big().db();
        return db.ListClasses(50).size() + db.ListPictures(50).size();
    });
}
void BM_RecycleBin(benchmark::State& state) {
    TimeCalls(state, [] { return Big().db().ListRecycleBin().size(); });
}
BENCHMARK(BM_MakeUniqueName);
BENCHMARK(BM_TopLevelClasses);
BENCHMARK(BM_TopLevelPatterns);
BENCHMARK(BM_ClassChildren);
BENCHMARK(BM_RecycleBin);

// A 4080 x 4000 pattern face: a 97 x 61 motif of eight colours repeated,
// with one pixel in 50 changed so that it is not a pure repeat.
Bitmap LargeFace() {
    Bitmap b = Bitmap::create(4080, 4000, PixelFormat::pf8bit);
    uint32_t x = 99;
    auto next = [&] { return x = x * 1664525u + 1013904223u; };
    std::vector<uint8_t> motif(97 * 61);
    for (uint8_t& m : motif) m = uint8_t(10 + (next() >> 24) % 8);
    for (int y = 0; y < b.height; ++y) {
        uint8_t* row = b.row(y);
        for (int i = 0; i < b.width; ++i) row[i] = motif[size_t((y % 61) * 97 + i % 97)];
    }
    for (uint8_t& p : b.pixels)
        if ((next() >> 16) % 50 == 0) p = uint8_t(20 + (next() >> 24) % 8);
    return b;
}

void BM_StoreAndLoadFace(benchmark::State& state) {
    // Keep freed buffers in the heap instead of handing them back to the
    // system, so that neither side of a ratio pays the machine's page
    // faults for its 16 MB buffers and the ratios compare the work done.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const Bitmap face = LargeFace();
    const std::vector<uint8_t> bmp = WriteBmp(face);
    TempDir dir;
    UseBuiltTemplate();
    const std::string path = dir.file("face.mvd");
    test::CopyTemplateLibrary(path);
    TDM db;
    db.OpenProject(path);
    const int id = db.SavePicture(-1, -1, false, "face", &face);
    // The best of the runs of each step: on a busy machine the other runs
    // measure the machine, not the code.
    const double none = 1e300;
    double compress = none, compress2Ms = none, decompress = none, storeNew = none, storeOld = none, load = none;
    auto time = [](double& best, auto step) {
        best = std::min(best, bench::Seconds(step) * 1000);
    };
    std::vector<uint8_t> packed(compressBound(uLong(bmp.size())));
    bool storeFirst = true;
    for (auto _ : state) {
        // zlib alone on one thread and the library's store, alternated so
        // that neither gains from the other warming the caches or the clock.
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == storeFirst) {
                time(storeOld, [&] { benchmark::DoNotOptimize(db.SavePicture(-1, id, false, "", &face)); });
            } else {
                time(compress2Ms, [&] {
                    uLongf len = uLongf(packed.size());
                    compress2(packed.data(), &len, bmp.data(), uLong(bmp.size()), 6);
                });
            }
        }
        storeFirst = !storeFirst;
        // Each step starts with the results of the step before freed, so
        // the packing alone and the library's way meet the same memory.
        std::vector<uint8_t> block;
        {
            ByteBuffer s(bmp);
            time(compress, [&] { CompressStream(s); });
            block = s.bytes();
        }
        time(storeNew, [&] { benchmark::DoNotOptimize(db.SavePicture(-1, -1, false, "new", &face)); });
        time(decompress, [&] { benchmark::DoNotOptimize(DecompressBlock(block)); });
        {
            Bitmap loaded;
            time(load, [&] { db.LoadFace(id, false, loaded); });
        }
    }
    state.counters["cores"] = WorkThreads();
    state.counters["compress2_ms"] = compress2Ms;
    state.counters["store_vs_compress2"] = storeOld / compress2Ms;
    state.counters["compress_ms"] = compress;
    state.counters["store_new_ratio"] = storeNew / compress;
    state.counters["store_ratio"] = storeOld / compress;
    state.counters["decompress_ms"] = decompress;
    state.counters["load_ratio"] = load / decompress;
}
BENCHMARK(BM_StoreAndLoadFace)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav

BENCHMARK_MAIN();
