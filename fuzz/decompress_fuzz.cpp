// libFuzzer target: the same entry point the seed-replay tests call, for
// blocks that say they hold at most 256 KiB. A few bytes can claim a
// thousand times their size; inflating and compressing that again would
// take the time without finding more (the seed replay covers the large
// blocks packed in pieces).
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint32_t kInflateCap = 256u << 10;
    if (size >= 4 && tav::GetU32LE(data) > kInflateCap) return 0;
    tav::fuzz::DecompressEntry(data, size);
    return 0;
}
