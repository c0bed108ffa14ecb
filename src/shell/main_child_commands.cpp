// TfrmMain: the commands that act on the active child window (the Edit and
// View commands a pattern editor carries out, save, save all, print) and
// the windows the frame opens of its own (thumbnail lists, the clipboard
// view, the navigator). A forwarded command does nothing when the active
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
#include "output/export_doc.h"
#include "output/export_setup.h"
#include "output/mvk_edit.h"
#include "shell/thumb.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tav {

namespace {

// Runs command on the active pattern editor, when the active child is one.
template <class Command>
void ForwardToEditor(TfrmEditGraph* editor, Command&& command) {
    if (editor) RunGuarded([&] { command(*editor); });
}

} // namespace

TfrmEditGraph* TfrmMain::EditorWithSelection() {
    const char* why = nullptr;
    TfrmEditGraph* editor = ActiveChild<TfrmEditGraph>();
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
    RunGuarded([this] {
        // Each window stores through its own save, which reports its own
        // failures.
        if (auto* editor = ActiveChild<TfrmEditGraph>()) {
            if (editor->GetPictureId() != -1) editor->SaveOrReport();
        } else if (auto* setup = ActiveChild<TfrmExportSetup>()) {
            setup->SaveGroups();
        } else if (auto* stitches = ActiveChild<TfrmMvkEdit>()) {
            stitches->SaveToFile();
        }
    });
    ApplicationEvents1Idle();
}

void TfrmMain::SaveAllEditors() {
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        auto* editor = qobject_cast<TfrmEditGraph*>(sub->widget());
        if (editor && editor->GetPictureId() != -1) RunGuarded([editor] { editor->SaveOrReport(); });
    }
}

void TfrmMain::muSaveAllClick() {
    SaveAllEditors();
    ApplicationEvents1Idle();
}

// ---- Print ---------------------------------------------------------------------------

void TfrmMain::tbPrintClick() {
    RunGuarded([this] {
        if (auto* editor = ActiveChild<TfrmEditGraph>()) {
            editor->PrintPreview();
        } else if (auto* setup = ActiveChild<TfrmExportSetup>()) {
            const QImage face = RasterImage(setup->Face().Merged().raster);
            ShowPrintPreview(
                setup, setup->windowTitle(), [&](QPrinter& printer) { PrintPicture(printer, face); }, true);
        }
    });
}

// ---- Edit and View commands of a pattern editor ------------------------------------------

void TfrmMain::muCleanImageClick() { ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.ClearAll(); }); }
void TfrmMain::muUndoClick() { ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.Undo(); }); }
void TfrmMain::muRedoClick() { ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.Redo(); }); }

void TfrmMain::muInsertPicClick() {
    if (TfrmEditGraph* editor = EditorWithSelection())
        ForwardToEditor(editor, [](TfrmEditGraph& e) { e.tmInsertPictureClick(); });
}

void TfrmMain::muZoomPasteClick() {
    if (!ClipboardHasPicture()) return;
    TfrmEditGraph* editor = EditorWithSelection();
    if (!editor) return;
    RunGuarded([&] {
        if (const std::optional<Bitmap> picture = ClipboardBitmap()) editor->PasteBitmapToSelection(*picture);
    });
}

void TfrmMain::muCopyClick() { ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.CopySelection(); }); }
void TfrmMain::muCutClick() { ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.CutSelection(); }); }
void TfrmMain::muPasteClick() { ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.Paste(); }); }
void TfrmMain::btTransPasteClick() {
    ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.PasteTransparent(); });
}
// 全选 puts the whole picture into the pattern brush and onto the clipboard.
void TfrmMain::muSelectAllClick() { ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.CopyAll(); }); }
void TfrmMain::muClipRectClick() {
    ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.CropToSelection(); });
}
void TfrmMain::muCleanClick() { ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.ClearSelection(); }); }

void TfrmMain::muExportLRClick() {
    ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.ToggleRepeatView(true, false); });
}
void TfrmMain::muExportUDClick() {
    ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.ToggleRepeatView(false, true); });
}
void TfrmMain::muExportAllClick() {
    ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.ToggleRepeatView(true, true); });
}
// The view entries without a command of their own do what the editor's
// keys do: T shows or hides its tool bars, Home and End zoom.
void TfrmMain::muShowDrawToolClick() {
    ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.ToggleToolbars(); });
}
void TfrmMain::muZoomInClick() {
    ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.ImageView->zoomIn(); });
}
void TfrmMain::muZoomOutClick() {
    ForwardToEditor(ActiveChild<TfrmEditGraph>(), [](TfrmEditGraph& e) { e.ImageView->zoomOut(); });
}

void TfrmMain::muShowGridClick() {
    QAction* item = commands_[size_t(FrameCommand::muShowGrid)];
    ForwardToEditor(ActiveChild<TfrmEditGraph>(), [item](TfrmEditGraph& e) { e.SetShowGrid(item->isChecked()); });
}

void TfrmMain::muShowCrossClick() {
    QAction* item = commands_[size_t(FrameCommand::muShowCross)];
    ForwardToEditor(ActiveChild<TfrmEditGraph>(), [item](TfrmEditGraph& e) { e.SetShowCross(item->isChecked()); });
}

// ---- Windows the frame opens ----------------------------------------------------------------

void TfrmMain::muShowNavWinClick() {
    // The item's check mark, just inverted, says whether the navigator is
    // wanted; the idle pass hides it again while no child window is open.
    frmImageNav_->setVisible(commands_[size_t(FrameCommand::muShowNavWin)]->isChecked());
}

void TfrmMain::tbNewViewClick() {
    TfrmEditGraph* editor = ActiveChild<TfrmEditGraph>();
    if (!editor) return;
    RunGuarded([&] {
        editor->CopySelection();
        if (std::optional<Bitmap> picture = ClipboardBitmap())
            OpenPatternEditor(this, -1, 0, std::make_shared<const Bitmap>(std::move(*picture)), true);
    });
}

void TfrmMain::P2Click() { OpenThumbList(*this); }

void TfrmMain::OpenExportDoc(int pictureId) { tav::OpenExportDoc(*this, pictureId); }

} // namespace tav
