#include "core/app/recent_list.h"

#include <algorithm>

namespace tav {

bool RecentListAdd(std::vector<std::string>& list, const std::string& path) {
    if (std::find(list.begin(), list.end(), path) != list.end()) return false;
    list.insert(list.begin(), path);
    if (list.size() > kMaxRecentFiles) list.resize(kMaxRecentFiles);
    return true;
}

bool RecentListRemove(std::vector<std::string>& list, const std::string& path) {
    const auto it = std::find(list.begin(), list.end(), path);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

} // namespace tav
