/*
 * Derives the face export's default file name and checks a requested pattern size, showing
 * CheckPatternSize's refusal text to the user when there is one.
 */
#include "core/app/pattern_commands.h"

#include "core/base/ui.h"
#include "core/paint/picture.h"

#include <algorithm>

namespace tav {

std::string DefaultFaceFileName(const std::string& patternName) {
    std::string name = patternName;
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    return name + ".bmp";
}

bool CheckNewPatternSize(int width, int height) {
    const std::string refusal = CheckPatternSize(width, height);
    if (refusal.empty()) return true;
    ShowMsg(refusal, kCaptionInfo, MB_EXCLAMATION);
    return false;
}

} // namespace tav
