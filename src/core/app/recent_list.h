#pragma once
// The recent-library list: at most ten library paths, newest first. A path
// already listed keeps its place; blanked entries (empty strings, for
// libraries found missing) keep theirs until they fall off the end. Paths
// are compared exactly, as the file system does. config.ini holds it in
// section NearFileList as file1 .. file10.

#include <string>
#include <vector>

namespace tav {

class IniFile;

inline constexpr size_t kMaxRecentFiles = 10;

// Puts path at the head unless it is listed; the list is then cut to ten
// entries. Returns whether the list changed.
bool RecentListAdd(std::vector<std::string>& list, const std::string& path);
// Takes the first entry equal to path out of the list. Returns whether the
// list changed.
bool RecentListRemove(std::vector<std::string>& list, const std::string& path);

// The list as ini holds it: the values of file1 .. file10 that are present,
// blank ones included, in key order.
std::vector<std::string> ReadRecentList(const IniFile& ini);
// Writes list into file1 .. (its first ten entries) and erases the keys
// after its end. Nothing is saved.
void WriteRecentList(IniFile& ini, const std::vector<std::string>& list);
// The rule of filling the recent menu: each entry whose library is no
// longer a readable file becomes blank in list and in ini, keeping its
// place. Returns whether any was blanked (ini then needs saving).
bool BlankMissingRecentFiles(IniFile& ini, std::vector<std::string>& list);

} // namespace tav
