/*
 * Keeps the recent-files list newest first, capped at kMaxRecentFiles, and mirrors it into the
 * NearFileList section under the keys file1, file2 and so on.
 */
#include "core/app/recent_list.h"

#include "core/app/open_rules.h"
#include "core/base/ini_file.h"

#include <algorithm>

namespace tav {

namespace {
constexpr const char* kRecentSection = "NearFileList";

std::string RecentKey(size_t i) { return "file" + std::to_string(i + 1); }
} // namespace

bool RecentListAdd(std::vector<std::string>& list, const std::string& path) {
    // A path already listed stays where it is and is not moved to the front.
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

std::vector<std::string> ReadRecentList(const IniFile& ini) {
    std::vector<std::string> list;
    for (size_t i = 0; i < kMaxRecentFiles; ++i)
        if (auto v = ini.ReadValue(kRecentSection, RecentKey(i))) list.push_back(*v);
    return list;
}

void WriteRecentList(IniFile& ini, const std::vector<std::string>& list) {
    for (size_t i = 0; i < kMaxRecentFiles; ++i) {
        if (i < list.size())
            ini.WriteString(kRecentSection, RecentKey(i), list[i]);
        else
            ini.EraseKey(kRecentSection, RecentKey(i));
    }
}

bool BlankMissingRecentFiles(IniFile& ini, std::vector<std::string>& list) {
    bool blanked = false;
    for (size_t i = 0; i < list.size() && i < kMaxRecentFiles; ++i) {
        if (list[i].empty() || IsReadableFile(list[i])) continue;
        // Blanked in place rather than removed, so entry i still matches key file(i+1).
        list[i].clear();
        ini.WriteString(kRecentSection, RecentKey(i), "");
        blanked = true;
    }
    return blanked;
}

} // namespace tav
