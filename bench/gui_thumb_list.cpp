// Opening the thumbnail list "图形列表" of a library of 1,000 patterns: the
// time from the command until the first screen of thumbnails is listed and
// painted, against loading and decoding the front faces on that screen one
// after another (target: at most 2 times). Faces are 8-bit pattern-like
// pictures of 480 x 640 and of 1200 x 1600 pixels (ten different ones,
// repeated). The list runs in a 1280 x 800 window; rounds alternate the two
// measures and the best of each counts. Wall-clock time, since the list
// decodes on several cores.
#include "core/library/tdm.h"
#include "core/platform/paths.h"
#include "support/fake_frame.h"
#include "shell/thumb.h"
#include "support/timing.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace tav {
namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::SecondsSince;

// A knitting-pattern-like face: bands and motifs of a dozen palette colours
// with irregular single stitches, as designers draw them.
Bitmap PatternFace(int w, int h, int seed) {
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf8bit);
    uint32_t r = uint32_t(seed) * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = b.row(y);
        for (int x = 0; x < w; ++x) {
            r = r * 1664525u + 1013904223u;
            const int motif = ((x / 6 + y / 9 + seed) % 4) * 3 + ((x + y) / 23) % 3;
            row[x] = uint8_t((r >> 28) == 0 ? 9 : 20 + motif * 7);
        }
    }
    return b;
}

class Library {
public:
    Library(int w, int h) {
        fs::create_directories(dir_);
        path_ = (dir_ / ("thumbs_" + std::to_string(w) + ".mvd")).string();
        fs::copy_file(TemplateLibraryPath(), path_, fs::copy_options::overwrite_existing);
        if (!DM.OpenProject(path_)) throw std::runtime_error("cannot open the library");
        int first = -1;
        for (int i = 0; i < 10; ++i) {
            const Bitmap face = PatternFace(w, h, i);
            const int id = DM.SavePicture(-1, -1, false, "图形" + std::to_string(i), &face);
            if (first < 0) first = id;
        }
        // 990 more rows taking the ten faces in turn.
        if (!ExecSql("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                     "INSERT INTO picture (class_id, name, width, height, Deleted, image, bkImage) "
                     "SELECT -1, '图形' || i, width, height, 0, image, bkImage FROM n JOIN picture ON id = " +
                     std::to_string(first) + " + i % 10 ORDER BY i"))
            throw std::runtime_error("cannot fill the library");
        DM.CloseProject();
    }
    ~Library() { fs::remove_all(dir_); }
    const std::string& path() const { return path_; }

private:
    fs::path dir_ = fs::temp_directory_path() / ("tavrin_thumb_bench_" + std::to_string(::getpid()));
    std::string path_;
};

// The thumbnails whose cells lie at least partly in the view.
std::vector<int> OnScreen(TfrmThumb* w) {
    std::vector<int> ids;
    const QRect view = w->ImageEnMView1->viewport()->rect();
    for (int i = 0; i < w->Count(); ++i)
        if (w->ImageEnMView1->visualItemRect(w->ImageEnMView1->item(i)).intersects(view)) ids.push_back(w->Tag(i));
    return ids;
}

// Whether the list shows as many thumbnails as its view has room for.
bool ScreenFull(TfrmThumb* w) {
    if (w->Count() == 0) return false;
    const QRect view = w->ImageEnMView1->viewport()->rect();
    const QRect last = w->ImageEnMView1->visualItemRect(w->ImageEnMView1->item(w->Count() - 1));
    return last.bottom() >= view.bottom() || !w->IsBusy();
}

void BM_OpenThumbList(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    Library lib(width, height);
    if (!DM.OpenProject(lib.path())) state.SkipWithError("cannot open the library");
    test::FakeFrame frame(QSize(1280, 800));
    double openTime = 1e300, decodeTime = 1e300, fillTime = 1e300;
    size_t screen = 0;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            const Clock::time_point t0 = Clock::now();
            TfrmThumb* w = OpenThumbList(frame);
            while (!ScreenFull(w)) QApplication::processEvents();
            w->ImageEnMView1->viewport()->grab();
            openTime = std::min(openTime, SecondsSince(t0));
            const std::vector<int> ids = OnScreen(w);
            screen = ids.size();
            while (w->IsBusy()) QApplication::processEvents();
            fillTime = std::min(fillTime, SecondsSince(t0));
            if (w->Count() != 1000) state.SkipWithError("not every pattern listed");
            frame.MdiArea()->closeAllSubWindows();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            const Clock::time_point t1 = Clock::now();
            for (int id : ids) benchmark::DoNotOptimize(DM.GetFaceBitmap(id, false));
            decodeTime = std::min(decodeTime, SecondsSince(t1));
        }
    }
    state.counters["first_screen_ms"] = openTime * 1000;
    state.counters["decode_screen_ms"] = decodeTime * 1000;
    state.counters["ratio"] = openTime / decodeTime;
    state.counters["thumbnails_on_screen"] = double(screen);
    state.counters["whole_list_ms"] = fillTime * 1000;
    DM.CloseProject();
}
BENCHMARK(BM_OpenThumbList)->Args({480, 640})->Args({1200, 1600})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav
