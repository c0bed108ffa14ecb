#include "editor/pixel_view.h"

#include "core/paint/zoom.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tav {

PixelView::PixelView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::CrossCursor);
    setFrameShape(QFrame::NoFrame);
    // A child of the view, so the view's outline timer can be found by name.
    ants_.setParent(this);
    ants_.setObjectName("ants");
    ants_.setInterval(200);
    connect(&ants_, &QTimer::timeout, this, [this] {
        antsPhase_ = (antsPhase_ + 1) % 8;
        // Only the outline moves: the picture under it is not sampled again.
        if (document() && document()->HasSelection())
            viewport()->update(pictureRectOnScreen(document()->GetSelection().box).toAlignedRect().adjusted(-2, -2, 2, 2));
    });
}

PixelView::~PixelView() { observe(nullptr); }

void PixelView::setDocument(PatternDocument* doc) {
    observe(doc);
    drag_ = Drag::None;
    lasso_.clear();
    selectionChanged(true);
    pictureReplaced();
}

// --- what the document reports ------------------------------------------------

void PixelView::pictureChanged(std::optional<PixelRect> area) {
    if (!area) {
        invalidateCache();
        return;
    }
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
    cacheDirty_ = QRegion(viewport()->rect());
    viewport()->update();
}

// --- geometry --------------------------------------------------------------

QPoint PixelView::margin() const {
    const int cw = ZoomedExtent(pictureWidth(), zoom_), ch = ZoomedExtent(pictureHeight(), zoom_);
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
    if (f > 0) setZoom(f);
}

void PixelView::setZoom(double percent) {
    zoomAbout(percent, QPoint(viewport()->width() / 2, viewport()->height() / 2));
}

void PixelView::zoomAbout(double percent, QPoint v) {
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    // Keep the picture point under v where it is.
    const QPoint o = margin() - scrollOffset();
    const double px = (v.x() - o.x()) / (zoom_ / 100), py = (v.y() - o.y()) / (zoom_ / 100);
    const bool changed = percent != zoom_;
    zoom_ = percent;
    updateScrollBars();
    const double k = zoom_ / 100;
    const QPoint m = margin();
    setScrollOffset(QPoint(int(std::lround(px * k + m.x() - v.x())), int(std::lround(py * k + m.y() - v.y()))));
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
    interaction_ = i;
    viewport()->update();
}

bool PixelView::layerHandlesShown() const {
    const PatternDocument* doc = document();
    return doc && doc->CurrentLayer() > 0 &&
           (interaction_ == Interaction::MoveLayers || interaction_ == Interaction::ZoomScroll);
}

std::array<QRect, 8> PixelView::layerHandleRects() const {
    const PictureLayer& l = document()->Layer(document()->CurrentLayer());
    const QRectF r = pictureRectOnScreen({l.x, l.y, l.x + l.picture.width(), l.y + l.picture.height()});
    const double mx = (r.left() + r.right()) / 2, my = (r.top() + r.bottom()) / 2;
    const QPointF at[8] = {r.topLeft(), {mx, r.top()}, r.topRight(), {r.right(), my},
                           r.bottomRight(), {mx, r.bottom()}, r.bottomLeft(), {r.left(), my}};
    std::array<QRect, 8> out;
    for (int i = 0; i < 8; ++i) out[size_t(i)] = QRect(at[i].toPoint() - QPoint(kHandle / 2, kHandle / 2), QSize(kHandle, kHandle));
    return out;
}

LayerHandle PixelView::layerHandleAt(QPoint v) const {
    if (!layerHandlesShown()) return LayerHandle::None;
    const std::array<QRect, 8> rects = layerHandleRects();
    for (int i = 0; i < 8; ++i)
        if (rects[size_t(i)].adjusted(-1, -1, 1, 1).contains(v)) return LayerHandle(i + 1);
    return LayerHandle::None;
}

int PixelView::layerAt(QPoint pt) const {
    const PatternDocument& doc = *document();
    for (int i = doc.LayerCount(); i-- > 1;) {
        const PictureLayer& l = doc.Layer(i);
        if (QRect(l.x, l.y, l.picture.width(), l.picture.height()).contains(pt)) return i;
    }
    return 0;
}

