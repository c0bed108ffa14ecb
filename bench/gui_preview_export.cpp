// Exporting the editor's preview (导出图片 on the page "预览") of a 4000 x
// 4000 face with dithered areas (as an imported photo leaves it, the hard
// case for the compressor), tiled to the default 12000 x 12000, to a PNG
// file: from the
// click on the button (its file dialog answered at once) to the file
// written, against writing the same picture once with Qt's PNG writer as
// the same 8-bit image (the palette numbers with the palette as colour
// table, made beforehand and not timed), so both sides compress the same
// bytes. Prints both times, their ratio (target: within 1.5), both files'
// sizes, and the longest stretch the window's thread spent away from its
// event loop during the export (window_busy_ms: the export runs on the
// pool), and ours without the dialog (ours_write_s).
#include "core/color/palette.h"
#include "core/library/tdm.h"
#include "editor/bitmap_image.h"
#include "editor/edit_graph.h"
#include "editor/picture_output.h"
#include "editor/pixel_view.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/library_fixture.h"
#include "support/pictures.h"
#include "support/loop_watch.h"
#include "support/timing.h"

#include <QApplication>
#include <QImageWriter>
#include <QPushButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <tuple>

namespace tav {
namespace {

using bench::BestOfBoth;
using bench::DitheredFace;

void BM_ExportPreview(benchmark::State& state) {
    test::LibraryFixture lib;
    const int id = lib.AddPattern("bench", DitheredFace(4000));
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
    // The 8-bit image Qt's writer is given: each pixel's palette number.
    const Raster32 r = preview.Raster();
    QImage numbers(r.width, r.height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (TColor c : PaletteColors) table.push_back(qRgb(ColorR(c), ColorG(c), ColorB(c)));
    numbers.setColorTable(table);
    for (int y = 0; y < r.height; ++y) {
        uchar* line = numbers.scanLine(y);
        for (int x = 0; x < r.width; ++x) {
            const int n = PaletteIndexOf(RasterColor(r.at(x, y)));
            if (n < 0) throw std::runtime_error("the preview holds a colour off the palette");
            line[x] = uchar(n);
        }
    }
    // The best of two runs each, the two taken in turn.
    double oursTime = 0, qtTime = 0, busy = 1e300;
    for (auto _ : state)
        std::tie(oursTime, qtTime) = BestOfBoth(
            2,
            [&] {
                test::PickFileInNextDialog(ours);
                bench::LoopWatch watch;
                test::Click(button);
                busy = std::min(busy, watch.LongestSeconds());
            },
            [&] {
                QImageWriter writer(QString::fromStdString(qt), "png");
                if (!writer.write(numbers)) throw std::runtime_error("Qt's writer failed");
            });
    state.counters["ours_s"] = oursTime;
    state.counters["qt_s"] = qtTime;
    state.counters["ratio"] = oursTime / qtTime;
    state.counters["ours_MB"] = double(std::filesystem::file_size(ours)) / 1e6;
    state.counters["qt_MB"] = double(std::filesystem::file_size(qt)) / 1e6;
    state.counters["window_busy_ms"] = busy * 1000;
    // Of ours, the writing alone (the conversion to palette numbers, the
    // PNG writer, the temporary file renamed), without the dialog.
    const std::string alone = lib.dir.file("alone.png");
    double write = 1e300;
    for (int i = 0; i < 2; ++i)
        write = std::min(write, bench::Seconds([&] { WritePictureFile(preview.Raster(), QString::fromStdString(alone)); }));
    state.counters["ours_write_s"] = write;
    ed->Document().MarkStored();
    frame.CloseAll();
}
BENCHMARK(BM_ExportPreview)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace tav
