/*
 * Reads the colour of a colour-list entry: the text after the comma, without blanks.
 */
#include "core/machine/feeder_assign.h"

#include "core/pattern/bitmap_helpers.h"

#include <algorithm>

namespace tav {

const char* const kFeederTypeItems[3] = {" [X]", " [D]", " [T]"};

TColor GetIndexColor(const std::vector<std::string>& colorList, int index) {
    // An index outside the list gives black.
    if (index < 0 || size_t(index) >= colorList.size()) return MakeColor(0, 0, 0);
    const std::string& line = colorList[size_t(index)];
    const size_t comma = line.find(',');
    std::string text = comma == std::string::npos ? std::string() : line.substr(comma + 1);
    // Blanks are removed so padded colour text still parses.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return StringToColor(text).value_or(MakeColor(0, 0, 0));
}

} // namespace tav
