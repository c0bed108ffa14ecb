#include "core/library/names.h"

#include <algorithm>

namespace tav {

std::string TrimName(std::string_view name) {
    auto keep = [](unsigned char c) { return c > ' '; };
    const auto first = std::find_if(name.begin(), name.end(), keep);
    const auto last = std::find_if(name.rbegin(), name.rend(), keep).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string FoldNameCase(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

} // namespace tav