// --- mouse -----------------------------------------------------------------

void PixelView::endDocumentDrag() {
    // Only panning and scrolling go on without a document.
    if (drag_ != Drag::Pan && drag_ != Drag::Scroll) drag_ = Drag::None;
}

void PixelView::mousePressEvent(QMouseEvent* e) {
    const QPoint v = e->position().toPoint();
    const QPoint pt = screenToPicture(v);
    dragStartScreen_ = v;
    dragStartScroll_ = scrollOffset();
    dragStartPicture_ = pt;
    dragMoved_ = false;
    PatternDocument* doc = document();
    if (e->button() == Qt::MiddleButton) {
        drag_ = Drag::Pan;
        viewport()->setCursor(Qt::ClosedHandCursor);
    } else if (doc) {
        switch (interaction_) {
        case Interaction::ZoomScroll:
        case Interaction::MoveLayers: {
            const int l = doc->LayerCount() > 1 ? layerAt(pt) : 0;
            if (const LayerHandle h = layerHandleAt(v); h != LayerHandle::None && e->button() == Qt::LeftButton) {
                drag_ = Drag::SizeLayer;
                dragHandle_ = h;
                const PictureLayer& layer = doc->Layer(doc->CurrentLayer());
                dragLayer_ = {Picture32::copyOf(layer.picture.raster()), layer.x, layer.y, layer.opaque, layer.id};
            } else if (l > 0) {
                doc->SetCurrentLayer(l);
                drag_ = Drag::Layer;
                dragLayerPos_ = QPoint(doc->Layer(l).x, doc->Layer(l).y);
            } else if (interaction_ == Interaction::ZoomScroll) {
                drag_ = Drag::Scroll;
            }
            break;
        }
        case Interaction::ZoomSelect:
            if (e->button() == Qt::RightButton) {
                drag_ = Drag::Scroll;   // a right click zooms out, as in ZoomScroll
                break;
            }
            [[fallthrough]];
        case Interaction::RectSelect:
        case Interaction::Lasso:
            if (e->button() == Qt::LeftButton && doc->GetSelection().contains(pt.x(), pt.y())) {
                drag_ = Drag::MoveSelection;
                dragSelectionBox_ = doc->GetSelection().box;
            } else if (e->button() == Qt::LeftButton && interaction_ != Interaction::Lasso) {
                drag_ = Drag::Select;
            } else if (e->button() == Qt::LeftButton) {
                drag_ = Drag::Lasso;
                lasso_ = {{pt.x(), pt.y()}};
            }
            break;
        case Interaction::MagicWand:
            if (e->button() == Qt::LeftButton)
                doc->SetSelection(doc->WandSelection(pt.x(), pt.y(), wandMode_));
            break;
        case Interaction::None:
            break;
        }
    }
    emit pictureMousePress(pt, e->button(), e->modifiers());
}

void PixelView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint v = e->position().toPoint();
    const QPoint pt = screenToPicture(v);
    if ((v - dragStartScreen_).manhattanLength() > 3) dragMoved_ = true;
    PatternDocument* doc = document();
    if (!doc) endDocumentDrag();
    switch (drag_) {
    case Drag::Pan:
    case Drag::Scroll:
        if (dragMoved_) setScrollOffset(dragStartScroll_ - (v - dragStartScreen_));
        break;
    case Drag::Select:
        // Where a click zooms, a rectangle begins only once the pointer moved.
        if (interaction_ == Interaction::ZoomSelect && !dragMoved_) break;
        doc->SetSelection(RectSelection(dragStartPicture_.x(), dragStartPicture_.y(), pt.x(), pt.y(), pictureWidth(),
                                        pictureHeight()),
                          false);
        break;
    case Drag::Lasso:
        if (lasso_.back() != std::make_pair(pt.x(), pt.y())) lasso_.push_back({pt.x(), pt.y()});
        viewport()->update();
        break;
    case Drag::Layer:
    {
        const QPoint at = dragLayerPos_ + (pt - dragStartPicture_);
        doc->SetLayerPosition(doc->CurrentLayer(), at.x(), at.y());
    }
        break;
    case Drag::SizeLayer:
        sizeLayerTo(pt);
        break;
    case Drag::MoveSelection: {
        // The shape moves with the pointer and stays inside the picture.
        const PixelRect b = dragSelectionBox_;
        const int dx = std::clamp(pt.x() - dragStartPicture_.x(), -b.left, pictureWidth() - b.right);
        const int dy = std::clamp(pt.y() - dragStartPicture_.y(), -b.top, pictureHeight() - b.bottom);
        doc->MoveSelection(b.left + dx, b.top + dy, false);
        break;
    }
    case Drag::None:
        break;
    }
    emit pictureMouseMove(pt, e->buttons(), e->modifiers());
}

