// Opening the thumbnail list "图形列表" of a library of 1,000 and of 20,000
// patterns: the time from the command until the view has painted the first
// screen of thumbnails (every thumbnail whose cell lies in the view once the
// list is filled, each painted with its picture; PaintWatch),
// against loading and decoding the front faces on that screen one after
// another (ratio, target: at most 2 times); the time until the whole list
// is filled; the memory the list keeps per thumbnail; the longest stretch
// the window's thread spent away from its event loop while the list
// filled (window_busy_ms) and the process's peak memory over what it held
// before (peak_extra_MB). Faces are 8-bit pattern-like pictures of 480 x
// 640, of 1200 x 1600 and of 8000 x 6000 pixels (ten different ones,
// repeated). The list is opened with its menu command in
// the main window, 1280 x 800; the best of the rounds counts. Wall-clock
// time, since the list decodes on several cores.
#include "core/library/tdm.h"
#include "core/platform/paths.h"
#include "shell/library_commands.h"
#include "shell/main.h"
#include "shell/thumb.h"
#include "support/pictures.h"
#include "support/test_paths.h"
#include "support/loop_watch.h"
#include "support/memory.h"
#include "support/timing.h"
#include "support/thumb_cells.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace tav {
namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::SecondsSince;
using bench::StitchedFace;

class Library {
public:
    Library(int patterns, int w, int h) {
        fs::create_directories(dir_);
        path_ = (dir_ / ("thumbs_" + std::to_string(patterns) + "_" + std::to_string(w) + ".mvd")).string();
        fs::copy_file(TemplateLibraryPath(), path_, fs::copy_options::overwrite_existing);
        if (!DM.OpenProject(path_)) throw std::runtime_error("cannot open the library");
        int first = -1;
        for (int i = 0; i < 10; ++i) {
            const Bitmap face = StitchedFace(w, h, i);
            const int id = DM.SavePicture(-1, -1, false, "图形" + std::to_string(i), &face);
            if (first < 0) first = id;
        }
        // The other rows take the ten faces in turn.
        if (!ExecSqlOn(DM.Connection(), "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(patterns - 1) + ") "
                     "INSERT INTO picture (class_id, name, width, height, Deleted, image, bkImage) "
                     "SELECT -1, '图形' || i, width, height, 0, image, bkImage FROM n JOIN picture ON id = " +
                     std::to_string(first) + " + i % 10 ORDER BY i"))
            throw std::runtime_error("cannot fill the library");
        DM.CloseProject();
    }
    ~Library() { fs::remove_all(dir_); }
    const std::string& path() const { return path_; }

private:
    fs::path dir_ = fs::temp_directory_path() / ("tavrin_thumb_bench_" + std::to_string(::getpid()));
    std::string path_;
};

// The list's view of the thumbnails, by its name in the window layout.
QListView* Thumbs(const TfrmThumb* w) { return w->findChild<QListView*>("ImageEnMView1"); }

// Where the view shows the thumbnail at index.
QRect Cell(const TfrmThumb* w, int index) { return Thumbs(w)->visualRect(Thumbs(w)->model()->index(index, 0)); }

// The thumbnails whose cells lie at least partly in the view.
std::vector<int> OnScreen(TfrmThumb* w) {
    std::vector<int> indices;
    const QRect view = Thumbs(w)->viewport()->rect();
    for (int i = 0; i < w->Count(); ++i) {
        const QRect cell = Cell(w, i);
        if (cell.top() > view.bottom()) break;
        if (cell.intersects(view)) indices.push_back(i);
    }
    return indices;
}

// Watches what the list's view paints, without asking the view anything
// that would lay its items out first (as visualRect does): the view's
// delegate is wrapped, so that the thumbnails each paint draws (with their
// pictures) are noted, and each paint of the view is handed on from here
// and timed once it has ended. Once the list has filled, shownFrom tells,
// for a cell of the filled list, since when the screen has shown its
// thumbnail: from the paint that drew it after which every paint over the
// cell drew it again (a paint over the cell that draws nothing there, as a
// view does between laying out rows and drawing them, blanks it).
class PaintWatch : public QObject {
public:
    PaintWatch(TfrmThumb* w, Clock::time_point t0) : w_(w), t0_(t0) {
        QListView* v = Thumbs(w);
        v->setItemDelegate(new Delegate(*this, v->itemDelegate(), v));
        v->viewport()->installEventFilter(this);
    }
    // Negative when the thumbnail at index is not shown.
    double shownFrom(int index) const {
        const QRect cell = Cell(w_, index);
        double from = -1;
        for (const Paint& p : paints_) {
            if (!p.region.intersects(cell)) continue;
            if (!p.drawn.contains(index)) from = -1;
            else if (from < 0) from = p.at;
        }
        return from;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        const QRegion region = static_cast<QPaintEvent*>(e)->region();
        o->removeEventFilter(this);
        QCoreApplication::sendEvent(o, e);
        o->installEventFilter(this);
        paints_.push_back({SecondsSince(t0_), region, std::move(drawn_)});
        drawn_.clear();
        return true;
    }

private:
    struct Paint {
        double at;
        QRegion region;
        std::set<int> drawn;
    };
    class Delegate : public QStyledItemDelegate {
    public:
        Delegate(PaintWatch& watch, QAbstractItemDelegate* inner, QObject* parent)
            : QStyledItemDelegate(parent), watch_(watch), inner_(inner) {}
        void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
            if (test::HasThumbPicture(watch_.w_, i.row())) watch_.drawn_.insert(i.row());
            inner_->paint(p, o, i);
        }
        QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override { return inner_->sizeHint(o, i); }

