#pragma once
// Rules of the main window's pattern commands that decide results.

#include <string>

namespace tav {

// The file name the face export offers: the pattern's name followed by
// ".bmp", with every "/" (and "\", which other systems read as one) replaced
// by "_", so a name never names a folder.
std::string DefaultFaceFileName(const std::string& patternName);

// The new-pattern dialog's answer is usable: both sides within the pattern
// limits (1 to kMaxPatternSide). Outside them a message says so and nothing
// is allocated.
bool CheckNewPatternSize(int width, int height);

} // namespace tav
