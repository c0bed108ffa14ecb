// Ctrl+S in the editor on a face of 16384 x 16384 pixels with dithered
// areas (as an imported photo leaves it) and a stroke drawn on it: the
// time from the key to the face stored (save_s), and the longest stretch
// the window's thread spent away from its event loop meanwhile
// (window_busy_ms; goal: under 100 ms with the busy cursor, the rest with
// a progress window that repaints). Also the same for opening the face
// from the library tree's double-click path (TfrmMain::OpenPattern):
// open_s and its window_busy_ms. The times are the best of the rounds, the
// busy stretches the worst: the designer meets the longest one. A round
// that fails ends the benchmark with its reason on the result line.
#include "core/library/tdm.h"
#include "editor/edit_graph.h"
#include "editor/pixel_view.h"
#include "shell/library_commands.h"
#include "shell/main.h"
#include "support/editor_widgets.h"
#include "support/gui_input.h"
#include "support/library_fixture.h"
#include "support/loop_watch.h"
#include "support/pictures.h"
#include "support/timing.h"
#include "editor/view_mouse.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <stdexcept>

namespace tav {
namespace {

using bench::Clock;
using bench::LoopWatch;
using bench::SecondsSince;

void BM_SaveLargeFace(benchmark::State& state) {
    const int side = int(state.range(0));
    test::LibraryFixture lib;
    const int id = lib.AddPattern("large", bench::DitheredFace(side));
    TfrmMain frame;
    frame.resize(1280, 800);
    frame.show();
    if (!frame.Library().OpenProject(QString::fromStdString(lib.path))) throw std::runtime_error("cannot open the library");
    QApplication::processEvents();

    double saveTime = 1e300, saveBusy = 0, openTime = 1e300, openBusy = 0;
    for (auto _ : state) try {
        for (int round = 0; round < 2; ++round) {
            LoopWatch watch;
            Clock::time_point t0 = Clock::now();
            frame.OpenPattern(id, 0);
            TfrmEditGraph* ed = frame.FindEditor(id, 0);
            if (!ed) throw std::runtime_error("the face did not open");
            openTime = std::min(openTime, SecondsSince(t0));
            openBusy = std::max(openBusy, watch.LongestSeconds());
            QApplication::processEvents();

            auto* view = ed->findChild<PixelView*>("ImageView");
            view->setZoom(1000);
            test::PickTool(ed, ToolPen);
            test::ViewDrag(*view, {{2, 2}, {20, 9}, {40, 2}});
            QApplication::processEvents();
            if (!ed->IsModified()) throw std::runtime_error("the stroke did not reach the face");

            watch.Reset();
            t0 = Clock::now();
            test::Key(view->viewport(), Qt::Key_S, Qt::ControlModifier);
            saveTime = std::min(saveTime, SecondsSince(t0));
            saveBusy = std::max(saveBusy, watch.LongestSeconds());
            if (ed->IsModified()) throw std::runtime_error("the face was not saved");
            frame.MdiArea()->closeAllSubWindows();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        DM.CloseProject();
        return;
    }
    state.counters["save_s"] = saveTime;
    state.counters["save_window_busy_ms"] = saveBusy * 1000;
    state.counters["open_s"] = openTime;
    state.counters["open_window_busy_ms"] = openBusy * 1000;
    DM.CloseProject();
}
BENCHMARK(BM_SaveLargeFace)->ArgNames({"side"})->Arg(16384)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace tav
