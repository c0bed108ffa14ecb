#pragma once
// The feeder assignment table ("喂纱器分配"): 48 feeders (路), each with a
// type and, in four groups of six finger columns A to F, a colour chosen by
// its index in the list of colours the pattern's front face uses. What the
// window's cells mean is decided here.

#include "core/color/palette.h"

#include <string>
#include <vector>

namespace tav {

constexpr int kAssignFeeders = 48;
constexpr int kAssignGroups = 4;
constexpr int kAssignFingers = 6;
// The items of a finger cell's list: empty, then "0" to "19".
constexpr int kAssignColorItems = 20;

// The type items of a feeder.
extern const char* const kFeederTypeItems[3];   // " [X]", " [D]", " [T]"

// The colour of list entry index, the list being ListUsedColors' lines
// ("value,colour text"): the text after the comma, blanks removed, read
// back as a colour; black for an index beyond the list or a text that
// names no colour.
TColor GetIndexColor(const std::vector<std::string>& colorList, int index);

} // namespace tav
