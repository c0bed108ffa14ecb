#include "core/app/pattern_commands.h"

#include "core/base/ui.h"
#include "core/paint/raster.h"

#include <algorithm>

namespace tav {

std::string DefaultFaceFileName(const std::string& patternName) {
    std::string name = patternName;
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    return name + ".bmp";
}

bool CheckNewPatternSize(int width, int height) {
    if (ValidPatternSize(width, height)) return true;
    ShowMsg("图形的宽度和高度必须在 1 到 " + std::to_string(kMaxPatternSide) + " 之间!", kCaptionInfo, MB_EXCLAMATION);
    return false;
}

} // namespace tav
