// libFuzzer target: the running instance's reader of the paths later starts
// hand over, through the same entry point the seed-replay tests call.
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::InstanceMessageEntry(data, size);
    return 0;
}
