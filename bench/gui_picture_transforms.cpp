// The editor's whole-picture commands on an 8000 x 8000 face with dithered
// areas (as an imported photo leaves it), each as the designer gives it
// (the buttons and their dialogs) and as the window carries it out: the
// operation, the undo point and the repaint with the colour count. Each
// step, its undo (Ctrl+Z) and its redo (Ctrl+R) against the bare operation
// on the same picture in the same run (the best of the rounds of each,
// taken in turn; goal: within 2 times the operation), with the longest
// stretch the window's thread spent away from its event loop. The
// commands: a quarter turn, a turn by 30 degrees, the mirror left to right,
// and scaling up to 10000 x 10000 and down to 5000 x 5000. Also the
// rotation dialog's preview as the angle is typed: the longest stretch of
// the slowest key.
#include "core/paint/mirror.h"
#include "core/paint/resize.h"
#include "core/paint/rotate.h"
#include "support/editor_steps.h"
#include "support/pictures.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <string>

namespace tav {
namespace {

using bench::EditorOnFace;
using bench::Seconds;
using bench::StepFigures;
using bench::TimeStep;

constexpr int kSide = 8000;
constexpr int kRounds = 3;

// The command given through the window against the bare operation.
void Compare(benchmark::State& state, EditorOnFace& e, const std::function<void(const EditorOnFace&)>& command,
             const std::function<void(const Raster32&)>& operation) {
    double bare = 1e300;
    StepFigures step, undo, redo;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            // The face's first change waits for its pixels; that is not
            // measured.
            const Raster32 face = e.Document().Raster();
            bare = std::min(bare, Seconds([&] { operation(face); }));
            const size_t points = e.Document().History().UndoCount();
            step.Best(TimeStep([&] { command(e); }));
            if (e.Document().History().UndoCount() != points + 1) throw std::runtime_error("the command took no step");
            undo.Best(TimeStep([&] { e.Undo(); }));
            redo.Best(TimeStep([&] { e.Redo(); }));
            e.Undo();
        }
    }
    state.counters["operation_ms"] = bare * 1000;
    state.counters["step_ms"] = step.seconds * 1000;
    state.counters["step_ratio"] = step.seconds / bare;
    state.counters["step_busy_ms"] = step.busy * 1000;
    state.counters["undo_ratio"] = undo.seconds / bare;
    state.counters["undo_busy_ms"] = undo.busy * 1000;
    state.counters["redo_ratio"] = redo.seconds / bare;
    state.counters["redo_busy_ms"] = redo.busy * 1000;
}

void BM_Rotate(benchmark::State& state) {
    const int degrees = int(state.range(0));
    EditorOnFace e(bench::DitheredFace(kSide));
    Compare(state, e, [&](const EditorOnFace& e) { e.Rotate(degrees); },
            [&](const Raster32& r) { benchmark::DoNotOptimize(RotatePicture(r, degrees, kWhitePixel).picture.raster().bits); });
}
BENCHMARK(BM_Rotate)->Arg(90)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Mirror(benchmark::State& state) {
    // The bare mirror works in place, on a copy of its own.
    EditorOnFace e(bench::DitheredFace(kSide));
    const Picture32 copy = Picture32::copyOf(e.Document().Raster());
    Compare(state, e, [](const EditorOnFace& e) { e.Press("btMirrorH"); },
            [&](const Raster32&) { MirrorRect(copy.raster(), {0, 0, kSide, kSide}, true); });
}
BENCHMARK(BM_Mirror)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Scale(benchmark::State& state) {
    const int side = int(state.range(0));
    EditorOnFace e(bench::DitheredFace(kSide));
    Compare(state, e, [&](const EditorOnFace& e) { e.Scale(side, side); },
            [&](const Raster32& r) { benchmark::DoNotOptimize(ScalePicture(r, side, side).picture.raster().bits); });
}
BENCHMARK(BM_Scale)->Arg(10000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Typing an angle into the rotation dialog turns its preview at each key.
void BM_RotateDialogTyping(benchmark::State& state) {
    EditorOnFace e(bench::DitheredFace(kSide));
    // The dialog is opened on a face that was drawn on (held as pixels).
    e.Press("btMirrorH");
    double worst = 0;
    for (auto _ : state) {
        test::OnNextModalOf<TfrmRotate>([&](TfrmRotate* d) {
            auto* angle = d->findChild<QSpinBox*>("Edit1");
            test::Key(angle, Qt::Key_A, Qt::ControlModifier);
            for (const char* typed : {"3", "0", "5"}) worst = std::max(worst, TimeStep([&] { test::Type(angle, typed); }).busy);
            test::ClickAt(d->findChild<QPushButton*>("Button2"), {5, 5});
        });
        e.Press("btRotation");
    }
    state.counters["worst_key_busy_ms"] = worst * 1000;
}
BENCHMARK(BM_RotateDialogTyping)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav
