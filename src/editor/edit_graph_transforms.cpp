// The pattern editor's whole-picture transforms: mirroring the selection
// or the picture, rotating with the preview dialog, and changing the size
// by scaling or by a new canvas.
#include "editor/edit_graph.h"

#include "core/paint/mirror.h"
#include "core/paint/resize.h"
#include "core/paint/rotate.h"
#include "editor/resize.h"
#include "editor/u_rotate.h"

namespace tav {

namespace {

// The selection rectangle, or the whole picture without a selection,
// mirrored in place in one edit step.
void Mirror(PatternDocument& doc, bool leftRight) {
    const std::optional<PixelRect> sel = doc.SelectionRect();
    doc.EditStep([&](const Raster32& r) { MirrorRect(r, sel.value_or(PixelRect{0, 0, r.width, r.height}), leftRight); });
}

// The face the rotation and size dialogs show: the picture, or in the
// repeat view the centre tile of the tiled picture (its pixels, no copy).
Raster32 Face(PatternDocument& doc) {
    const Raster32 r = doc.Raster();
    if (!doc.InRepeatView()) return r;
    const PixelRect t = Intersect(CentreTile(doc.Repeat()), {0, 0, r.width, r.height});
    return {r.bits + t.top * r.stride + t.left, t.width(), t.height(), r.stride};
}

} // namespace

void TfrmEditGraph::MirrorHorizontal() { Mirror(doc_, true); }

void TfrmEditGraph::MirrorVertical() { Mirror(doc_, false); }

// Rotating and resizing change the picture's size: in the repeat view they
// work on the face, and the view is left once the dialog's OK commits to
// the change (a cancelled dialog leaves the view as it was).
void TfrmEditGraph::R1Click() {
    TfrmRotate dlg(Face(doc_), this);
    if (dlg.exec() != QDialog::Accepted) return;
    LeaveRepeatView();
    TakeNewPicture(RotatePicture(doc_.Raster(), dlg.Angle(), ImageView->backgroundColor()));
}

void TfrmEditGraph::S1Click() {
    const Raster32 face = Face(doc_);
    int width = face.width, height = face.height, scale = 0, hAlign = 0, vAlign = 0;
    if (!ShowResizeDialog(width, height, scale, hAlign, vAlign)) return;
    LeaveRepeatView();
    if (scale) {
        if (TakeNewPicture(ScalePicture(doc_.Raster(), width, height))) ImageView->fit();
        return;
    }
    TakeNewPicture(ResizeCanvas(doc_.Raster(), width, height, CanvasAlign(hAlign), CanvasAlign(vAlign)));
}

} // namespace tav
