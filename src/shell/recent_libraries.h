#pragma once
// The recent libraries and the last library as config.ini keeps them.
//
// config.ini is read and written through IniFile on each use; nothing is
// cached and nothing is written at exit. The recent list lives in section
// NearFileList as file1 .. file10, newest first.

#include <QStringList>

#include <string>

namespace tav {

// The recent list as config.ini holds it.
QStringList RecentFiles();
// Puts path first in the recent list (an entry already listed moves up).
void AddRecentFile(const QString& path);
// Takes path out of the recent list.
void RemoveRecentFile(const QString& path);
// Writes path as the last library, reopened at start when 记录最近图库 is
// on.
void SaveLastFile(const QString& path);
// Tells the user, on its own, that the settings could not be written
// (nothing for an empty reason).
void ReportSettingsFailure(const std::string& reason);

} // namespace tav
