// Undo and redo on the largest face (16384 x 16384, with dithered areas as
// an imported photo leaves them and a band of one ground colour) through
// the window, for each kind of step: a pen stroke, a fill of the band (33
// million pixels), a mirror and a quarter turn, each made with the mouse or
// the buttons as the designer makes it, then taken back with Ctrl+Z and
// made again with Ctrl+R. For each: the time of the step, of its undo and
// of its redo, from the input to the window repainted with its colour
// count, and the longest stretch the window's thread spent away from its
// event loop meanwhile (goal: under 100 ms; longer work runs off the
// window's thread with the busy cursor and a progress window after 1 s).
// Also fifty strokes taken back one by one: the longest busy stretch of the
// fifty undos and how many passed 100 ms. Best of two rounds.
#include "support/editor_steps.h"
#include "support/pictures.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <string>

namespace tav {
namespace {

using bench::EditorOnFace;
using bench::StepFigures;
using bench::TimeStep;

constexpr int kSide = 16384;
constexpr int kBandRows = 2048;

// The dithered face with its top rows one ground colour, as a designer
// leaves a plain area to fill.
Bitmap FaceWithBand() {
    Bitmap b = bench::DitheredFace(kSide);
    for (int y = 0; y < kBandRows; ++y) std::memset(b.row(y), 20, size_t(kSide));
    return b;
}

// A zigzag of the pen from picture point (x, y), as a hand draws it with
// the face fitted into the view: 24 pointer moves a few screen pixels
// apart, four peaks.
void Stroke(PixelView& view, int x, int y) {
    test::ViewMouse(view, QEvent::MouseButtonPress, {x, y});
    for (int i = 1; i <= 24; ++i) {
        const int up = i % 6 < 3 ? i % 6 : 6 - i % 6;
        test::ViewMouse(view, QEvent::MouseMove, {x + 120 * i, y + 300 * up});
    }
    test::ViewMouse(view, QEvent::MouseButtonRelease, {x + 120 * 24, y});
}

void Report(benchmark::State& state, const std::string& kind, const StepFigures& step, const StepFigures& undo,
            const StepFigures& redo) {
    state.counters[kind + "_step_ms"] = step.seconds * 1000;
    state.counters[kind + "_step_busy_ms"] = step.busy * 1000;
    state.counters[kind + "_undo_ms"] = undo.seconds * 1000;
    state.counters[kind + "_undo_busy_ms"] = undo.busy * 1000;
    state.counters[kind + "_redo_ms"] = redo.seconds * 1000;
    state.counters[kind + "_redo_busy_ms"] = redo.busy * 1000;
}

void BM_UndoLargeFace(benchmark::State& state) {
    EditorOnFace e(FaceWithBand());
    PixelView& view = e.View();
    // The face's first change waits for its pixels; it is not what is
    // measured here.
    benchmark::DoNotOptimize(e.Document().Raster().bits);
    struct Kind {
        std::string name;
        std::function<void()> step;
        StepFigures figures[3];
    };
    int strokeAt = 0;
    Kind kinds[] = {
        {"stroke", [&] { Stroke(view, 2000 + 100 * strokeAt++, 5000); }, {}},
        {"fill", [&] { test::ViewMouse(view, QEvent::MouseButtonPress, {5000, 1000});
                       test::ViewMouse(view, QEvent::MouseButtonRelease, {5000, 1000}); }, {}},
        {"mirror", [&] { e.Press("btMirrorH"); }, {}},
        {"quarter_turn", [&] { e.Rotate(90); }, {}},
    };
    StepFigures fiftyUndos;
    int slowUndos = 0;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            for (Kind& k : kinds) {
                test::PickTool(e.Editor(), k.name == "fill" ? ToolFill : ToolPen);
                const size_t points = e.Document().History().UndoCount();
                k.figures[0].Best(TimeStep(k.step));
                if (e.Document().History().UndoCount() != points + 1) throw std::runtime_error(k.name + " took no step");
                k.figures[1].Best(TimeStep([&] { e.Undo(); }));
                k.figures[2].Best(TimeStep([&] { e.Redo(); }));
                e.Undo();
            }
        }
        test::PickTool(e.Editor(), ToolPen);
        for (int i = 0; i < 50; ++i) Stroke(view, 200 * i, 3000 + 200 * (i % 40));
        QApplication::processEvents();
        for (int i = 0; i < 50; ++i) {
            const StepFigures undo = TimeStep([&] { e.Undo(); });
            fiftyUndos.busy = i == 0 ? undo.busy : std::max(fiftyUndos.busy, undo.busy);
            slowUndos += undo.busy > 0.1;
        }
    }
    for (const Kind& k : kinds) Report(state, k.name, k.figures[0], k.figures[1], k.figures[2]);
    state.counters["fifty_undos_longest_busy_ms"] = fiftyUndos.busy * 1000;
    state.counters["fifty_undos_over_100ms"] = slowUndos;
}
BENCHMARK(BM_UndoLargeFace)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace tav
