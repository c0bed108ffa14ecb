#include "core/codec/numeric.h"

#include "core/base/errors.h"

#include <numeric>
#include <utility>

namespace tav {

uint16_t SwapWord(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }

uint32_t SwapLong(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

int64_t LeastCommonMultiple(int64_t a, int64_t b) {
    if (a < 0 || b < 0) throw LimitError("最小公倍数的参数不能为负数");
    if (a == 0 || b == 0) return 0;
    // The smallest multiple of the larger number that the smaller divides is
    // a / gcd * b; dividing first keeps the intermediate within range.
    const int64_t step = a / std::gcd(a, b);
    int64_t result;
    if (__builtin_mul_overflow(step, b, &result)) throw LimitError("最小公倍数超出范围");
    return result;
}

namespace {

// The one selection sort behind SortBytes and SortPairs: for each place i,
// the first strictly smallest element of i..count-1 is exchanged with
// element i. Callers rely on the resulting order of equal keys.
template <typename T, typename Key>
void SelectionSort(T* items, int count, Key key) {
    for (int i = 0; i < count; ++i) {
        int min = i;
        for (int j = i + 1; j < count; ++j)
            if (key(items[j]) < key(items[min])) min = j;
        if (min != i) std::swap(items[i], items[min]);
    }
}

} // namespace

void SortBytes(uint8_t* bytes, int count) {
    SelectionSort(bytes, count, [](uint8_t b) { return unsigned(b); });
}

void SortPairs(TPair* pairs, int count) {
    SelectionSort(pairs, count, [](const TPair& p) { return p.key; });
}

} // namespace tav
