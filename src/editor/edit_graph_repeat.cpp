// The pattern editor's repeat view: the face with darkened copies of itself
// beside it, above and below it or all around, only the centre editable.
// The document holds the state and the tiled picture; the window keeps the
// face where the designer was looking and tells the position within the
// tile.
#include "editor/edit_graph.h"

#include "core/base/ui.h"
#include "editor/pixel_view.h"

namespace tav {

void TfrmEditGraph::ToggleRepeatView(bool horizontal, bool vertical) {
    // The face's top-left corner on the screen, before and after.
    const RepeatView was = doc_.Repeat();
    const QPointF before = ImageView_->pictureToScreen(QPointF(CentreTile(was).left, CentreTile(was).top));
    if (doc_.InRepeatView()) {
        doc_.LeaveRepeatView();
    } else if (const std::string refusal = doc_.EnterRepeatView(horizontal, vertical); !refusal.empty()) {
        ShowMsg(refusal, kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    const PixelRect face = CentreTile(doc_.Repeat());
    const QPointF after = ImageView_->pictureToScreen(QPointF(face.left, face.top));
    ImageView_->setScrollOffset(ImageView_->scrollOffset() + (after - before).toPoint());
}

void TfrmEditGraph::LeaveRepeatView() {
    if (doc_.InRepeatView()) ToggleRepeatView(false, false);
}

int TfrmEditGraph::TileX(int x) const { return tav::TileX(doc_.Repeat(), x); }
int TfrmEditGraph::TileY(int y) const { return tav::TileY(doc_.Repeat(), y); }

} // namespace tav
