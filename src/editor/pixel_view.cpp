#include "editor/pixel_view.h"

#include "core/base/row_bands.h"
#include "core/paint/zoom.h"
#include "editor/bitmap_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace tav {

namespace {
constexpr double kMinZoom = 1, kMaxZoom = 10000;
}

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
        if (hasSelection())
            viewport()->update(pictureRectOnScreen(selection_.box).toAlignedRect().adjusted(-2, -2, 2, 2));
    });
    layers_.push_back({QImage(), nullptr, QPoint()});
}

// --- picture ---------------------------------------------------------------

void PixelView::setImage(const QImage& img) {
    layers_.clear();
    layers_.push_back({img.convertToFormat(QImage::Format_RGB32), nullptr, QPoint()});
    loaded();
}

void PixelView::setBitmap(std::shared_ptr<const Bitmap> b) {
    layers_.clear();
    layers_.push_back({QImage(), std::move(b), QPoint()});
    loaded();
}

void PixelView::loaded() {
    current_ = 0;
    selection_ = {};
    history_.Clear();
    modified_ = false;
    emit selectionChanged();
    updateScrollBars();
    pictureChanged();
}

void PixelView::replaceImage(const QImage& img) {
    Layer& l = layers_[size_t(current_)];
    l.image = img.convertToFormat(QImage::Format_RGB32);
    l.source.reset();
    updateScrollBars();
    pictureChanged();
}

void PixelView::pictureChanged() {
    ++revision_;
    invalidateCache();
}

void PixelView::invalidateCache() {
    cacheDirty_ = QRegion(viewport()->rect());
    viewport()->update();
}

const QImage& PixelView::Layer::picture() const {
    if (source) {
        image = BitmapToImage(*source);
        source.reset();
    }
    return image;
}

QSize PixelView::Layer::size() const { return source ? QSize(source->width, source->height) : image.size(); }

QImage& PixelView::image() {
    Layer& l = layers_[size_t(current_)];
    l.picture();
    return l.image;
}
const QImage& PixelView::image() const { return layers_[size_t(current_)].picture(); }
Raster32 PixelView::raster() { return ImageRaster(image()); }

QImage PixelView::mergedImage() const {
    const QImage& base = layers_[0].picture();
    if (layers_.size() == 1) return base;
    QImage out = NewLargeImage(base.width(), base.height());
    uchar* bits = out.bits();
    const qsizetype bpl = out.bytesPerLine();
    const size_t rowBytes = size_t(base.width()) * 4;
    ForRowBands(base.height(), size_t(base.width()) * size_t(base.height()), [&](int from, int to) {
        for (int y = from; y < to; ++y) std::memcpy(bits + qsizetype(y) * bpl, base.constScanLine(y), rowBytes);
    });
    QPainter p(&out);
    for (size_t i = 1; i < layers_.size(); ++i) p.drawImage(layers_[i].pos, layers_[i].image);
    return out;
}

QRgb PixelView::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pictureWidth() || y >= pictureHeight()) return 0;
    for (size_t i = layers_.size(); i-- > 1;) {
        const Layer& l = layers_[i];
        if (l.image.rect().contains(x - l.pos.x(), y - l.pos.y())) return l.image.pixel(x - l.pos.x(), y - l.pos.y());
    }
    // Pointing at a picture only looked at does not convert it.
    const Layer& base = layers_[0];
    return base.source ? ToQRgb(base.source->pixel(x, y)) : base.image.pixel(x, y);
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

