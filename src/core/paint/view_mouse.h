#pragma once
// ViewMouse: what the mouse does in a view of a pattern document by the
// view's interaction, apart from any window: the selections (rectangle,
// lasso, magic wand), moving the selection, dragging and sizing pasted
// layers, and the clicks that zoom and the drags that scroll, which it hands
// back to the view to carry out on the screen. What the drawing tools do is
// the tool controller's (tool_controller.h).
//
// Rules:
//  - a middle-button drag always pans;
//  - a drag counts only once the pointer went more than kDragThreshold
//    screen pixels from the press: before that a release is a click, which
//    zooms where the interaction zooms and, with the rectangle selection,
//    removes the selection when the pointer stayed on its pixel;
//  - a press on a pasted layer takes the topmost one whose rectangle holds
//    the pointer and makes it current; a drag moves it, one step of the
//    document however far it goes;
//  - a press on a handle of the current layer (the view finds it on the
//    screen) sizes the layer: the frame of the new size follows the
//    pointer, and the layer is stretched to it once, in one step, when the
//    button comes up;
//  - a lasso of fewer than 3 points selects nothing.
// End (a command runs while the button is held) ends a drag where it
// stands, as its release would, but zooms nothing.

#include "core/paint/layer_resize.h"
#include "core/paint/pattern_document.h"
#include "core/paint/tool_controller.h"

#include <optional>
#include <utility>
#include <vector>

namespace tav {

enum class ViewInteraction {
    None,       // the window handles the mouse alone (drawing tools)
    ZoomScroll, // click zooms (left in, right out), drag scrolls, layers move
    RectSelect, // a drag inside the selection moves it
    ZoomSelect, // as RectSelect, but a click zooms (left in, right out)
    Lasso,      // likewise
    MagicWand,
    MoveLayers, // drag moves the pasted layers; the current one's handles size it
};

// The pointer as the view saw it.
struct ViewPointer {
    int x = 0, y = 0;             // the picture pixel under it (may lie outside)
    int screenX = 0, screenY = 0; // where it is on the screen
    PointerButton button = PointerButton::Left; // the button pressed or released
    LayerHandle handle = LayerHandle::None;     // the current layer's handle under it
};

// What the view does on the screen after a press, a move or a release.
struct ViewAction {
    enum Kind { None, Scroll, ZoomIn, ZoomOut } kind = None;
    // Scroll: the pointer's travel on the screen since the press; the view
    // moves its contents by as much from where they stood then.
    int dx = 0, dy = 0;
};

class ViewMouse : private PatternDocumentObserver {
public:
    static constexpr int kDragThreshold = 3;

    // The document the view shows (nullptr: none); a drag in progress ends.
    // Either the mouse or the document may go first.
    void SetDocument(PatternDocument* doc);
    void SetInteraction(ViewInteraction i) { interaction_ = i; }
    ViewInteraction Interaction() const { return interaction_; }
    // How the next click of the magic wand takes its region.
    void SetWandMode(WandMode m) { wandMode_ = m; }

    ViewAction Press(const ViewPointer& p);
    ViewAction Move(const ViewPointer& p);
    ViewAction Release(const ViewPointer& p);
    void End();

    bool Panning() const { return drag_ == Drag::Pan; }
    // The lasso's points while it is drawn (empty otherwise).
    const std::vector<std::pair<int, int>>& LassoPoints() const { return lasso_; }
    // The rectangle the current layer takes when the handle being dragged
    // comes up; none unless a handle is dragged.
    std::optional<PixelRect> SizingFrame() const;
    // Whether the current pasted layer shows its frame and handles (it can
    // be moved and sized now).
    bool LayerHandlesShown() const;

private:
    enum class Drag { None, Pan, Scroll, Select, Lasso, Layer, SizeLayer, MoveSelection };
    // What a release does at the end of a drag, also when it is ended early.
    void Finish();
    ViewAction Travel(const ViewPointer& p) const { return {ViewAction::Scroll, p.screenX - startScreenX_, p.screenY - startScreenY_}; }

    PatternDocument* doc() const { return observed(); }

    ViewInteraction interaction_ = ViewInteraction::None;
    WandMode wandMode_ = WandMode::Outline;
    Drag drag_ = Drag::None;
    bool moved_ = false;
    int startScreenX_ = 0, startScreenY_ = 0, startX_ = 0, startY_ = 0;
    // A layer dragged: where it lay at the press, and whether its drag began.
    int layerX_ = 0, layerY_ = 0;
    bool layerDragged_ = false;
    // A layer sized: the handle, the layer's rectangle at the press and now.
    LayerHandle handle_ = LayerHandle::None;
    PixelRect sizedFrom_, sizedTo_;
    PixelRect selectionFrom_;
    std::vector<std::pair<int, int>> lasso_;
};

// The topmost layer above the background whose rectangle holds picture
// pixel (x, y); 0 when none does.
int TopLayerAt(const PatternDocument& doc, int x, int y);

} // namespace tav
