#pragma once
// The states of the main window's commands: which menu items and tool
// buttons are enabled, visible and checked. The frame recomputes them each
// time its event queue has become empty, from what it sees then: the kind
// of the active child window, that window's selection and modified state,
// the clipboard, whether child windows are open, whether an import runs.
//
// Use: the frame keeps one FrameCommandStates, starting from
// InitialCommandStates(); on every idle pass it fills a FrameSituation,
// calls IdleCommandStates and shows the result on its actions. The check
// marks change only through their own commands.

#include <array>
#include <cstddef>

namespace tav {

// Every command of the main menu and the tool bar, named after its item or
// button. muArrange .. muWinMinimizeAll are the window menu's entries of
// the standard window actions; AdvToolBarButton16 runs the action that
// closes the active child window.
enum class FrameCommand : int {
    // 文件(&F)
    muNewProject, muOpenProject, muNearOpenList, MVKK1, muOpenDivFile, V2, WACA1, muSave, muSaveAll,
    muSaveAsCopy, muSaveAs, muClose, muAllClose, muNew, muImportPic, N19, muImportWac, WACW1, muImportZyj, N23,
    muPrint, U1, muExit,
    // 编辑(&E)
    muCleanImage, muInsertPic, muUndo, muRedo, muCopy, muCut, muPaste, muPasteAsNew, muZoomPaste, muSelectAll,
    muClipRect, muClean, muRemove,
    // 视图(&V)
    muShowDrawTool, muShowGrid, muShowColorPanel, muShowCross, muShowNavWin, muExportLR, muExportUD, muExportAll,
    muZoomIn, muZoomOut, P2, W1,
    // 工具(&T): the place of a pattern editor's own menu
    muToolBar,
    // 设置(&S)
    pmOpenLastProject, N24, N25,
    // 窗口(&W)
    muArrange, muCascade, muTitleHorizontal, muTitleVertical, muWinClose, muWinMinimizeAll,
    // 帮助(&H)
    muHelp, muUpdate, muAbout,
    // The tool bar, left to right
    btNewProject, tbOpenProject, tbSave, tbExportFile, tbPrint, AdvToolBarButton1, tbNewImage, tbImportPic,
    tbInsertPic, tbDelete, tbUndo, tbRedo, tbCut, tbCopy, tbPaste, btTransPaste, tbNewView, AdvToolBarButton17,
    AdvToolBarButton16,
    Count_
};

inline constexpr size_t kFrameCommandCount = size_t(FrameCommand::Count_);

// The component name of a command (its objectName), e.g. "muSave".
const char* CommandName(FrameCommand c);

// The classes of child window that the rules tell apart. The export
// window, the thumbnail list and any other child are Other.
enum class ChildKind { None, PatternEditor, OutputSettings, StitchEditor, Other };

// What the frame sees on an idle pass.
struct FrameSituation {
    ChildKind activeChild = ChildKind::None;
    // Any child window is open (the active one or another).
    bool childWindowsOpen = false;
    // The active pattern editor has a selection.
    bool hasSelection = false;
    // The active pattern editor's picture, or the active output-settings
    // window or stitch editor, holds unsaved changes.
    bool modified = false;
    // The clipboard holds a picture.
    bool clipboardHasPicture = false;
    // Long work is out (an import reading a file or mapping its colours, a
    // face read or stored...; core/base/busy_state.h).
    bool busy = false;
    // The active pattern editor is a free-standing view (a picture of no
    // library pattern): it cannot be saved, whatever it shows.
    bool freeStanding = false;
};

struct CommandState {
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    bool operator==(const CommandState&) const = default;
};

struct FrameCommandStates {
    std::array<CommandState, kFrameCommandCount> items{};
    // The colour swatch of the status bar (kept hidden).
    bool pointColorVisible = false;
    // The navigator window is to be closed (no child window is open).
    bool closeNavigator = false;

    CommandState& operator[](FrameCommand c) { return items[size_t(c)]; }
    const CommandState& operator[](FrameCommand c) const { return items[size_t(c)]; }
    bool operator==(const FrameCommandStates&) const = default;
};

// The states as the window is laid out, before the first idle pass:
// everything enabled and visible except 最近图库 (disabled until the recent
// list has an entry), 显示调色板 (hidden and disabled) and the editor's
// menu place 工具 (hidden); 显示网格 checked.
FrameCommandStates InitialCommandStates();

// One idle pass: the states that follow from now, starting from last.
// - With no child window the editor commands are off; a pattern editor
//   turns them on (裁剪 and 清除 only with a selection, 保存 only when
//   modified and not free-standing); the output-settings window and the stitch editor turn them
//   off but for 保存 (when modified), 打印 and the copy and view commands;
//   any other child leaves the editor commands as the last pass set them.
// - 粘贴 needs a child window and a picture on the clipboard; 粘贴为新花型
//   only the picture.
// - The tool buttons follow their menu items (插入图片, 保存, 打印, 撤销,
//   重复, 粘贴 for both paste buttons, 复制, 剪切).
// - The window actions are on while a child window is open.
// - While an import runs, other imports and every command that closes or
//   switches the library or the program are off.
// - Check marks, the recent-list entry and every other command keep their
//   state from last.
FrameCommandStates IdleCommandStates(const FrameSituation& now, const FrameCommandStates& last);

} // namespace tav
