#pragma once
// File associations of the program's two file types on the freedesktop
// desktop: a shared-mime-info package per extension in
// $XDG_DATA_HOME/mime/packages/ and a desktop entry per type name in
// $XDG_DATA_HOME/applications/ that opens such files with the program.
// "Telling the shell" runs update-mime-database on $XDG_DATA_HOME/mime when
// the tool is installed.
//
// The system registers ".mvd" as "Morvell.mvd" ("Morvell 提花库文件", icon 1)
// and ".mvk" as "Morvell.mvk" ("Morvell 提花分解文件", icon 2).

#include <string>

namespace tav {

// Icon indices count the program's icons: 0 the program, 1 the library file,
// 2 the jacquard file.
constexpr int kIconMain = 0;
constexpr int kIconMvd = 1;
constexpr int kIconMvk = 2;

// Whether the package of the extension (".mvk") exists.
bool IsFileTypeRegistered(const std::string& extension);

// Writes (or rewrites) the package of the extension, naming its MIME type
// after typeName with the description and the icon, and the type's desktop
// entry running exePath on the file; with notify, then runs
// update-mime-database. Does nothing and returns false when exePath is empty
// or holds control characters, when extension or typeName are not plain
// names (".abc", "Name.abc"), or when a file cannot be written (then nothing
// is notified). Returns true when both files were written.
bool RegisterFileType(const std::string& extension, const std::string& typeName, const std::string& description,
                      const std::string& exePath, int iconIndex, bool notify);

// Removes the extension's package and then the type's desktop entry when the
// package exists; whether or not anything was removed, runs
// update-mime-database.
void UnregisterFileType(const std::string& extension, const std::string& typeName);

// The MIME type written for a type name: "Morvell.mvd" -> "application/x-morvell-mvd".
std::string MimeTypeName(const std::string& typeName);

} // namespace tav
