// The main menu and the tool bar of TfrmMain, laid out from tables so that
// each command's place, caption and handler read as one line.
#include "editor/display_text.h"
#include "shell/main.h"

#include "editor/child_window.h"
#include "shell/child_commands.h"
#include "shell/help_commands.h"
#include "shell/import_commands.h"
#include "shell/library_commands.h"
#include "shell/recent_libraries.h"
#include "shell/shell_icons.h"
#include "shell/output_commands.h"
#include "shell/pattern_commands.h"
#include "shell/window_commands.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>

#include <functional>
#include <vector>

namespace tav {

namespace {
// Bits that are OR-ed together in a table entry and tested one by one in BuildMenus. For example,
// muNearOpenList uses kSubMenu | kDisabled, which makes a sub-menu whose entry starts greyed out.
// kNone gives a plain, visible, enabled, uncheckable item.
enum EntryFlags : unsigned {
    kNone = 0,
    kHidden = 1,
    kDisabled = 2,
    kCheckable = 4,
    kSubMenu = 8,     // an empty sub-menu, filled by its own code
    kChecked = 16,
};

// What a menu entry or tool button runs; empty for none.
using Handler = std::function<void()>;

// One row of a menu table. A row with a null name is a separator, and its other fields are never
// read. An empty handler still creates the action but leaves it unconnected, as with U1 and
// muHelp.
struct MenuEntry {
    const char* name;      // objectName; nullptr for a separator
    const char* caption;
    // Dereferenced for every non-separator row, so it must be a real string; "" means no key.
    const char* shortcut;  // portable key text, "" for none
    Handler handler;
    unsigned flags;
};

// One top-level menu, in menu-bar order. Its name becomes both the QMenu's objectName and its
// action's name. An empty entry list, as with muToolBar, leaves just a named menu action that
// marks a place on the bar.
struct MenuDef {
    const char* name;
    const char* caption;
    std::vector<MenuEntry> entries;
};

// Shared separator row: only the null name matters, and the "" shortcut keeps the row well formed.
const MenuEntry kSeparator{nullptr, nullptr, "", {}, kNone};

// One tool button. It carries only an icon and a tooltip, never text. Several buttons run the same
// handler as a menu entry; tbSave and muSave both reach tbSaveClick, for example.
struct ToolDef {
    int group;             // a separator stands where the group changes
    const char* name;
    const char* hint;
    ShellIcon icon;
    Handler handler;
};
} // namespace

// Turns the table below into the menu bar, then adds the zoom keys, the recent-library sub-menu
// and the window menu's hook. Every action is named as it is created, so later code can look it up
// by name, for example Action("muZoomIn") and findChild for sub-menus.
void TfrmMain::BuildMenus() {
    menuBar()->setObjectName("AdvMainMenu1");
    // Menus appear on the bar, and entries within each menu, in exactly the order written here; a
    // separator row falls where it stands.
    const std::vector<MenuDef> menus = {
        {"F1", "文件(&F)", {
            {"muNewProject", "创建新图库", "", Command(library_, &LibraryCommands::muNewProjectClick), kNone},
            {"muOpenProject", "打开图库", "", Command(library_, &LibraryCommands::muOpenProjectClick), kNone},
            {"muNearOpenList", "最近图库", "", nullptr, kSubMenu | kDisabled},
            {"MVKK1", "MVK分解图修改", "", Command(imports_, &ImportCommands::MVKK1Click), kNone},
            {"muOpenDivFile", "MVK分解图查看", "", Command(imports_, &ImportCommands::muOpenDivFileClick), kNone},
            {"V2", "MVK原图形查看", "", Command(imports_, &ImportCommands::V2Click), kNone},
            kSeparator,
            {"WACA1", "WAC分解图查看", "", Command(imports_, &ImportCommands::WACA1Click), kNone},
            kSeparator,
            {"muSave", "保存", "Ctrl+S", Command(children_, &ChildCommands::tbSaveClick), kNone},
            // Ctrl+A is this command's alone: 全选 below is reached through
            // the menu, so the key is never ambiguous.
            {"muSaveAll", "全部保存", "Ctrl+A", Command(children_, &ChildCommands::muSaveAllClick), kNone},
            {"muSaveAsCopy", "另存为副本", "", Command(patterns_, &PatternCommands::muSaveAsCopyClick), kNone},
            {"muSaveAs", "图库另存为..", "", Command(library_, &LibraryCommands::muSaveAsClick), kNone},
            {"muClose", "关闭图库", "", Command(library_, &LibraryCommands::muCloseClick), kNone},
            {"muAllClose", "全部关闭", "", Command(library_, &LibraryCommands::muAllCloseClick), kNone},
            kSeparator,
            {"muNew", "新建图形", "", Command(patterns_, &PatternCommands::muNewClick), kNone},
            kSeparator,
            {"muImportPic", "导入图片", "", Command(imports_, &ImportCommands::muImportPicClick), kNone},
            {"N19", "导入MVK文件", "", Command(imports_, &ImportCommands::N19Click), kNone},
            {"muImportWac", "导入WAC绘图", "", Command(imports_, &ImportCommands::muImportWacClick), kNone},
            {"WACW1", "导入WAC分解", "", Command(imports_, &ImportCommands::WACW1Click), kNone},
            {"muImportZyj", "导入MVZ文件", "", Command(imports_, &ImportCommands::muImportZyjClick), kNone},
            kSeparator,
            {"N23", "分解图形", "", Command(output_, &OutputCommands::pmExportClick), kNone},
            kSeparator,
            {"muPrint", "打印(&P)", "", Command(children_, &ChildCommands::tbPrintClick), kNone},
            {"U1", "打印设置(&U)", "", nullptr, kNone},
            kSeparator,
            {"muExit", "退出(&X)", "", Command(library_, &LibraryCommands::muExitClick), kNone},
        }},
        {"E1", "编辑(&E)", {
            {"muCleanImage", "全部清除(&C)", "", Command(children_, &ChildCommands::muCleanImageClick), kNone},
            {"muInsertPic", "插入图片(&I)", "", Command(children_, &ChildCommands::muInsertPicClick), kNone},
            kSeparator,
            {"muUndo", "撤销(&Z)", "Ctrl+Z", Command(children_, &ChildCommands::muUndoClick), kNone},
            {"muRedo", "重复(&R)", "Ctrl+R", Command(children_, &ChildCommands::muRedoClick), kNone},
            kSeparator,
            {"muCopy", "复制(&C)", "Ctrl+C", Command(children_, &ChildCommands::muCopyClick), kNone},
            {"muCut", "剪切(&X)", "Ctrl+X", Command(children_, &ChildCommands::muCutClick), kNone},
            {"muPaste", "粘贴(&V)", "Ctrl+V", Command(children_, &ChildCommands::muPasteClick), kNone},
            {"muPasteAsNew", "粘贴为新花型(&N)", "", Command(patterns_, &PatternCommands::muPasteAsNewClick), kNone},
            {"muZoomPaste", "缩放粘贴(&Z)", "", Command(children_, &ChildCommands::muZoomPasteClick), kNone},
            {"muSelectAll", "全选", "", Command(children_, &ChildCommands::muSelectAllClick), kNone},
            kSeparator,
            {"muClipRect", "裁剪(&P)", "", Command(children_, &ChildCommands::muClipRectClick), kNone},
            {"muClean", "清除(&R)", "", Command(children_, &ChildCommands::muCleanClick), kNone},
            kSeparator,
            {"muRemove", "删除(&D)", "", Command(this, &TfrmMain::pmRemoveClick), kNone},
        }},
        {"V1", "视图(&V)", {
            {"muShowDrawTool", "显示工具箱(&T)", "", Command(children_, &ChildCommands::muShowDrawToolClick), kNone},
            {"muShowGrid", "显示网格(&D)", "", Command(children_, &ChildCommands::muShowGridClick), kCheckable | kChecked},
            // Carries the ShowColorPanel setting's check mark; no command.
            {"muShowColorPanel", "显示调色板(&C)", "", nullptr, kHidden | kDisabled | kCheckable},
            {"muShowCross", "显示十字线", "", Command(children_, &ChildCommands::muShowCrossClick), kCheckable},
            {"muShowNavWin", "导航窗口(&N)", "", Command(children_, &ChildCommands::muShowNavWinClick), kCheckable},
            {"muExportLR", "左右扩展(&X)", "", Command(children_, &ChildCommands::muExportLRClick), kNone},
            {"muExportUD", "上下扩展(&Y)", "", Command(children_, &ChildCommands::muExportUDClick), kNone},
            {"muExportAll", "全部扩展(&G)", "", Command(children_, &ChildCommands::muExportAllClick), kNone},
            kSeparator,
            {"muZoomIn", "放大 Ctrl +", "", Command(children_, &ChildCommands::muZoomInClick), kNone},
            {"muZoomOut", "缩小 Ctrl -", "", Command(children_, &ChildCommands::muZoomOutClick), kNone},
            kSeparator,
            {"P2", "图库预览(&P)", "", Command(children_, &ChildCommands::P2Click), kNone},
            {"W1", "新窗口查看(&W)", "", Command(children_, &ChildCommands::tbNewViewClick), kNone},
        }},
        // The place of the active pattern editor's own menu.
        {"muToolBar", "工具(&T)", {}},
        {"S1", "设置(&S)", {
            {"pmOpenLastProject", "记录最近图库", "", Command(recent_, &RecentLibraries::pmOpenLastProjectClick), kCheckable},
            kSeparator,
            {"N24", "注册文件关联", "", Command(library_, &LibraryCommands::N24Click), kNone},
            {"N25", "取消文件关联", "", Command(library_, &LibraryCommands::N25Click), kNone},
        }},
        {"pmWinodws", "窗口(&W)", {
            {"muArrange", "重排(&A)", "", Command(windows_, &WindowCommands::WindowArrange1Execute), kNone},
            {"muCascade", "叠层(&C)", "", Command(windows_, &WindowCommands::WindowCascade1Execute), kNone},
            {"muTitleHorizontal", "水平平铺(&H)", "", Command(windows_, &WindowCommands::WindowTileHorizontal1Execute), kNone},
            {"muTitleVertical", "垂直平铺(&T)", "", Command(windows_, &WindowCommands::WindowTileVertical1Execute), kNone},
            {"muWinClose", "关闭(&L)", "", Command(windows_, &WindowCommands::WindowClose1Execute), kNone},
            {"muWinMinimizeAll", "全部最小化(&M)", "", Command(windows_, &WindowCommands::WindowMinimizeAll1Execute), kNone},
            kSeparator,
        }},
        {"H1", "帮助(&H)", {
            {"muHelp", "帮助主题(&C)", "", nullptr, kNone},
            {"muUpdate", "检查更新", "", Command(help_, &HelpCommands::muUpdateClick), kNone},
            kSeparator,
            {"muAbout", "关于(&A)...", "", Command(help_, &HelpCommands::muAboutClick), kNone},
        }},
    };

    for (const MenuDef& def : menus) {
        QMenu* menu = menuBar()->addMenu(U(def.caption));
        menu->setObjectName(def.name);
        // The top menu's own action is named too, so a place such as muToolBar can be found as an
        // action; ShowChildMenu inserts the editor's menu before it.
        NameAction(menu->menuAction(), def.name);
        for (const MenuEntry& e : def.entries) {
            // A separator row adds only the line and skips every setting below.
            if (!e.name) {
                menu->addSeparator();
                continue;
            }
            QAction* act;
            // For a sub-menu the flags and name go on its menu action. For example, muNearOpenList
            // starts disabled and empty until recent_->BuildMenu fills it.
            if (e.flags & kSubMenu) {
                QMenu* sub = menu->addMenu(U(e.caption));
                sub->setObjectName(e.name);
                act = sub->menuAction();
            } else {
                act = menu->addAction(U(e.caption));
            }
            NameAction(act, e.name);
            // The text is parsed as a portable key sequence: "Ctrl+S" becomes Ctrl+S, or Command+S
            // on macOS, by Qt's portable format.
            if (*e.shortcut) act->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            // Flags map directly onto action state. muShowGrid (kCheckable | kChecked) starts
            // ticked. muShowColorPanel starts hidden, disabled and checkable, with no tick.
            act->setCheckable(e.flags & kCheckable);
            act->setChecked(e.flags & kChecked);
            act->setVisible(!(e.flags & kHidden));
            act->setEnabled(!(e.flags & kDisabled));
            // Rows with an empty handler stay unconnected, so triggering them runs nothing.
            if (e.handler) ConnectCommand(act, &QAction::triggered, this, e.handler);
        }
    }
    // 放大 and 缩小 name their keys in their captions ("Ctrl +"), so the keys
    // are bound here rather than as the entries' shortcuts, which the menu
    // would show a second time. "+" is also the unshifted "=" key; Ctrl
    // with the keypad's plus or minus matches these too.
    const struct {
        // objectName of the menu action the keys trigger.
        const char* entry;
        // Portable key texts; each gets its own QShortcut.
        std::vector<const char*> keys;
    } captionKeys[] = {{"muZoomIn", {"Ctrl++", "Ctrl+="}}, {"muZoomOut", {"Ctrl+-"}}};
    // A QShortcut is independent of the action, so each key is tied to the action through the
    // lambda rather than through setShortcut. The caption already names the key, so the menu shows
    // no second key text.
    for (const auto& [entry, keys] : captionKeys) {
        QAction* act = Action(entry);
        for (const char* key : keys)
            connect(new QShortcut(QKeySequence(QString::fromLatin1(key)), this), &QShortcut::activated, act, [act] {
                // The test keeps a key as inert as its menu entry while the idle pass has the
                // entry disabled, for example when no pattern editor is active.
                if (act->isEnabled()) act->trigger();
            });
    }
    // Found by the objectName set on the sub-menu above; the table only reserves it.
    recent_->BuildMenu(findChild<QMenu*>("muNearOpenList"));
    // Kept so the window commands receive this menu each time it is about to open, and can change
    // it before it shows.
    pmWinodws_ = findChild<QMenu*>("pmWinodws");
    ConnectCommand(pmWinodws_, &QMenu::aboutToShow, windows_, [this] { windows_->pmWinodwsAboutToShow(pmWinodws_); });
}

// Builds a fixed tool bar with 24-pixel icons in a 36-pixel-high bar. Buttons are laid out from
// the table in order, and a separator goes wherever the group number changes.
void TfrmMain::BuildToolBar() {
    advToolBar2_ = addToolBar(QString());
    advToolBar2_->setObjectName("AdvToolBar2");
    advToolBar2_->setMovable(false);
    advToolBar2_->setIconSize(QSize(24, 24));
    advToolBar2_->setFixedHeight(36);
    const ToolDef tools[] = {
        {1, "btNewProject", "新建图库", ShellIcon::NewLibrary, Command(library_, &LibraryCommands::muNewProjectClick)},
        {1, "tbOpenProject", "打开图库", ShellIcon::OpenLibrary, Command(library_, &LibraryCommands::muOpenProjectClick)},
        {1, "tbSave", "保存", ShellIcon::Save, Command(children_, &ChildCommands::tbSaveClick)},
        {1, "tbExportFile", "导出分解图", ShellIcon::Export, Command(output_, &OutputCommands::tbExportFileClick)},
        {2, "tbPrint", "打印", ShellIcon::Print, Command(children_, &ChildCommands::tbPrintClick)},
        {2, "AdvToolBarButton1", "", ShellIcon::Thumbnails, Command(children_, &ChildCommands::P2Click)},
        {3, "tbNewImage", "创建新花形", ShellIcon::NewPattern, Command(patterns_, &PatternCommands::muNewClick)},
        {3, "tbImportPic", "导入图片", ShellIcon::ImportPicture, Command(imports_, &ImportCommands::muImportPicClick)},
        {3, "tbInsertPic", "插入图片", ShellIcon::InsertPicture, Command(children_, &ChildCommands::muInsertPicClick)},
        {3, "tbDelete", "删除花形", ShellIcon::Delete, Command(this, &TfrmMain::pmRemoveClick)},
        {4, "tbUndo", "撤消", ShellIcon::Undo, Command(children_, &ChildCommands::muUndoClick)},
        {4, "tbRedo", "重做", ShellIcon::Redo, Command(children_, &ChildCommands::muRedoClick)},
        {5, "tbCut", "剪切", ShellIcon::Cut, Command(children_, &ChildCommands::muCutClick)},
        {5, "tbCopy", "复制", ShellIcon::Copy, Command(children_, &ChildCommands::muCopyClick)},
        {5, "tbPaste", "粘贴", ShellIcon::Paste, Command(children_, &ChildCommands::muPasteClick)},
        {5, "btTransPaste", "透明粘贴", ShellIcon::TransparentPaste, Command(children_, &ChildCommands::btTransPasteClick)},
        {5, "tbNewView", "查看粘贴板图形", ShellIcon::NewView, Command(children_, &ChildCommands::tbNewViewClick)},
        {6, "AdvToolBarButton17", "帮助", ShellIcon::Help, Command(help_, &HelpCommands::muAboutClick)},
        {7, "AdvToolBarButton16", "关闭当前窗口", ShellIcon::CloseWindow,
         Command(windows_, &WindowCommands::WindowClose1Execute)},
    };
    // Starting from the first row's group means no separator comes before the first button.
    // Traced: groups 1,1,1,1 then 2 put a separator before tbPrint, and the seven groups yield six
    // separators in all.
    int group = tools[0].group;
    for (const ToolDef& t : tools) {
        if (t.group != group) advToolBar2_->addSeparator();
        group = t.group;
        // The button has no text; the hint becomes its tooltip. AdvToolBarButton1's empty hint
        // leaves it without one.
        QAction* act = advToolBar2_->addAction(MakeShellIcon(t.icon), QString());
        NameAction(act, t.name);
        act->setToolTip(U(t.hint));
        // An empty handler would leave the button unconnected; every row here has one.
        if (t.handler) ConnectCommand(act, &QAction::triggered, this, t.handler);
    }
}

} // namespace tav
