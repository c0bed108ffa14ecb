#pragma once
// HeldFlush: while it lives, a file written into its folder waits in its
// flush to the disk (fsync) until release(), as on a slow disk, so a test
// can act while a writer is certainly under way. The program's writers
// flush every file they write (WriteFileAtomic), so each waits there;
// files elsewhere are flushed as usual. It works by the test program's own
// fsync (held_flush.cpp, linked into the window tests), which every fsync
// of the program reaches.

#include <string>

namespace tav::test {

class HeldFlush {
public:
    explicit HeldFlush(const std::string& folder);
    // Lets a waiting writer go on.
    ~HeldFlush();
    HeldFlush(const HeldFlush&) = delete;
    HeldFlush& operator=(const HeldFlush&) = delete;

    // Whether a writer waits in its flush now.
    bool reached() const;
    // Lets the writer go on; later flushes into the folder wait no more.
    void release();
};

} // namespace tav::test
