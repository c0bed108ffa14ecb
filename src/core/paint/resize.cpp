/*
 * Makes the resized pictures for the size dialog. ScalePicture and ResizeCanvas first ask
 * CheckPatternSize about the new size and return its refusal with an empty picture. Otherwise
 * ScalePicture fills a new picture with StretchIntoRect, and ResizeCanvas blits the source onto a
 * white one at the offsets Offset works out. ProportionalHeight only computes a number.
 */
#include "core/paint/resize.h"

#include "core/paint/selection_paste.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav {

namespace {

// Where the old picture starts on the new side. For example, old 5 and new 10 give Start 0, Centre
// 2 and End 5. When shrinking, old 10 and new 5 give Centre -2 (the division rounds towards zero)
// and End -5.
int Offset(int oldSize, int newSize, CanvasAlign a) {
    switch (a) {
    case CanvasAlign::Start: return 0;
    case CanvasAlign::Centre: return (newSize - oldSize) / 2;
    case CanvasAlign::End: break;
    }
    return newSize - oldSize;
}

} // namespace

PictureResult ScalePicture(const Raster32& src, int width, int height) {
    if (std::string refusal = CheckPatternSize(width, height); !refusal.empty()) return {{}, refusal};
    PictureResult out{Picture32::allocate(width, height), ""};
    StretchIntoRect(out.picture.raster(), {0, 0, width, height}, src);
    return out;
}

PictureResult ResizeCanvas(const Raster32& src, int width, int height, CanvasAlign horizontal,
                           CanvasAlign vertical) {
    if (std::string refusal = CheckPatternSize(width, height); !refusal.empty()) return {{}, refusal};
    PictureResult out{Picture32::filled(width, height, kWhitePixel), ""};
    Blit(out.picture.raster(), Offset(src.width, width, horizontal), Offset(src.height, height, vertical), src);
    return out;
}

int ProportionalHeight(int oldWidth, int oldHeight, int newWidth) {
    if (oldWidth < 1) return oldHeight;
    // For example, 3 / 4 × 10 = 7.5, truncated to 7.
    const long double h = std::trunc((long double)oldHeight / oldWidth * newWidth);
    // The clamp keeps the conversion to int defined when the ratio makes the height overflow.
    return int(std::clamp<long double>(h, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace tav
