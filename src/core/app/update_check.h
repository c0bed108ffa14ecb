#pragma once
// The update check's decisions: where the control file is, what it says,
// and whether it names a newer version than the running one. The program
// only tells the user about a newer version and where to get it; it never
// downloads or runs a package.

#include <optional>
#include <string>

namespace tav {

// The program's own version, compared with the control file's.
inline constexpr const char* kProgramVersion = "1.0.0";

// The control file's address on the update server: server, read as a URL
// (an https scheme in any letter case, a host name or address with an
// optional port 1-65535, an optional path without query or fragment; no
// user name or password), followed by "/Tavrin/Tavrin.inf". Anything else,
// such as an address without a host ("https://///"), gives an empty string.
std::string UpdateControlUrl(const std::string& server);

// The control file: its first non-empty line is the newest version (digits
// and dots), the second the page where it can be had (may be empty).
struct UpdateControl {
    std::string version;
    std::string page;
};
// Nothing when the text holds no valid version line.
std::optional<UpdateControl> ParseUpdateControl(const std::string& text);

// Compares dotted versions number by number ("1.10" > "1.9", "1.0" ==
// "1.0.0"): negative, zero or positive.
int CompareVersions(const std::string& a, const std::string& b);

} // namespace tav
