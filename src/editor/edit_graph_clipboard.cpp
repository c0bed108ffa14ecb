// The pattern editor's commands on the selection and its exchange with the
// desktop's clipboard: copy, cut, crop, clear, the pastes and copying the
// whole picture into the pattern brush. What each does to the pixels is a
// command of the document (core/paint/document_commands.h).
#include "editor/edit_graph.h"

#include "core/base/ui.h"
#include "core/paint/document_commands.h"
#include "core/paint/picture_bitmap.h"
#include "editor/copy_option.h"
#include "editor/clipboard_paste.h"
#include "editor/picture_clipboard.h"
#include "editor/pixel_view.h"

namespace tav {

void TfrmEditGraph::SelectSelectionRect() {
    const std::optional<PixelRect> r = doc_.SelectionRect();
    if (!r) return;
    Selection box;
    box.box = *r;
    doc_.SetSelection(std::move(box));
}

void TfrmEditGraph::CopySelection() {
    if (!MayRun(PatternCommand::Copy)) return;
    const PictureResult copy = CopyForClipboard(doc_);
    if (copy.ok()) PutPictureOnClipboard(copy.picture.raster());
}

void TfrmEditGraph::CutSelection() {
    if (!MayRun(PatternCommand::Cut)) return;
    const PictureResult copy = CopyForClipboard(doc_);
    // What is erased must be on the clipboard first.
    if (!copy.ok() || !PutPictureOnClipboard(copy.picture.raster())) return;
    FillSelection(doc_, tools_.Background());
}

void TfrmEditGraph::CropToSelection() {
    if (!MayRun(PatternCommand::Crop)) return;
    tav::CropToSelection(doc_, ImageView_->backgroundColor());
}

void TfrmEditGraph::ClearSelection() {
    if (!MayRun(PatternCommand::Clear)) return;
    tav::ClearSelection(doc_);
}

void TfrmEditGraph::PasteClipboard(const std::function<void(const Raster32&)>& paste) {
    if (!MayRun(PatternCommand::PasteIntoSelection)) return;
    const PictureResult pasted = PictureFromClipboard(this);
    if (!pasted.ok()) {
        ShowMsg(pasted.refusal, kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    const BusyGuard busy;
    paste(pasted.picture.raster());
}

void TfrmEditGraph::Paste() {
    if (!MayRun(PatternCommand::Paste) || !ClipboardHasPicture()) return;
    if (doc_.SelectionRect()) {
        PasteSpecial();
        return;
    }
    PictureResult pasted = PictureFromClipboard(this);
    if (!pasted.ok()) {
        ShowMsg(pasted.refusal, kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    if (pasted.picture.empty()) return;
    PasteAsLayer(doc_, std::move(pasted.picture));
    // The pasted picture is dragged into place; no tool draws meanwhile.
    SelectTool(ToolArrow);
    ImageView_->setInteraction(PixelView::Interaction::MoveLayers);
}

void TfrmEditGraph::PasteSpecial() {
    if (!ClipboardHasPicture()) return;
    QRgb key = kBlackPixel;
    const int mode = ShowCopyOptions(key);
    if (mode < 0) return;
    PasteClipboard([&](const Raster32& pattern) { PasteIntoSelection(doc_, pattern, PasteMode(mode), key); });
}

void TfrmEditGraph::PasteTransparent() {
    if (ClipboardHasPicture()) PasteClipboard([&](const Raster32& pattern) { tav::PasteTransparent(doc_, pattern); });
}

void TfrmEditGraph::CopyAll() {
    if (!MayRun(PatternCommand::CopyAll)) return;
    const Raster32 r = doc_.Raster();
    frame_->ClipBitmap() = RectToBitmap(r, {0, 0, r.width, r.height});
    PutPictureOnClipboard(r);
    SelectTool(ToolArrow);
}

} // namespace tav
