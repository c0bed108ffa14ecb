#pragma once
// Where the window benchmarks find the program of the build: its folder
// holds the template library and the resources. It is taken from the
// benchmark's own executable (its real path), so a benchmark started from
// any folder, its own included, finds it. Needs the QCoreApplication.

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace tav::bench {

// build/src/shell, beside build/bench.
inline QString BuildProgramDir() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../src/shell");
}

} // namespace tav::bench
