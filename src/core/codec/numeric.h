#pragma once
// Small numeric helpers shared by the machine file formats and the exporters.

#include <cstdint>

namespace tav {

struct TPair {
    int32_t key;
    int32_t value;
};

uint16_t SwapWord(uint16_t v);
uint32_t SwapLong(uint32_t v);
// Least common multiple of two non-negative integers; 0 when either is 0.
// Computed without overflow: throws LimitError for a negative input or a
// result beyond 64 bits (never the case for 32-bit inputs).
int64_t LeastCommonMultiple(int64_t a, int64_t b);
// Selection sort, ascending unsigned; not stable.
void SortBytes(uint8_t* bytes, int count);
// Selection sort by signed key, the value travelling with its key. Not
// stable: the exporters depend on this exact order.
void SortPairs(TPair* pairs, int count);

} // namespace tav
