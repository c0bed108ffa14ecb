// libFuzzer target: library face blobs (the reader behind TDM::LoadFace), through the same entry point the seed-replay
// tests call.
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::DecodeFaceEntry(data, size);
    return 0;
}
