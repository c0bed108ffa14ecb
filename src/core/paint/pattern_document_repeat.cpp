// Entering and leaving the repeat view of a pattern document.
#include "core/paint/pattern_document.h"

namespace tav {

std::string PatternDocument::EnterRepeatView(bool across, bool down) {
    if (repeat_.on) return {};
    if (!across && !down) return "请选择重复显示的方向.";
    EndEdit();
    MergeLayers();
    // The copies share a face still held as its bitmap; a face of 32-bit
    // pixels they read, keeping each part of it apart as it first changes
    // (KeepCopiesApart): entering and the first change cost what the
    // screen shows and what the change changes, whatever the face's size.
    copies_ = source_ ? RepeatCopies::Of(source_) : RepeatCopies::Sharing(layers_[0].picture.raster());
    repeat_ = {true, across, down, FaceWidth(), FaceHeight()};
    const PixelRect centre = CentreTile(repeat_);
    ShiftLayers(centre.left, centre.top);
    // Steps inside the view never reach back before it.
    historyAside_ = std::move(history_);
    history_ = UndoHistory();
    SetSelection({});
    NotifyReplaced();
    Notify([](PatternDocumentObserver& o) { o.currentLayerChanged(); });
    return {};
}

void PatternDocument::LeaveRepeatView() {
    if (!repeat_.on) return;
    EndEdit();
    MergeLayers();
    ShiftLayers(-layers_[0].x, -layers_[0].y);
    repeat_.on = repeat_.across = repeat_.down = false;
    copies_ = {};
    // The steps from before the view, then those made in it: all of them
    // are steps of the face.
    UndoHistory inside = std::move(history_);
    history_ = std::move(historyAside_);
    history_.Append(std::move(inside));
    historyAside_ = UndoHistory();
    SetSelection({});
    NotifyReplaced();
}

} // namespace tav
