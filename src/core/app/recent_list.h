#pragma once
// The recent-library list: at most ten library paths, newest first. A path
// already listed keeps its place; blanked entries (empty strings, for
// libraries found missing) keep theirs until they fall off the end. Paths
// are compared exactly, as the file system does.

#include <string>
#include <vector>

namespace tav {

inline constexpr size_t kMaxRecentFiles = 10;

// Puts path at the head unless it is listed; the list is then cut to ten
// entries. Returns whether the list changed.
bool RecentListAdd(std::vector<std::string>& list, const std::string& path);
// Takes the first entry equal to path out of the list. Returns whether the
// list changed.
bool RecentListRemove(std::vector<std::string>& list, const std::string& path);

} // namespace tav
