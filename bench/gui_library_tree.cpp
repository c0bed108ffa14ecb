// The library tree against the bare SQLite queries that fetch the same rows,
// on a library of 10,000 patterns in 100 classes (one class holds 1,000).
//   TopLevel: RefreshTree (root, "图形" with the top-level classes and the
//     patterns of no class, the recycle bin) vs. the three queries alone.
//   ExpandClass: expanding the class of 1,000 patterns (its sub-classes and
//     patterns, each with its three part nodes) vs. the two queries alone.
// The bare queries are the library's own statements, stepped and read
// column by column. Times are the thread's CPU time. Each prints both
// times per run and their ratio (target: at most 2), and the expansion also
// the time of the library's two list calls alone.
#include "core/library/tdm.h"
#include "core/platform/paths.h"
#include "shell/library_tree_model.h"
#include "shell/library_commands.h"
#include "shell/main.h"
#include "support/timing.h"
#include "support/library_fixture.h"

#include <QApplication>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace tav {
namespace {


struct Library {
    // The main window keeps its settings and data in the benchmark's own folders.
    test::UseTempXdg xdg;
    test::TempDir dir;
    std::string path = dir.file("tree.mvd");
    int bigClass = -1;
    Library() {
        test::LibraryMaker m(path);
        bigClass = m.AddClass(-1, "大类");
        for (int i = 0; i < 1000; ++i) m.AddPattern(bigClass, "图形" + std::to_string(i));
        for (int c = 1; c < 100; ++c) {
            const int id = m.AddClass(-1, "分类" + std::to_string(c));
            for (int i = 0; i < 9000 / 99 + (c <= 9000 % 99 ? 1 : 0); ++i)
                m.AddPattern(id, "花" + std::to_string(c) + "_" + std::to_string(i));
        }
    }
};

Library& Lib() {
    static Library lib;
    return lib;
}

// Runs sql with the parameter (when not INT32_MIN) and reads every column
// of every row, the name as a string.
size_t Query(sqlite3* db, const char* sql, int param) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (param != INT32_MIN) sqlite3_bind_int(st, 1, param);
    size_t n = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            else
                benchmark::DoNotOptimize(sqlite3_column_int(st, c));
        }
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

// The statements the library runs for the tree, with the same columns.
constexpr const char* kClasses = "SELECT id, parent_id, name FROM class WHERE parent_id = ?1 ORDER BY id";
constexpr const char* kPatterns =
    "SELECT id, class_id, name, Deleted, width, height FROM picture WHERE Deleted = 0 AND class_id = ?1 ORDER BY id";
constexpr const char* kBin = "SELECT id, class_id, name, Deleted, width, height FROM picture WHERE Deleted = 1 ORDER BY id";

// CPU time of this thread, so that other work on the machine does not
// count.
using bench::ThreadCpuSeconds;

void Report(benchmark::State& state, double tree, double bare, int runs) {
    state.counters["tree_ms"] = 1000 * tree / runs;
    state.counters["sqlite_ms"] = 1000 * bare / runs;
    state.counters["ratio"] = tree / bare;
}

void BM_TreeTopLevel(benchmark::State& state) {
    TfrmMain w;
    if (!w.Library().OpenProject(QString::fromStdString(Lib().path))) state.SkipWithError("cannot open the library");
    sqlite3* db = DM.Connection();
    double tree = 0, bare = 0;
    int runs = 0;
    for (auto _ : state) {
        tree += ThreadCpuSeconds([&] { w.RefreshTree(); });
        bare += ThreadCpuSeconds([&] {
            Query(db, kClasses, -1);
            Query(db, kPatterns, -1);
            Query(db, kBin, INT32_MIN);
        });
        ++runs;
    }
    Report(state, tree, bare, runs);
    DM.CloseProject();
}
BENCHMARK(BM_TreeTopLevel)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_TreeExpandClass(benchmark::State& state) {
    TfrmMain w;
    if (!w.Library().OpenProject(QString::fromStdString(Lib().path))) state.SkipWithError("cannot open the library");
    sqlite3* db = DM.Connection();
    double tree = 0, bare = 0, lists = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.RefreshTree();
        const QModelIndex big = w.TreeModel()->FindNode(kNodeClass, Lib().bigClass);
        state.ResumeTiming();
        tree += ThreadCpuSeconds([&] { w.TreeView()->expand(big); });
        if (w.TreeModel()->rowCount(big) != 1000) state.SkipWithError("class not filled");
        bare += ThreadCpuSeconds([&] {
            Query(db, kClasses, Lib().bigClass);
            Query(db, kPatterns, Lib().bigClass);
        });
        lists += ThreadCpuSeconds([&] {
            benchmark::DoNotOptimize(DM.ListClasses(Lib().bigClass));
            benchmark::DoNotOptimize(DM.ListPictures(Lib().bigClass));
        });
        ++runs;
    }
    Report(state, tree, bare, runs);
    state.counters["tdm_lists_ms"] = 1000 * lists / runs;
    DM.CloseProject();
}
BENCHMARK(BM_TreeExpandClass)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tav
