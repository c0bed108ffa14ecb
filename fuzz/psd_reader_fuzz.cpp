// libFuzzer target: the Photoshop reader (composite image), through the same
// entry point the seed-replay tests call.
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::ReadPsdEntry(data, size);
    return 0;
}
