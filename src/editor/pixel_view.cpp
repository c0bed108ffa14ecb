#include "editor/pixel_view.h"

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
    ants_.setInterval(200);
    connect(&ants_, &QTimer::timeout, this, [this] {
        antsPhase_ = (antsPhase_ + 1) % 8;
        if (hasSelection()) updatePictureRect({selection_.box.left - 1, selection_.box.top - 1,
                                               selection_.box.right + 1, selection_.box.bottom + 1});
    });
    layers_.push_back({QImage(), QPoint()});
}

// --- picture ---------------------------------------------------------------

void PixelView::setImage(const QImage& img) {
    layers_.clear();
    layers_.push_back({img.convertToFormat(QImage::Format_RGB32), QPoint()});
    current_ = 0;
    selection_ = {};
    history_.Clear();
    modified_ = false;
    emit selectionChanged();
    updateScrollBars();
    pictureChanged();
}

void PixelView::replaceImage(const QImage& img) {
    layers_[size_t(current_)].image = img.convertToFormat(QImage::Format_RGB32);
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

QImage& PixelView::image() { return layers_[size_t(current_)].image; }
const QImage& PixelView::image() const { return layers_[size_t(current_)].image; }
Raster32 PixelView::raster() { return ImageRaster(image()); }

QImage PixelView::mergedImage() const {
    if (layers_.size() == 1) return layers_[0].image;
    QImage out = layers_[0].image.copy();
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
    return layers_[0].image.pixel(x, y);
}

// --- geometry --------------------------------------------------------------

QPoint PixelView::margin() const {
    const double k = zoom_ / 100;
    const int cw = int(std::ceil(pictureWidth() * k)), ch = int(std::ceil(pictureHeight() * k));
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
    const double k = zoom_ / 100;
    const int cw = int(std::ceil(pictureWidth() * k)), ch = int(std::ceil(pictureHeight() * k));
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

// --- painting --------------------------------------------------------------

void PixelView::renderCache(const QRect& area) {
    const QRect a = area & cache_.rect();
    if (a.isEmpty()) return;
    const double k = zoom_ / 100;
    const QPoint o = margin() - scrollOffset();
    // The picture column and row under the centre of each screen pixel.
    std::vector<int> cols(size_t(a.width()));
    for (int i = 0; i < a.width(); ++i) cols[size_t(i)] = int(std::floor((a.left() + i + 0.5 - o.x()) / k));
    // Per layer, the run of screen columns it covers (columns grow with the
    // screen position, so each layer covers one run).
    struct Run { int from, to; };
    std::vector<Run> runs;
    for (const Layer& l : layers_) {
        const int lo = l.pos.x(), hi = l.pos.x() + l.image.width();
        const int from = int(std::lower_bound(cols.begin(), cols.end(), lo) - cols.begin());
        const int to = int(std::lower_bound(cols.begin(), cols.end(), hi) - cols.begin());
        runs.push_back({from, to});
    }
    const QRgb bg = background_;
    const bool oneToOne = k == 1.0;
    int lastRow = INT_MIN;
    for (int sy = a.top(); sy <= a.bottom(); ++sy) {
        QRgb* dst = reinterpret_cast<QRgb*>(cache_.scanLine(sy)) + a.left();
        const int py = int(std::floor((sy + 0.5 - o.y()) / k));
        if (py == lastRow) {
            // Zoomed in, consecutive screen rows show the same picture row.
            std::memcpy(dst, reinterpret_cast<const QRgb*>(cache_.constScanLine(sy - 1)) + a.left(), size_t(a.width()) * 4);
            continue;
        }
        lastRow = py;
        const Layer& base = layers_[0];
        const bool baseRow = !base.image.isNull() && py >= 0 && py < base.image.height();
        const Run br = baseRow ? runs[0] : Run{0, 0};
        std::fill(dst, dst + br.from, bg);
        std::fill(dst + std::max(br.to, br.from), dst + a.width(), bg);
        for (size_t li = 0; li < layers_.size(); ++li) {
            const Layer& l = layers_[li];
            const int ly = py - l.pos.y();
            if (l.image.isNull() || ly < 0 || ly >= l.image.height()) continue;
            const auto* src = reinterpret_cast<const QRgb*>(l.image.constScanLine(ly)) - l.pos.x();
            const Run r = runs[li];
            if (r.to <= r.from) continue;
            if (oneToOne) {
                std::memcpy(dst + r.from, src + cols[size_t(r.from)], size_t(r.to - r.from) * 4);
                continue;
            }
            for (int i = r.from; i < r.to; ++i) dst[i] = src[cols[size_t(i)]];
        }
    }
    if (grid_ && k >= kGridMinPixel) {
        QPainter p(&cache_);
        p.setClipRect(a);
        paintGrid(p, a);
    }
}

void PixelView::paintGrid(QPainter& p, const QRect& exposed) const {
    const double k = zoom_ / 100;
    const QRectF pic = pictureRectOnScreen({0, 0, pictureWidth(), pictureHeight()});
    const QRectF area = pic.intersected(QRectF(exposed));
    if (area.isEmpty()) return;
    p.setPen(QColor(0x60, 0x60, 0x60));
    const QPoint o = margin() - scrollOffset();
    const int c0 = int(std::ceil((area.left() - o.x()) / k)), c1 = int(std::floor((area.right() - o.x()) / k));
    for (int c = c0; c <= c1; ++c) {
        const int x = int(std::floor(o.x() + c * k));
        p.drawLine(x, int(area.top()), x, int(area.bottom()));
    }
    const int r0 = int(std::ceil((area.top() - o.y()) / k)), r1 = int(std::floor((area.bottom() - o.y()) / k));
    for (int r = r0; r <= r1; ++r) {
        const int y = int(std::floor(o.y() + r * k));
        p.drawLine(int(area.left()), y, int(area.right()), y);
    }
}

void PixelView::paintSelection(QPainter& p, const QRect& exposed) const {
    QPen white(Qt::white), black(Qt::black);
    black.setDashPattern({4, 4});
    black.setDashOffset(antsPhase_);
    const double k = zoom_ / 100;
    const QPoint o = margin() - scrollOffset();
    auto strokeLines = [&](const QVector<QLineF>& lines) {
        p.setPen(white);
        p.drawLines(lines);
        p.setPen(black);
        p.drawLines(lines);
    };
    if (!lasso_.empty() && drag_ == Drag::Lasso) {
        QVector<QLineF> lines;
        for (size_t i = 1; i < lasso_.size(); ++i)
            lines.push_back(QLineF(pictureToScreen(QPointF(lasso_[i - 1].first + 0.5, lasso_[i - 1].second + 0.5)),
                                   pictureToScreen(QPointF(lasso_[i].first + 0.5, lasso_[i].second + 0.5))));
        strokeLines(lines);
    }
    if (selection_.empty()) return;
    const PixelRect b = selection_.box;
    if (selection_.mask.empty()) {
        QRectF r = pictureRectOnScreen(b).adjusted(0, 0, -1, -1);
        strokeLines({QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
                     QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())});
        return;
    }
    // The outline of a shaped selection: the edges between selected and
    // unselected pixels, over the visible part only, joined into runs.
    const int x0 = std::max(b.left, int(std::floor((exposed.left() - o.x()) / k)) - 1);
    const int x1 = std::min(b.right, int(std::ceil((exposed.right() + 1 - o.x()) / k)) + 1);
    const int y0 = std::max(b.top, int(std::floor((exposed.top() - o.y()) / k)) - 1);
    const int y1 = std::min(b.bottom, int(std::ceil((exposed.bottom() + 1 - o.y()) / k)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    QVector<QLineF> lines;
    auto sel = [&](int x, int y) { return selection_.contains(x, y); };
    for (int y = y0; y <= y1; ++y) { // horizontal edges above row y
        int run = -1;
        for (int x = x0; x <= x1; ++x) {
            bool edge = x < x1 && sel(x, y) != sel(x, y - 1);
            if (edge && run < 0) run = x;
            if (!edge && run >= 0) {
                lines.push_back(QLineF(pictureToScreen(QPointF(run, y)), pictureToScreen(QPointF(x, y))));
                run = -1;
            }
        }
    }
    for (int x = x0; x <= x1; ++x) { // vertical edges left of column x
        int run = -1;
        for (int y = y0; y <= y1; ++y) {
            bool edge = y < y1 && sel(x, y) != sel(x - 1, y);
            if (edge && run < 0) run = y;
            if (!edge && run >= 0) {
                lines.push_back(QLineF(pictureToScreen(QPointF(x, run)), pictureToScreen(QPointF(x, y))));
                run = -1;
            }
        }
    }
    strokeLines(lines);
}

void PixelView::paintEvent(QPaintEvent* e) {
    if (cache_.size() != viewport()->size()) {
        cache_ = QImage(viewport()->size(), QImage::Format_RGB32);
        cacheDirty_ = QRegion(viewport()->rect());
    }
    for (const QRect& r : cacheDirty_) renderCache(r);
    cacheDirty_ = QRegion();
    QPainter p(viewport());
    const QRect exposed = e->rect();
    p.drawImage(exposed.topLeft(), cache_, exposed);
    if (layers_.size() > 1 && (interaction_ == Interaction::MoveLayers || interaction_ == Interaction::ZoomScroll)) {
        const Layer& l = layers_[size_t(current_)];
        QPen pen(Qt::red);
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawRect(pictureRectOnScreen({l.pos.x(), l.pos.y(), l.pos.x() + l.image.width(), l.pos.y() + l.image.height()})
                       .adjusted(0, 0, -1, -1));
    }
    paintSelection(p, exposed);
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
    layers_.push_back({img.convertToFormat(QImage::Format_RGB32), pos});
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
    layers_.push_back({merged, QPoint()});
    current_ = 0;
    pictureChanged();
}

int PixelView::layerAt(QPoint pt) const {
    for (int i = layerCount(); i-- > 1;) {
        const Layer& l = layers_[size_t(i)];
        if (QRect(l.pos, l.image.size()).contains(pt)) return i;
    }
    return 0;
}

// --- undo ----------------------------------------------------------------------

void PixelView::saveUndo() { history_.Push(PictureSnapshot::Capture(raster())); }

namespace {
QImage FromSnapshot(const PictureSnapshot& s) {
    QImage img(s.width(), s.height(), QImage::Format_RGB32);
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
        case Interaction::RectSelect:
        case Interaction::Lasso:
            if (e->button() == Qt::LeftButton && selection_.contains(pt.x(), pt.y())) {
                drag_ = Drag::MoveSelection;
                dragSelectionBox_ = selection_.box;
            } else if (e->button() == Qt::LeftButton && interaction_ == Interaction::RectSelect) {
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
        if (dragMoved_ || pt != dragStartPicture_)
            setSelection(RectSelection(dragStartPicture_.x(), dragStartPicture_.y(), pt.x(), pt.y(), pictureWidth(), pictureHeight()));
        else
            setSelection({}); // a click without a drag removes the selection
        break;
    case Drag::MoveSelection:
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

void ShowBitmapInView(const Bitmap* b, PixelView& view) {
    if (!b) return;
    view.setImage(BitmapToImage(*b));
    view.setGridVisible(true);
    view.fit();
}

} // namespace tav
