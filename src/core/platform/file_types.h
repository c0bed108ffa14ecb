#pragma once
// File associations of the program's two file types on the freedesktop
// desktop, all in the user's folders:
// - a shared-mime-info package per extension in $XDG_DATA_HOME/mime/packages/
//   naming the MIME type, its description, icon and glob;
// - the program's own desktop entry $XDG_DATA_HOME/applications/tavrin.desktop
//   (from the template resources/tavrin.desktop beside the program, listing
//   both MIME types), whose Exec runs this program on the file, so the
//   program is in the application menu and opens the files;
// - the icons in the user's hicolor theme;
// - the program as the default application of each type in
//   $XDG_CONFIG_HOME/mimeapps.list.
// "Telling the shell" runs update-mime-database and update-desktop-database
// on those folders (by argument list, no shell) when they are installed.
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

// The program's desktop entry, in the applications folder and beside the
// program as its template; QGuiApplication::desktopFileName names it too.
inline constexpr const char* kProgramDesktopEntry = "tavrin.desktop";

// Whether the package of the extension (".mvk") exists.
bool IsFileTypeRegistered(const std::string& extension);

// Writes (or rewrites) the package of the extension, naming its MIME type
// after typeName with the description and the icon; the program's desktop
// entry running exePath on the file; the icons; and the program as the
// type's default application. With notify, then tells the desktop. Does
// nothing and returns false when exePath is empty or holds control
// characters, or when extension or typeName are not plain names (".abc",
// "Name.abc"). The first file that cannot be written (or a missing entry
// template) ends it there with false, and nothing is notified. Returns true
// when all were written.
bool RegisterFileType(const std::string& extension, const std::string& typeName, const std::string& description,
                      const std::string& exePath, int iconIndex, bool notify);

// When the extension's package exists: removes it, its icon and the type's
// default application (when it names the program); once no type is left,
// also the program's desktop entry and icon. Whether or not anything was
// removed, tells the desktop.
void UnregisterFileType(const std::string& extension, const std::string& typeName);

// The MIME type written for a type name: "Morvell.mvd" -> "application/x-morvell-mvd".
std::string MimeTypeName(const std::string& typeName);

// The Exec value of a desktop entry running exe on one file: exe quoted
// only when it holds a character the Desktop Entry specification reserves
// (with ", `, $ and \ escaped inside the quotes), % doubled, then " %f";
// the value's own string escaping on top.
std::string DesktopExecLine(const std::string& exe);

} // namespace tav
