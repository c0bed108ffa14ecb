#include "core/app/command_states.h"

#include <iterator>
#include <utility>

namespace tav {

namespace {

using C = FrameCommand;

// In the order of FrameCommand.
constexpr const char* kNames[] = {
    "muNewProject", "muOpenProject", "muNearOpenList", "MVKK1", "muOpenDivFile", "V2", "WACA1", "muSave",
    "muSaveAll", "muSaveAsCopy", "muSaveAs", "muClose", "muAllClose", "muNew", "muImportPic", "N19",
    "muImportWac", "WACW1", "muImportZyj", "N23", "muPrint", "U1", "muExit",
    "muCleanImage", "muInsertPic", "muUndo", "muRedo", "muCopy", "muCut", "muPaste", "muPasteAsNew",
    "muZoomPaste", "muSelectAll", "muClipRect", "muClean", "muRemove",
    "muShowDrawTool", "muShowGrid", "muShowColorPanel", "muShowCross", "muShowNavWin", "muExportLR",
    "muExportUD", "muExportAll", "muZoomIn", "muZoomOut", "P2", "W1",
    "muToolBar",
    "pmOpenLastProject", "N24", "N25",
    "muArrange", "muCascade", "muTitleHorizontal", "muTitleVertical", "muWinClose", "muWinMinimizeAll",
    "muHelp", "muUpdate", "muAbout",
    "btNewProject", "tbOpenProject", "tbSave", "tbExportFile", "tbPrint", "AdvToolBarButton1", "tbNewImage",
    "tbImportPic", "tbInsertPic", "tbDelete", "tbUndo", "tbRedo", "tbCut", "tbCopy", "tbPaste", "btTransPaste",
    "tbNewView", "AdvToolBarButton17", "AdvToolBarButton16",
};
static_assert(std::size(kNames) == kFrameCommandCount, "one name per command");

// On for the editor, off for the output-settings window and the stitch
// editor, as the last pass left them for any other child.
constexpr C kEditorOnly[] = {C::muInsertPic, C::muCleanImage, C::muUndo, C::muRedo};
constexpr C kNeedSelection[] = {C::muClipRect, C::muClean};
// On whenever a child window is active.
constexpr C kAnyChild[] = {C::muPrint, C::muCopy, C::muCut, C::muSelectAll, C::muShowDrawTool, C::muShowGrid,
                           C::muShowColorPanel, C::muShowCross, C::muShowNavWin, C::muExportLR, C::muExportUD,
                           C::muExportAll, C::muZoomIn, C::muZoomOut};
// The standard window actions.
constexpr C kWindowActions[] = {C::muArrange, C::muCascade, C::muTitleHorizontal, C::muTitleVertical,
                                C::muWinClose, C::muWinMinimizeAll, C::AdvToolBarButton16};
// What long work holds off: the imports, and every way of closing or
// switching the library or the program.
constexpr C kHeldOffWhileBusy[] = {C::muImportPic, C::tbImportPic, C::muImportWac, C::WACW1, C::WACA1, C::N19,
                                   C::V2, C::muOpenDivFile, C::MVKK1, C::muImportZyj, C::muNewProject,
                                   C::btNewProject, C::muOpenProject, C::tbOpenProject, C::muSaveAs, C::muClose,
                                   C::muExit};
// Tool buttons and the menu item whose enabled state each copies.
constexpr std::pair<C, C> kButtonFollows[] = {
    {C::tbInsertPic, C::muInsertPic}, {C::tbSave, C::muSave}, {C::tbPrint, C::muPrint},
    {C::tbUndo, C::muUndo},           {C::tbRedo, C::muRedo}, {C::tbPaste, C::muPaste},
    {C::btTransPaste, C::muPaste},    {C::tbCopy, C::muCopy}, {C::tbCut, C::muCut},
};

} // namespace

const char* CommandName(FrameCommand c) { return kNames[size_t(c)]; }

FrameCommandStates InitialCommandStates() {
    FrameCommandStates s;
    s[C::muNearOpenList].enabled = false;
    s[C::muShowColorPanel].visible = false;
    s[C::muShowColorPanel].enabled = false;
    s[C::muToolBar].visible = false;
    s[C::muShowGrid].checked = true;
    return s;
}

FrameCommandStates IdleCommandStates(const FrameSituation& now, const FrameCommandStates& last) {
    FrameCommandStates s = last;
    const ChildKind kind = now.activeChild;
    const bool editor = kind == ChildKind::PatternEditor;
    const auto setAll = [&](const auto& list, bool on) {
        for (C c : list) s[c].enabled = on;
    };

    // Another child keeps what the editor (or the window before it) left.
    if (kind != ChildKind::Other) {
        s[C::muToolBar].visible = editor;
        setAll(kEditorOnly, editor);
        setAll(kNeedSelection, editor && now.hasSelection);
        s[C::muSave].enabled = kind != ChildKind::None && now.modified && !now.freeStanding;
    }
    setAll(kAnyChild, kind != ChildKind::None);
    s[C::muPaste].enabled = kind != ChildKind::None && now.clipboardHasPicture;
    s[C::muPasteAsNew].enabled = now.clipboardHasPicture;
    for (const auto& [button, item] : kButtonFollows) s[button].enabled = s[item].enabled;

    setAll(kWindowActions, now.childWindowsOpen);
    setAll(kHeldOffWhileBusy, !now.busy);
    s.pointColorVisible = false;
    s.closeNavigator = !now.childWindowsOpen;
    return s;
}

} // namespace tav
