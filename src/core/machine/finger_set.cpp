/*
 * Builds the finger set of a picture: its yarn colours and one entry per colour. It then copies
 * the entries into a fixed-size array.
 */
#include "core/machine/finger_set.h"

#include "core/base/errors.h"
#include "core/machine/first_export_colors.h"

#include <algorithm>
#include <string>

namespace tav {

TFingerSet MakeFingerSet(const Bitmap& numbers, bool numberMode) {
    TFingerSet s;
    s.numberMode = numberMode;
    s.colors = PictureColors(numbers, true);
    // More colours than kFingerEntries are refused.
    if (s.colors.size() > size_t(kFingerEntries))
        throw LimitError("图形有 " + std::to_string(s.colors.size()) + " 种纱线颜色, 超过 64 种, 无法分配手指!");
    for (size_t i = 0; i < s.colors.size(); ++i)
        s.entries.push_back(numberMode ? uint8_t(i) : i < 6 ? uint8_t(1u << i) : uint8_t(0));
    return s;
}

std::array<uint8_t, kFingerEntries> FingerEntries(const TFingerSet& set) {
    std::array<uint8_t, kFingerEntries> out{};
    // Copies at most kFingerEntries entries; the rest stay 0.
    std::copy_n(set.entries.begin(), std::min(set.entries.size(), out.size()), out.begin());
    return out;
}

} // namespace tav
