/*
 * Turns pointer presses, moves and releases in the editor view into selection, layer and view
 * changes on the observed document, by the current interaction. Press chooses one kind of drag and
 * records where it began. Move updates what that drag shows as it goes, and screen distance beyond
 * a threshold decides whether the pointer moved at all. Release turns an unmoved drag into a zoom
 * or a click, and commits the others through Finish. End commits and forgets any drag, so a second
 * button pressed in the middle of a drag never leaves the first half done.
 */
#include "core/paint/view_mouse.h"

#include <algorithm>
#include <cstdlib>

namespace tav {

namespace {

// A layer's extent comes from its place and its picture's size; right and bottom are exclusive.
PixelRect RectOf(const PictureLayer& l) { return {l.x, l.y, l.x + l.picture.width(), l.y + l.picture.height()}; }

bool SameRect(PixelRect a, PixelRect b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

int TopLayerAt(const PatternDocument& doc, int x, int y) {
    // The search goes from the top layer down and stops above index 0, so the background is never
    // a hit; 0 means no upper layer lies under the point.
    for (int i = doc.LayerCount(); i-- > 1;) {
        const PixelRect r = RectOf(doc.Layer(i));
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
    }
    return 0;
}

void ViewMouse::SetDocument(PatternDocument* doc) {
    observe(doc);
    // A new document drops any drag without calling Finish, so nothing is committed to either
    // document.
    drag_ = Drag::None;
    lasso_.clear();
}

bool ViewMouse::LayerHandlesShown() const {
    return doc() && doc()->CurrentLayer() > 0 &&
           (interaction_ == ViewInteraction::MoveLayers || interaction_ == ViewInteraction::ZoomScroll);
}

std::optional<PixelRect> ViewMouse::SizingFrame() const {
    if (drag_ != Drag::SizeLayer) return std::nullopt;
    return sizedTo_;
}

ViewAction ViewMouse::Press(const ViewPointer& p) {
    // A press while a drag goes on (a second button) ends the first.
    if (drag_ != Drag::None) End();
    // Screen coordinates feed the drag threshold whatever the zoom; picture coordinates feed the
    // edit.
    startScreenX_ = p.screenX;
    startScreenY_ = p.screenY;
    startX_ = p.x;
    startY_ = p.y;
    moved_ = false;
    if (p.button == PointerButton::Middle) {
        // Panning is handled before the document check, so it works even with no document.
        drag_ = Drag::Pan;
        return {};
    }
    if (!doc()) return {};
    const bool left = p.button == PointerButton::Left;
    switch (interaction_) {
    case ViewInteraction::ZoomScroll:
    case ViewInteraction::MoveLayers: {
        // A handle press sizes the current layer only while LayerHandlesShown, which requires a
        // layer above the background.
        if (left && p.handle != LayerHandle::None && LayerHandlesShown()) {
            drag_ = Drag::SizeLayer;
            handle_ = p.handle;
            // Both frames start at the layer's rectangle, so a release without motion compares
            // equal and Finish leaves the layer alone.
            sizedFrom_ = sizedTo_ = RectOf(doc()->Layer(doc()->CurrentLayer()));
        } else if (const int l = TopLayerAt(*doc(), p.x, p.y); l > 0) {
            doc()->SetCurrentLayer(l);
            drag_ = Drag::Layer;
            // The layer's place at the press; each move adds its total offset from the press to
            // it, rather than adding up steps.
            layerX_ = doc()->Layer(l).x;
            layerY_ = doc()->Layer(l).y;
            layerDragged_ = false;
        } else if (interaction_ == ViewInteraction::ZoomScroll) {
            drag_ = Drag::Scroll;
        }
        break;
    }
    case ViewInteraction::ZoomSelect:
        if (p.button == PointerButton::Right) {
            drag_ = Drag::Scroll; // a right click zooms out, as in ZoomScroll
            break;
        }
        // A left press in ZoomSelect acts as a rectangle selection; its release may still turn it
        // into a zoom.
        [[fallthrough]];
    case ViewInteraction::RectSelect:
    case ViewInteraction::Lasso:
        if (!left) break;
        // A press inside the current selection drags it, in every selection mode, instead of
        // starting a new selection.
        if (doc()->GetSelection().contains(p.x, p.y)) {
            drag_ = Drag::MoveSelection;
            selectionFrom_ = doc()->GetSelection().box;
        } else if (interaction_ != ViewInteraction::Lasso) {
            drag_ = Drag::Select;
        } else {
            drag_ = Drag::Lasso;
            lasso_ = {{p.x, p.y}};
        }
        break;
    case ViewInteraction::MagicWand:
        // The wand selects at the press itself; it sets no drag, so its move and release do
        // nothing.
        if (left) doc()->SetSelection(doc()->WandSelection(p.x, p.y, wandMode_));
        break;
    case ViewInteraction::None:
        break;
    }
    return {};
}

ViewAction ViewMouse::Move(const ViewPointer& p) {
    // The distance is measured on the screen, x plus y. Once it passes kDragThreshold, moved_
    // stays true for the rest of the drag, even if the pointer comes back.
    if (std::abs(p.screenX - startScreenX_) + std::abs(p.screenY - startScreenY_) > kDragThreshold) moved_ = true;
    // If the document is gone, only the drags that move the view are kept.
    if (!doc() && drag_ != Drag::Pan && drag_ != Drag::Scroll) drag_ = Drag::None;
    switch (drag_) {
    case Drag::Pan:
    case Drag::Scroll:
        if (moved_) return Travel(p);
        break;
    case Drag::Select:
        // Where a click zooms, a rectangle begins only once the pointer moved.
        if (interaction_ == ViewInteraction::ZoomSelect && !moved_) break;
        // While dragging, the rectangle is set with false; the release sets it again with the
        // one-argument call.
        doc()->SetSelection(RectSelection(startX_, startY_, p.x, p.y, doc()->Width(), doc()->Height()), false);
        break;
    case Drag::Lasso:
        // lasso_ is never empty here, since the press stored its first point. Moves that stay on
        // the same pixel add no point, so no two points in a row are the same.
        if (lasso_.back() != std::make_pair(p.x, p.y)) lasso_.push_back({p.x, p.y});
        break;
    case Drag::Layer:
        if (!moved_) break;
        if (!layerDragged_) {
            // The first real move opens the layer edit, and layerDragged_ remembers it, so Finish
            // closes an edit only when one was opened.
            doc()->BeginLayerDrag();
            layerDragged_ = true;
        }
        doc()->DragLayer(layerX_ + (p.x - startX_), layerY_ + (p.y - startY_));
        break;
    case Drag::SizeLayer:
        sizedTo_ = ResizeByHandle(sizedFrom_, handle_, p.x - startX_, p.y - startY_);
        break;
    case Drag::MoveSelection: {
        // The shape moves with the pointer and stays inside the picture.
        const PixelRect b = selectionFrom_;
        // The offset is clamped so the box stays inside the picture: a box from 10 to 50 in a
        // 100-wide picture allows dx from -10 to 50.
        const int dx = std::clamp(p.x - startX_, -b.left, doc()->Width() - b.right);
        const int dy = std::clamp(p.y - startY_, -b.top, doc()->Height() - b.bottom);
        doc()->MoveSelection(b.left + dx, b.top + dy, false);
        break;
    }
    case Drag::None:
        break;
    }
    return {};
}

ViewAction ViewMouse::Release(const ViewPointer& p) {
    if (!doc() && drag_ != Drag::Pan && drag_ != Drag::Scroll) drag_ = Drag::None;
    // Taken before the switch because both the Select and the MoveSelection cases use it.
    const bool zoomsOnClick = interaction_ == ViewInteraction::ZoomSelect && !moved_;
    ViewAction action;
    switch (drag_) {
    case Drag::Scroll:
        if (!moved_) {
            if (p.button == PointerButton::Left) action.kind = ViewAction::ZoomIn;
            else if (p.button == PointerButton::Right) action.kind = ViewAction::ZoomOut;
        }
        break;
    case Drag::Select:
        if (zoomsOnClick)
            action.kind = ViewAction::ZoomIn;
        else if (moved_ || p.x != startX_ || p.y != startY_)
            doc()->SetSelection(RectSelection(startX_, startY_, p.x, p.y, doc()->Width(), doc()->Height()));
        else
            doc()->SetSelection({}); // a click without a drag removes the selection
        break;
    case Drag::MoveSelection:
        if (zoomsOnClick) action.kind = ViewAction::ZoomIn;
        else Finish();
        break;
    case Drag::SizeLayer:
        // The handle ends where the button comes up.
        sizedTo_ = ResizeByHandle(sizedFrom_, handle_, p.x - startX_, p.y - startY_);
        Finish();
        break;
    default:
        Finish();
        break;
    }
    // Reset after Finish has used drag_ to choose what to commit.
    drag_ = Drag::None;
    return action;
}

void ViewMouse::Finish() {
    if (!doc()) return;
    switch (drag_) {
    case Drag::Select:
    case Drag::MoveSelection:
        // The selection stays where the drag left it.
        doc()->SetSelection(doc()->GetSelection());
        break;
    case Drag::Lasso:
        // A lasso needs at least three points to enclose an area; with fewer, the selection is
        // removed.
        doc()->SetSelection(lasso_.size() >= 3 ? PolygonSelection(lasso_, doc()->Width(), doc()->Height()) : Selection{});
        lasso_.clear();
        break;
    case Drag::Layer:
        // Closes the edit that the first move opened with BeginLayerDrag.
        if (layerDragged_) doc()->EndEdit();
        break;
    case Drag::SizeLayer: {
        const int i = doc()->CurrentLayer();
        // The stretch applies only to a layer above the background and only when the frame
        // changed.
        if (i > 0 && !SameRect(sizedTo_, sizedFrom_)) doc()->SetLayer(i, StretchedLayer(doc()->Layer(i), sizedTo_));
        break;
    }
    default:
        break;
    }
}

void ViewMouse::End() {
    Finish();
    // Cleared here as well because Finish returns at once without a document.
    lasso_.clear();
    drag_ = Drag::None;
}

} // namespace tav
