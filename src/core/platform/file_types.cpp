#include "core/platform/file_types.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/ini_file.h"
#include "core/base/ui.h"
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

constexpr const char* kDefaultsSection = "Default Applications";
// The most of a MIME package or a desktop entry that is read: the ones the
// program writes are a few hundred bytes, and a larger file is no longer
// the program's (nor is all of it read).
constexpr uint64_t kMaxEntryBytes = 64 * 1024;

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
std::string PackageDir() { return MimeDir() + "/packages"; }
constexpr const char* kPackagePrefix = "tavrin-";
std::string PackagePath(const std::string& ext) { return PackageDir() + "/" + kPackagePrefix + Lower(ext.substr(1)) + ".xml"; }
std::string ApplicationsDir() { return XdgDataHome() + "/applications"; }
std::string ProgramEntryPath() { return ApplicationsDir() + "/" + kProgramDesktopEntry; }
std::string MimeAppsPath() { return XdgConfigHome() + "/mimeapps.list"; }

std::string IconName(int index) {
    switch (index) {
    case kIconMvd: return "tavrin-mvd";
    case kIconMvk: return "tavrin-mvk";
    default: return "tavrin";
    }
}

// Where the desktop looks for an icon of that name: the user's hicolor
// theme, the program's icon among the applications, the others among the
// file types.
std::string InstalledIconPath(int index) {
    return XdgDataHome() + "/icons/hicolor/scalable/" + (index == kIconMvd || index == kIconMvk ? "mimetypes" : "apps") +
           "/" + IconName(index) + ".svg";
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

void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The program's desktop entry: its template beside the program, with the
// Exec key running this program on the file.
std::string ProgramEntry(const std::string& exe) {
    const std::vector<uint8_t> bytes = ReadFileBytes(ResourceDir() + "/" + kProgramDesktopEntry, kMaxEntryBytes);
    const std::string text(bytes.begin(), bytes.end());
    std::string out;
    bool exec = false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.rfind("Exec=", 0) == 0) {
            out += "Exec=" + DesktopExecLine(exe) + "\n";
            exec = true;
        } else if (line.rfind("TryExec=", 0) != 0) {
            out += line + "\n";
        }
    }
    if (!exec) throw FileError("桌面项模板中没有 Exec: " + ResourceDir() + "/" + kProgramDesktopEntry);
    return out;
}

void InstallIcon(int index) {
    const std::string target = InstalledIconPath(index);
    fs::create_directories(fs::path(target).parent_path());
    fs::copy_file(ResourceDir() + "/icons/" + IconName(index) + ".svg", target, fs::copy_options::overwrite_existing);
}

// Removes a file and then the folders above it that it leaves empty, up to
// the data folder itself.
void RemoveFile(const std::string& path) {
    std::error_code ec;
    if (!fs::remove(path, ec)) return;
    const std::string top = fs::path(XdgDataHome()).lexically_normal().string() + "/";
    for (fs::path dir = fs::path(path).parent_path().lexically_normal(); dir.string().rfind(top, 0) == 0;
         dir = dir.parent_path())
        if (!fs::is_empty(dir, ec) || ec || !fs::remove(dir, ec)) break;
}

// Whether a package of the program's file types is left.
bool AnyPackageLeft() {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(PackageDir(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(kPackagePrefix, 0) == 0 && e.path().extension() == ".xml") return true;
    }
    return false;
}

// Runs a desktop tool on a folder, without a shell, its output discarded;
// a missing tool is not an error.
void RunTool(const char* tool, const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string name = tool;
    char* argv[] = {name.data(), const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) == 0) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Tells the desktop: the MIME database and the applications' MIME cache
// are rebuilt from the user's folders.
void NotifyDesktop() {
    RunTool("update-mime-database", MimeDir());
    RunTool("update-desktop-database", ApplicationsDir());
}

} // namespace

std::string MimeTypeName(const std::string& typeName) {
    std::string suffix = Lower(typeName);
    for (char& c : suffix)
        if (c == '.' || c == '_') c = '-';
    return "application/x-" + suffix;
}

std::string DesktopExecLine(const std::string& exe) {
    // An argument holding a reserved character is quoted, and inside the
    // quotes ", `, $ and \ take a backslash; any other stays bare, which
    // every launcher reads. A literal % is written %%.
    static constexpr const char* kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string arg;
    const bool quote = exe.find_first_of(kReserved) != std::string::npos;
    for (char c : exe) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) arg += '\\';
        if (c == '%') arg += '%';
        arg += c;
    }
    if (quote) arg = "\"" + arg + "\"";
    // The string escaping of the whole value comes on top of that.
    return DesktopEscape(arg + " %f");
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
    // The first file that cannot be written ends the registration without a
    // message (the log keeps why), and then nothing is notified.
    try {
        WriteText(PackagePath(extension), package);
        WriteText(ProgramEntryPath(), ProgramEntry(exePath));
        InstallIcon(iconIndex);
        InstallIcon(kIconMain);
        IniFile defaults(MimeAppsPath());
        defaults.WriteString(kDefaultsSection, mime, kProgramDesktopEntry);
        defaults.Save();
    } catch (const CoreError& e) {
        LogLine("无法注册文件类型 " + extension + ": " + e.what());
        return false;
    } catch (const fs::filesystem_error& e) {
        LogLine("无法注册文件类型 " + extension + ": " + e.what());
        return false;
    }
    if (notify) NotifyDesktop();
    return true;
}

void UnregisterFileType(const std::string& extension, const std::string& typeName) {
    std::error_code ec;
    // The icon the package names is the one its registration installed.
    int icon = -1;
    if (IsExtension(extension) && fs::is_regular_file(PackagePath(extension), ec)) {
        try {
            const std::vector<uint8_t> bytes = ReadFileBytes(PackagePath(extension), kMaxEntryBytes);
            const std::string text(bytes.begin(), bytes.end());
            for (int i : {kIconMvd, kIconMvk})
                if (text.find("<icon name=\"" + IconName(i) + "\"/>") != std::string::npos) icon = i;
        } catch (const CoreError& e) {
            LogLine("无法读取文件类型 " + extension + ": " + e.what());
        }
    }
    if (IsExtension(extension) && IsPlainName(typeName) && fs::remove(PackagePath(extension), ec)) {
        const std::string mime = MimeTypeName(typeName);
        IniFile defaults(MimeAppsPath());
        // Only a default that names the program is the program's to take back.
        const std::string current = defaults.ReadString(kDefaultsSection, mime, "");
        if (current == kProgramDesktopEntry || current.rfind(std::string(kProgramDesktopEntry) + ";", 0) == 0) {
            defaults.EraseKey(kDefaultsSection, mime);
            try {
                defaults.Save();
            } catch (const CoreError& e) {
                // The default then names an entry that is gone: the desktop
                // skips it.
                LogLine("无法保存默认程序: " + std::string(e.what()));
            }
        }
        if (icon >= 0) RemoveFile(InstalledIconPath(icon));
        if (!AnyPackageLeft()) {
            RemoveFile(ProgramEntryPath());
            RemoveFile(InstalledIconPath(kIconMain));
        }
    }
    NotifyDesktop();
}

} // namespace tav
