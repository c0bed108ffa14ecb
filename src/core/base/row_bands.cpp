#include "core/base/row_bands.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace tav {

void ForRowBands(int rows, size_t pixels, const std::function<void(int, int)>& band) {
    const int parts = pixels < (size_t(4) << 20) ? 1 : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::thread> workers;
    for (int k = 1; k < parts; ++k) workers.emplace_back(band, rows * k / parts, rows * (k + 1) / parts);
    band(0, rows / parts);
    for (auto& t : workers) t.join();
}

} // namespace tav
