#include "shell/recent_libraries.h"

#include "core/app/recent_list.h"
#include "core/base/ini_file.h"
#include "core/base/ui.h"
#include "core/platform/setup_reader.h"

namespace tav {

namespace {
constexpr const char* kSetup = "setup";
} // namespace

QStringList RecentFiles() {
    QStringList out;
    for (const std::string& s : ReadRecentList(ConfigIni())) out << QString::fromStdString(s);
    return out;
}

void AddRecentFile(const QString& path) {
    IniFile ini = ConfigIni();
    std::vector<std::string> list = ReadRecentList(ini);
    if (!RecentListAdd(list, path.toStdString())) return;
    WriteRecentList(ini, list);
    SaveConfigIni(ini);
}

void RemoveRecentFile(const QString& path) {
    IniFile ini = ConfigIni();
    std::vector<std::string> list = ReadRecentList(ini);
    if (!RecentListRemove(list, path.toStdString())) return;
    WriteRecentList(ini, list);
    SaveConfigIni(ini);
}

void SaveLastFile(const QString& path) {
    IniFile ini = ConfigIni();
    ini.WriteString(kSetup, "lastfile", path.toStdString());
    SaveConfigIni(ini);
}

void ReportSettingsFailure(const std::string& reason) {
    // The library is open all the same; only the settings are behind.
    if (!reason.empty()) ShowMsg(WithReason("无法保存设置!", reason), kCaptionInfo, MB_EXCLAMATION);
}

} // namespace tav
