#include "core/base/row_bands.h"

#include "core/base/parallel_work.h"

#include <algorithm>

namespace tav {

void ForRowBands(int rows, size_t pixels, const std::function<void(int, int)>& band) {
    // Bands beyond eight gain nothing: memory, not arithmetic, limits them.
    const int parts = pixels < (size_t(4) << 20) ? 1 : std::min(WorkThreads(), 8);
    RunParallel(parts, [&](int k) { band(int(int64_t(rows) * k / parts), int(int64_t(rows) * (k + 1) / parts)); }, parts);
}

} // namespace tav
