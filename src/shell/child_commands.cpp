/*
 * Carries out the main window's commands on whichever MDI child is active: each slot looks up the
 * active child by type, then forwards an EditCommand to a pattern editor, calls the child's own
 * save or print, or opens another window. The frame supplies the MDI area and navigator, and the
 * main window's QActions supply the check marks the view toggles read. EditorWithSelection and
 * ClipboardBitmap are the two guards that tell the user why they refuse; the other lookups stay
 * silent when the child is of the wrong kind.
 */
#include "shell/child_commands.h"

#include "core/base/ui.h"
#include "core/paint/picture_bitmap.h"
#include "editor/child_window.h"
#include "editor/edit_graph.h"
#include "editor/editor_frame.h"
#include "editor/image_nav.h"
#include "editor/clipboard_paste.h"
#include "editor/picture_clipboard.h"
#include "editor/picture_output.h"
#include "output/export_setup.h"
#include "output/mvk_edit.h"
#include "shell/mdi_children.h"
#include "shell/thumb.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace tav {

ChildCommands::ChildCommands(EditorFrame& frame, ThumbFrame& thumbs, QWidget* window)
    : QObject(window), frame_(frame), thumbs_(thumbs), window_(window) {}

TfrmEditGraph* ChildCommands::ActiveEditor() const { return ActiveMdiChild<TfrmEditGraph>(*frame_.MdiArea()); }

bool ChildCommands::Checked(const char* item) const {
    // Looks up the QAction by object name among the window's descendants, so the name passed must
    // match the action's object name exactly.
    return window_->findChild<QAction*>(QString::fromLatin1(item))->isChecked();
}

TfrmEditGraph* ChildCommands::EditorWithSelection() {
    const char* why = nullptr;
    TfrmEditGraph* editor = ActiveEditor();
    // The checks run in this order so the message names the first missing step: no active window,
    // then a window of another kind, then an editor without a selection.
    if (!frame_.MdiArea()->activeSubWindow()) why = "没有激动的编辑窗口";
    else if (!editor) why = "当前窗口不是图形编辑窗口";
    else if (!editor->HasSelection()) why = "请先选择一个区域!";
    if (!why) return editor;
    ShowMsg(why, kCaptionInfo, MB_OK_);
    return nullptr;
}

std::optional<Bitmap> ChildCommands::ClipboardBitmap() {
    if (!ClipboardHasPicture()) return std::nullopt;
    const PictureResult taken = PictureFromClipboard(frame_.MdiArea());
    // A picture the clipboard holds but that cannot be taken is reported with the refusal text; an
    // empty picture returns nothing without a message.
    if (!taken.ok()) {
        ShowMsg(taken.refusal, kCaptionInfo, MB_EXCLAMATION);
        return std::nullopt;
    }
    if (taken.picture.empty()) return std::nullopt;
    const Raster32 r = taken.picture.raster();
    // The rectangle starts at the origin and spans the raster's full width and height, so the
    // whole picture is copied.
    return RectToBitmap(r, {0, 0, r.width, r.height});
}

// ---- Save and save all -------------------------------------------------------------

void ChildCommands::tbSaveClick() {
    // Each window stores through its own save, which reports its own
    // failures.
    const QMdiArea& area = *frame_.MdiArea();
    // Only one save runs, tried in this order: a pattern editor, then an export setup, then a
    // TfrmMvkEdit; any other active child saves nothing, yet saved() is still emitted.
    if (auto* editor = ActiveMdiChild<TfrmEditGraph>(area)) {
        editor->SaveOrReport();
    } else if (auto* setup = ActiveMdiChild<TfrmExportSetup>(area)) {
        setup->SaveGroups();
    } else if (auto* stitches = ActiveMdiChild<TfrmMvkEdit>(area)) {
        stitches->SaveToFile();
    }
    emit saved();
}

void ChildCommands::SaveAllEditors() {
    // Walks every sub-window, active or not; only those whose widget is a TfrmEditGraph are saved.
    for (QMdiSubWindow* sub : frame_.MdiArea()->subWindowList()) {
        auto* editor = qobject_cast<TfrmEditGraph*>(sub->widget());
        if (editor) editor->SaveOrReport();
    }
}

void ChildCommands::muSaveAllClick() {
    SaveAllEditors();
    emit saved();
}

// ---- Print ---------------------------------------------------------------------------

void ChildCommands::tbPrintClick() {
    // A pattern editor prints through its own command; an export setup prints its Face under the
    // window's title.
    if (auto* editor = ActiveEditor()) editor->Execute(EditCommand::Print);
    else if (auto* setup = ActiveMdiChild<TfrmExportSetup>(*frame_.MdiArea()))
        PrintDocument(setup, setup->Face(), setup->windowTitle(), true);
}

// ---- Edit and View commands of a pattern editor ------------------------------------------

void ChildCommands::ForwardToEditor(EditCommand command) {
    if (auto* editor = ActiveEditor()) editor->Execute(command);
}

void ChildCommands::muCleanImageClick() { ForwardToEditor(EditCommand::ClearAll); }
void ChildCommands::muUndoClick() { ForwardToEditor(EditCommand::Undo); }
void ChildCommands::muRedoClick() { ForwardToEditor(EditCommand::Redo); }

void ChildCommands::muInsertPicClick() {
    if (TfrmEditGraph* editor = EditorWithSelection()) editor->Execute(EditCommand::InsertPicture);
}

void ChildCommands::muZoomPasteClick() {
    if (!ClipboardHasPicture()) return;
    TfrmEditGraph* editor = EditorWithSelection();
    if (!editor) return;
    // ClipboardBitmap can still come back empty after the check above, when the picture is refused
    // or empty; then nothing is pasted.
    if (const std::optional<Bitmap> picture = ClipboardBitmap()) editor->PasteBitmapToSelection(*picture);
}

void ChildCommands::muCopyClick() { ForwardToEditor(EditCommand::Copy); }
void ChildCommands::muCutClick() { ForwardToEditor(EditCommand::Cut); }
void ChildCommands::muPasteClick() { ForwardToEditor(EditCommand::Paste); }
void ChildCommands::btTransPasteClick() { ForwardToEditor(EditCommand::PasteTransparent); }
// 全选 puts the whole picture into the pattern brush and onto the clipboard.
void ChildCommands::muSelectAllClick() { ForwardToEditor(EditCommand::CopyAll); }
void ChildCommands::muClipRectClick() { ForwardToEditor(EditCommand::Crop); }
void ChildCommands::muCleanClick() { ForwardToEditor(EditCommand::Clear); }

void ChildCommands::muExportLRClick() { ForwardToEditor(EditCommand::RepeatAcross); }
void ChildCommands::muExportUDClick() { ForwardToEditor(EditCommand::RepeatDown); }
void ChildCommands::muExportAllClick() { ForwardToEditor(EditCommand::RepeatAll); }
// The view entries without a command of their own do what the editor's
// keys do: T shows or hides its tool bars, Home and End zoom.
void ChildCommands::muShowDrawToolClick() { ForwardToEditor(EditCommand::ToggleToolbars); }
void ChildCommands::muZoomInClick() { ForwardToEditor(EditCommand::ZoomIn); }
void ChildCommands::muZoomOutClick() { ForwardToEditor(EditCommand::ZoomOut); }

void ChildCommands::muShowGridClick() {
    // Only the active editor follows the check mark; other open editors keep their own grid
    // setting.
    if (auto* editor = ActiveEditor()) editor->SetShowGrid(Checked("muShowGrid"));
}

void ChildCommands::muShowCrossClick() {
    if (auto* editor = ActiveEditor()) editor->SetShowCross(Checked("muShowCross"));
}

// ---- Windows opened from the active editor or beside it ------------------------------------

void ChildCommands::muShowNavWinClick() {
    // The item's check mark, just inverted, says whether the navigator is
    // wanted; the idle pass hides it again while no child window is open.
    frame_.ImageNav()->setVisible(Checked("muShowNavWin"));
}

void ChildCommands::tbNewViewClick() {
    TfrmEditGraph* editor = ActiveEditor();
    if (!editor) return;
    // The selection reaches the new view through the clipboard: Copy puts it there,
    // ClipboardBitmap reads it back, and the view receives it as a shared pointer to a const
    // bitmap.
    editor->Execute(EditCommand::Copy);
    if (std::optional<Bitmap> picture = ClipboardBitmap())
        OpenPatternEditor(&frame_, -1, 0, std::make_shared<const Bitmap>(std::move(*picture)), true);
}

void ChildCommands::P2Click() { OpenThumbList(thumbs_); }

} // namespace tav
