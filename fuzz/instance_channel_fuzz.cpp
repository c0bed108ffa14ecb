// libFuzzer target: the channel between the program's instances over a
// real socket pair, read as the running instance reads a connection,
// through the same entry point the seed-replay tests call.
#include "support/instance_channel_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::InstanceChannelEntry(data, size);
    return 0;
}
