// The pattern editor's commands on the selection and its exchange with the
// desktop's clipboard: copy, cut, crop, clear, fill, the pastes and copying
// the whole picture into the pattern brush.
#include "editor/edit_graph.h"

#include "core/base/ui.h"
#include "core/paint/picture_bitmap.h"
#include "core/paint/selection_copy.h"
#include "editor/copy_option.h"
#include "editor/picture_clipboard.h"

namespace tav {

namespace {

constexpr QRgb kBlack = 0xFF000000u;

} // namespace

void TfrmEditGraph::SelectSelectionRect() {
    const std::optional<PixelRect> r = GetSelectionRect();
    if (!r) return;
    Selection box;
    box.box = *r;
    doc_.SetSelection(std::move(box));
}

void TfrmEditGraph::CopySelection() {
    if (!GetSelectionRect()) return;
    PictureResult copy = tav::CopySelection(doc_.Raster(), doc_.GetSelection(), kBlack);
    if (copy.ok()) PutPictureOnClipboard(copy.picture.raster());
}

void TfrmEditGraph::CutSelection() {
    if (readOnly_ || !GetSelectionRect()) return;
    PictureResult copy = tav::CopySelection(doc_.Raster(), doc_.GetSelection(), kBlack);
    // What is erased must be on the clipboard first.
    if (!copy.ok() || !PutPictureOnClipboard(copy.picture.raster())) return;
    FillSelection(bg_);
}

void TfrmEditGraph::CropToSelection() {
    if (readOnly_ || doc_.InRepeatView()) return;
    if (!GetSelectionRect()) {
        ShowMsg("请先用选择框工具在作图区选择剪切区域.", kCaptionInfo, MB_OK_);
        return;
    }
    if (TakeNewPicture(tav::CopySelection(doc_.Raster(), doc_.GetSelection(), ImageView->backgroundColor())))
        doc_.ClearSelection();
}

void TfrmEditGraph::ClearSelection() {
    if (readOnly_) return;
    if (!GetSelectionRect()) {
        ShowMsg("请先用选择框工具在作图区选择删除区域.", kCaptionInfo, MB_OK_);
        return;
    }
    FillSelection(kWhitePixel);
}

bool TfrmEditGraph::FillSelection(QRgb color) {
    if (!GetSelectionRect()) return false;
    doc_.EditStep([&](const Raster32& r) { tav::FillSelection(r, doc_.GetSelection(), color); });
    ShowImageSize();
    return true;
}

void TfrmEditGraph::PasteIntoSelection(const Raster32& pattern, PasteMode mode, QRgb key) {
    const std::optional<PixelRect> target = GetSelectionRect();
    if (!target || pattern.width < 1 || pattern.height < 1) return;
    BusyGuard busy;
    doc_.EditStep([&](const Raster32& r) { PasteIntoRect(r, *target, pattern, mode, key); });
}

void TfrmEditGraph::PasteClipboard(PasteMode mode, QRgb key) {
    if (!GetSelectionRect()) return;
    const PictureResult pasted = PictureFromClipboard();
    if (!pasted.ok()) {
        ShowMsg(pasted.refusal, kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    PasteIntoSelection(pasted.picture.raster(), mode, key);
}

void TfrmEditGraph::Paste() {
    if (readOnly_ || !ClipboardHasPicture()) return;
    if (GetSelectionRect()) {
        PasteSpecial();
        return;
    }
    PictureResult pasted = PictureFromClipboard();
    if (!pasted.ok()) {
        ShowMsg(pasted.refusal, kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    if (pasted.picture.empty()) return;
    doc_.AddLayer({std::move(pasted.picture), 0, 0, {}});
    SetModified(true);
    // The pasted picture is dragged into place; no tool draws meanwhile.
    SelectTool(ToolArrow);
    ImageView->setInteraction(PixelView::Interaction::MoveLayers);
}

void TfrmEditGraph::PasteSpecial() {
    if (!ClipboardHasPicture()) return;
    QRgb key = kBlack;
    const int mode = ShowCopyOptions(key);
    if (mode < 0) return;
    PasteClipboard(PasteMode(mode), key);
}

void TfrmEditGraph::PasteTransparent() {
    if (ClipboardHasPicture()) PasteClipboard(PasteMode::AllButKey, kBlack);
}

void TfrmEditGraph::CopyAll() {
    if (readOnly_) return;
    const Raster32 r = doc_.Raster();
    frame_->ClipBitmap() = RectToBitmap(r, {0, 0, r.width, r.height});
    PutPictureOnClipboard(r);
    SelectTool(ToolArrow);
}

} // namespace tav
