/*
 * Checks update settings and control-file text by hand: UpdateControlUrl trims the server setting,
 * splits it into scheme, authority and path, and tests each part. ParseUpdateControl keeps the
 * first two non-blank trimmed lines, and CompareVersions compares the numbers that VersionParts
 * reads. The functions share no state.
 */
#include "core/app/update_check.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace tav {

namespace {
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The numbers of a dotted version; nothing when it is not one.
std::optional<std::vector<long>> VersionParts(const std::string& v) {
    std::vector<long> parts;
    long cur = 0;
    int digits = 0;
    // The appended dot closes the last number like the others. Each part needs 1 to 9 digits, so
    // "", "1." and "1..2" give nothing, and so does a tenth digit, which also keeps cur within a
    // long.
    for (char c : v + ".") {
        if (c == '.') {
            if (digits == 0) return std::nullopt;
            parts.push_back(cur);
            cur = 0;
            digits = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c)) && digits < 9) {
            cur = cur * 10 + (c - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    return parts;
}
} // namespace

namespace {

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A host as a URL names it: a name or IPv4 address of letters, digits,
// "-" and "." (not empty), or an IPv6 address in brackets.
bool ValidHost(const std::string& host) {
    // Inside brackets only hex digits, colons and dots pass; "[]" has size 2, falls to the plain
    // test and is refused for its brackets.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        return std::all_of(host.begin() + 1, host.end() - 1,
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) { return IsAsciiAlnum(c) || c == '-' || c == '.'; });
}

// A port: 1 to 65535 in decimal digits.
bool ValidPort(const std::string& port) {
    // The length and digit tests come before stol, so stol never throws here; "99999" passes them
    // and then fails the range.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const long n = std::stol(port);
    return n >= 1 && n <= 65535;
}

// A path of printable characters other than the blank, "?" and "#" (the
// control file's path is appended to it).
bool ValidPath(const std::string& path) {
    return std::all_of(path.begin(), path.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The backslash is refused as well.
        return u > 0x20 && u != 0x7F && c != '?' && c != '#' && c != '\\';
    });
}

} // namespace

std::string UpdateControlUrl(const std::string& server) {
    const std::string url = Trim(server);
    const size_t sep = url.find("://");
    // Without "://" there is no scheme, so the setting is refused.
    if (sep == std::string::npos) return {};
    std::string scheme = url.substr(0, sep);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
    if (scheme != "https") return {};
    const std::string rest = url.substr(sep + 3);
    const size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? std::string() : rest.substr(slash);
    // No user name or password in a setting kept in clear text.
    if (authority.find('@') != std::string::npos) return {};
    const size_t colon = authority.rfind(':');
    // A colon counts as the port's only when no "]" follows it: "[::1]:8443" has port 8443, while
    // "[::1]" is a bracketed host without one.
    const bool hasPort = colon != std::string::npos && authority.find(']', colon) == std::string::npos;
    const std::string host = hasPort ? authority.substr(0, colon) : authority;
    if (!ValidHost(host) || (hasPort && !ValidPort(authority.substr(colon + 1))) || !ValidPath(path)) return {};
    while (!path.empty() && path.back() == '/') path.pop_back();
    return "https://" + authority + path + "/Tavrin/Tavrin.inf";
}

std::optional<UpdateControl> ParseUpdateControl(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    // Blank lines are skipped, and reading stops once two non-blank lines are kept.
    for (std::string line; std::getline(in, line) && lines.size() < 2;) {
        line = Trim(line);
        if (!line.empty()) lines.push_back(line);
    }
    if (lines.empty() || !VersionParts(lines[0])) return std::nullopt;
    return UpdateControl{lines[0], lines.size() > 1 ? lines[1] : std::string()};
}

int CompareVersions(const std::string& a, const std::string& b) {
    // A string that is no version reads as no numbers, which compare as zeros, so "x" equals "0".
    const auto pa = VersionParts(a).value_or(std::vector<long>{});
    const auto pb = VersionParts(b).value_or(std::vector<long>{});
    for (size_t i = 0; i < pa.size() || i < pb.size(); ++i) {
        // A missing part counts as 0: for "1.10" against "1.9", 10 > 9 gives 1.
        const long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace tav
