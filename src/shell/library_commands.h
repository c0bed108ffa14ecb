#pragma once
// LibraryCommands: the library's lifecycle: open, create from the template,
// save under another name, close, temporary libraries; closing the child
// windows on every switch; the file menu's library commands (创建新图库,
// 打开图库, 图库另存为.., 关闭图库, 全部关闭, 退出(&X)) and the file types
// (注册文件关联, 取消文件关联).
//
// A library switch happens only when every child window agreed to close: a
// window that keeps unsaved work open also keeps the library it belongs to.
// Nor does one happen while long work is out (core/base/busy_state.h): the
// requests that would switch meanwhile wait for its end
// (editor/waiting_requests.h).
//
// The main window owns one and its menus' table names its commands; it
// needs of the main window only the window (the dialogs' parent, closed by
// 退出), the MDI area and the library tree.

#include <QObject>
#include <QString>

#include <string>

class QMdiArea;
class QWidget;

namespace tav {

class LibraryTree;

class LibraryCommands : public QObject {
    Q_OBJECT
public:
    LibraryCommands(QWidget* window, QMdiArea& area, LibraryTree& tree);

    // Replaces the open library by the one at path. False (and the open
    // library kept) while the program is busy, when a child window refuses
    // to close or the file is missing; false with no library open when the
    // file cannot be opened.
    bool OpenProject(const QString& path);
    // Copies the template to path (asking before replacing a file).
    bool CreateProjectFile(const QString& path);
    // Creates and opens a new library at path, closing the open one first.
    bool NewProject(const QString& path);
    // Asks for the file of a new library (创建新图库's dialog) and creates
    // and opens it there; false when cancelled or not made.
    bool NewProjectAsked();
    // True when a library is open, opening a new temporary library first
    // when none is.
    bool EnsureProjectOpen();
    // Copies the library under path and opens the copy; see
    // library_commands.cpp for the questions asked.
    bool SaveProjectAs(const QString& path);
    // Asks the child windows to close in the window list's order; the first
    // that refuses ends it (the rest stay open, unasked). True when all closed.
    bool CloseAllChildren();
    // Closes the library (after the child windows). False when a child
    // window refused to close; the library then stays open.
    bool CloseProject();
    // FProjectFile: the library opened last.
    const QString& ProjectFile() const { return projectFile_; }

private:
    // The commands, connected by the main window's menus' table.
    friend class TfrmMain;
    void muNewProjectClick();         // 创建新图库 (and the tool bar's 新建图库)
    void muOpenProjectClick();        // 打开图库
    void muSaveAsClick();             // 图库另存为..
    void muCloseClick();              // 关闭图库
    void muExitClick();               // 退出(&X)
    void muAllCloseClick();           // 全部关闭: every child window asked to close
    void N24Click();                  // 注册文件关联: registers the .mvd and .mvk file types
    void N25Click();                  // 取消文件关联: removes those file types

    // A library file dialog ("工程文件(*.mvd)"); empty when cancelled.
    QString AskLibraryPath(const char* objectName, bool save);
    // Whether path may be made a new library: the template is there and,
    // when path exists, the user agreed to replace it. A missing template
    // leaves in why where it was looked for and what to do (also logged).
    bool MayCreateProjectFile(const QString& path, std::string& why);
    // Copies the template over path; the open library is closed first when
    // path is its file. False when a window refused or the copy failed; a
    // failed copy leaves its reason and what to do in why (also logged).
    bool CopyTemplateTo(const QString& path, std::string& why);
    // Writes the opened library into config.ini: as the last library (asLast)
    // and into the recent list. The reason when config.ini could not be
    // written (also logged), else empty.
    std::string RecordLibrary(bool asLast);

    QWidget* window_;
    QMdiArea& area_;
    LibraryTree& tree_;
    QString projectFile_;
};

} // namespace tav
