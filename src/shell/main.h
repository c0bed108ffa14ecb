#pragma once
// TfrmMain: the program's main window, the frame of the multiple-document
// interface. It holds the library tree on the left, the area of the child
// windows (pattern editors, output windows, thumbnail lists) on the right,
// the main menu, the tool bar and the seven-panel status bar.
//
// One instance exists while the program runs (the global frmMain). It
// keeps the frame: the layout, the status bar, the MDI area with the
// services its child windows need (EditorFrame, ThumbFrame), the library
// tree (LibraryTree over LibraryTreeModel, whose host it is) and the one
// table of the menus and tool bar. Its files, by concern:
//   main.cpp                  the layout, the status bar, the frame's
//                             services, the tree's pop-up menu and keys
//   main_menus.cpp            the main menu and the tool bar: each entry's
//                             caption and the command that carries it out
//   main_frame_state.cpp      the idle pass that enables the commands by the
//                             active child window, and the editor's menu
//   main_startup.cpp          the first show, files named on the command
//                             line, handed over by a second start or
//                             dropped, and closing the window
//   main_pattern_commands.cpp opening a pattern's face (and the tree's
//                             double-click)
// The commands are groups of their own, each needing only some of the
// frame's services; the main window owns them and its table names their
// handlers:
//   library_commands.h        the library's lifecycle and the file types
//                             (LibraryCommands)
//   recent_libraries.h        最近图库 and the settings read at start
//                             (RecentLibraries)
//   import_commands.h         the imports of pictures, WAC, jacquard and
//                             yarn-change files (ImportCommands)
//   child_commands.h          the commands forwarded to the active child
//                             window: edit, view, save, print (ChildCommands)
//   pattern_commands.h        new pattern, copy, paste as new pattern, save
//                             as picture (PatternCommands), storing through
//                             NewPatternStore (new_pattern_store.h)
//   output_commands.h         the output settings and export windows of a
//                             library pattern (OutputCommands)
//   window_commands.h         the window menu (WindowCommands)
//   help_commands.h           the update check and About (HelpCommands)
//
// While long work is out (the program's busy state, core/base/busy_state.h)
// a file handed over or dropped and a close of the window wait, and are
// carried out in the order they came once it has ended
// (editor/waiting_requests.h); the commands that would switch the library
// or start another import are greyed meanwhile.
//
// Command handlers are private and never let an exception through: each is
// connected to its menu entry, button or key through ConnectCommand()
// (editor/child_window.h), which runs it under RunGuarded: what the core
// threw is logged and shown in a stop box.

#include "core/app/command_states.h"
#include "core/app/lib_node.h"
#include "core/base/busy_state.h"
#include "core/codec/bitmap.h"
#include "editor/editor_frame.h"
#include "shell/library_tree.h"
#include "shell/thumb_frame.h"

#include <QHash>
#include <QMainWindow>
#include <QModelIndex>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeView;

