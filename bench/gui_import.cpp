// Importing a 4000 x 4000 PNG photo into a new pattern (TfrmMain::
// ImportPicture: reading the file, decoding, setting it to 8 bits, the
// colour analysis, the dialog "颜色处理" confirmed by the benchmark, the
// apply and storing the face in the library) against Qt's decoding of the
// same file alone, both measured in the same run, alternated, best of each.
// Prints both times and their ratio (target: at most 3).
#include "core/library/tdm.h"
#include "editor/bitmap_image.h"
#include "shell/filter_color.h"
#include "shell/main.h"
#include "support/library_fixture.h"
#include "support/pictures.h"
#include "support/timing.h"

#include <QApplication>
#include <QImageReader>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace tav {
namespace {

constexpr int kSide = 4000;

struct Setup {
    // The main window keeps its settings and data in the benchmark's own folders.
    test::UseTempXdg xdg;
    test::TempDir dir;
    std::string library = dir.file("import.mvd");
    QString png = QString::fromStdString(dir.file("photo.png"));
    Setup() {
        test::LibraryMaker{library};
        const QImage img = BitmapToImage(bench::PhotoLike(kSide, kSide));
        img.save(png, "PNG");
    }
};

using bench::Seconds;

// Confirms the next colour-mapping dialog as soon as it shows.
void ConfirmMapping() {
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<TfrmFilterColor*>(QApplication::activeModalWidget())) {
            d->btOk->click();
            return;
        }
        ConfirmMapping();
    });
}

void BM_ImportPngAsNewPattern(benchmark::State& state) {
    static Setup setup;
    TfrmMain w;
    if (!w.OpenProject(QString::fromStdString(setup.library))) {
        state.SkipWithError("library not opened");
        return;
    }
    double import = 1e9, decode = 1e9;
    for (auto _ : state) {
        decode = std::min(decode, Seconds([&] {
                              const QImage img = QImageReader(setup.png).read();
                              benchmark::DoNotOptimize(img.constBits());
                          }));
        ConfirmMapping();
        int id = -1;
        import = std::min(import, Seconds([&] { id = w.ImportPicture(setup.png); }));
        if (id == -1) state.SkipWithError("not imported");
    }
    state.counters["import_ms"] = import * 1000;
    state.counters["qt_decode_ms"] = decode * 1000;
    state.counters["ratio"] = import / decode;
    DM.CloseProject();
}
BENCHMARK(BM_ImportPngAsNewPattern)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav
