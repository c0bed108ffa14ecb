// TfrmMain: the commands that act on the active child window (the Edit and
// View commands a pattern editor carries out, save, save all, print) and
// the windows the frame opens of its own (thumbnail lists, the clipboard
// view, the navigator, the stitch editor for jacquard files from start-up,
// a later start or a drop, and the first exporter's dialog that an
// editor's yarn arrangement page runs). A forwarded command does nothing when the active
// child cannot carry it out; only 插入图片 and 缩放粘贴 say why.
#include "shell/main.h"

#include "core/base/ui.h"
#include "editor/bitmap_image.h"
#include "editor/child_window.h"
#include "editor/edit_graph.h"
#include "editor/image_nav.h"
#include "editor/picture_clipboard.h"
#include "editor/picture_output.h"
#include "core/paint/picture_bitmap.h"
#include "output/export_data.h"
#include "output/export_doc.h"
#include "output/export_setup.h"
#include "output/mvk_edit.h"
#include "shell/mdi_children.h"
#include "shell/thumb.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tav {

TfrmEditGraph* TfrmMain::EditorWithSelection() {
    const char* why = nullptr;
    TfrmEditGraph* editor = ActiveMdiChild<TfrmEditGraph>(*mdiArea_);
    if (!mdiArea_->activeSubWindow()) why = "没有激动的编辑窗口";
    else if (!editor) why = "当前窗口不是图形编辑窗口";
    else if (!editor->HasSelection()) why = "请先选择一个区域!";
    if (!why) return editor;
    ShowMsg(why, kCaptionInfo, MB_OK_);
    return nullptr;
}

std::optional<Bitmap> TfrmMain::ClipboardBitmap() {
    if (!ClipboardHasPicture()) return std::nullopt;
    const PictureResult taken = PictureFromClipboard();
    if (!taken.ok()) {
        ShowMsg(taken.refusal, kCaptionInfo, MB_EXCLAMATION);
        return std::nullopt;
    }
    if (taken.picture.empty()) return std::nullopt;
    const Raster32 r = taken.picture.raster();
    return RectToBitmap(r, {0, 0, r.width, r.height});
}

// ---- Save and save all -------------------------------------------------------------

void TfrmMain::tbSaveClick() {
    // Each window stores through its own save, which reports its own
    // failures.
    if (auto* editor = ActiveMdiChild<TfrmEditGraph>(*mdiArea_)) {
        editor->SaveOrReport();
    } else if (auto* setup = ActiveMdiChild<TfrmExportSetup>(*mdiArea_)) {
        setup->SaveGroups();
    } else if (auto* stitches = ActiveMdiChild<TfrmMvkEdit>(*mdiArea_)) {
        stitches->SaveToFile();
    }
    ApplicationEvents1Idle();
}

void TfrmMain::SaveAllEditors() {
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        auto* editor = qobject_cast<TfrmEditGraph*>(sub->widget());
        if (editor) editor->SaveOrReport();
    }
}

void TfrmMain::muSaveAllClick() {
    SaveAllEditors();
    ApplicationEvents1Idle();
}

// ---- Print ---------------------------------------------------------------------------

void TfrmMain::tbPrintClick() {
    if (auto* editor = ActiveMdiChild<TfrmEditGraph>(*mdiArea_)) editor->Execute(EditCommand::Print);
    else if (auto* setup = ActiveMdiChild<TfrmExportSetup>(*mdiArea_)) PrintDocument(setup, setup->Face(), setup->windowTitle(), true);
}

// ---- Edit and View commands of a pattern editor ------------------------------------------

void TfrmMain::ForwardToEditor(EditCommand command) {
    if (auto* editor = ActiveMdiChild<TfrmEditGraph>(*mdiArea_)) editor->Execute(command);
}

void TfrmMain::muCleanImageClick() { ForwardToEditor(EditCommand::ClearAll); }
void TfrmMain::muUndoClick() { ForwardToEditor(EditCommand::Undo); }
void TfrmMain::muRedoClick() { ForwardToEditor(EditCommand::Redo); }

void TfrmMain::muInsertPicClick() {
    if (TfrmEditGraph* editor = EditorWithSelection()) editor->Execute(EditCommand::InsertPicture);
}

void TfrmMain::muZoomPasteClick() {
    if (!ClipboardHasPicture()) return;
    TfrmEditGraph* editor = EditorWithSelection();
    if (!editor) return;
    if (const std::optional<Bitmap> picture = ClipboardBitmap()) editor->PasteBitmapToSelection(*picture);
}

void TfrmMain::muCopyClick() { ForwardToEditor(EditCommand::Copy); }
void TfrmMain::muCutClick() { ForwardToEditor(EditCommand::Cut); }
void TfrmMain::muPasteClick() { ForwardToEditor(EditCommand::Paste); }
void TfrmMain::btTransPasteClick() { ForwardToEditor(EditCommand::PasteTransparent); }
// 全选 puts the whole picture into the pattern brush and onto the clipboard.
void TfrmMain::muSelectAllClick() { ForwardToEditor(EditCommand::CopyAll); }
void TfrmMain::muClipRectClick() { ForwardToEditor(EditCommand::Crop); }
void TfrmMain::muCleanClick() { ForwardToEditor(EditCommand::Clear); }

void TfrmMain::muExportLRClick() { ForwardToEditor(EditCommand::RepeatAcross); }
void TfrmMain::muExportUDClick() { ForwardToEditor(EditCommand::RepeatDown); }
void TfrmMain::muExportAllClick() { ForwardToEditor(EditCommand::RepeatAll); }
// The view entries without a command of their own do what the editor's
// keys do: T shows or hides its tool bars, Home and End zoom.
void TfrmMain::muShowDrawToolClick() { ForwardToEditor(EditCommand::ToggleToolbars); }
void TfrmMain::muZoomInClick() { ForwardToEditor(EditCommand::ZoomIn); }
void TfrmMain::muZoomOutClick() { ForwardToEditor(EditCommand::ZoomOut); }

void TfrmMain::muShowGridClick() {
    if (auto* editor = ActiveMdiChild<TfrmEditGraph>(*mdiArea_)) editor->SetShowGrid(commands_[size_t(FrameCommand::muShowGrid)]->isChecked());
}

void TfrmMain::muShowCrossClick() {
    if (auto* editor = ActiveMdiChild<TfrmEditGraph>(*mdiArea_)) editor->SetShowCross(commands_[size_t(FrameCommand::muShowCross)]->isChecked());
}

// ---- Windows the frame opens ----------------------------------------------------------------

void TfrmMain::muShowNavWinClick() {
    // The item's check mark, just inverted, says whether the navigator is
    // wanted; the idle pass hides it again while no child window is open.
    frmImageNav_->setVisible(commands_[size_t(FrameCommand::muShowNavWin)]->isChecked());
}

void TfrmMain::tbNewViewClick() {
    TfrmEditGraph* editor = ActiveMdiChild<TfrmEditGraph>(*mdiArea_);
    if (!editor) return;
    editor->Execute(EditCommand::Copy);
    if (std::optional<Bitmap> picture = ClipboardBitmap())
        OpenPatternEditor(this, -1, 0, std::make_shared<const Bitmap>(std::move(*picture)), true);
}

void TfrmMain::P2Click() { OpenThumbList(*this); }

void TfrmMain::OpenExportDoc(int pictureId) { tav::OpenExportDoc(*this, pictureId); }

TfrmEditGraph* TfrmMain::FindEditor(int pictureId, int face) const {
    return tav::FindEditor(*mdiArea_, pictureId, face);
}

void TfrmMain::OpenJacquardFile(const QString& path) {
    emit JacquardFileRequested(path);
    OpenMvkEditor(*this, path);
}

bool TfrmMain::RunFirstExporter(const Bitmap& picture, ByteBuffer& file, std::vector<std::string>& yarnText) {
    return tav::RunFirstExporter(this, picture, file, yarnText);
}

} // namespace tav
