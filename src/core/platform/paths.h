#pragma once
// Where the program keeps things. Per-user settings and data follow the XDG
// base directories; the template library and resources stay beside the
// program. The user's home is $HOME when it holds an absolute path, else
// the home the password database gives the user.

#include <string>

namespace tav {

// Set once at start-up from the executable's folder (tests set it to the
// build's program folder).
void SetProgramDir(const std::string& dir);
const std::string& ProgramDir();

// $XDG_CONFIG_HOME/tavrin (default ~/.config/tavrin).
std::string ConfigDir();
// ConfigDir()/config.ini
std::string ConfigIniPath();
// $XDG_DATA_HOME/tavrin (default ~/.local/share/tavrin).
std::string DataDir();
// $XDG_DATA_HOME itself (default ~/.local/share), where the desktop keeps
// MIME packages and application entries.
std::string XdgDataHome();
// $XDG_CONFIG_HOME itself (default ~/.config), where the desktop keeps the
// user's default applications (mimeapps.list).
std::string XdgConfigHome();
// ProgramDir()/template/morvell.mvt
std::string TemplateLibraryPath();
// ProgramDir()/resources
std::string ResourceDir();

// A folder that only this user can enter, for the program's local socket:
// $XDG_RUNTIME_DIR when it is such a folder, else
// $XDG_CACHE_HOME/tavrin-runtime (default ~/.cache/tavrin-runtime), made
// with mode 0700 when missing: a folder of the user's own, which no other
// user can make first. A folder that is not a real folder of this user's
// with no access for anyone else (another user's, a symbolic link, group
// or world access) is never used, and a user without any home has none
// (the shared temporary folder is never used): the result is then empty,
// and the log says why.
std::string PrivateRuntimeDir();
// Whether path is a folder (not a symbolic link) of this user's that no
// one else may enter, read or write.
bool IsPrivateFolder(const std::string& path);

} // namespace tav