void PixelView::updatePictureRect(PixelRect r) {
    if (r.empty()) return;
    ++revision_;
    const QRect screen = pictureRectOnScreen(r).toAlignedRect().adjusted(-2, -2, 2, 2) & viewport()->rect();
    cacheDirty_ += screen;
    viewport()->update(screen);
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

void PixelView::zoomIn() { setZoom(StepZoom(zoom_, ZoomInStop(zoom_), fitZoom())); }
void PixelView::zoomOut() { setZoom(StepZoom(zoom_, ZoomOutStop(zoom_), fitZoom())); }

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

// --- selection and layers ---------------------------------------------------

void PixelView::setInteraction(Interaction i) {
    interaction_ = i;
    viewport()->update();
}

void PixelView::setSelection(Selection s) {
    selection_ = std::move(s);
    if (selection_.empty()) ants_.stop();
    else ants_.start();
    viewport()->update();
    emit selectionChanged();
}

void PixelView::clearSelection() {
    if (selection_.empty()) return;
    setSelection({});
}

void PixelView::setCurrentLayer(int i) {
    if (i < 0 || i >= layerCount() || i == current_) return;
    current_ = i;
    viewport()->update();
    emit layerSelected(i);
}

int PixelView::addLayer(const QImage& img, QPoint pos) {
    layers_.push_back({img.convertToFormat(QImage::Format_RGB32), nullptr, pos});
    current_ = layerCount() - 1;
    pictureChanged();
    emit layerSelected(current_);
    return current_;
}

void PixelView::setLayerPos(int i, QPoint pos) {
    layers_.at(size_t(i)).pos = pos;
    pictureChanged();
}

void PixelView::removeLayer(int i) {
    if (i <= 0 || i >= layerCount()) return;
    layers_.erase(layers_.begin() + i);
    current_ = std::min(current_, layerCount() - 1);
    pictureChanged();
}

void PixelView::mergeLayers() {
    if (layers_.size() == 1) return;
    QImage merged = mergedImage();
    layers_.clear();
    layers_.push_back({merged, nullptr, QPoint()});
    current_ = 0;
    pictureChanged();
}

int PixelView::layerAt(QPoint pt) const {
    for (int i = layerCount(); i-- > 1;) {
        const Layer& l = layers_[size_t(i)];
        if (QRect(l.pos, l.size()).contains(pt)) return i;
    }
    return 0;
}

// --- undo ----------------------------------------------------------------------

void PixelView::saveUndo() { history_.Push(PictureSnapshot::Capture(raster())); }

namespace {
QImage FromSnapshot(const PictureSnapshot& s) {
    QImage img = NewLargeImage(s.width(), s.height());
    s.Restore(ImageRaster(img));
    return img;
}
} // namespace

bool PixelView::undo() {
    if (!history_.CanUndo()) return false;
    replaceImage(FromSnapshot(history_.Undo(PictureSnapshot::Capture(raster()))));
    return true;
}

bool PixelView::redo() {
    if (!history_.CanRedo()) return false;
    replaceImage(FromSnapshot(history_.Redo(PictureSnapshot::Capture(raster()))));
    return true;
}

void PixelView::restoreUndoArea(PixelRect area) {
    const PictureSnapshot* last = history_.Last();
    if (!last) return;
    RestoreSnapshotArea(*last, raster(), area);
    updatePictureRect(area);
}

// --- mouse -----------------------------------------------------------------

void PixelView::mousePressEvent(QMouseEvent* e) {
    const QPoint v = e->position().toPoint();
    const QPoint pt = screenToPicture(v);
    dragStartScreen_ = v;
    dragStartScroll_ = scrollOffset();
    dragStartPicture_ = pt;
    dragMoved_ = false;
    if (e->button() == Qt::MiddleButton) {
        drag_ = Drag::Pan;
        viewport()->setCursor(Qt::ClosedHandCursor);
    } else {
        switch (interaction_) {
        case Interaction::ZoomScroll:
        case Interaction::MoveLayers: {
            const int l = layerCount() > 1 ? layerAt(pt) : 0;
            if (l > 0) {
                setCurrentLayer(l);
                drag_ = Drag::Layer;
                dragLayerPos_ = layerPos(l);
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
            if (e->button() == Qt::LeftButton && selection_.contains(pt.x(), pt.y())) {
                drag_ = Drag::MoveSelection;
                dragSelectionBox_ = selection_.box;
            } else if (e->button() == Qt::LeftButton && interaction_ != Interaction::Lasso) {
                drag_ = Drag::Select;
            } else if (e->button() == Qt::LeftButton) {
                drag_ = Drag::Lasso;
                lasso_ = {{pt.x(), pt.y()}};
            }
            break;
        case Interaction::MagicWand:
            if (e->button() == Qt::LeftButton) setSelection(MagicWandSelection(raster(), pt.x(), pt.y(), wandMode_));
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
    switch (drag_) {
    case Drag::Pan:
    case Drag::Scroll:
        if (dragMoved_) setScrollOffset(dragStartScroll_ - (v - dragStartScreen_));
        break;
    case Drag::Select:
        // Where a click zooms, a rectangle begins only once the pointer moved.
        if (interaction_ == Interaction::ZoomSelect && !dragMoved_) break;
        selection_ = RectSelection(dragStartPicture_.x(), dragStartPicture_.y(), pt.x(), pt.y(), pictureWidth(), pictureHeight());
        viewport()->update();
        emit selectionChanging();
        break;
    case Drag::Lasso:
        if (lasso_.back() != std::make_pair(pt.x(), pt.y())) lasso_.push_back({pt.x(), pt.y()});
        viewport()->update();
        break;
    case Drag::Layer:
        setLayerPos(current_, dragLayerPos_ + (pt - dragStartPicture_));
        break;
    case Drag::MoveSelection: {
        // The shape moves with the pointer and stays inside the picture.
        const PixelRect b = dragSelectionBox_;
        const int dx = std::clamp(pt.x() - dragStartPicture_.x(), -b.left, pictureWidth() - b.right);
        const int dy = std::clamp(pt.y() - dragStartPicture_.y(), -b.top, pictureHeight() - b.bottom);
        selection_.box = {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
        viewport()->update();
        emit selectionChanging();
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
    switch (drag_) {
    case Drag::Scroll:
        if (!dragMoved_) {
            if (e->button() == Qt::LeftButton) zoomAbout(StepZoom(zoom_, ZoomInStop(zoom_), fitZoom()), v);
            else if (e->button() == Qt::RightButton) zoomAbout(StepZoom(zoom_, ZoomOutStop(zoom_), fitZoom()), v);
        }
        break;
    case Drag::Select:
        if (interaction_ == Interaction::ZoomSelect && !dragMoved_)
            zoomAbout(StepZoom(zoom_, ZoomInStop(zoom_), fitZoom()), v);
        else if (dragMoved_ || pt != dragStartPicture_)
            setSelection(RectSelection(dragStartPicture_.x(), dragStartPicture_.y(), pt.x(), pt.y(), pictureWidth(), pictureHeight()));
        else
            setSelection({}); // a click without a drag removes the selection
        break;
    case Drag::MoveSelection:
        if (interaction_ == Interaction::ZoomSelect && !dragMoved_)
            zoomAbout(StepZoom(zoom_, ZoomInStop(zoom_), fitZoom()), v);
        else
            emit selectionChanged();
        break;
    case Drag::Lasso:
        if (lasso_.size() >= 3) setSelection(PolygonSelection(lasso_, pictureWidth(), pictureHeight()));
        else setSelection({});
        lasso_.clear();
        break;
    default:
        break;
    }
    if (drag_ == Drag::Pan) viewport()->unsetCursor();
    drag_ = Drag::None;
    emit pictureMouseRelease(pt, e->button(), e->modifiers());
}

void PixelView::mouseDoubleClickEvent(QMouseEvent* e) {
    emit pictureDoubleClick(screenToPicture(e->position().toPoint()));
    mousePressEvent(e);
}

void PixelView::wheelEvent(QWheelEvent* e) {
    if (e->modifiers() & Qt::ControlModifier) {
        const QPoint v = e->position().toPoint();
        zoomAbout(e->angleDelta().y() > 0 ? StepZoom(zoom_, ZoomInStop(zoom_), fitZoom())
                                          : StepZoom(zoom_, ZoomOutStop(zoom_), fitZoom()), v);
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

void ShowBitmapInView(std::shared_ptr<const Bitmap> b, PixelView& view) {
    if (!b) return;
    view.setBitmap(std::move(b));
    view.setGridVisible(true);
    view.fit();
}

} // namespace tav
