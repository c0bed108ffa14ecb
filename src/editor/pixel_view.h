#pragma once
// PixelView: the view of a pattern document in every window that shows a
// pattern. It paints the document's layers at a float zoom, nearest
// neighbour, the visible area only, with the pixel grid and the selection
// outline; it scrolls, maps the pointer to picture pixels and hands the
// mouse to its ViewMouse (core/paint/view_mouse.h), which turns it into
// the document's selections and layer moves by the interaction mode and
// tells the view when to zoom or scroll. The picture, layers, selection, undo history and modified flag are
// the document's (core/paint/pattern_document.h): the window owns the
// document, and the view repaints whatever the document reports.
//
// Windows handle the drawing tools themselves: they listen to the
// picture-coordinate mouse signals and change the document in edit steps.
//
// Painting keeps a viewport-sized image of what the view shows. Only the
// areas that changed (picture edits, zoom, scrolling, size) are sampled
// again from the document, nearest neighbour, at the centre of each screen
// pixel, which is also the point screenToPicture maps; every repaint is
// then one copy of the exposed area plus the selection outline. A
// background the document still holds as a bitmap is sampled from the
// bitmap, so a pattern that is only looked at is never converted. A
// middle-button drag always pans.

#include "core/paint/pattern_document.h"
#include "core/paint/view_mouse.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

namespace tav {

class PixelView : public QAbstractScrollArea, private PatternDocumentObserver {
    Q_OBJECT
public:
    using Interaction = ViewInteraction;

    explicit PixelView(QWidget* parent = nullptr);
    ~PixelView() override;

    // Shows doc (nullptr: nothing); the caller keeps it. Either the view or
    // the document may go first.
    void setDocument(PatternDocument* doc);
    PatternDocument* document() const { return observed(); }

    // --- zoom and scrolling ------------------------------------------
    static constexpr double kMinZoom = 1, kMaxZoom = 10000;
    double zoom() const { return zoom_; } // percent
    void setZoom(double percent);         // kept within kMinZoom..kMaxZoom
    double fitZoom() const;
    void fit();                           // zoom := fitZoom
    void zoomIn();                        // one step (fitting zoom when between)
    void zoomOut();
    QPoint scrollOffset() const;
    void setScrollOffset(QPoint p);
    // Free screen pixels left and above the picture when it is smaller
    // than the viewport (it is centred).
    QPoint margin() const;

    void setGridVisible(bool on);
    bool gridVisible() const { return grid_; }
    // The screen pixel size from which the grid is drawn.
    static constexpr double kGridMinPixel = 6.0;
    // The side of a pasted layer's handles, in screen pixels.
    static constexpr int kHandle = 7;
    void setBackgroundColor(QRgb c);
    QRgb backgroundColor() const { return background_; }

    // Viewport position -> picture pixel (may lie outside the picture).
    QPoint screenToPicture(QPoint viewportPos) const;
    // Picture pixel -> its top-left corner in viewport coordinates.
    QPointF pictureToScreen(QPointF picturePos) const;

    // --- interaction -------------------------------------------------
    void setInteraction(Interaction i);
    // How the next click of the magic wand takes its region.
    void setWandMode(WandMode m) { mouse_.SetWandMode(m); }
    // Ends a drag of the view's own interaction where it stands (a command
    // runs while the button is still held): a selection stays as dragged,
    // a layer where it was moved to or sized to; the moves until the
    // release do nothing.
    void endDrag();

signals:
    void pictureMousePress(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void pictureMouseMove(QPoint pt, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
    void pictureMouseRelease(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void zoomChanged(double percent);
    // The zoom, the scroll position, the viewport's size or the picture's
    // size changed (what the rulers beside the view follow).
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // What the document reports.
    void pictureChanged(std::optional<PixelRect> area) override;
    void pictureReplaced() override;
    void selectionChanged(bool finished) override;
    void currentLayerChanged() override;

    int pictureWidth() const;
    int pictureHeight() const;
    void updateScrollBars();
    void zoomAbout(double percent, QPoint viewportPos);
    // Samples the layers over the viewport area, grid included, into the
    // 32-bit pixels at bits (bytesPerLine apart), the viewport's top-left
    // corner at offset there. The area, moved by offset, lies within them.
    void sampleInto(uchar* bits, qsizetype bytesPerLine, QPoint offset, const QRect& area);
    // After the whole view changed, a repaint of all of it samples straight
    // into the image p paints on when it can (a plain 32-bit image, nothing
    // covering the view): true when it did.
    bool paintStraight(QPainter& p, const QRegion& region);
    // Where the pixel grid falls within a screen area (none when off).
    struct GridLines;
    GridLines gridLines(const QRect& area) const;
    void invalidateCache(); // the view changed, not the picture
    void paintSelection(QPainter& p, const QRect& exposed) const;
    QRectF pictureRectOnScreen(PixelRect r) const;
    // The rectangle the current layer's frame and handles show: the layer's,
    // or the size it takes while a handle is dragged.
    PixelRect layerFrame() const;
    // The screen squares of the current layer's handles, in the order of
    // LayerHandle after None.
    std::array<QRect, 8> layerHandleRects() const;
    // The handle of the current layer under viewport position v, if any.
    LayerHandle layerHandleAt(QPoint v) const;
    // The pointer of a mouse event as the view's mouse takes it; none for
    // a button that does nothing here (the side buttons).
    std::optional<ViewPointer> pointerOf(QMouseEvent* e) const;
    // Carries out what the view's mouse asks of the screen.
    void act(ViewAction a, QPoint viewportPos);
    // From the press of a button until the release of the last one, every
    // pointer move the window system reports reaches the view on its own:
    // Qt otherwise merges the moves that wait while the window's thread is
    // busy (the first press on a large face waits for its pixels) into the
    // last of them, and a stroke would join their points by one straight
    // line instead of being drawn as the pointer went. keep false puts
    // Qt's merging back as it was.
    void keepEveryMove(bool keep);

    double zoom_ = 100;
    bool grid_ = false;
    QRgb background_ = qRgb(0x80, 0x80, 0x80);
    ViewMouse mouse_;
    // Where the contents stood when a scroll or pan began.
    QPoint dragStartScroll_;
    QImage cache_;     // what the viewport shows, without the selection
    QRegion cacheDirty_; // areas of cache_ to sample again
    QTimer ants_;
    int antsPhase_ = 0;
    bool movesKept_ = false;
    bool movesMergedBefore_ = false;
};

// Loads the bitmap into the document the view shows (which it must have)
// and shows it whole: the pixel grid switched on and the picture fitted to
// the view. Does nothing for a null bitmap. colors, when given, are the
// bitmap's colours, counted already.
void ShowBitmapInView(std::shared_ptr<const Bitmap> b, PixelView& view, std::optional<ColorTally> colors = std::nullopt);

} // namespace tav
