// PixelView's painting: the viewport image sampled from the layers, the
// pixel grid and the selection outline.
#include "editor/pixel_view.h"

#include "core/base/parallel_work.h"
#include "editor/bitmap_image.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace tav {

namespace {
constexpr QRgb kGridColor = 0xFF606060;
// Areas of at least this many screen pixels are sampled on several threads.
constexpr size_t kBandedPixels = size_t(1) << 18;
} // namespace

// Where the pixel grid falls within a screen area: one vertical line per
// picture column edge and one horizontal line per picture row edge, the
// edges below and right of the picture included, drawn over the picture's
// screen rectangle only.
struct PixelView::GridLines {
    std::vector<int> columns;     // screen x of the vertical lines, within the area
    int top = 0, bottom = -1;     // screen rows the vertical lines cover
    std::vector<char> isRow;      // per area row: a horizontal line
    int left = 0, right = -1;     // screen columns the horizontal lines cover
};

void PixelView::sampleInto(uchar* bits, qsizetype bpl, QPoint offset, const QRect& area) {
    const QRect a = area & viewport()->rect();
    if (a.isEmpty()) return;
    const double k = zoom_ / 100;
    const QPoint o = margin() - scrollOffset();
    // The picture column and row under the centre of each screen pixel.
    std::vector<int> cols(size_t(a.width()));
    for (int i = 0; i < a.width(); ++i) cols[size_t(i)] = int(std::floor((a.left() + i + 0.5 - o.x()) / k));
    // Per layer, where it lies and the run of screen columns it covers
    // (columns grow with the screen position, so each layer covers one run).
    struct Shown {
        int x, y, width, height;
        int from, to;               // the run of screen columns
        Raster32 pixels;            // unless the background is still a bitmap
    };
    std::vector<Shown> layers;
    const PatternDocument* doc = document();
    const Bitmap* bitmap = doc ? doc->BackgroundBitmap() : nullptr;
    for (int i = 0; doc && i < doc->LayerCount(); ++i) {
        const PictureLayer& l = doc->Layer(i);
        const bool isBitmap = i == 0 && bitmap;
        const int w = isBitmap ? bitmap->width : l.picture.width(), h = isBitmap ? bitmap->height : l.picture.height();
        const int from = int(std::lower_bound(cols.begin(), cols.end(), l.x) - cols.begin());
        const int to = int(std::lower_bound(cols.begin(), cols.end(), l.x + w) - cols.begin());
        layers.push_back({l.x, l.y, w, h, from, to, l.picture.raster()});
    }
    // The screen colours of an 8-bit background's colour table.
    std::array<QRgb, 256> lut{};
    if (bitmap && bitmap->format == PixelFormat::pf8bit)
        for (size_t i = 0; i < lut.size(); ++i) lut[i] = ToQRgb(bitmap->colorTable[i]);
    const QRgb bg = background_;
    const bool oneToOne = k == 1.0;
    const GridLines grid = gridLines(a);
    // In the repeat view the copies fill the tiled picture under the face:
    // the run of screen columns over it, and each one's column of the face.
    const bool repeat = doc && doc->InRepeatView() && !layers.empty();
    const RepeatCopies* copies = repeat ? &doc->Copies() : nullptr;
    int tiledFrom = 0, tiledTo = 0;
    std::vector<int> faceCols;
    if (repeat) {
        tiledFrom = int(std::lower_bound(cols.begin(), cols.end(), 0) - cols.begin());
        tiledTo = int(std::lower_bound(cols.begin(), cols.end(), doc->Width()) - cols.begin());
        faceCols.resize(cols.size());
        for (int i = tiledFrom; i < tiledTo; ++i) faceCols[size_t(i)] = cols[size_t(i)] % copies->width();
    }

    // The copies over the run of screen columns [from, to) of picture row py.
    const auto sampleCopies = [&](int py, int from, int to, QRgb* dst) {
        if (from < to) copies->Sample(py % copies->height(), faceCols.data() + from, to - from, dst + from);
    };
    // One picture row as the screen shows it, at the area's columns.
    const auto sampleRow = [&](int py, QRgb* dst) {
        if (repeat && py >= 0 && py < doc->Height()) {
            std::fill(dst, dst + tiledFrom, bg);
            std::fill(dst + std::max(tiledTo, tiledFrom), dst + a.width(), bg);
            // The face covers its columns of the centre tile's rows: the
            // copies fill the rest of the row.
            const Shown& face = layers[0];
            if (py >= face.y && py < face.y + face.height && face.from < face.to) {
                sampleCopies(py, tiledFrom, std::min(face.from, tiledTo), dst);
                sampleCopies(py, std::max(face.to, tiledFrom), tiledTo, dst);
            } else {
                sampleCopies(py, tiledFrom, tiledTo, dst);
            }
        } else {
            const bool baseRow = !layers.empty() && !repeat && py >= 0 && py < layers[0].height;
            const int baseFrom = baseRow ? layers[0].from : 0, baseTo = baseRow ? layers[0].to : 0;
            std::fill(dst, dst + baseFrom, bg);
            std::fill(dst + std::max(baseTo, baseFrom), dst + a.width(), bg);
        }
        for (size_t li = 0; li < layers.size(); ++li) {
            const Shown& l = layers[li];
            const int ly = py - l.y;
            if (ly < 0 || ly >= l.height || l.to <= l.from) continue;
            if (li == 0 && bitmap) {
                const uint8_t* row = bitmap->row(ly);
                if (bitmap->format == PixelFormat::pf8bit) {
                    for (int i = l.from; i < l.to; ++i) dst[i] = lut[row[cols[size_t(i)] - l.x]];
                } else {
                    for (int i = l.from; i < l.to; ++i) {
                        const uint8_t* px = row + 3 * size_t(cols[size_t(i)] - l.x);
                        dst[i] = qRgb(px[2], px[1], px[0]);
                    }
                }
                continue;
            }
            const uint32_t* src = l.pixels.row(ly) - l.x;
            if (li == 0) {
                if (oneToOne) {
                    std::memcpy(dst + l.from, src + cols[size_t(l.from)], size_t(l.to - l.from) * 4);
                    continue;
                }
                for (int i = l.from; i < l.to; ++i) dst[i] = src[cols[size_t(i)]];
                continue;
            }
            // A merged layer shows what lies under it where it is clear.
            for (int i = l.from; i < l.to; ++i)
                if (CoversPixel(src[cols[size_t(i)]])) dst[i] = src[cols[size_t(i)]];
        }
    };

    // Zoomed in, consecutive screen rows show the same picture row: it is
    // sampled once into a line and copied; the grid goes on top of each
    // screen row, so the copies stay plain. At 1:1 or zoomed out every
    // screen row is a picture row of its own, sampled straight into place.
    const size_t width = size_t(a.width());
    const bool rowsRepeat = k > 1;
    const auto band = [&](int from, int to) {
        std::vector<QRgb> line(rowsRepeat ? width : 0);
        int lastRow = INT_MIN;
        for (int i = from; i < to; ++i) {
            const int sy = a.top() + i;
            QRgb* dst = reinterpret_cast<QRgb*>(bits + qsizetype(sy + offset.y()) * bpl) + (a.left() + offset.x());
            const int py = int(std::floor((sy + 0.5 - o.y()) / k));
            if (!rowsRepeat) {
                sampleRow(py, dst);
            } else {
                if (py != lastRow) {
                    lastRow = py;
                    sampleRow(py, line.data());
                }
                std::memcpy(dst, line.data(), width * 4);
            }
            if (sy >= grid.top && sy <= grid.bottom)
                for (int x : grid.columns) dst[x - a.left()] = kGridColor;
            if (grid.isRow[size_t(i)])
                std::fill(dst + (grid.left - a.left()), dst + (grid.right - a.left() + 1), kGridColor);
        }
    };
    // A whole viewport sampled again (after a change to the whole picture,
    // a zoom or a scroll) is megabytes written and, zoomed out, rows read
    // scattered over a picture of up to a gigabyte: bands of rows on the
    // waiting pool threads do it side by side, on at most eight threads (it
    // waits on memory, which more threads do not make faster). Small areas
    // (a stroke, the selection outline) stay on this thread.
    if (width * size_t(a.height()) < kBandedPixels) {
        band(0, a.height());
        return;
    }
    constexpr int kBands = 16;
    WorkerPool::Shared().run(kBands, [&](int b) { band(int(int64_t(a.height()) * b / kBands), int(int64_t(a.height()) * (b + 1) / kBands)); },
                             std::min(WorkThreads(), 8));
}

