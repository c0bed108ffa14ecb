// LibraryCommands: the library lifecycle, closing the child windows on
// every switch, and the file types.
#include "shell/library_commands.h"

#include "editor/display_text.h"
#include "editor/file_dialog.h"

#include "core/app/library_file.h"
#include "core/app/open_rules.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/platform/file_types.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "core/platform/paths.h"
#include "shell/library_tree.h"
#include "shell/recent_libraries.h"

#include <QLoggingCategory>
#include <QCoreApplication>
#include <QWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>

namespace tav {

Q_LOGGING_CATEGORY(lcLibrary, "tavrin.library")

namespace {
constexpr const char* kLibraryFilter = "工程文件(*.mvd);;所有文件(*)";
constexpr const char* kOverwriteQuestion = "目标文件已经存在!是否覆盖源文件?";
constexpr const char* kCannotCreate = "无法创建工程文件!";

std::string Std(const QString& s) { return s.toStdString(); }

} // namespace

LibraryCommands::LibraryCommands(QWidget* window, QMdiArea& area, LibraryTree& tree)
    : QObject(window), window_(window), area_(area), tree_(tree) {}

QString LibraryCommands::AskLibraryPath(const char* objectName, bool save) {
    // The program asks before it replaces a file; the dialog does not.
    return AskFileName(window_, {.name = objectName,
                                 .filter = U(kLibraryFilter),
                                 .save = save,
                                 .suffix = "mvd",
                                 .confirmOverwrite = false});
}

bool LibraryCommands::CloseAllChildren() {
    // The first window that keeps its work ends the attempt: the windows
    // after it are not asked and stay as they are.
    for (QMdiSubWindow* w : area_.subWindowList())
        if (!w->close()) return false;
    return true;
}

bool LibraryCommands::OpenProject(const QString& path) {
    if (IsBusy() || !CloseAllChildren()) return false;
    if (!DM.OpenProject(Std(path))) {
        // A file that exists but cannot be opened leaves no library open.
        if (!DM.IsProjectOpen()) tree_.RefreshTree();
        return false;
    }
    projectFile_ = path;
    const std::string settingsFailure = RecordLibrary(true);
    tree_.RefreshTree();
    ReportSettingsFailure(settingsFailure);
    return true;
}

std::string LibraryCommands::RecordLibrary(bool asLast) {
    try {
        if (asLast) SaveLastFile(projectFile_);
        AddRecentFile(projectFile_);
        return {};
    } catch (const std::exception& e) {
        LogLine(std::string("无法保存设置: ") + e.what());
        return e.what();
    }
}

bool LibraryCommands::MayCreateProjectFile(const QString& path, std::string& why) {
    if (!IsReadableFile(TemplateLibraryPath())) {
        why = "找不到图库模板: " + TemplateLibraryPath() + "\n请重新安装程序; 从源代码运行时请用 ./run.sh 重新构建.";
        qCWarning(lcLibrary).noquote() << "the template library is missing:" << QString::fromStdString(TemplateLibraryPath());
        return false;
    }
    std::error_code ec;
    return !std::filesystem::exists(Std(path), ec) ||
           ShowMsg(kOverwriteQuestion, kCaptionInfo, MB_YESNO_QUESTION) == ID_YES;
}

bool LibraryCommands::CopyTemplateTo(const QString& path, std::string& why) {
    // Replacing the open library: close it before its file goes.
    if (DM.IsProjectOpen() && SameFile(Std(path), Std(projectFile_))) {
        if (!CloseAllChildren()) return false;
        DM.CloseProject();
        tree_.RefreshTree();
    }
    try {
        CopyFileAtomic(TemplateLibraryPath(), Std(path));
    } catch (const FileError& e) {
        why = std::string(e.what()) + "\n请检查目标文件夹是否存在并可以写入.";
        qCWarning(lcLibrary).noquote() << "cannot copy the template to" << path << ":" << QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

bool LibraryCommands::CreateProjectFile(const QString& path) {
    std::string why;
    return MayCreateProjectFile(path, why) && CopyTemplateTo(path, why);
}

bool LibraryCommands::NewProject(const QString& path) {
    if (IsBusy()) return false;
    // The question comes before any window closes: a No leaves them open.
    std::string why;
    if (!MayCreateProjectFile(path, why)) {
        ShowMsg(WithReason(kCannotCreate, why), kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
    if (DM.IsProjectOpen() && !CloseAllChildren()) return false;
    if (!CopyTemplateTo(path, why)) {
        ShowMsg(WithReason(kCannotCreate, why), kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
    if (!DM.OpenProject(Std(path))) {
        ShowMsg("无法打开新建立的文件!", kCaptionWarning, MB_EXCLAMATION);
        if (!DM.IsProjectOpen()) tree_.RefreshTree();
        return false;
    }
    // A new library enters the recent list but is not the last library
    // until it is opened again.
    projectFile_ = path;
    const std::string settingsFailure = RecordLibrary(false);
    tree_.RefreshTree();
    ReportSettingsFailure(settingsFailure);
    return true;
}

bool LibraryCommands::EnsureProjectOpen() {
    if (DM.IsProjectOpen()) return true;
    std::error_code ec;
    std::filesystem::create_directories(DataDir(), ec);
    const QString path = QString::fromStdString(TemporaryLibraryPath(DataDir()));
    return CreateProjectFile(path) && OpenProject(path);
}

bool LibraryCommands::SaveProjectAs(const QString& path) {
    if (IsBusy()) return false;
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
        else tree_.RefreshTree();
        return false;
    }
    return OpenProject(path);
}

bool LibraryCommands::CloseProject() {
    if (IsBusy() || !CloseAllChildren()) return false;
    DM.CloseProject();
    tree_.RefreshTree();
    return true;
}

// ---- Commands ----------------------------------------------------------------------

bool LibraryCommands::NewProjectAsked() {
    const QString path = AskLibraryPath("SaveDialog1", true);
    return !path.isEmpty() && NewProject(path);
}

void LibraryCommands::muNewProjectClick() { NewProjectAsked(); }

void LibraryCommands::muOpenProjectClick() {
    const QString path = AskLibraryPath("OpenDialog1", false);
    if (!path.isEmpty()) OpenProject(path);
}

void LibraryCommands::muSaveAsClick() {
    const QString path = AskLibraryPath("SaveDialog2", true);
    if (!path.isEmpty()) SaveProjectAs(path);
}

void LibraryCommands::muCloseClick() { CloseProject(); }

void LibraryCommands::muExitClick() { window_->close(); }

void LibraryCommands::muAllCloseClick() {
    // 全部关闭 asks every window in turn; a window that keeps its work does
    // not keep the others open.
    for (QMdiSubWindow* w : area_.subWindowList()) w->close();
}

// ---- File types ------------------------------------------------------------------------

void LibraryCommands::N24Click() {
    const std::string exe = Std(QCoreApplication::applicationFilePath());
    RegisterFileType(".mvd", "Morvell.mvd", "Morvell 提花库文件", exe, kIconMvd, true);
    RegisterFileType(".mvk", "Morvell.mvk", "Morvell 提花分解文件", exe, kIconMvk, true);
}

void LibraryCommands::N25Click() {
    UnregisterFileType(".mvk", "Morvell.mvk");
    UnregisterFileType(".mvd", "Morvell.mvd");
}

} // namespace tav
