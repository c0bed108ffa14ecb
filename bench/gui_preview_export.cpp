// Exporting the editor's preview (导出图片 on the page "预览") of a 4000 x
// 4000 face, tiled to the default 12000 x 12000, to a PNG file: from the
// click on the button (its file dialog answered at once) to the file
// written, against writing the same 12000 x 12000 picture once with Qt's
// PNG writer as an RGB32 image. Prints both times, their ratio (target:
// within 1.5) and both files' sizes.
#include "core/library/tdm.h"
#include "editor/bitmap_image.h"
#include "editor/edit_graph.h"
#include "editor/pixel_view.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/library_fixture.h"
#include "support/pictures.h"
#include "support/timing.h"

#include <QApplication>
#include <QImageWriter>
#include <QPushButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdexcept>
#include <tuple>

namespace tav {
namespace {

using bench::BestOfBoth;
using bench::PatternFace;

void BM_ExportPreview(benchmark::State& state) {
    test::LibraryFixture lib;
    const int id = lib.AddPattern("bench", PatternFace(4000, 4000));
    test::FakeFrame frame;
    auto b = std::make_shared<Bitmap>();
    DM.LoadFace(id, false, *b);
    TfrmEditGraph* ed = OpenPatternEditor(&frame, id, 0, b, false);
    QApplication::processEvents();
    // The page "预览" shows the face tiled three times each way.
    ed->findChild<QTabWidget*>("tsTab")->setCurrentIndex(1);
    QApplication::processEvents();
    PatternDocument& preview = *ed->findChild<PixelView*>("PreviewIE")->document();
    if (preview.Width() != 12000 || preview.Height() != 12000) throw std::runtime_error("no 12000 x 12000 preview");
    auto* button = ed->findChild<QPushButton*>("AdvGlowButton3");
    const std::string ours = lib.dir.file("ours.png"), qt = lib.dir.file("qt.png");
    // The best of two runs each, the two taken in turn.
    double oursTime = 0, qtTime = 0;
    for (auto _ : state)
        std::tie(oursTime, qtTime) = BestOfBoth(
            2,
            [&] {
                test::PickFileInNextDialog(ours);
                test::Click(button);
            },
            [&] {
                QImageWriter writer(QString::fromStdString(qt), "png");
                if (!writer.write(RasterImage(preview.Raster()))) throw std::runtime_error("Qt's writer failed");
            });
    state.counters["ours_s"] = oursTime;
    state.counters["qt_s"] = qtTime;
    state.counters["ratio"] = oursTime / qtTime;
    state.counters["ours_MB"] = double(std::filesystem::file_size(ours)) / 1e6;
    state.counters["qt_MB"] = double(std::filesystem::file_size(qt)) / 1e6;
    ed->Document().MarkStored();
    frame.CloseAll();
}
BENCHMARK(BM_ExportPreview)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace tav
