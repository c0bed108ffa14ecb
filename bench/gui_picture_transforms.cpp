// Rotating and scaling a 4000 x 4000 picture, each a ratio against
// QImage::transformed with Qt::FastTransformation on the same picture in the
// same run (the best of several runs of each, taken in turn): rotation by
// 90 and by 30 degrees, scaling up to 6000 x 6000 and down to 2500 x 2500.
#include "core/paint/resize.h"
#include "core/paint/rotate.h"
#include "support/pictures.h"
#include "support/timing.h"

#include <QImage>
#include <QTransform>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>

namespace tav {
namespace {

constexpr int kSide = 4000;

using bench::Seconds;

void Compare(benchmark::State& state, const std::function<PictureResult(const Raster32&)>& ours, const QTransform& t) {
    const Picture32 p = bench::PatternPicture(kSide, kSide);
    const QImage img(reinterpret_cast<const uchar*>(p.raster().bits), kSide, kSide, kSide * 4, QImage::Format_RGB32);
    double oursTime = 1e300, qtTime = 1e300;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            oursTime = std::min(oursTime, Seconds([&] {
                PictureResult r = ours(p.raster());
                benchmark::DoNotOptimize(r.picture.raster().bits);
            }));
            qtTime = std::min(qtTime, Seconds([&] {
                QImage q = img.transformed(t, Qt::FastTransformation);
                benchmark::DoNotOptimize(q.constBits());
            }));
        }
    }
    state.counters["ours_ms"] = oursTime * 1000;
    state.counters["qt_ms"] = qtTime * 1000;
    state.counters["ratio"] = oursTime / qtTime;
}

void BM_Rotate(benchmark::State& state) {
    const int degrees = int(state.range(0));
    // Qt turns positive angles clockwise on the screen; the work is the same.
    Compare(state, [&](const Raster32& r) { return RotatePicture(r, degrees, kWhitePixel); },
            QTransform().rotate(-degrees));
}
BENCHMARK(BM_Rotate)->Arg(90)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Scale(benchmark::State& state) {
    const int side = int(state.range(0));
    Compare(state, [&](const Raster32& r) { return ScalePicture(r, side, side); },
            QTransform::fromScale(double(side) / kSide, double(side) / kSide));
}
BENCHMARK(BM_Scale)->Arg(6000)->Arg(2500)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav
