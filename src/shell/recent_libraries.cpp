#include "shell/recent_libraries.h"

#include "core/app/open_rules.h"
#include "core/app/recent_list.h"
#include "core/base/ini_file.h"
#include "core/base/ui.h"
#include "core/platform/setup_reader.h"
#include "editor/child_window.h"
#include "shell/library_commands.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace tav {

namespace {
constexpr const char* kSetup = "setup";

// Menu captions treat "&" as a mnemonic mark; a path shows as it is.
QString MenuText(const QString& path) {
    QString t = path;
    return t.replace('&', "&&");
}
// Applies change (with path) to config.ini's recent list, and stores the
// file when the list changed.
void ChangeRecentList(const QString& path, bool (*change)(std::vector<std::string>&, const std::string&)) {
    IniFile ini = ConfigIni();
    std::vector<std::string> list = ReadRecentList(ini);
    if (!change(list, path.toStdString())) return;
    WriteRecentList(ini, list);
    SaveConfigIni(ini);
}
} // namespace

void AddRecentFile(const QString& path) { ChangeRecentList(path, RecentListAdd); }

void RemoveRecentFile(const QString& path) { ChangeRecentList(path, RecentListRemove); }

void SaveLastFile(const QString& path) {
    IniFile ini = ConfigIni();
    ini.WriteString(kSetup, "lastfile", path.toStdString());
    SaveConfigIni(ini);
}

void ReportSettingsFailure(const std::string& reason) {
    // The library is open all the same; only the settings are behind.
    if (!reason.empty()) ShowMsg(WithReason("无法保存设置!", reason), kCaptionInfo, MB_EXCLAMATION);
}

RecentLibraries::RecentLibraries(LibraryCommands& library, QWidget* window)
    : QObject(window), library_(library), window_(window) {}

QAction* RecentLibraries::Item(const char* name) const {
    return window_->findChild<QAction*>(QString::fromLatin1(name));
}

void RecentLibraries::BuildMenu(QMenu* muNearOpenList) {
    muNearOpenList_ = muNearOpenList;
    for (size_t i = 0; i < pmNearFile_.size(); ++i) {
        QAction* item = muNearOpenList_->addAction(QString("File%1").arg(i + 1));
        item->setObjectName(QString("pmNearFile%1").arg(i + 1));
        item->setVisible(false);
        ConnectCommand(item, &QAction::triggered, this, [this, item] { pmNearFile1Click(item); });
        pmNearFile_[i] = item;
    }
}

void RecentLibraries::LoadRecentFiles() {
    IniFile ini = ConfigIni();
    std::vector<std::string> list = ReadRecentList(ini);
    muNearOpenList_->menuAction()->setEnabled(!list.empty());
    if (list.empty()) return;
    // A library that has gone keeps its place as a blank entry.
    const bool blanked = BlankMissingRecentFiles(ini, list);
    for (size_t i = 0; i < pmNearFile_.size(); ++i) {
        QAction* item = pmNearFile_[i];
        if (i >= list.size()) {
            item->setVisible(false);
            continue;
        }
        const QString path = QString::fromStdString(list[i]);
        item->setData(path);
        item->setText(MenuText(path));
        item->setVisible(!path.isEmpty());
    }
    if (!blanked) return;
    // Start-up goes on (the command line's file still opens) when the
    // blanked entries cannot be written back.
    try {
        SaveConfigIni(ini);
    } catch (const std::exception& e) {
        LogLine(std::string("无法保存设置: ") + e.what());
        ReportSettingsFailure(e.what());
    }
}

void RecentLibraries::pmNearFile1Click(const QAction* item) {
    const QString path = item->data().toString();
    if (IsReadableFile(path.toStdString())) {
        library_.OpenProject(path);
    } else {
        RemoveRecentFile(path);
        LoadRecentFiles();
    }
}

void RecentLibraries::LoadSettings() {
    Item("muShowColorPanel")->setChecked(ReadSetupBool("ShowColorPanel"));
    Item("pmOpenLastProject")->setChecked(ReadSetupBool("AutoLoadLast"));
}

void RecentLibraries::pmOpenLastProjectClick() {
    // The action has toggled its own check mark already.
    IniFile ini = ConfigIni();
    ini.WriteBool(kSetup, "AutoLoadLast", Item("pmOpenLastProject")->isChecked());
    ini.WriteString(kSetup, "lastfile", library_.ProjectFile().toStdString());
    SaveConfigIni(ini);
}

void RecentLibraries::AutoLoadLastProject() {
    if (!ReadSetupBool("AutoLoadLast")) return;
    const std::string last = ConfigIni().ReadString(kSetup, "lastfile", "");
    if (!last.empty()) library_.OpenProject(QString::fromStdString(last));
}

} // namespace tav
