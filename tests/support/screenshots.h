#pragma once
// Screenshots of the windows for the documentation. A test checks that its
// grab shows something (DistinctColors) and hands it to Keep, which writes
// it only when TAVRIN_SCREENSHOT_DIR names a folder (run under Xvfb for the
// X server's fonts); ordinary test runs write nothing.

#include <QImage>

namespace tav::test {

// The number of distinct colours among every third pixel of every third row.
int DistinctColors(const QImage& img);

// Saves img as name in the folder TAVRIN_SCREENSHOT_DIR names, failing the
// test when it cannot be written; does nothing when the variable is unset.
void Keep(const QImage& img, const char* name);

} // namespace tav::test
