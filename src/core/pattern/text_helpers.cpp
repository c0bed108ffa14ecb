#include "core/pattern/text_helpers.h"

namespace tav {

std::string PadStr(const std::string& s, char c, int n, bool left) {
    if (int(s.size()) >= n) return s;
    const std::string pad(size_t(n) - s.size() + 1, c);
    return left ? pad + s : s + pad;
}

std::string FingerMaskLetters(uint8_t mask) {
    std::string out;
    for (int i = 0; i < 8; ++i)
        if (mask & (1u << i)) out += char('A' + i);
    return out;
}

} // namespace tav
