// TfrmMain: the library lifecycle (open, create from the template, save under
// another name, close, temporary libraries), closing the child windows on
// every switch and at exit, and the file types.
//
// A library switch happens only when every child window agreed to close: a
// window that keeps unsaved work open also keeps the library it belongs to.
#include "editor/display_text.h"
#include "editor/file_dialog.h"
#include "shell/main.h"

#include "core/app/library_file.h"
#include "core/app/open_rules.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/platform/file_types.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "core/platform/paths.h"
#include "editor/edit_graph.h"

#include <QLoggingCategory>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>

namespace tav {

Q_LOGGING_CATEGORY(lcLibrary, "tavrin.library")

namespace {
constexpr const char* kLibraryFilter = "工程文件(*.mvd);;所有文件(*)";
constexpr const char* kOverwriteQuestion = "目标文件已经存在!是否覆盖源文件?";

std::string Std(const QString& s) { return s.toStdString(); }

} // namespace

QString TfrmMain::AskLibraryPath(const char* objectName, bool save) {
    // The program asks before it replaces a file; the dialog does not.
    return AskFileName(this, {.name = objectName,
                              .filter = U(kLibraryFilter),
                              .save = save,
                              .suffix = "mvd",
                              .confirmOverwrite = false});
}

bool TfrmMain::CloseAllChildren() {
    // The first window that keeps its work ends the attempt: the windows
    // after it are not asked and stay as they are.
    for (QMdiSubWindow* w : mdiArea_->subWindowList())
        if (!w->close()) return false;
    return true;
}

bool TfrmMain::OpenProject(const QString& path) {
    if (IsImporting() || !CloseAllChildren()) return false;
    if (!DM.OpenProject(Std(path))) {
        // A file that exists but cannot be opened leaves no library open.
        if (!DM.IsProjectOpen()) RefreshTree();
        return false;
    }
    projectFile_ = path;
    const std::string settingsFailure = RecordLibrary(true);
    RefreshTree();
    ReportSettingsFailure(settingsFailure);
    return true;
}

std::string TfrmMain::RecordLibrary(bool asLast) {
    try {
        if (asLast) SaveLastFile();
        AddRecentFile(projectFile_);
        return {};
    } catch (const std::exception& e) {
        LogLine(std::string("无法保存设置: ") + e.what());
        return e.what();
    }
}

void TfrmMain::ReportSettingsFailure(const std::string& reason) {
    // The library is open all the same; only the settings are behind.
    if (!reason.empty()) ShowMsg(WithReason("无法保存设置!", reason), kCaptionInfo, MB_EXCLAMATION);
}

bool TfrmMain::MayCreateProjectFile(const QString& path) {
    if (!IsReadableFile(TemplateLibraryPath())) return false;
    std::error_code ec;
    return !std::filesystem::exists(Std(path), ec) ||
           ShowMsg(kOverwriteQuestion, kCaptionInfo, MB_YESNO_QUESTION) == ID_YES;
}

bool TfrmMain::CopyTemplateTo(const QString& path) {
    // Replacing the open library: close it before its file goes.
    if (DM.IsProjectOpen() && SameFile(Std(path), Std(projectFile_))) {
        if (!CloseAllChildren()) return false;
        DM.CloseProject();
        RefreshTree();
    }
    try {
        CopyFileAtomic(TemplateLibraryPath(), Std(path));
    } catch (const FileError& e) {
        qCWarning(lcLibrary).noquote() << "cannot copy the template to" << path << ":" << QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

bool TfrmMain::CreateProjectFile(const QString& path) { return MayCreateProjectFile(path) && CopyTemplateTo(path); }

bool TfrmMain::NewProject(const QString& path) {
    if (IsImporting()) return false;
    // The question comes before any window closes: a No leaves them open.
    if (!MayCreateProjectFile(path)) {
        ShowMsg("无法创建工程文件!", kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
    if (DM.IsProjectOpen() && !CloseAllChildren()) return false;
    if (!CopyTemplateTo(path)) {
        ShowMsg("无法创建工程文件!", kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
    if (!DM.OpenProject(Std(path))) {
        ShowMsg("无法打开新建立的文件!", kCaptionWarning, MB_EXCLAMATION);
        if (!DM.IsProjectOpen()) RefreshTree();
        return false;
    }
    // A new library enters the recent list but is not the last library
    // until it is opened again.
    projectFile_ = path;
    const std::string settingsFailure = RecordLibrary(false);
    RefreshTree();
    ReportSettingsFailure(settingsFailure);
    return true;
}

bool TfrmMain::EnsureProjectOpen() {
    if (DM.IsProjectOpen()) return true;
    std::error_code ec;
    std::filesystem::create_directories(DataDir(), ec);
    const QString path = QString::fromStdString(TemporaryLibraryPath(DataDir()));
    return CreateProjectFile(path) && OpenProject(path);
}

bool TfrmMain::SaveProjectAs(const QString& path) {
    if (IsImporting()) return false;
    switch (CheckSaveAs(Std(projectFile_), Std(path))) {
    case SaveAsCheck::SourceMissing: return false;
    case SaveAsCheck::SameFile: return OpenProject(projectFile_);  // nothing to copy
    case SaveAsCheck::TargetExists:
        if (ShowMsg(kOverwriteQuestion, kCaptionInfo, MB_YESNO_QUESTION) == ID_NO) return false;
        break;
    case SaveAsCheck::Ok: break;
    }
    if (!CloseAllChildren()) return false;
    // The copy is taken from the closed file, so it holds every write.
    const bool wasOpen = DM.IsProjectOpen();
    DM.CloseProject();
    try {
        CopyFileAtomic(Std(projectFile_), Std(path));
    } catch (const FileError& e) {
        ShowMsg(std::string("无法复制图库文件!\n") + e.what(), kCaptionWarning, MB_EXCLAMATION);
        if (wasOpen) OpenProject(projectFile_);
        else RefreshTree();
        return false;
    }
    return OpenProject(path);
}

bool TfrmMain::CloseProject() {
    if (IsImporting() || !CloseAllChildren()) return false;
    DM.CloseProject();
    RefreshTree();
    return true;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Each child window asks about its own unsaved work; the first that
    // refuses keeps the program running, and so does an import reading.
    if (IsImporting() || !CloseAllChildren()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- Commands ----------------------------------------------------------------------

void TfrmMain::muNewProjectClick() {
    const QString path = AskLibraryPath("SaveDialog1", true);
    if (!path.isEmpty()) NewProject(path);
}

void TfrmMain::muOpenProjectClick() {
    const QString path = AskLibraryPath("OpenDialog1", false);
    if (!path.isEmpty()) OpenProject(path);
}

void TfrmMain::muSaveAsClick() {
    const QString path = AskLibraryPath("SaveDialog2", true);
    if (!path.isEmpty()) SaveProjectAs(path);
}

void TfrmMain::muCloseClick() { CloseProject(); }

void TfrmMain::muExitClick() { close(); }

void TfrmMain::muAllCloseClick() {
    // 全部关闭 asks every window in turn; a window that keeps its work does
    // not keep the others open.
    for (QMdiSubWindow* w : mdiArea_->subWindowList()) w->close();
}

// ---- File types ------------------------------------------------------------------------

void TfrmMain::N24Click() {
    const std::string exe = Std(QCoreApplication::applicationFilePath());
    RegisterFileType(".mvd", "Morvell.mvd", "Morvell 提花库文件", exe, kIconMvd, true);
    RegisterFileType(".mvk", "Morvell.mvk", "Morvell 提花分解文件", exe, kIconMvk, true);
}

void TfrmMain::N25Click() {
    UnregisterFileType(".mvk", "Morvell.mvk");
    UnregisterFileType(".mvd", "Morvell.mvd");
}

} // namespace tav

namespace tav {

bool TfrmMain::CloseEditorsOf(const std::vector<int>& pictureIds) {
    for (int id : pictureIds) {
        for (int face : {0, 1}) {
            TfrmEditGraph* editor = FindEditor(id, face);
            QWidget* window = editor ? editor->parentWidget() : nullptr;
            if (window && !window->close()) return false;
        }
    }
    return true;
}

} // namespace tav