PixelView::GridLines PixelView::gridLines(const QRect& a) const {
    GridLines g;
    g.isRow.assign(size_t(a.height()), 0);
    const double k = zoom_ / 100;
    if (!grid_ || k < kGridMinPixel) return g;
    const QRectF pic = pictureRectOnScreen({0, 0, pictureWidth(), pictureHeight()});
    const QRectF area = pic.intersected(QRectF(a));
    if (area.isEmpty()) return g;
    const QPoint o = margin() - scrollOffset();
    // The lines run from the area's first to its last covered pixel (both
    // ends drawn), as one-pixel lines on the screen grid do.
    g.top = std::max(int(area.top()), a.top());
    g.bottom = std::min(int(area.bottom()), a.bottom());
    g.left = std::max(int(area.left()), a.left());
    g.right = std::min(int(area.right()), a.right());
    const int c0 = int(std::ceil((area.left() - o.x()) / k)), c1 = int(std::floor((area.right() - o.x()) / k));
    for (int c = c0; c <= c1; ++c) {
        const int x = int(std::floor(o.x() + c * k));
        if (x >= a.left() && x <= a.right()) g.columns.push_back(x);
    }
    const int r0 = int(std::ceil((area.top() - o.y()) / k)), r1 = int(std::floor((area.bottom() - o.y()) / k));
    for (int r = r0; r <= r1; ++r) {
        const int y = int(std::floor(o.y() + r * k));
        if (y >= a.top() && y <= a.bottom() && g.left <= g.right) g.isRow[size_t(y - a.top())] = 1;
    }
    return g;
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
    const std::vector<std::pair<int, int>>& lasso = mouse_.LassoPoints();
    if (!lasso.empty()) {
        QVector<QLineF> lines;
        for (size_t i = 1; i < lasso.size(); ++i)
            lines.push_back(QLineF(pictureToScreen(QPointF(lasso[i - 1].first + 0.5, lasso[i - 1].second + 0.5)),
                                   pictureToScreen(QPointF(lasso[i].first + 0.5, lasso[i].second + 0.5))));
        strokeLines(lines);
    }
    if (!document() || !document()->HasSelection()) return;
    const Selection& selection = document()->GetSelection();
    const PixelRect b = selection.box;
    if (selection.mask.empty()) {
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
    auto sel = [&](int x, int y) { return selection.contains(x, y); };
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

bool PixelView::paintStraight(QPainter& p, const QRegion& region) {
    const QRect all = viewport()->rect();
    if (region != QRegion(all) || !(QRegion(all) - cacheDirty_).isEmpty()) return false;
    QPaintEngine* engine = p.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return false;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 || image->devicePixelRatio() != 1.0) return false;
    const QTransform t = p.deviceTransform();
    const QPoint offset(qRound(t.dx()), qRound(t.dy()));
    if (t.type() > QTransform::TxTranslate || QPointF(offset) != QPointF(t.dx(), t.dy())) return false;
    const QRect target = all.translated(offset);
    if (!image->rect().contains(target)) return false;
    // Another window over part of the view leaves a smaller clip: those
    // pixels are not ours to write.
    const QRegion clip = engine->systemClip();
    if (!clip.isEmpty() && clip != QRegion(target)) return false;
    // The painter writes into the same pixels; reading them through
    // constBits keeps the image from being copied away from it.
    sampleInto(const_cast<uchar*>(image->constBits()), image->bytesPerLine(), offset, all);
    return true;
}

void PixelView::paintEvent(QPaintEvent* e) {
    if (cache_.size() != viewport()->size()) {
        cache_ = QImage(viewport()->size(), QImage::Format_RGB32);
        cacheDirty_ = QRegion(viewport()->rect());
    }
    QPainter p(viewport());
    const QRect exposed = e->rect();
    // The cache keeps what was sampled for later partial repaints (the
    // selection outline, a stroke); a full repaint after the whole view
    // changed skips it and writes the samples once, where they are shown.
    if (!paintStraight(p, e->region())) {
        // Only what is shown now is sampled; the rest waits until it is.
        const QRegion due = cacheDirty_ & exposed;
        for (const QRect& r : due) sampleInto(cache_.bits(), cache_.bytesPerLine(), {}, r);
        cacheDirty_ -= due;
        p.drawImage(exposed.topLeft(), cache_, exposed);
    }
    if (mouse_.LayerHandlesShown()) {
        // The current pasted layer's frame and the handles that size it
        // (while a handle is dragged, the size it takes).
        QPen pen(Qt::red);
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawRect(pictureRectOnScreen(layerFrame()).adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        for (const QRect& h : layerHandleRects()) {
            p.fillRect(h, Qt::white);
            p.drawRect(h.adjusted(0, 0, -1, -1));
        }
    }
    paintSelection(p, exposed);
}

} // namespace tav