void PixelView::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint v = e->position().toPoint();
    const QPoint pt = screenToPicture(v);
    PatternDocument* doc = document();
    if (!doc) endDocumentDrag();
    switch (drag_) {
    case Drag::Scroll:
        if (!dragMoved_) {
            if (e->button() == Qt::LeftButton) zoomAbout(ZoomIn(zoom_, fitZoom()), v);
            else if (e->button() == Qt::RightButton) zoomAbout(ZoomOut(zoom_, fitZoom()), v);
        }
        break;
    case Drag::Select:
        if (interaction_ == Interaction::ZoomSelect && !dragMoved_)
            zoomAbout(ZoomIn(zoom_, fitZoom()), v);
        else if (dragMoved_ || pt != dragStartPicture_)
            doc->SetSelection(RectSelection(dragStartPicture_.x(), dragStartPicture_.y(), pt.x(), pt.y(), pictureWidth(),
                                            pictureHeight()));
        else
            doc->SetSelection({}); // a click without a drag removes the selection
        break;
    case Drag::MoveSelection:
        if (interaction_ == Interaction::ZoomSelect && !dragMoved_) zoomAbout(ZoomIn(zoom_, fitZoom()), v);
        else finishDrag();
        break;
    case Drag::SizeLayer:
        // The handle ends where the button comes up.
        sizeLayerTo(pt);
        break;
    default:
        finishDrag();
        break;
    }
    if (drag_ == Drag::Pan) viewport()->unsetCursor();
    drag_ = Drag::None;
    dragLayer_ = {};
    emit pictureMouseRelease(pt, e->button(), e->modifiers());
}

void PixelView::sizeLayerTo(QPoint pt) {
    PatternDocument& doc = *document();
    const PixelRect from{dragLayer_.x, dragLayer_.y, dragLayer_.x + dragLayer_.picture.width(),
                         dragLayer_.y + dragLayer_.picture.height()};
    const PixelRect to = ResizeByHandle(from, dragHandle_, pt.x() - dragStartPicture_.x(), pt.y() - dragStartPicture_.y());
    const PictureLayer& now = doc.Layer(doc.CurrentLayer());
    if (to.left != now.x || to.top != now.y || to.width() != now.picture.width() || to.height() != now.picture.height())
        doc.SetLayer(doc.CurrentLayer(), StretchedLayer(dragLayer_, to));
}

void PixelView::finishDrag() {
    PatternDocument* doc = document();
    switch (drag_) {
    case Drag::Select:
    case Drag::MoveSelection:
        // The selection stays where the drag left it.
        if (doc) doc->SetSelection(doc->GetSelection());
        break;
    case Drag::Lasso:
        if (doc) doc->SetSelection(lasso_.size() >= 3 ? PolygonSelection(lasso_, pictureWidth(), pictureHeight()) : Selection{});
        lasso_.clear();
        break;
    default:
        break;
    }
}

void PixelView::endDrag() {
    finishDrag();
    dragLayer_ = {};
    if (drag_ == Drag::Pan) viewport()->unsetCursor();
    drag_ = Drag::None;
    viewport()->update();
}

void PixelView::mouseDoubleClickEvent(QMouseEvent* e) {
    // The scroll area ignores double clicks; here the second press is a
    // press like the first.
    mousePressEvent(e);
}

void PixelView::wheelEvent(QWheelEvent* e) {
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
    view.setGridVisible(true);
    view.fit();
}

} // namespace tav
