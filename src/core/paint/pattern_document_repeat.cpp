// Entering and leaving the repeat view of a pattern document.
#include "core/paint/pattern_document.h"

#include "core/base/errors.h"

namespace tav {

std::string PatternDocument::EnterRepeatView(bool across, bool down) {
    if (repeat_.on) return {};
    if (!across && !down) return "请选择重复显示的方向.";
    CloseEdit();
    const int w = Width(), h = Height();
    PictureResult tiled = MakeRepeatPreview(Merged().raster, across, down);
    if (!tiled.ok()) return tiled.refusal;
    // The pasted layers are in the tiled picture now.
    layers_.resize(1);
    layers_[0] = {std::move(tiled.picture), 0, 0, {}};
    source_.reset();
    current_ = 0;
    repeat_ = {true, across, down, w, h};
    // The points so far hold pictures of the face's size: they wait until
    // the view is left.
    historyAside_ = std::move(history_);
    history_ = UndoHistory();
    SetSelection({});
    NotifyReplaced();
    Notify([](PatternDocumentObserver& o) { o.currentLayerChanged(); });
    repeatRevision_ = revision_;
    return {};
}

void PatternDocument::LeaveRepeatView() {
    if (!repeat_.on) return;
    CloseEdit();
    MergeLayers();
    // The tiled picture keeps its size (ReplaceStep refuses any other), so
    // the centre tile lies inside it.
    PictureResult tile = ExtractTile(Background(), repeat_);
    if (!tile.ok()) throw CoreError(tile.refusal);
    const bool unchanged = revision_ == repeatRevision_;
    layers_[0].picture = std::move(tile.picture);
    repeat_.on = repeat_.across = repeat_.down = false;
    // An undo point from before the view still fits the picture only when
    // nothing was drawn in the view; after a change it would silently drop
    // what was drawn there.
    history_ = unchanged ? std::move(historyAside_) : UndoHistory();
    historyAside_ = UndoHistory();
    SetSelection({});
    NotifyReplaced();
}

} // namespace tav