namespace tav {

class ImportCommands;
class LibraryCommands;
class LibraryTreeModel;
class TfrmEditGraph;
class TfrmImageNav;
class ChildCommands;
class HelpCommands;
class NewPatternStore;
class OutputCommands;
class PatternCommands;
class RecentLibraries;
class WindowCommands;

class TfrmMain : public QMainWindow,
                 public EditorFrame,
                 public LibraryTreeHost,
                 public ThumbFrame {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    static constexpr int kStatusPanels = 7;

    // ---- Status bar ------------------------------------------------------
    // Sets the text of panel 0..6; other indexes are ignored.
    void SetStatusText(int panel, const QString& text) override;
    // Gives the swatch the colour and writes "RGB(r,g,b)" into panel 2.
    void ShowPointColor(TColor colour) override;

    // ---- Editor frame ------------------------------------------------------
    void ExpandPatternNode(int pictureId, bool select) override;
    void CollapsePatternNode(int pictureId) override;
    QMdiArea* MdiArea() override { return mdiArea_; }
    Bitmap& ClipBitmap() override { return clipBitmap_; }
    TfrmImageNav* ImageNav() override { return frmImageNav_; }
    bool RunFirstExporter(const Bitmap& picture, ByteBuffer& file, std::vector<std::string>& yarnText) override;
    // The imports' picture files and colour mapping; the mapping holds the
    // program busy while it runs (the other imports, the library and the
    // window wait).
    QString PictureFileFilter() override;
    QImage LoadPictureFile(const QString& path) override;
    bool ShowFilterColor(const QImage& picture, bool wholePalette, Bitmap& result) override;

    // ---- Start-up and files ------------------------------------------------
    // The first argument of the command line, opened when the window is
    // first shown (set by the program before it shows the window).
    void SetStartupFile(const QString& path) { startupFile_ = path; }
    // Opens an existing .mvd file as the library and an existing .mvk file
    // in the stitch editor; with autoLoad and no library named, reopens the
    // last library when that setting is on. Anything else opens nothing.
    void OpenFileByExtension(const QString& path, bool autoLoad);
    // A later start handed over path: come to the front (un-minimised into
    // the state it had), open it, flash. Before the window was first shown
    // (during the splash) the file opens and the window stays unshown.
    // While long work is out the path waits, and opens (and the window
    // flashes) once the work has ended.
    void WMActivateInstance(const QString& path);
    // Dispatches dropped files in order; folders and unreadable files are
    // skipped and the rest go on. While long work is out the drop waits,
    // and goes as it came once the work has ended.
    void DropFiles(const QStringList& paths);
    // Starts or stops drawing the user's attention to the window.
    void FlashApplication(bool start);
    bool IsFlashing() const { return flashing_; }

    // ---- Library lifecycle ---------------------------------------------------
    // Open, create, save as, close (LibraryCommands does the work).
    LibraryCommands& Library() const { return *library_; }
    // Asks every open editor of the given patterns (either face) to close;
    // false when one refuses.
    bool CloseEditorsOf(const std::vector<int>& pictureIds) override;
    const QString& ProjectFile() const override;

    // ---- Library tree (LibraryTree does the work) -------------------------------
    LibraryTree& Tree() const { return *tree_; }
    LibraryTreeModel* TreeModel() const;
    QTreeView* TreeView() const { return treeView1_; }
    // The tree's operations the other commands use, as the tree does them.
    void RefreshTree() override;
    QModelIndex SelectPictureNode(int pictureId) override;
    // The tree's delete of one pattern (see ThumbFrame).
    bool DeletePattern(int pictureId) override;
    // The open pattern editor of a pattern's face (0 front, 1 back), if any.
    TfrmEditGraph* FindEditor(int pictureId, int face) const;

    // ---- Pattern commands --------------------------------------------------
    // Opens the face in a pattern editor, or brings its open editor to the
    // front; "无法打开图形!" when the face cannot be loaded.
    void OpenPattern(int pictureId, int face) override;
    // The export window of the pattern, no editor asked (the thumbnail
    // list's 导出分解图).
    void OpenExportDoc(int pictureId) override;
    // How new patterns are stored (NewPatternStore does the work).
    NewPatternStore& Store() const { return *store_; }

    // ---- Imports (ImportCommands does the work) -------------------------------
    ImportCommands& Imports() const { return *imports_; }

signals:
    // A jacquard file was asked to open (start-up, hand-off, drop).
    void JacquardFileRequested(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Commands (menu items, tool buttons, the tree's pop-up menu and keys),
    // each connected through ConnectCommand (editor/child_window.h).
    // Deletes the selected class or pattern (the tree's command).
    void pmRemoveClick();
    // The tree's double-click and 编辑 (main_pattern_commands.cpp).
    void TreeView1DblClick();         // a double-click in the tree: a face's editor, 参数's 输出设置
    void pmEditClick();               // the tree's 编辑(&E): as the double-click
    // One idle pass: the commands' states from the active child window, its
    // selection and modified state, the clipboard and the imports
    // (IdleCommandStates), shown on the menu items and tool buttons. Runs
    // each time the event queue has become empty and on the signals that
    // change what it reads; it reads no file, database or picture.
    void ApplicationEvents1Idle();
    // Opens a jacquard file in the stitch editor; the one place start-up,
    // hand-off and drops send .mvk files to.
    void OpenJacquardFile(const QString& path);
    // The active pattern editor's menu "工具(&T)" stands in the menu bar in
    // the place of the frame's own, hidden 工具 entry while shown says so
    // (the idle pass); another child leaves the last editor's menu there.
    void ShowChildMenu(bool shown);

    // What a menu entry or tool button of the tables runs: a command of the
    // main window or of one of its command groups.
    template <class Group>
    static std::function<void()> Command(Group* group, void (Group::*handler)()) {
        return [group, handler] { (group->*handler)(); };
    }
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildTree();
    void FormShow();
    // Un-minimises the window, keeping it maximised when it was.
    void RestoreWindow();
    // The frame's command named name (a menu item, tool button or pop-up
    // item made by the frame); nullptr when there is none. Looked up in
    // an index kept as they are made: a search of the window's children
    // for each name costs the start-up a walk of every widget.
    QAction* Action(const char* name) const;
    // Names act and enters it in the index Action reads.
    void NameAction(QAction* act, const char* name);
    // The frame's commands as the idle pass shows them.
    void BuildCommandStates();
    void ShowCommandState(FrameCommand command, const CommandState& state);
    // The tree's current node moved: the open thumbnail lists follow.
    void TreeView1Change(const QModelIndex& current);
    // Opens a file handed over by a later start, and flashes.
    void OpenHandedOver(const QString& path);
    // Dispatches each dropped file.
    void DispatchDropped(const QStringList& paths);

    QSplitter* splitter_ = nullptr;
    QTreeView* treeView1_ = nullptr;
    LibraryTree* tree_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    QToolBar* advToolBar2_ = nullptr;
    QMenu* pmWinodws_ = nullptr;
    WindowCommands* windows_ = nullptr; // the commands of 窗口(&W)
    OutputCommands* output_ = nullptr;  // the output windows of a pattern
    std::unique_ptr<NewPatternStore> store_; // how new patterns are stored
    PatternCommands* patterns_ = nullptr; // new patterns, copies, pictures
    ChildCommands* children_ = nullptr; // forwarded to the active child
    LibraryCommands* library_ = nullptr; // the library's lifecycle
    RecentLibraries* recent_ = nullptr; // 最近图库 and the settings
    ImportCommands* imports_ = nullptr; // pictures, WAC, jacquard and yarn-change files
    HelpCommands* help_ = nullptr;    // the update check and the about box
    QPointer<QAction> childMenu_;     // the editor's menu shown in the menu bar
    TfrmImageNav* frmImageNav_ = nullptr;
    std::array<QLabel*, kStatusPanels> panels_{};
    QFrame* shapePointColor_ = nullptr;

    QString startupFile_;
    bool flashing_ = false;   // FFlashing
    bool shown_ = false;
    Bitmap clipBitmap_;
    // Each command's menu item or tool button, and the states last shown.
    std::array<QAction*, kFrameCommandCount> commands_{};
    QHash<QString, QAction*> actions_; // the frame's named commands
    FrameCommandStates states_;
    // Whether the clipboard holds a picture, read when it changes rather
    // than on every idle pass.
    bool clipboardHasPicture_ = false;
    // Runs the idle pass each time the busy state changes, from the end of
    // the window's making to the start of its end.
    std::unique_ptr<BusyObserver> busyFollower_;
};

} // namespace tav
