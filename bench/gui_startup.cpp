// From process start to the main window shown: the program (splash skipped
// with TAVRIN_NO_SPLASH, ending once the window is shown with
// TAVRIN_QUIT_AFTER_SHOW) against a minimal Qt Widgets program that shows
// one empty main window and ends the same way (this benchmark itself, run
// with --minimal-window). Both run headless with the same environment;
// each figure is the median wall time of whole processes, start to exit.
// Prints both and their ratio (target: at most 1.5), and the ratio of the
// processes' CPU times. The same for a start with a library of 20,000
// patterns of no class named on the command line (its tree lists them all
// at once). The two programs run in turn; a ratio is the median
// of the ratios of each pair, which ran under the same load of the machine
// (other work changes it between pairs far more than within one).
#include "core/platform/paths.h"
#include "support/build_paths.h"
#include "support/library_fixture.h"
#include "support/test_paths.h"
#include "support/timing.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <vector>

namespace {

using tav::bench::Clock;

int MinimalWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.showMaximized();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}

// The CPU time (user and system) of the finished child processes so far.
double ChildrenCpuMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Run {
    double wallMs = -1;
    double cpuMs = -1;
};

Run RunOnce(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    const double cpu0 = ChildrenCpuMs();
    const auto t0 = Clock::now();
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return {tav::bench::SecondsSince(t0) * 1000, ChildrenCpuMs() - cpu0};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times the program started with args against the minimal window.
void StartToShown(benchmark::State& state, const tav::test::TempDir& tmp, const QStringList& args) {
    const auto in = [&](const char* name) { return QString::fromStdString(tmp.file(name)); };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TAVRIN_NO_SPLASH", "1");
    env.insert("TAVRIN_QUIT_AFTER_SHOW", "1");
    env.insert("XDG_CONFIG_HOME", in("config"));
    env.insert("XDG_DATA_HOME", in("data"));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(tmp.path()));
    env.insert("TMPDIR", QString::fromStdString(tmp.path()));
    const QString self = QCoreApplication::applicationFilePath();
    const QString program = tav::bench::BuildProgramDir() + "/tavrin";

    // The first start registers the file types; it is not measured.
    RunOnce(program, args, env);
    std::vector<double> tavrin, minimal, ratio, cpuRatio;
    for (auto _ : state) {
        const Run t = RunOnce(program, args, env), m = RunOnce(self, {"--minimal-window"}, env);
        if (t.wallMs < 0 || m.wallMs < 0) {
            state.SkipWithError("a program failed");
            return;
        }
        tavrin.push_back(t.wallMs);
        minimal.push_back(m.wallMs);
        ratio.push_back(t.wallMs / m.wallMs);
        cpuRatio.push_back(t.cpuMs / m.cpuMs);
    }
    state.counters["tavrin_ms"] = Median(tavrin);
    state.counters["minimal_ms"] = Median(minimal);
    state.counters["ratio"] = Median(ratio);
    // The same for the processes' CPU time.
    state.counters["cpu_ratio"] = Median(cpuRatio);
}

void BM_StartToShown(benchmark::State& state) {
    const tav::test::TempDir tmp;
    StartToShown(state, tmp, {});
}
BENCHMARK(BM_StartToShown)->Iterations(31)->Unit(benchmark::kMillisecond);

void BM_StartToShownWithLibrary(benchmark::State& state) {
    const tav::test::TempDir tmp;
    const std::string library = tmp.file("patterns.mvd");
    {
        tav::test::LibraryMaker maker(library);
        for (int i = 0; i < 20000; ++i) maker.AddPattern(-1, "图形" + std::to_string(i));
    }
    StartToShown(state, tmp, {QString::fromStdString(library)});
}
BENCHMARK(BM_StartToShownWithLibrary)->Iterations(31)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--minimal-window") return MinimalWindow(argc, argv);
    QCoreApplication app(argc, argv);
    // The template library new libraries are copied from.
    tav::SetProgramDir(tav::bench::BuildProgramDir().toStdString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
