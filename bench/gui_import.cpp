// Importing a 4000 x 4000 PNG photo into a new pattern (TfrmMain::
// ImportPicture: reading the file, decoding, setting it to 8 bits, the
// colour analysis, the dialog "颜色处理" confirmed by the benchmark, the
// apply and storing the face in the library) against Qt's decoding of the
// same file alone, both measured in the same run, alternated, best of each.
// Prints both times and their ratio (target: at most 3), and the longest
// stretch the window's thread spent away from its event loop from 确定 to
// the pattern stored and opened (after_ok_window_busy_ms, the worst round;
// goal under 100 ms: the store runs on the pool).
//
// Importing a 16384 x 16384 1-bit PNG of a few kilobytes the same way:
// the time to the confirmed mapping and stored face, and the peak of
// resident memory it adds against one 32-bit copy of the picture (1 GiB).
#include "core/library/tdm.h"
#include "editor/bitmap_image.h"
#include "shell/filter_color.h"
#include "shell/import_commands.h"
#include "shell/library_commands.h"
#include "shell/main.h"
#include "support/library_fixture.h"
#include "support/loop_watch.h"
#include "support/memory.h"
#include "support/pictures.h"
#include "support/timing.h"

#include <QApplication>
#include <QImageReader>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <functional>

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

// Confirms the next colour-mapping dialog as soon as it shows; confirming,
// when given, runs just before 确定 is pressed.
void ConfirmMapping(const std::function<void()>& confirming = {}) {
    QTimer::singleShot(0, [confirming] {
        if (auto* d = qobject_cast<TfrmFilterColor*>(QApplication::activeModalWidget())) {
            if (confirming) confirming();
            d->findChild<QPushButton*>("btOk")->click();
            return;
        }
        ConfirmMapping(confirming);
    });
}

void BM_ImportPngAsNewPattern(benchmark::State& state) {
    static Setup setup;
    TfrmMain w;
    if (!w.Library().OpenProject(QString::fromStdString(setup.library))) {
        state.SkipWithError("library not opened");
        return;
    }
    double import = 1e9, decode = 1e9, afterOk = 0;
    for (auto _ : state) {
        decode = std::min(decode, Seconds([&] {
                              const QImage img = QImageReader(setup.png).read();
                              benchmark::DoNotOptimize(img.constBits());
                          }));
        bench::LoopWatch watch;
        ConfirmMapping([&] { watch.Reset(); });
        int id = -1;
        import = std::min(import, Seconds([&] { id = w.Imports().ImportPicture(setup.png); }));
        afterOk = std::max(afterOk, watch.LongestSeconds());
        if (id == -1) state.SkipWithError("not imported");
    }
    state.counters["import_ms"] = import * 1000;
    state.counters["after_ok_window_busy_ms"] = afterOk * 1000;
    state.counters["qt_decode_ms"] = decode * 1000;
    state.counters["ratio"] = import / decode;
    DM.CloseProject();
}
BENCHMARK(BM_ImportPngAsNewPattern)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ImportLargeOneBitPng(benchmark::State& state) {
    static Setup setup;
    constexpr int kLarge = 16384;
    const QString png = QString::fromStdString(setup.dir.file("large.png"));
    {
        // Stripes of black and white, stored as 1 bit a pixel.
        QImage img(kLarge, kLarge, QImage::Format_Mono);
        img.setColor(0, qRgb(0, 0, 0));
        img.setColor(1, qRgb(255, 255, 255));
        for (int y = 0; y < kLarge; ++y) std::memset(img.scanLine(y), (y / 64) % 2 ? 0xF0 : 0x0F, size_t(kLarge / 8));
        img.save(png, "PNG");
    }
    TfrmMain w;
    if (!w.Library().OpenProject(QString::fromStdString(setup.library))) {
        state.SkipWithError("library not opened");
        return;
    }
    double import = 1e9;
    size_t added = 0;
    for (auto _ : state) {
        ConfirmMapping();
        int id = -1;
        bench::ResetPeakMemory();
        const size_t before = bench::StatusBytes("VmRSS:");
        import = std::min(import, Seconds([&] { id = w.Imports().ImportPicture(png); }));
        added = std::max(added, bench::StatusBytes("VmHWM:") - before);
        if (id == -1) state.SkipWithError("not imported");
    }
    state.counters["import_ms"] = import * 1000;
    state.counters["peak_added_mb"] = double(added >> 20);
    state.counters["peak_per_32bit_copy"] = double(added) / (double(kLarge) * kLarge * 4);
    DM.CloseProject();
}
BENCHMARK(BM_ImportLargeOneBitPng)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav
