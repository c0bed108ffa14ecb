/*
 * PixelView's side that is not painting: it turns the document's reports, the zoom, the scroll
 * bars and the mouse into areas of cache_ marked for sampling again and into signals. Every
 * mapping between screen and picture uses one rule: the screen offset o = margin() -
 * scrollOffset() and the scale k = zoom_ / 100. Changes that move everything on screen (zoom,
 * scroll, resize, grid, background) call invalidateCache, so the next paint samples the whole
 * viewport again. Mouse events become ViewPointers for mouse_, act carries out what it answers,
 * and the picture-coordinate signals are emitted last.
 */
#include "editor/pixel_view.h"

#include "core/paint/zoom.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tav {

// Mouse tracking lets moves with no button held reach mouseMoveEvent (the NoButton case of
// pointerOf). The opaque flag keeps Qt from clearing the viewport first, as each paint covers
// every exposed pixel.
PixelView::PixelView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::CrossCursor);
    setFrameShape(QFrame::NoFrame);
    // A child of the view, so the view's outline timer can be found by name.
    ants_.setParent(this);
    ants_.setObjectName("ants");
    ants_.setInterval(200);
    // The phase runs 0 to 7, one full period of the outline's dash pattern of 4 on and 4 off, so
    // the ants wrap without a jump.
    connect(&ants_, &QTimer::timeout, this, [this] {
        antsPhase_ = (antsPhase_ + 1) % 8;
        // Only the outline moves: the picture under it is not sampled again.
        if (document() && document()->HasSelection())
            viewport()->update(pictureRectOnScreen(document()->GetSelection().box).toAlignedRect().adjusted(-2, -2, 2, 2));
    });
}

PixelView::~PixelView() {
    // The merging attribute is application-wide, so a view destroyed during a drag puts it back
    // here; observe(nullptr) detaches the view from the document.
    keepEveryMove(false);
    observe(nullptr);
}

void PixelView::setDocument(PatternDocument* doc) {
    // The selection is handled before the picture, so the ants run only if the new document
    // already holds a selection; pictureReplaced then sets the scroll ranges and samples
    // everything again.
    observe(doc);
    mouse_.SetDocument(doc);
    selectionChanged(true);
    pictureReplaced();
}

// --- what the document reports ------------------------------------------------

void PixelView::pictureChanged(std::optional<PixelRect> area) {
    // No area means the whole picture changed.
    if (!area) {
        invalidateCache();
        return;
    }
    // The two-pixel pad takes in the rounding of zoomed edges; the area is clipped to the viewport
    // because cacheDirty_ is kept in viewport coordinates.
    const QRect screen = pictureRectOnScreen(*area).toAlignedRect().adjusted(-2, -2, 2, 2) & viewport()->rect();
    cacheDirty_ += screen;
    viewport()->update(screen);
}

void PixelView::pictureReplaced() {
    updateScrollBars();
    invalidateCache();
    emit viewChanged();
}

void PixelView::selectionChanged(bool finished) {
    // The timer is switched only when a change is finished; while a selection is being dragged the
    // view is just repainted.
    if (finished) {
        if (document() && document()->HasSelection()) ants_.start();
        else ants_.stop();
    }
    viewport()->update();
}

void PixelView::currentLayerChanged() { viewport()->update(); }

int PixelView::pictureWidth() const { return document() ? document()->Width() : 0; }
int PixelView::pictureHeight() const { return document() ? document()->Height() : 0; }

void PixelView::invalidateCache() {
    // Nothing is sampled here: paintEvent samples the dirty areas when they are shown.
    cacheDirty_ = QRegion(viewport()->rect());
    viewport()->update();
}

// --- geometry --------------------------------------------------------------

QPoint PixelView::margin() const {
    const int cw = ZoomedExtent(pictureWidth(), zoom_), ch = ZoomedExtent(pictureHeight(), zoom_);
    // Example: a zoomed width of 300 in a viewport 800 wide gives a left margin of 250; a picture
    // wider than the viewport gives 0.
    return {std::max(0, (viewport()->width() - cw) / 2), std::max(0, (viewport()->height() - ch) / 2)};
}

QPoint PixelView::scrollOffset() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void PixelView::setScrollOffset(QPoint p) {
    horizontalScrollBar()->setValue(p.x());
    verticalScrollBar()->setValue(p.y());
}

QPoint PixelView::screenToPicture(QPoint v) const {
    const double k = zoom_ / 100;
    const QPoint o = margin() - scrollOffset();
    // The centre of the screen pixel decides, as the painting samples it.
    return {int(std::floor((v.x() + 0.5 - o.x()) / k)), int(std::floor((v.y() + 0.5 - o.y()) / k))};
}

QPointF PixelView::pictureToScreen(QPointF pt) const {
    const double k = zoom_ / 100;
    const QPoint o = margin() - scrollOffset();
    return {o.x() + pt.x() * k, o.y() + pt.y() * k};
}

QRectF PixelView::pictureRectOnScreen(PixelRect r) const {
    const double k = zoom_ / 100;
    return QRectF(pictureToScreen(QPointF(r.left, r.top)), QSizeF(r.width() * k, r.height() * k));
}

void PixelView::updateScrollBars() {
    const int cw = ZoomedExtent(pictureWidth(), zoom_), ch = ZoomedExtent(pictureHeight(), zoom_);
    const QSize vs = viewport()->size();
    // The range is the zoomed extent beyond the viewport, 0 when the picture fits, so a fitting
    // picture cannot scroll.
    horizontalScrollBar()->setRange(0, std::max(0, cw - vs.width()));
    verticalScrollBar()->setRange(0, std::max(0, ch - vs.height()));
    horizontalScrollBar()->setPageStep(vs.width());
    verticalScrollBar()->setPageStep(vs.height());
    horizontalScrollBar()->setSingleStep(10);
    verticalScrollBar()->setSingleStep(10);
}

// --- zoom ------------------------------------------------------------------

double PixelView::fitZoom() const {
    return FitZoom(viewport()->width(), viewport()->height(), pictureWidth(), pictureHeight());
}

void PixelView::fit() {
    const double f = fitZoom();
    // A fit zoom of zero or less leaves the zoom unchanged.
    if (f > 0) setZoom(f);
}

void PixelView::setZoom(double percent) {
    zoomAbout(percent, QPoint(viewport()->width() / 2, viewport()->height() / 2));
}

void PixelView::zoomAbout(double percent, QPoint v) {
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    // Keep the picture point under v where it is.
    const QPoint o = margin() - scrollOffset();
    // The picture point under v is taken at the old zoom, before zoom_ changes. Example: zoom 100,
    // o = (0, 0), v = (50, 50) gives px = 50; at 200 with no margin the scroll becomes 50 * 2 - 50
    // = 50, so picture pixel 50 stays under screen x 50.
    const double px = (v.x() - o.x()) / (zoom_ / 100), py = (v.y() - o.y()) / (zoom_ / 100);
    const bool changed = percent != zoom_;
    zoom_ = percent;
    // The ranges must follow the new zoom before the offset is set, as the scroll bars clamp the
    // value to their range.
    updateScrollBars();
    const double k = zoom_ / 100;
    const QPoint m = margin();
    setScrollOffset(QPoint(int(std::lround(px * k + m.x() - v.x())), int(std::lround(py * k + m.y() - v.y()))));
    // Called even when the scroll value did not change, since scrollContentsBy runs only when it
    // does.
    invalidateCache();
    if (changed) emit zoomChanged(zoom_);
    emit viewChanged();
}

void PixelView::zoomIn() { setZoom(ZoomIn(zoom_, fitZoom())); }
void PixelView::zoomOut() { setZoom(ZoomOut(zoom_, fitZoom())); }

void PixelView::setGridVisible(bool on) {
    grid_ = on;
    invalidateCache();
}

void PixelView::setBackgroundColor(QRgb c) {
    background_ = c;
    invalidateCache();
}

void PixelView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
    invalidateCache();
    emit viewChanged();
}

void PixelView::scrollContentsBy(int, int) {
    invalidateCache();
    emit viewChanged();
}

// --- interaction ---------------------------------------------------------------

void PixelView::setInteraction(Interaction i) {
    mouse_.SetInteraction(i);
    viewport()->update();
}

PixelRect PixelView::layerFrame() const {
    if (const std::optional<PixelRect> sized = mouse_.SizingFrame()) return *sized;
    // Needs a document.
    const PictureLayer& l = document()->Layer(document()->CurrentLayer());
    return {l.x, l.y, l.x + l.picture.width(), l.y + l.picture.height()};
}

std::array<QRect, 8> PixelView::layerHandleRects() const {
    const QRectF r = pictureRectOnScreen(layerFrame());
    const double mx = (r.left() + r.right()) / 2, my = (r.top() + r.bottom()) / 2;
    // Corners and edge midpoints go clockwise from top-left, the order of LayerHandle after None.
    const QPointF at[8] = {r.topLeft(), {mx, r.top()}, r.topRight(), {r.right(), my},
                           r.bottomRight(), {mx, r.bottom()}, r.bottomLeft(), {r.left(), my}};
    std::array<QRect, 8> out;
    for (int i = 0; i < 8; ++i) out[size_t(i)] = QRect(at[i].toPoint() - QPoint(kHandle / 2, kHandle / 2), QSize(kHandle, kHandle));
    return out;
}

LayerHandle PixelView::layerHandleAt(QPoint v) const {
    if (!mouse_.LayerHandlesShown()) return LayerHandle::None;
    const std::array<QRect, 8> rects = layerHandleRects();
    for (int i = 0; i < 8; ++i)
        if (rects[size_t(i)].adjusted(-1, -1, 1, 1).contains(v)) return LayerHandle(i + 1);
    return LayerHandle::None;
}

// --- mouse -----------------------------------------------------------------

std::optional<ViewPointer> PixelView::pointerOf(QMouseEvent* e) const {
    const QPoint v = e->position().toPoint();
    const QPoint pt = screenToPicture(v);
    ViewPointer p{pt.x(), pt.y(), v.x(), v.y(), PointerButton::Left, LayerHandle::None};
    switch (e->button()) {
    case Qt::LeftButton: p.button = PointerButton::Left; break;
    case Qt::RightButton: p.button = PointerButton::Right; break;
    case Qt::MiddleButton: p.button = PointerButton::Middle; break;
    // During a move, button() is NoButton; the held buttons are read from buttons() in
    // mouseMoveEvent.
    case Qt::NoButton: break; // a move
    // Side and other buttons give no pointer, so the event is dropped.
    default: return std::nullopt;
    }
    // Handles are looked up only on a press.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) p.handle = layerHandleAt(v);
    return p;
}

void PixelView::act(ViewAction a, QPoint v) {
    switch (a.kind) {
    // dx and dy count from where the drag began, so the offset is taken from dragStartScroll_, set
    // at the press.
    case ViewAction::Scroll: setScrollOffset(dragStartScroll_ - QPoint(a.dx, a.dy)); break;
    case ViewAction::ZoomIn: zoomAbout(ZoomIn(zoom_, fitZoom()), v); break;
    case ViewAction::ZoomOut: zoomAbout(ZoomOut(zoom_, fitZoom()), v); break;
    case ViewAction::None: break;
    }
}

void PixelView::keepEveryMove(bool keep) {
    if (keep == movesKept_) return;
    // The earlier setting is saved only when keeping starts, so a second call cannot overwrite it
    // with false.
    if (keep) movesMergedBefore_ = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, keep ? false : movesMergedBefore_);
    movesKept_ = keep;
}

void PixelView::mousePressEvent(QMouseEvent* e) {
    // Only the left, right and middle buttons act.
    const std::optional<ViewPointer> p = pointerOf(e);
    if (!p) return;
    // Set before act, so every move that follows the press arrives on its own.
    keepEveryMove(true);
    dragStartScroll_ = scrollOffset();
    act(mouse_.Press(*p), e->position().toPoint());
    if (mouse_.Panning()) viewport()->setCursor(Qt::ClosedHandCursor);
    viewport()->update();
    emit pictureMousePress({p->x, p->y}, e->button(), e->modifiers());
}

void PixelView::mouseMoveEvent(QMouseEvent* e) {
    const std::optional<ViewPointer> p = pointerOf(e);
    if (!p) return;
    act(mouse_.Move(*p), e->position().toPoint());
    // Other moves change nothing the view draws itself.
    if (!mouse_.LassoPoints().empty() || mouse_.SizingFrame()) viewport()->update();
    emit pictureMouseMove({p->x, p->y}, e->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton), e->modifiers());
}

void PixelView::mouseReleaseEvent(QMouseEvent* e) {
    const std::optional<ViewPointer> p = pointerOf(e);
    if (!p) return;
    // Read before Release, which ends the pan.
    const bool panned = mouse_.Panning();
    act(mouse_.Release(*p), e->position().toPoint());
    if (panned) viewport()->unsetCursor();
    viewport()->update();
    // Merging comes back only when no button is still held.
    if (!(e->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))) keepEveryMove(false);
    emit pictureMouseRelease({p->x, p->y}, e->button(), e->modifiers());
}

void PixelView::endDrag() {
    if (mouse_.Panning()) viewport()->unsetCursor();
    mouse_.End();
    viewport()->update();
}

void PixelView::mouseDoubleClickEvent(QMouseEvent* e) {
    // The scroll area ignores double clicks; here the second press is a
    // press like the first.
    mousePressEvent(e);
}

void PixelView::wheelEvent(QWheelEvent* e) {
    // With Ctrl held, the wheel zooms about the pointer; a positive vertical delta zooms in.
    if (e->modifiers() & Qt::ControlModifier) {
        const QPoint v = e->position().toPoint();
        zoomAbout(e->angleDelta().y() > 0 ? ZoomIn(zoom_, fitZoom())
                                          : ZoomOut(zoom_, fitZoom()), v);
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

void ShowBitmapInView(std::shared_ptr<const Bitmap> b, PixelView& view, std::optional<ColorTally> colors) {
    if (!b) return;
    view.document()->SetBitmap(std::move(b), std::move(colors));
    // fit, through setZoom, samples everything again, so the grid is switched on first.
    view.setGridVisible(true);
    view.fit();
}

} // namespace tav
