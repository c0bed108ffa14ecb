// TfrmMain: the settings in config.ini and the recent-library menu.
//
// config.ini is read and written through IniFile on each use; nothing is
// cached and nothing is written at exit. The recent list lives in section
// NearFileList as file1 .. file10, newest first.
#include "shell/main.h"

#include "core/app/recent_list.h"
#include "core/base/ini_file.h"
#include "core/platform/setup_reader.h"
#include "core/app/open_rules.h"
#include "core/base/ui.h"
#include "shell/library_commands.h"
#include "shell/recent_libraries.h"

#include <QAction>
#include <QMenu>

namespace tav {

namespace {
constexpr const char* kSetup = "setup";

// Menu captions treat "&" as a mnemonic mark; a path shows as it is.
QString MenuText(const QString& path) {
    QString t = path;
    return t.replace('&', "&&");
}
} // namespace

void TfrmMain::LoadRecentFiles() {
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

void TfrmMain::pmNearFile1Click(const QAction* item) {
    const QString path = item->data().toString();
    if (IsReadableFile(path.toStdString())) {
        library_->OpenProject(path);
    } else {
        RemoveRecentFile(path);
        LoadRecentFiles();
    }
}

void TfrmMain::LoadSettings() {
    Action("muShowColorPanel")->setChecked(ReadSetupBool("ShowColorPanel"));
    Action("pmOpenLastProject")->setChecked(ReadSetupBool("AutoLoadLast"));
}

void TfrmMain::pmOpenLastProjectClick() {
    // The action has toggled its own check mark already.
    IniFile ini = ConfigIni();
    ini.WriteBool(kSetup, "AutoLoadLast", Action("pmOpenLastProject")->isChecked());
    ini.WriteString(kSetup, "lastfile", library_->ProjectFile().toStdString());
    SaveConfigIni(ini);
}

void TfrmMain::AutoLoadLastProject() {
    if (!ReadSetupBool("AutoLoadLast")) return;
    const std::string last = ConfigIni().ReadString(kSetup, "lastfile", "");
    if (!last.empty()) library_->OpenProject(QString::fromStdString(last));
}

} // namespace tav
