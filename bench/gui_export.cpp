// From the export command to the stitch editor showing the written file, for
// a 4080 x 4000 two-faced pattern, against the core's own export of the same
// pattern with the same settings (load the faces, build and tag the pattern
// streams, fill the grids, decompose and write the file). Prints both times
// and their ratio.
#include "core/library/tdm.h"
#include "core/machine/export_source.h"
#include "output/export_doc.h"
#include "support/export_jobs.h"
#include "support/fake_frame.h"
#include "output/mvk_edit.h"
#include "support/library_fixture.h"
#include "support/gui_input.h"
#include "support/timing.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace tav {
namespace {

using bench::Clock;
using bench::SecondsSince;

// The pattern: two 4080 x 4000 faces, its rows in two areas.
int AddBenchPattern(test::LibraryFixture& lib) {
    const Bitmap front = test::StripedFace(4080, 4000, {2, 5, 6}, 2);
    const Bitmap back = test::StripedFace(4080, 4000, {3, 4}, 3);
    const int id = lib.AddPattern("bench", front, &back);
    std::vector<TGroupDef> groups(2);
    groups[0].start_line = 0, groups[0].end_line = 1999, groups[0].group = 12, groups[0].feed_no = 255;
    groups[1].start_line = 2000, groups[1].end_line = 3999, groups[1].feed_no = 255;
    DM.SaveGroupDef(groups, id);
    return id;
}

// The core's export of the pattern, double-faced with separate sections.
void CoreExport(int id, const std::string& path) {
    TExportSource source;
    if (!test::LoadExportSource(id, source)) throw std::runtime_error("cannot load the pattern");
    TExportOptions options;
    options.doubleFaced = true;
    options.doubleDiv = true;
    if (!SaveJacquardFile(test::MakeDefaultExportJob(source, options), path)) throw std::runtime_error("core export failed");
}

// The same through the windows: the export command, the two options, the
// save, and the stitch editor shown and painted.
void GuiExport(test::FakeFrame& frame, int id, const std::string& path) {
    TfrmExportDoc* w = OpenExportDoc(frame, id);
    if (!w) throw std::runtime_error("export window did not open");
    w->findChild<QCheckBox*>("cbDouble")->click();
    w->findChild<QCheckBox*>("cbDoubleDiv")->click();
    test::PickFileInNextDialog(path);
    test::Click(w->findChild<QPushButton*>("BitBtn1"));
    QApplication::processEvents();
    for (QMdiSubWindow* s : frame.MdiArea()->subWindowList())
        if (auto* e = qobject_cast<TfrmMvkEdit*>(s->widget())) {
            e->repaint();
            return;
        }
    throw std::runtime_error("stitch editor did not open");
}

void BM_ExportToStitchEditor(benchmark::State& state) {
    test::LibraryFixture lib;
    const int id = AddBenchPattern(lib);
    test::FakeFrame frame;
    // The fastest run of each path: other work on the machine only ever
    // adds time, so the minimum is the closest to each path's own cost.
    double core = 1e9, gui = 1e9;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        CoreExport(id, lib.dir.file("core.mvk"));
        core = std::min(core, SecondsSince(t0));
        const Clock::time_point t1 = Clock::now();
        GuiExport(frame, id, lib.dir.file("gui.mvk"));
        gui = std::min(gui, SecondsSince(t1));
        frame.CloseAll();
    }
    state.counters["core_s"] = core;
    state.counters["gui_s"] = gui;
    state.counters["ratio"] = gui / core;
}
BENCHMARK(BM_ExportToStitchEditor)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace
} // namespace tav
