// The pattern editor's row and column commands: empty columns or rows
// inserted at the selection (the tool-bar buttons and the Insert key), and
// the selected rows or columns deleted in the three ways of the delete
// dialog.
#include "editor/edit_graph.h"

#include "core/base/ui.h"
#include "core/paint/rows_columns.h"
#include "editor/clear_options.h"
#include "editor/insert_option.h"

namespace tav {

namespace {

constexpr const char* kMsgNoInsertPoint = "请先用选择框工具在作图区选择插入点.";
constexpr const char* kMsgNoDeleteArea = "请先用选择框工具在作图区选择删除区域.";

} // namespace

bool TfrmEditGraph::TakeNewPicture(PictureResult result) {
    if (!result.ok()) {
        ShowMsg(result.refusal, kCaptionInfo, MB_EXCLAMATION);
        return false;
    }
    doc_.ReplaceStep(std::move(result.picture));
    ShowImageSize();
    return true;
}

std::optional<PixelRect> TfrmEditGraph::RowColumnRect(const char* missing) {
    if (readOnly_ || doc_.InRepeatView()) return std::nullopt;
    std::optional<PixelRect> sel = GetSelectionRect();
    if (!sel && missing) ShowMsg(missing, kCaptionInfo, MB_OK_);
    return sel;
}

void TfrmEditGraph::InsertColumns(bool enlarge) {
    if (const std::optional<PixelRect> sel = RowColumnRect(kMsgNoInsertPoint))
        TakeNewPicture(tav::InsertColumns(doc_.Raster(), sel->left, sel->width(), enlarge));
}

void TfrmEditGraph::InsertRows(bool enlarge) {
    if (const std::optional<PixelRect> sel = RowColumnRect(kMsgNoInsertPoint))
        TakeNewPicture(tav::InsertRows(doc_.Raster(), sel->top, sel->height(), enlarge));
}

void TfrmEditGraph::InsertBySelection() {
    const std::optional<PixelRect> sel = RowColumnRect(nullptr);
    if (!sel) return;
    const Raster32 r = doc_.Raster();
    const InsertDirection direction = InsertBySelectionDirection(*sel, r.width, r.height);
    if (direction == InsertDirection::None) return;
    const int choice = ShowInsertOptions();
    if (choice < 0) return;
    if (direction == InsertDirection::Columns) InsertColumns(choice == 1);
    else InsertRows(choice == 1);
}

void TfrmEditGraph::DeleteSelectedRows() { DeleteSelected(false); }

void TfrmEditGraph::DeleteSelectedColumns() { DeleteSelected(true); }

void TfrmEditGraph::DeleteSelected(bool columns) {
    const std::optional<PixelRect> sel = RowColumnRect(kMsgNoDeleteArea);
    if (!sel) return;
    const int at = columns ? sel->left : sel->top, count = columns ? sel->width() : sel->height();
    if (!DeletesSomething(count, columns ? doc_.Raster().width : doc_.Raster().height)) return;
    const int choice = ShowClearOptions();
    if (choice < 0) return;
    const Raster32 r = doc_.Raster();
    if (TakeNewPicture(columns ? DeleteColumns(r, at, count, DeleteMode(choice)) : DeleteRows(r, at, count, DeleteMode(choice))))
        doc_.ClearSelection();
}

} // namespace tav
