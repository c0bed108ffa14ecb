// The pattern editor's row and column commands (empty columns or rows
// inserted at the selection, the selected ones deleted in the three ways of
// the delete dialog) and its whole-picture transforms (mirrors, rotation
// with the preview dialog, size by scaling or by a new canvas). The window
// asks the dialogs; the document's commands change the pixels.
#include "editor/edit_graph.h"

#include "core/base/ui.h"
#include "core/paint/document_commands.h"
#include "editor/clear_options.h"
#include "editor/insert_option.h"
#include "editor/pixel_view.h"
#include "editor/resize.h"
#include "editor/u_rotate.h"

namespace tav {

namespace {

// The face the rotation and size dialogs show: the current layer, or in the
// repeat view the centre tile of the tiled picture (its pixels, no copy).
Raster32 Face(PatternDocument& doc) {
    if (!doc.InRepeatView()) return doc.Raster();
    return doc.EditCanvas().raster;
}

} // namespace

void TfrmEditGraph::ShowRefusal(const std::string& refusal) {
    if (!refusal.empty()) ShowMsg(refusal, kCaptionInfo, MB_EXCLAMATION);
}

bool TfrmEditGraph::MayRun(PatternCommand command) {
    const CommandRefusal refusal = CommandRefusalOf(doc_, command);
    const char* missing = CommandRuleOf(command).noSelection;
    if (refusal == CommandRefusal::NoSelection && missing) ShowMsg(missing, kCaptionInfo, MB_OK_);
    return refusal == CommandRefusal::None;
}

void TfrmEditGraph::InsertColumns(bool enlarge) {
    if (MayRun(PatternCommand::InsertRowsColumns)) ShowRefusal(InsertColumnsAtSelection(doc_, enlarge));
}

void TfrmEditGraph::InsertRows(bool enlarge) {
    if (MayRun(PatternCommand::InsertRowsColumns)) ShowRefusal(InsertRowsAtSelection(doc_, enlarge));
}

void TfrmEditGraph::InsertBySelection() {
    if (!MayRun(PatternCommand::InsertBySelection)) return;
    const InsertDirection direction = InsertDirectionOfSelection(doc_);
    if (direction == InsertDirection::None) return;
    const int choice = ShowInsertOptions();
    if (choice < 0) return;
    if (direction == InsertDirection::Columns) InsertColumns(choice == 1);
    else InsertRows(choice == 1);
}

void TfrmEditGraph::DeleteSelected(bool columns) {
    if (!MayRun(PatternCommand::DeleteRowsColumns) || !SelectionDeletesSomething(doc_, columns)) return;
    const int choice = ShowClearOptions();
    if (choice >= 0) ShowRefusal(tav::DeleteSelected(doc_, columns, DeleteMode(choice)));
}

void TfrmEditGraph::MirrorHorizontal() {
    if (MayRun(PatternCommand::Mirror)) Mirror(doc_, true);
}

void TfrmEditGraph::MirrorVertical() {
    if (MayRun(PatternCommand::Mirror)) Mirror(doc_, false);
}

// Rotating and resizing change the picture's size: in the repeat view they
// work on the face, and the view is left once the dialog's OK commits to
// the change (a cancelled dialog leaves the view as it was).
void TfrmEditGraph::R1Click() {
    if (!MayRun(PatternCommand::Rotate)) return;
    TfrmRotate dlg(Face(doc_), this);
    if (dlg.exec() != QDialog::Accepted) return;
    LeaveRepeatView();
    ShowRefusal(RotateLayer(doc_, dlg.Angle(), ImageView_->backgroundColor()));
}

void TfrmEditGraph::S1Click() {
    if (!MayRun(PatternCommand::Resize)) return;
    const Raster32 face = Face(doc_);
    int width = face.width, height = face.height, scale = 0, hAlign = 0, vAlign = 0;
    if (!ShowResizeDialog(width, height, scale, hAlign, vAlign)) return;
    LeaveRepeatView();
    if (!scale) {
        ShowRefusal(ResizeLayerCanvas(doc_, width, height, CanvasAlign(hAlign), CanvasAlign(vAlign)));
        return;
    }
    const std::string refusal = ScaleLayer(doc_, width, height);
    ShowRefusal(refusal);
    if (refusal.empty()) ImageView_->fit();
}

} // namespace tav
