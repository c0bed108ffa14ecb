#include "core/platform/file_types.h"

#include "core/base/byte_buffer.h"
#include "core/base/errors.h"
#include "core/platform/paths.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tav {

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsPlainName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return s.front() != '.' && s.find("..") == std::string::npos;
}

// ".mvd": a dot and letters or digits.
bool IsExtension(const std::string& ext) {
    if (ext.size() < 2 || ext[0] != '.') return false;
    for (size_t i = 1; i < ext.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(ext[i]))) return false;
    return true;
}

bool HasControlCharacters(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

std::string MimeDir() { return XdgDataHome() + "/mime"; }
std::string PackagePath(const std::string& ext) { return MimeDir() + "/packages/tavrin-" + Lower(ext.substr(1)) + ".xml"; }
std::string DesktopPath(const std::string& typeName) {
    return XdgDataHome() + "/applications/tavrin-" + MimeTypeName(typeName).substr(std::string("application/x-").size()) +
           ".desktop";
}

std::string IconName(int index) {
    switch (index) {
    case kIconMvd: return "tavrin-mvd";
    case kIconMvk: return "tavrin-mvk";
    default: return "tavrin";
    }
}

std::string XmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// A desktop entry string value: backslash and line breaks escaped.
std::string DesktopEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

// The Exec key: the program as one quoted argument (with the characters
// that are special inside quotes escaped, and % doubled), then the file.
// The string escaping of the whole value comes on top of that.
std::string ExecLine(const std::string& exe) {
    std::string quoted = "\"";
    for (char c : exe) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += "\" %f";
    return DesktopEscape(quoted);
}

void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Runs update-mime-database on our MIME folder, without a shell, its output
// discarded; a missing tool is not an error.
void NotifyDesktop() {
    const std::string dir = MimeDir();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string tool = "update-mime-database";
    char* argv[] = {tool.data(), const_cast<char*>(dir.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) == 0) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

} // namespace

std::string MimeTypeName(const std::string& typeName) {
    std::string suffix = Lower(typeName);
    for (char& c : suffix)
        if (c == '.' || c == '_') c = '-';
    return "application/x-" + suffix;
}

bool IsFileTypeRegistered(const std::string& extension) {
    if (!IsExtension(extension)) return false;
    std::error_code ec;
    return fs::is_regular_file(PackagePath(extension), ec);
}

bool RegisterFileType(const std::string& extension, const std::string& typeName, const std::string& description,
                      const std::string& exePath, int iconIndex, bool notify) {
    if (exePath.empty() || HasControlCharacters(exePath) || !IsExtension(extension) || !IsPlainName(typeName))
        return false;
    const std::string mime = MimeTypeName(typeName);
    const std::string package =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + XmlEscape(mime) + "\">\n"
        "    <comment>" + XmlEscape(description) + "</comment>\n"
        "    <icon name=\"" + XmlEscape(IconName(iconIndex)) + "\"/>\n"
        "    <glob pattern=\"*" + XmlEscape(Lower(extension)) + "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    const std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=" + DesktopEscape(description) + "\n"
        "Exec=" + ExecLine(exePath) + "\n"
        "Icon=" + IconName(iconIndex) + "\n"
        "MimeType=" + mime + ";\n"
        "NoDisplay=true\n"
        "Terminal=false\n";
    // The first file that cannot be written ends the registration quietly,
    // and then nothing is notified.
    try {
        WriteText(PackagePath(extension), package);
        WriteText(DesktopPath(typeName), entry);
    } catch (const FileError&) {
        return false;
    } catch (const fs::filesystem_error&) {
        return false;
    }
    if (notify) NotifyDesktop();
    return true;
}

void UnregisterFileType(const std::string& extension, const std::string& typeName) {
    if (IsExtension(extension) && IsPlainName(typeName)) {
        std::error_code ec;
        if (fs::remove(PackagePath(extension), ec)) fs::remove(DesktopPath(typeName), ec);
    }
    NotifyDesktop();
}

} // namespace tav
