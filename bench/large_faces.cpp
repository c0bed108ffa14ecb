// The largest faces the program accepts (16384 x 16384), with dithered
// areas as an imported photo leaves them: a pen stroke and its undo, each
// followed by the colour count the status bar asks for (goal under 50 ms
// each), against copying the rectangle the stroke changed; the first
// stroke on a face opened from the library once its window has shown (its
// pixels are made ready meanwhile); the peak memory per face pixel with 50
// undo points (goal at most 6 plus what the points changed); and entering
// the repeat view on a face just opened and once drawn on, and on the
// drawn face the first change in the view (the copies round the face keep
// apart what it changes) and the memory they then hold; goal: entering and
// the first change together under 0.3 s (drawn_*_enter_and_first_edit_s).
#include "core/paint/pattern_document.h"
#include "core/paint/tool_controller.h"
#include "support/memory.h"
#include "support/timing.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <thread>

namespace tav {
namespace {

using bench::ResetPeakMemory;
using bench::Seconds;
using bench::StatusBytes;

constexpr int kSide = 16384;

// A face as the library gives it: 8 bits a pixel, bands of six colours,
// every other band dithered between two of them pixel by pixel.
std::shared_ptr<const Bitmap> Face() {
    auto b = std::make_shared<Bitmap>(Bitmap::create(kSide, kSide, PixelFormat::pf8bit));
    for (int i = 0; i < 6; ++i) b->colorTable[size_t(i)] = GetPaletteColor(250 + i);
    for (int y = 0; y < kSide; ++y) {
        const int band = y / 37;
        uint8_t* row = b->row(y);
        if (band % 2) std::memset(row, band % 6, size_t(kSide));
        else
            for (int x = 0; x < kSide; ++x) row[x] = uint8_t((band + ((x ^ y) & 1)) % 6);
    }
    return b;
}

// A zigzag of the pen across a 1000 x 1000 square from (x, y).
void Zigzag(ToolController& tools, int x, int y) {
    tools.Press(x, y, PointerButton::Left);
    for (int i = 1; i <= 20; ++i) tools.Move(x + i * 50, y + (i % 2 ? 1000 : 0), true, false);
    tools.Release(x + 1000, y, PointerButton::Left);
}

void BM_LargeFaceStrokeAndUndo(benchmark::State& state) {
    PatternDocument doc;
    doc.SetBitmap(Face());
    doc.ConvertInBackground();
    ToolController tools(doc);
    tools.SelectTool(ToolPen);
    double firstStroke = 0, stroke = 1e300, undo = 1e300, copy = 1e300;
    // The window shows, counts the colours for the status bar, and the
    // designer reaches for the pen.
    doc.DistinctColors();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::vector<uint32_t> rect(size_t(1001) * 1001);
    for (auto _ : state) {
        firstStroke = Seconds([&] {
            Zigzag(tools, 5, 5);
            doc.DistinctColors();
        });
        for (int i = 0; i < 5; ++i) {
            stroke = std::min(stroke, Seconds([&] {
                Zigzag(tools, 4000 + 300 * i, 6000);
                doc.DistinctColors();
            }));
            undo = std::min(undo, Seconds([&] {
                doc.Undo();
                doc.DistinctColors();
            }));
            const Raster32 r = doc.Raster();
            copy = std::min(copy, Seconds([&] {
                for (int y = 0; y < 1001; ++y) std::memcpy(rect.data() + size_t(y) * 1001, r.row(6000 + y) + 4000, 1001 * 4);
                benchmark::ClobberMemory();
            }));
        }
    }
    state.counters["first_stroke_ms"] = firstStroke * 1e3;
    state.counters["stroke_and_count_ms"] = stroke * 1e3;
    state.counters["undo_and_count_ms"] = undo * 1e3;
    state.counters["rect_copy_ms"] = copy * 1e3;
}
BENCHMARK(BM_LargeFaceStrokeAndUndo)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargeFaceMemoryWithFiftyUndoPoints(benchmark::State& state) {
    for (auto _ : state) {
        ResetPeakMemory();
        const size_t before = StatusBytes("VmRSS:");
        double perPixel = 0, pointsPerPixel = 0;
        {
            PatternDocument doc;
            doc.SetBitmap(Face());
            ToolController tools(doc);
            tools.SelectTool(ToolPen);
            for (int i = 0; i < 50; ++i) Zigzag(tools, 200 * i, 300 * (i % 40));
            const double pixels = double(kSide) * kSide;
            perPixel = double(StatusBytes("VmHWM:") - before) / pixels;
            pointsPerPixel = double(doc.History().MemoryBytes()) / pixels;
        }
        state.counters["peak_bytes_per_pixel"] = perPixel;
        state.counters["undo_points_bytes_per_pixel"] = pointsPerPixel;
    }
}
BENCHMARK(BM_LargeFaceMemoryWithFiftyUndoPoints)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargeFaceRepeatView(benchmark::State& state) {
    for (auto _ : state) {
        PatternDocument doc;
        doc.SetBitmap(Face());
        // A face opened, and the same face once drawn on (held whole).
        for (bool drawnOn : {false, true}) {
            if (drawnOn) doc.EditStep({0, 0, 1, 1}, [](const Raster32& r) { r.at(0, 0) = 0xFF000000u; });
            for (auto [across, down, name] : {std::tuple{true, false, "3x1"}, {true, true, "3x3"}}) {
                ResetPeakMemory();
                const size_t before = StatusBytes("VmRSS:");
                const double s = Seconds([&] { doc.EnterRepeatView(across, down); });
                const std::string key = std::string(drawnOn ? "drawn_" : "opened_") + name;
                state.counters[key + "_enter_s"] = s;
                state.counters[key + "_added_bytes_per_pixel"] = double(StatusBytes("VmHWM:") - before) / (double(kSide) * kSide);
                if (drawnOn) {
                    // The first change in the view: the copies keep apart
                    // what it changes.
                    const double edit =
                        Seconds([&] { doc.EditStep({0, 0, 1, 1}, [](const Raster32& r) { r.at(0, 0) = 0xFF0000FFu; }); });
                    state.counters[key + "_first_edit_s"] = edit;
                    state.counters[key + "_enter_and_first_edit_s"] = s + edit;
                    state.counters[key + "_kept_added_bytes_per_pixel"] = double(StatusBytes("VmHWM:") - before) / (double(kSide) * kSide);
                }
                doc.LeaveRepeatView();
            }
        }
    }
}
BENCHMARK(BM_LargeFaceRepeatView)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav

BENCHMARK_MAIN();
