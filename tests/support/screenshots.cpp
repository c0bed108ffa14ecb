/*
 * Samples a grab's colours to show it is not blank, and saves grabs only when the variable names a
 * folder.
 */
#include "support/screenshots.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace tav::test {

int DistinctColors(const QImage& img) {
    std::set<QRgb> seen;
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    // Stepping by three in both directions reads a 9x9 grab at 9 pixels.
    for (int y = 0; y < rgb.height(); y += 3)
        for (int x = 0; x < rgb.width(); x += 3) seen.insert(rgb.pixel(x, y));
    return int(seen.size());
}

void Keep(const QImage& img, const char* name) {
    if (const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR")) {
        ASSERT_TRUE(img.save(QString(dir) + "/" + name));
    }
}

} // namespace tav::test
