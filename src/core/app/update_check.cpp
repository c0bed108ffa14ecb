#include "core/app/update_check.h"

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

std::string UpdateControlUrl(const std::string& server) {
    std::string base = Trim(server);
    if (base.rfind("https://", 0) != 0 || base.size() <= 8) return {};
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/Tavrin/Tavrin.inf";
}

std::optional<UpdateControl> ParseUpdateControl(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line) && lines.size() < 2;) {
        line = Trim(line);
        if (!line.empty()) lines.push_back(line);
    }
    if (lines.empty() || !VersionParts(lines[0])) return std::nullopt;
    return UpdateControl{lines[0], lines.size() > 1 ? lines[1] : std::string()};
}

int CompareVersions(const std::string& a, const std::string& b) {
    const auto pa = VersionParts(a).value_or(std::vector<long>{});
    const auto pb = VersionParts(b).value_or(std::vector<long>{});
    for (size_t i = 0; i < pa.size() || i < pb.size(); ++i) {
        const long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace tav
