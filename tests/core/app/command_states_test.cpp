// The main window's command states on an idle pass, as a table over the
// kind of the active child window, its selection and modified state and
// the clipboard, with the other rules (tool buttons, window actions,
// imports, check marks) and the edge cases the frame must show.
#include "core/app/command_states.h"

#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace tav {
namespace {

using C = FrameCommand;
using K = ChildKind;

// What a rule makes of an item: off, on, on with a selection, on when
// modified, on with a picture on the clipboard, or as the last pass left it.
enum E { Off, On, Sel, Mod, Clip, Same };

constexpr std::array<K, 5> kKinds = {K::None, K::PatternEditor, K::OutputSettings, K::StitchEditor, K::Other};

struct Rule {
    C item;
    // By column: no child window, pattern editor, output settings, stitch
    // editor, other child.
    std::array<E, 5> enabled;
};

// The idle table of the main window, one line per item, written out.
const Rule kTable[] = {
    {C::muInsertPic, {Off, On, Off, Off, Same}},
    {C::muCleanImage, {Off, On, Off, Off, Same}},
    {C::muUndo, {Off, On, Off, Off, Same}},
    {C::muRedo, {Off, On, Off, Off, Same}},
    {C::muClipRect, {Off, Sel, Off, Off, Same}},
    {C::muClean, {Off, Sel, Off, Off, Same}},
    {C::muSave, {Off, Mod, Mod, Mod, Same}},
    {C::muPrint, {Off, On, On, On, On}},
    {C::muCopy, {Off, On, On, On, On}},
    {C::muCut, {Off, On, On, On, On}},
    {C::muSelectAll, {Off, On, On, On, On}},
    {C::muShowDrawTool, {Off, On, On, On, On}},
    {C::muShowGrid, {Off, On, On, On, On}},
    {C::muShowColorPanel, {Off, On, On, On, On}},
    {C::muShowCross, {Off, On, On, On, On}},
    {C::muShowNavWin, {Off, On, On, On, On}},
    {C::muExportLR, {Off, On, On, On, On}},
    {C::muExportUD, {Off, On, On, On, On}},
    {C::muExportAll, {Off, On, On, On, On}},
    {C::muZoomIn, {Off, On, On, On, On}},
    {C::muZoomOut, {Off, On, On, On, On}},
    {C::muPaste, {Off, Clip, Clip, Clip, Clip}},
    {C::muPasteAsNew, {Clip, Clip, Clip, Clip, Clip}},
    // The tool buttons copy their menu items.
    {C::tbInsertPic, {Off, On, Off, Off, Same}},
    {C::tbUndo, {Off, On, Off, Off, Same}},
    {C::tbRedo, {Off, On, Off, Off, Same}},
    {C::tbSave, {Off, Mod, Mod, Mod, Same}},
    {C::tbPrint, {Off, On, On, On, On}},
    {C::tbCopy, {Off, On, On, On, On}},
    {C::tbCut, {Off, On, On, On, On}},
    {C::tbPaste, {Off, Clip, Clip, Clip, Clip}},
    {C::btTransPaste, {Off, Clip, Clip, Clip, Clip}},
};

// Items no idle rule names: they keep the state they had.
const C kUnnamed[] = {C::muNearOpenList, C::muSaveAll, C::muSaveAsCopy, C::muAllClose, C::muNew, C::N23,
                      C::U1, C::muZoomPaste, C::muRemove, C::P2, C::W1, C::pmOpenLastProject, C::N24, C::N25,
                      C::muHelp, C::muUpdate, C::muAbout, C::tbExportFile, C::AdvToolBarButton1,
                      C::tbNewImage, C::tbDelete, C::tbNewView, C::AdvToolBarButton17};

const C kWindowActions[] = {C::muArrange, C::muCascade, C::muTitleHorizontal, C::muTitleVertical, C::muWinClose,
                            C::muWinMinimizeAll, C::AdvToolBarButton16};

const C kHeldOffWhileBusy[] = {C::muImportPic, C::tbImportPic, C::muImportWac, C::WACW1, C::WACA1, C::N19, C::V2,
                               C::muOpenDivFile, C::MVKK1, C::muImportZyj, C::muNewProject, C::btNewProject,
                               C::muOpenProject, C::tbOpenProject, C::muSaveAs, C::muClose, C::muExit};

// A last pass in which every item is enabled (or disabled) and visible (or
// hidden), with some check marks set.
FrameCommandStates Uniform(bool on) {
    FrameCommandStates s;
    for (CommandState& c : s.items) c = {on, on, !on};
    return s;
}

bool Expected(E e, bool selection, bool modified, bool clipboard, bool last) {
    switch (e) {
    case Off: return false;
    case On: return true;
    case Sel: return selection;
    case Mod: return modified;
    case Clip: return clipboard;
    case Same: return last;
    }
    return false;
}

TEST(CommandStates, IdleTableOverChildKindSelectionModifiedAndClipboard) {
    for (size_t k = 0; k < kKinds.size(); ++k)
        for (bool selection : {false, true})
            for (bool modified : {false, true})
                for (bool clipboard : {false, true})
                    for (bool lastOn : {false, true}) {
                        const FrameSituation now{kKinds[k], kKinds[k] != K::None, selection, modified, clipboard,
                                                 false};
                        const FrameCommandStates last = Uniform(lastOn);
                        const FrameCommandStates s = IdleCommandStates(now, last);
                        const std::string where = "kind " + std::to_string(k) + " sel " +
                                                  std::to_string(selection) + " mod " + std::to_string(modified) +
                                                  " clip " + std::to_string(clipboard) + " last " +
                                                  std::to_string(lastOn);
                        for (const Rule& r : kTable) {
                            EXPECT_EQ(s[r.item].enabled,
                                      Expected(r.enabled[k], selection, modified, clipboard, lastOn))
                                << CommandName(r.item) << ' ' << where;
                            // Only 工具 changes visibility; no rule touches a check mark.
                            EXPECT_EQ(s[r.item].visible, lastOn) << CommandName(r.item) << ' ' << where;
                            EXPECT_EQ(s[r.item].checked, !lastOn) << CommandName(r.item) << ' ' << where;
                        }
                        const bool toolMenu[] = {false, true, false, false, lastOn};
                        EXPECT_EQ(s[C::muToolBar].visible, toolMenu[k]) << where;
                        for (C c : kUnnamed) EXPECT_EQ(s[c], last[c]) << CommandName(c) << ' ' << where;
                        EXPECT_FALSE(s.pointColorVisible) << where;
                    }
}

TEST(CommandStates, WindowActionsNeedAnOpenChildAndTheNavigatorClosesWithoutOne) {
    for (bool open : {false, true})
        for (bool lastOn : {false, true}) {
            const FrameSituation now{open ? K::Other : K::None, open, false, false, false, false};
            const FrameCommandStates s = IdleCommandStates(now, Uniform(lastOn));
            for (C c : kWindowActions) EXPECT_EQ(s[c].enabled, open) << CommandName(c);
            EXPECT_EQ(s.closeNavigator, !open);
        }
}

TEST(CommandStates, LongWorkHoldsOffTheImportsAndEveryWayOfClosingTheLibrary) {
    for (bool busy : {false, true})
        for (bool lastOn : {false, true}) {
            const FrameSituation now{K::PatternEditor, true, true, true, true, busy};
            const FrameCommandStates s = IdleCommandStates(now, Uniform(lastOn));
            for (C c : kHeldOffWhileBusy) EXPECT_EQ(s[c].enabled, !busy) << CommandName(c);
            // The editor's commands are not affected.
            EXPECT_TRUE(s[C::muUndo].enabled);
            EXPECT_TRUE(s[C::muSave].enabled);
        }
}

// The frame's passes one after another, as the user switches windows.
TEST(CommandStates, AnotherChildKeepsWhatTheEditorLeft) {
    FrameCommandStates s = InitialCommandStates();
    // An editor without a selection, picture modified.
    s = IdleCommandStates({K::PatternEditor, true, false, true, false, false}, s);
    EXPECT_TRUE(s[C::muUndo].enabled);
    EXPECT_FALSE(s[C::muClipRect].enabled);
    EXPECT_TRUE(s[C::muSave].enabled);
    EXPECT_TRUE(s[C::muToolBar].visible);
    // The thumbnail list becomes active: 撤销, 裁剪, 保存, 插入图片 and the
    // editor's menu place stay as they were.
    s = IdleCommandStates({K::Other, true, false, false, false, false}, s);
    EXPECT_TRUE(s[C::muUndo].enabled);
    EXPECT_TRUE(s[C::tbUndo].enabled);
    EXPECT_FALSE(s[C::muClipRect].enabled);
    EXPECT_TRUE(s[C::muSave].enabled);
    EXPECT_TRUE(s[C::muInsertPic].enabled);
    EXPECT_TRUE(s[C::muToolBar].visible);
    // The output-settings window turns them off.
    s = IdleCommandStates({K::OutputSettings, true, false, false, false, false}, s);
    EXPECT_FALSE(s[C::muUndo].enabled);
    EXPECT_FALSE(s[C::muInsertPic].enabled);
    EXPECT_FALSE(s[C::muSave].enabled);
    EXPECT_FALSE(s[C::muToolBar].visible);
    EXPECT_TRUE(s[C::muCopy].enabled);
    // The last child closes.
    s = IdleCommandStates({K::None, false, false, false, true, false}, s);
    EXPECT_FALSE(s[C::muPaste].enabled);
    EXPECT_TRUE(s[C::muPasteAsNew].enabled);
    EXPECT_FALSE(s[C::muCopy].enabled);
    EXPECT_TRUE(s.closeNavigator);
}

// A free-standing view (a jacquard or WAC file's picture, a copied
// selection) stores nowhere: 保存 stays grey however it was changed.
TEST(CommandStates, SaveIsOffForAFreeStandingViewHoweverModified) {
    for (bool lastOn : {false, true}) {
        FrameSituation now{K::PatternEditor, true, false, true, false, false};
        now.freeStanding = true;
        const FrameCommandStates s = IdleCommandStates(now, Uniform(lastOn));
        EXPECT_FALSE(s[C::muSave].enabled);
        EXPECT_FALSE(s[C::tbSave].enabled);
        EXPECT_TRUE(s[C::muUndo].enabled);   // its other commands are on as for any editor
        now.freeStanding = false;
        EXPECT_TRUE(IdleCommandStates(now, Uniform(lastOn))[C::muSave].enabled);
    }
}

TEST(CommandStates, CheckMarksChangeOnlyThroughTheirCommands) {
    FrameCommandStates s = InitialCommandStates();
    EXPECT_TRUE(s[C::muShowGrid].checked);
    EXPECT_FALSE(s[C::muShowCross].checked);
    s[C::muShowCross].checked = true;
    s[C::muShowNavWin].checked = true;
    for (K k : kKinds) {
        s = IdleCommandStates({k, k != K::None, true, true, true, false}, s);
        EXPECT_TRUE(s[C::muShowGrid].checked);
        EXPECT_TRUE(s[C::muShowCross].checked);
        EXPECT_TRUE(s[C::muShowNavWin].checked);
        EXPECT_FALSE(s[C::pmOpenLastProject].checked);
    }
}

TEST(CommandStates, TheWindowStartsAsLaidOut) {
    const FrameCommandStates s = InitialCommandStates();
    for (size_t i = 0; i < kFrameCommandCount; ++i) {
        const C c = C(i);
        const bool hidden = c == C::muShowColorPanel || c == C::muToolBar;
        const bool disabled = c == C::muShowColorPanel || c == C::muNearOpenList;
        EXPECT_EQ(s[c].visible, !hidden) << CommandName(c);
        EXPECT_EQ(s[c].enabled, !disabled) << CommandName(c);
        EXPECT_EQ(s[c].checked, c == C::muShowGrid) << CommandName(c);
    }
    EXPECT_FALSE(s.pointColorVisible);
}

TEST(CommandStates, EachCommandHasTheNameOfItsComponent) {
    std::set<std::string> names;
    for (size_t i = 0; i < kFrameCommandCount; ++i) names.insert(CommandName(C(i)));
    EXPECT_EQ(names.size(), kFrameCommandCount);
    EXPECT_STREQ(CommandName(C::muNewProject), "muNewProject");
    EXPECT_STREQ(CommandName(C::muSave), "muSave");
    EXPECT_STREQ(CommandName(C::muToolBar), "muToolBar");
    EXPECT_STREQ(CommandName(C::muWinMinimizeAll), "muWinMinimizeAll");
    EXPECT_STREQ(CommandName(C::btTransPaste), "btTransPaste");
    EXPECT_STREQ(CommandName(C::AdvToolBarButton16), "AdvToolBarButton16");
}

} // namespace
} // namespace tav
