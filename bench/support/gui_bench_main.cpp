// Main of the window benchmarks: a headless QApplication, the program folder
// of the build tree (template library and resources beside the program),
// then Google Benchmark.
#include "core/platform/paths.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::filesystem::path exe = std::filesystem::absolute(argv[0]);
    tav::SetProgramDir((exe.parent_path().parent_path() / "src" / "shell").string());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
