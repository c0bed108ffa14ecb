// TfrmMain: the idle pass that shows the commands' states. The rules are
// the core's (IdleCommandStates); here the frame gathers what they read and
// puts their result on the menu items and tool buttons, touching only the
// ones whose state changed.
#include "shell/main.h"

#include "editor/edit_graph.h"
#include "editor/image_nav.h"
#include "editor/picture_clipboard.h"
#include "output/export_setup.h"
#include "output/mvk_edit.h"
#include "shell/child_commands.h"
#include "shell/mdi_children.h"
#include "shell/thumb.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>

namespace tav {

void TfrmMain::BuildCommandStates() {
    for (size_t i = 0; i < kFrameCommandCount; ++i) commands_[i] = Action(CommandName(FrameCommand(i)));
    states_ = InitialCommandStates();
    clipboardHasPicture_ = ClipboardHasPicture();
    // The pass runs whenever the event loop has nothing left to do, and at
    // once on the changes a designer sees right away.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TfrmMain::ApplicationEvents1Idle);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        clipboardHasPicture_ = ClipboardHasPicture();
        ApplicationEvents1Idle();
    });
    connect(children_, &ChildCommands::saved, this, &TfrmMain::ApplicationEvents1Idle);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        // The status bar speaks of the active window only: it is emptied
        // here, and the window made active writes its own state into it
        // next (each is connected after this); with none, it stays empty.
        for (QLabel* panel : panels_) panel->clear();
        if (auto* editor = active ? qobject_cast<TfrmEditGraph*>(active->widget()) : nullptr)
            connect(editor, &TfrmEditGraph::stateChanged, this, &TfrmMain::ApplicationEvents1Idle,
                    Qt::UniqueConnection);
        ApplicationEvents1Idle();
    });
    for (size_t i = 0; i < kFrameCommandCount; ++i) ShowCommandState(FrameCommand(i), states_[FrameCommand(i)]);
    // The window opens with its commands as they stand, before the event
    // loop first runs.
    ApplicationEvents1Idle();
}

void TfrmMain::ApplicationEvents1Idle() {
    FrameSituation now;
    now.childWindowsOpen = !mdiArea_->subWindowList().isEmpty();
    now.clipboardHasPicture = clipboardHasPicture_;
    now.busy = IsBusy();
    if (QMdiSubWindow* sub = mdiArea_->activeSubWindow()) {
        QWidget* child = sub->widget();
        if (auto* editor = qobject_cast<TfrmEditGraph*>(child)) {
            now.activeChild = ChildKind::PatternEditor;
            now.hasSelection = editor->HasSelection();
            now.modified = editor->IsModified();
            now.freeStanding = editor->GetPictureId() == -1;
        } else if (auto* setup = qobject_cast<TfrmExportSetup*>(child)) {
            now.activeChild = ChildKind::OutputSettings;
            now.modified = setup->IsModified();
        } else if (auto* stitches = qobject_cast<TfrmMvkEdit*>(child)) {
            now.activeChild = ChildKind::StitchEditor;
            now.modified = stitches->IsModified();
        } else {
            now.activeChild = ChildKind::Other;
        }
    }
    const FrameCommandStates next = IdleCommandStates(now, states_);
    // Only what changed is touched: an item whose state the rules keep (the
    // recent list's entry) stays as its own code set it.
    for (size_t i = 0; i < kFrameCommandCount; ++i)
        if (next.items[i] != states_.items[i]) ShowCommandState(FrameCommand(i), next.items[i]);
    shapePointColor_->setVisible(next.pointColorVisible);
    ShowChildMenu(next[FrameCommand::muToolBar].visible);
    if (next.closeNavigator) frmImageNav_->hide();
    states_ = next;
}

void TfrmMain::ShowChildMenu(bool shown) {
    QAction* menu = shown ? childMenu_.data() : nullptr;
    if (auto* editor = ActiveMdiChild<TfrmEditGraph>(*mdiArea_); shown && editor) menu = editor->FormMenu()->menuAction();
    if (childMenu_ == menu) return;
    if (childMenu_) menuBar()->removeAction(childMenu_);
    childMenu_ = menu;
    if (menu) menuBar()->insertAction(commands_[size_t(FrameCommand::muToolBar)], menu);
}

void TfrmMain::ShowCommandState(FrameCommand command, const CommandState& state) {
    QAction* a = commands_[size_t(command)];
    // Check marks stay with the items: only their own commands change them.
    // The place of an editor's menu shows that menu (ShowChildMenu), never
    // itself.
    a->setEnabled(state.enabled);
    a->setVisible(state.visible && command != FrameCommand::muToolBar);
    // The tree's pop-up import follows the menu's.
    if (command == FrameCommand::muImportPic) Action("I1")->setEnabled(state.enabled);
}

} // namespace tav
