// libFuzzer target: the WAC reader, both views, merged and not, through the
// same entry point the seed-replay tests call.
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::ReadWacEntry(data, size);
    return 0;
}
