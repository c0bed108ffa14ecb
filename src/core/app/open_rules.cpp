/*
 * Classifies paths by their lowercased last extension and by readability, and derives library
 * captions and free temporary library names.
 */
#include "core/app/open_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace tav {

namespace fs = std::filesystem;

namespace {
std::string LowerExtension(const std::string& path) {
    // Only the last extension counts, dot included: "a.tar.MVD" gives ".mvd".
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}
} // namespace

FileKind KindOfPath(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".mvd") return FileKind::Library;
    if (ext == ".mvk") return FileKind::Jacquard;
    static const std::array<const char*, 5> pictures = {".bmp", ".jpg", ".jpeg", ".png", ".jfif"};
    for (const char* p : pictures)
        if (ext == p) return FileKind::Picture;
    return FileKind::Other;
}

bool IsReadableFile(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // is_regular_file follows symbolic links; access then asks whether this process may read the
    // file.
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), R_OK) == 0;
}

OpenTargets ClassifyOpenPath(const std::string& path) {
    OpenTargets t;
    if (!IsReadableFile(path)) return t;
    switch (KindOfPath(path)) {
    // Only a readable file gets a target; the other field stays empty.
    case FileKind::Library: t.library = path; break;
    case FileKind::Jacquard: t.jacquard = path; break;
    default: break;
    }
    return t;
}

DropAction ClassifyDrop(const std::string& path,
                        const std::function<bool(const std::string&)>& isWacFile) {
    if (!IsReadableFile(path)) return DropAction::Skip;
    switch (KindOfPath(path)) {
    case FileKind::Library:
    case FileKind::Jacquard: return DropAction::OpenDocument;
    case FileKind::Picture: return DropAction::ImportPicture;
    case FileKind::Other: break;
    }
    // Only a file with no known extension reaches the WAC test, and an empty function skips it.
    return isWacFile && isWacFile(path) ? DropAction::ImportWac : DropAction::Skip;
}

std::string LibraryRootCaption(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    const size_t dot = name.find('.');
    // The name is cut at its first dot, not its last: "lib.v2.mvd" gives "lib", and ".mvd" gives
    // an empty caption.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string TemporaryLibraryPath(const std::string& dir) {
    constexpr int kLast = 999;
    std::string name;
    // Tries Tavrin$0.mvd upward; if all 1000 exist the loop ends without a break and name keeps
    // Tavrin$999.mvd.
    for (int n = 0; n <= kLast; ++n) {
        name = (fs::path(dir) / ("Tavrin$" + std::to_string(n) + ".mvd")).string();
        std::error_code ec;
        if (!fs::exists(name, ec)) break;
    }
    return name;
}

} // namespace tav
