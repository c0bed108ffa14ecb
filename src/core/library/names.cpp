/*
 * Trims, folds and measures library names. Trimmed is the shared first step, so the shown form,
 * the fit test and the limit message all count the trimmed name, never the stored bytes.
 */
#include "core/library/names.h"

#include "core/base/errors.h"
#include "core/base/ui.h"

#include <algorithm>

namespace tav {

namespace {

std::string_view Trimmed(std::string_view name) {
    // Compared as unsigned, UTF-8 bytes (0x80 and up) stay in the name, while spaces and control
    // characters go.
    auto keep = [](unsigned char c) { return c > ' '; };
    const auto first = std::find_if(name.begin(), name.end(), keep);
    const auto last = std::find_if(name.rbegin(), name.rend(), keep).base();
    // An empty or all-blank name gives an empty view; the first < last test also keeps end() from
    // being dereferenced.
    return first < last ? std::string_view(&*first, size_t(last - first)) : std::string_view();
}

} // namespace

std::string TrimName(std::string_view name) { return std::string(Trimmed(name)); }

std::string FoldNameCase(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string ShownName(std::string_view stored) {
    const std::string_view name = Trimmed(stored);
    if (name.size() <= kMaxNameBytes) return std::string(name);
    // ShortValue adds the three points behind what it keeps.
    return ShortValue(name, kMaxNameBytes - 3);
}

bool NameFits(std::string_view name) { return Trimmed(name).size() <= kMaxNameBytes; }

void CheckNameFits(std::string_view name, const char* what) {
    if (!NameFits(name))
        throw LimitError(std::string(what) + "名称太长 (" + std::to_string(Trimmed(name).size()) + " 字节, 最多 " +
                         std::to_string(kMaxNameBytes) + " 字节)");
}

} // namespace tav