    private:
        PaintWatch& watch_;
        QAbstractItemDelegate* inner_;
    };

    TfrmThumb* w_;
    Clock::time_point t0_;
    std::set<int> drawn_;
    std::vector<Paint> paints_;
};

// Runs the event loop as the program runs it until the list has filled,
// and a little longer for the paints the last thumbnails asked for.
void RunUntilFilled(TfrmThumb* w) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!w->IsBusy()) loop.quit();
    });
    check.start(10);
    loop.exec();
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// Chooses "图库预览(&P)" from the event loop, as the designer does, and
// returns the list it opened.
TfrmThumb* OpenList(TfrmMain& w) {
    TfrmThumb* list = nullptr;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        w.findChild<QAction*>("P2")->trigger();
        for (QMdiSubWindow* sub : w.MdiArea()->subWindowList())
            if (auto* t = qobject_cast<TfrmThumb*>(sub->widget())) list = t;
        loop.quit();
    });
    loop.exec();
    return list;
}

void BM_OpenThumbList(benchmark::State& state) {
    const int patterns = int(state.range(0)), width = int(state.range(1)), height = int(state.range(2));
    const test::UseTempXdg xdg;
    Library lib(patterns, width, height);
    TfrmMain frame;
    frame.resize(1280, 800);
    frame.show();
    if (!frame.Library().OpenProject(QString::fromStdString(lib.path()))) state.SkipWithError("cannot open the library");
    {
        // The library tree settles first, as it has when the designer
        // opens the list.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
    }
    double openTime = 1e300, decodeTime = 1e300, fillTime = 1e300, busy = 1e300;
    double peakExtra = 0;
    size_t screen = 0, bytesPerThumbnail = 0;
    for (auto _ : state) {
        for (int round = 0; round < (patterns > 5000 || width > 4000 ? 2 : 5); ++round) {
            const size_t before = bench::StatusBytes("VmRSS:");
            bench::ResetPeakMemory();
            bench::LoopWatch loop;
            const Clock::time_point t0 = Clock::now();
            TfrmThumb* w = OpenList(frame);
            const PaintWatch watch(w, t0);
            RunUntilFilled(w);
            fillTime = std::min(fillTime, SecondsSince(t0));
            busy = std::min(busy, loop.LongestSeconds());
            peakExtra = std::max(peakExtra, double(bench::StatusBytes("VmHWM:")) - double(before));
            if (w->Count() != patterns) state.SkipWithError("not every pattern listed");
            const std::vector<int> indices = OnScreen(w);
            screen = indices.size();
            double firstScreen = 0;
            for (int i : indices) {
                const double from = watch.shownFrom(i);
                if (from < 0) state.SkipWithError("a thumbnail of the first screen is not shown");
                firstScreen = std::max(firstScreen, from);
            }
            openTime = std::min(openTime, firstScreen);
            size_t pictureBytes = 0;
            for (int i = 0; i < w->Count(); ++i)
                pictureBytes += size_t(test::ThumbCell(w, i, ThumbModel::PictureRole).value<QImage>().sizeInBytes());
            bytesPerThumbnail = pictureBytes / size_t(std::max(1, w->Count()));
            std::vector<int> ids;
            for (int i : indices) ids.push_back(w->Tag(i));
            frame.MdiArea()->closeAllSubWindows();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            const Clock::time_point t1 = Clock::now();
            for (int id : ids) benchmark::DoNotOptimize(DM.GetFaceBitmap(id, false));
            decodeTime = std::min(decodeTime, SecondsSince(t1));
        }
    }
    state.counters["first_screen_ms"] = openTime * 1000;
    state.counters["decode_screen_ms"] = decodeTime * 1000;
    state.counters["ratio"] = openTime / decodeTime;
    state.counters["thumbnails_on_screen"] = double(screen);
    state.counters["whole_list_ms"] = fillTime * 1000;
    state.counters["bytes_per_thumbnail"] = double(bytesPerThumbnail);
    state.counters["window_busy_ms"] = busy * 1000;
    state.counters["peak_extra_MB"] = peakExtra / 1e6;
    DM.CloseProject();
}
BENCHMARK(BM_OpenThumbList)
    ->ArgNames({"patterns", "w", "h"})
    ->Args({1000, 480, 640})
    ->Args({1000, 1200, 1600})
    ->Args({20000, 480, 640})
    ->Args({40, 8000, 6000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav
