// libFuzzer target: pictures other programs put on the clipboard, as the
// pattern editor pastes them, through the same entry point the seed-replay
// test calls.
#include "support/clipboard_fuzz_entry.h"

#include <QGuiApplication>
#include <cstdlib>
#include <sched.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // One processor: the fuzzer's tracing of comparisons writes tables that
    // every thread shares, so the bands of a large picture (a header may
    // claim tens of millions of pixels) on several threads wait on one
    // another several times longer than one thread takes for them all.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::ClipboardPictureEntry(data, size);
    return 0;
}
