// Main of the window benchmarks: a headless QApplication, the program folder
// of the build tree (template library and resources beside the program),
// then Google Benchmark.
#include "core/platform/paths.h"
#include "build_paths.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    tav::SetProgramDir(tav::bench::BuildProgramDir().toStdString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
