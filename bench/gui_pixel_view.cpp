// Pixel view and editor figures, each a ratio measured in the same run:
// repainting a 1920x1080 viewport over an 8000x8000 picture after a change
// (the visible area sampled again from the picture, grid included) against
// a plain drawImage of a prepared 1920x1080 image, at 10%, 100% and 800%
// (target: within 2), beside a repaint with nothing changed; a
// flood fill of 4000x4000 against
// one plain pass over its pixels; opening a 4080x4000 face into an editor
// against loading the face alone; and the memory of 50 undo points of a
// 4000x4000 picture; the repeat view 3 x 3 of a 4000x4000 picture: its
// repaint (the same target); entering the repeat view of a 4000x4000 and
// of a 16384x16384 face: its time and the memory it adds against one plain
// copy of the tiled picture (target: at most 3).
#include "support/memory.h"
#include "core/library/tdm.h"
#include "core/paint/flood_fill.h"
#include "core/paint/picture_bitmap.h"
#include "core/paint/undo_history.h"
#include "core/platform/paths.h"
#include "editor/bitmap_image.h"
#include "editor/edit_graph.h"
#include "editor/pixel_view.h"
#include "support/fake_frame.h"
#include "support/library_fixture.h"
#include "support/pictures.h"
#include "support/timing.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace tav {
namespace {

using bench::Clock;
using bench::PatternFace;
using bench::PatternPicture;
using bench::Seconds;
using bench::SecondsSince;

// Times repainting view (1920x1080, scrolled to (1000, 1000)) at zoom after
// a change against a plain drawImage of a prepared image of its viewport's
// size, and sets the counters.
void MeasureRepaint(benchmark::State& state, PatternDocument& doc, double zoom) {
    PixelView view;
    view.setDocument(&doc);
    view.resize(1920, 1080);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.show();
    QApplication::processEvents();
    view.setGridVisible(true);
    view.setZoom(zoom);
    view.setScrollOffset({1000, 1000});
    QImage target(view.viewport()->size(), QImage::Format_RGB32);
    const Picture32 preparedPicture = PatternPicture(target.width(), target.height());
    const QImage prepared = RasterImage(preparedPicture.raster());
    view.viewport()->render(&target);
    // Rounds alternate the three, so that each meets the same moments of a
    // busy machine; the best of each counts (the others measure the machine).
    double unchangedTime = 1e300, plainTime = 1e300, resampleTime = 1e300;
    for (auto _ : state) {
        for (int round = 0; round < 20; ++round) {
            unchangedTime = std::min(unchangedTime, Seconds([&] { view.viewport()->render(&target); }));
            // After a change (a stroke over the whole view, undo, a paste)
            // the visible area is sampled again from the picture.
            resampleTime = std::min(resampleTime, Seconds([&] {
                doc.Changed({0, 0, doc.Width(), doc.Height()});
                view.viewport()->render(&target);
            }));
            plainTime = std::min(plainTime, Seconds([&] {
                QPainter p(&target);
                p.drawImage(0, 0, prepared);
            }));
        }
    }
    state.counters["resample_ms"] = resampleTime * 1000;
    state.counters["plain_ms"] = plainTime * 1000;
    state.counters["ratio"] = resampleTime / plainTime;
    state.counters["unchanged_ms"] = unchangedTime * 1000;
    state.counters["unchanged_ratio"] = unchangedTime / plainTime;
}

void BM_RepaintViewport(benchmark::State& state) {
    PatternDocument doc;
    doc.SetPicture(PatternPicture(8000, 8000));
    MeasureRepaint(state, doc, double(state.range(0)));
}
BENCHMARK(BM_RepaintViewport)->Arg(10)->Arg(100)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond);

// The repeat view 3 x 3 of a 4000x4000 picture (a 12000x12000 tiled
// picture) repaints as any picture does: the same target of 2.
void BM_RepaintRepeatView(benchmark::State& state) {
    PatternDocument doc;
    doc.SetPicture(PatternPicture(4000, 4000));
    if (!doc.EnterRepeatView(true, true).empty()) state.SkipWithError("repeat view refused");
    MeasureRepaint(state, doc, double(state.range(0)));
}
BENCHMARK(BM_RepaintRepeatView)->Arg(10)->Arg(100)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond);

using bench::ResetPeakMemory;
using bench::StatusBytes;

// Entering the repeat view 3 x 3 from a face open in an editor, as the key
// X does, on the face just opened and once a stroke was drawn on it (the
// face is then held as pixels, not as the stored bitmap): the peak of
// resident memory it adds against one plain copy of the tiled picture's
// pixels (target: at most 3), and its time against that copy. The tiled
// picture as one picture is within the pattern limits up to a face of a
// third of the largest side; for larger faces the copy is of the face's
// pixels instead. A 4000x4000 face of bands and blocks, and the largest
// face (16384x16384) with dithered areas. Also entering the drawn face and
// at once drawing in its centre tile (drawn_enter_and_edit_ms): the copies
// round the face keep apart what the first change changes. Goal: entering
// and the first change together under 0.3 s at 16384x16384.
void BM_EnterRepeatView(benchmark::State& state) {
    const int side = int(state.range(0));
    test::LibraryFixture lib;
    const int id = lib.AddPattern("bench", side > 4000 ? bench::DitheredFace(side) : PatternFace(side, side));
    test::FakeFrame frame;
    frame.MdiArea()->window()->resize(1280, 900);
    auto b = std::make_shared<Bitmap>();
    DM.LoadFace(id, false, *b);
    TfrmEditGraph* ed = OpenPatternEditor(&frame, id, 0, b, false);
    b.reset();
    QApplication::processEvents();
    const int copySide = 3 * side <= kMaxPatternSide ? 3 * side : side;
    const size_t copyBytes = size_t(copySide) * size_t(copySide) * sizeof(uint32_t);
    double enterTime = 1e300, drawnEnterTime = 1e300, drawnEditTime = 1e300, copyTime = 1e300;
    size_t added = 0;
    const auto toggle = [&] {
        ed->Execute(EditCommand::RepeatAll);
        QApplication::processEvents();
    };
    const auto enter = [&](double& best) {
        for (int i = 0; i < 3; ++i) {
            ResetPeakMemory();
            const size_t before = StatusBytes("VmRSS:");
            best = std::min(best, Seconds(toggle));
            added = std::max(added, StatusBytes("VmHWM:") - before);
            toggle();
        }
    };
    // A stroke across the face's middle row, as the pen draws it (in the
    // view, across the centre tile).
    const auto stroke = [&] {
        ed->Document().EditStep({0, side / 2, side, side / 2 + 1}, [&](const Raster32& r) {
            for (int x = 0; x < side; ++x) r.at(x, side / 2) = 0xFF000000u;
        });
    };
    for (auto _ : state) {
        enter(enterTime);
        stroke();
        enter(drawnEnterTime);
        for (int i = 0; i < 3; ++i) {
            drawnEditTime = std::min(drawnEditTime, Seconds([&] {
                toggle();
                stroke();
                QApplication::processEvents();
            }));
            toggle();
        }
        const Picture32 source = PatternPicture(copySide, copySide);
        Picture32 copy = Picture32::allocate(copySide, copySide);
        for (int i = 0; i < 3; ++i)
            copyTime = std::min(copyTime, Seconds([&] {
                std::memcpy(copy.raster().bits, source.raster().bits, copyBytes);
            }));
        benchmark::DoNotOptimize(copy.raster().bits);
    }
    delete ed->parentWidget();
    state.counters["peak_added_MB"] = double(added) / (1 << 20);
    state.counters["copy_MB"] = double(copyBytes) / (1 << 20);
    state.counters["memory_ratio"] = double(added) / double(copyBytes);
    state.counters["enter_ms"] = enterTime * 1000;
    state.counters["drawn_enter_ms"] = drawnEnterTime * 1000;
    state.counters["drawn_enter_and_edit_ms"] = drawnEditTime * 1000;
    state.counters["copy_ms"] = copyTime * 1000;
    state.counters["time_ratio"] = enterTime / copyTime;
    state.counters["drawn_time_ratio"] = drawnEnterTime / copyTime;
}
BENCHMARK(BM_EnterRepeatView)->ArgNames({"side"})->Arg(4000)->Arg(16384)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FloodFill(benchmark::State& state) {
    const Picture32 img = Picture32::filled(4000, 4000, qRgb(255, 255, 255));
    double fillTime = 0, passTime = 0;
    uint32_t sink = 0;
    for (auto _ : state) {
        const Raster32 r = img.raster();
        uint32_t next = 1;
        // The average of three runs of each.
        fillTime = Seconds([&] {
            for (int i = 0; i < 3; ++i) FloodFill(r, 2000, 2000, 0xFF000000u | next++);
        }) / 3;
        passTime = Seconds([&] {
            // One plain pass: read and write every pixel.
            for (int i = 0; i < 3; ++i)
                for (int y = 0; y < r.height; ++y) {
                    uint32_t* row = r.row(y);
                    for (int x = 0; x < r.width; ++x) row[x] = row[x] == sink ? row[x] + 1 : row[x] ^ 1;
                }
        }) / 3;
        sink += r.at(0, 0);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["fill_ms"] = fillTime * 1000;
    state.counters["pass_ms"] = passTime * 1000;
    state.counters["ratio"] = fillTime / passTime;
}
BENCHMARK(BM_FloodFill)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UndoMemory(benchmark::State& state) {
    const Picture32 img = PatternPicture(4000, 4000);
    UndoHistory h;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            img.raster().at(i, i) = qRgb(0, 255, 0);
            // A point of the whole picture, as packed once its step is made.
            UndoRecord r = UndoRecord::Parts(4000, 4000, 0);
            r.Keep(img.raster(), {0, 0, 4000, 4000});
            r.Finish();
            h.Push(std::move(r));
        }
    }
    // The worst case: 256 colours and no two neighbours alike.
    const Picture32 noise = Picture32::allocate(4000, 4000);
    for (int y = 0; y < 4000; ++y) {
        uint32_t* row = noise.raster().row(y);
        for (int x = 0; x < 4000; ++x) row[x] = qRgb((x * 7 + y * 13) % 256, 0, 0);
    }
    state.counters["worst_point_MB"] = double(PictureSnapshot::capture(noise.raster()).memoryBytes()) / (1 << 20);
    state.counters["undo_points"] = double(h.UndoCount());
    state.counters["memory_MB"] = double(h.MemoryBytes()) / (1 << 20);
    state.counters["limit_MB"] = 50.0 * 16;
}
BENCHMARK(BM_UndoMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenFace(benchmark::State& state) {
    test::LibraryFixture lib;
    const int id = lib.AddPattern("bench", PatternFace(4080, 4000));
    const int smallId = lib.AddPattern("small", PatternFace(40, 30));
    test::FakeFrame frame;
    frame.MdiArea()->window()->resize(1280, 900);
    const auto load = [&] {
        Bitmap b;
        DM.LoadFace(id, false, b);
    };
    // Loading, opening and the first paint, timed; closing is not part of
    // opening and comes after the clock stops. `afterwards` sees the open
    // editor, untimed.
    const auto openFace = [&](int faceId, const std::function<void(TfrmEditGraph*)>& afterwards) {
        const Clock::time_point t0 = Clock::now();
        auto b = std::make_shared<Bitmap>();
        DM.LoadFace(faceId, false, *b);
        TfrmEditGraph* ed = OpenPatternEditor(&frame, faceId, 0, b, false);
        QApplication::processEvents();
        const double s = SecondsSince(t0);
        if (afterwards) afterwards(ed);
        delete ed->parentWidget();
        return s;
    };
    // One of each first, untimed: the saving above has already warmed what
    // loading uses (the library's pages, the heap's blocks), while the first
    // editor of the program also pays once for what every later one reuses
    // (fonts, style, icons). Then the two alternate, so that both meet the
    // same moments of a busy machine, and the best run of each counts (the
    // others measure the machine).
    load();
    openFace(id, nullptr);
    double openTime = 1e300, loadTime = 1e300, windowTime = 1e300, convertTime = 1e300;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            loadTime = std::min(loadTime, Seconds(load));
            // The face opened is converted for drawing only when it is first
            // drawn on: that one-off cost is shown beside the ratio.
            openTime = std::min(openTime, openFace(id, [&](TfrmEditGraph* ed) {
                convertTime = std::min(convertTime, Seconds([&] { benchmark::DoNotOptimize(ed->Document().Raster().bits); }));
            }));
            // The editor window's own part, whatever the picture.
            windowTime = std::min(windowTime, openFace(smallId, nullptr));
        }
    }
    state.counters["open_ms"] = openTime * 1000;
    state.counters["load_ms"] = loadTime * 1000;
    state.counters["ratio"] = openTime / loadTime;
    state.counters["open_40x30_ms"] = windowTime * 1000;
    state.counters["first_edit_convert_ms"] = convertTime * 1000;
}
BENCHMARK(BM_OpenFace)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav
