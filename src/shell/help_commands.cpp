// HelpCommands: the update check and the about box. The control file's
// address comes from the setting setup/UpdateServer (an https base
// address); the program reads the control file and tells the user whether a
// newer version exists and where to get it. It downloads and runs nothing.
#include "shell/help_commands.h"

#include "core/app/update_check.h"
#include "core/base/ini_file.h"
#include "core/platform/setup_reader.h"
#include "core/base/ui.h"
#include "editor/on_demand.h"
#include "shell/flash_form.h"

#include <QUrl>

namespace tav {

namespace {
constexpr int kTimeoutMs = 15000;
// A control file is two short lines; anything far bigger is not one.
constexpr qint64 kMaxControlFile = 64 * 1024;
} // namespace

HelpCommands::HelpCommands(QWidget* window) : QObject(window), window_(window) {}

void HelpCommands::muAboutClick() { ShowAboutBox(window_); }

void HelpCommands::muUpdateClick() {
    const std::string server = ConfigIni().ReadString("setup", "UpdateServer", "");
    if (server.find_first_not_of(" \t") == std::string::npos) {
        ShowMsg("没有设置升级服务器地址!", kCaptionInfo, MB_INFORMATION);
        return;
    }
    const std::string url = UpdateControlUrl(server);
    if (url.empty()) {
        ShowMsg("升级服务器地址无效! 应为 https:// 开头的网址.", kCaptionInfo, MB_EXCLAMATION);
        return;
    }

    Download control;
    {
        BusyGuard busy;
        control = OnDemand().Fetch(QUrl(QString::fromStdString(url)), "TWebUpdate", kTimeoutMs, kMaxControlFile);
    }
    if (!control.error.isEmpty()) {
        ShowMsg("无法连接到更新服务器!\n" + control.error.toStdString(), kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    const auto latest = control.tooBig ? std::nullopt : ParseUpdateControl(control.body.toStdString());
    if (!latest) {
        ShowMsg("没有发现任何更新信息!", kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    if (CompareVersions(latest->version, kProgramVersion) > 0) {
        ShowMsg("发现新版本.\n当前版本: " + std::string(kProgramVersion) + "\n最新版本: " + latest->version +
                    (latest->page.empty() ? "" : "\n" + latest->page),
                kCaptionInfo, MB_INFORMATION);
    } else {
        ShowMsg("你现在使用的版本已经是最新的了!", kCaptionInfo, MB_INFORMATION);
    }
}

} // namespace tav
