#pragma once
// PixelView: the view of a pattern document in every window that shows a
// pattern. It paints the document's layers at a float zoom, nearest
// neighbour, the visible area only, with the pixel grid and the selection
// outline; it scrolls, maps the pointer to picture pixels and turns the
// mouse into the document's selections and layer moves by its interaction
// mode. The picture, layers, selection, undo history and modified flag are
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

#include "core/paint/layer_resize.h"
#include "core/paint/pattern_document.h"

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
    enum class Interaction {
        None,       // the window handles the mouse alone (drawing tools)
        ZoomScroll, // click zooms (left in, right out), drag scrolls, layers move
        RectSelect, // a drag inside the selection moves it
        ZoomSelect, // as RectSelect, but a click zooms (left in, right out)
        Lasso,      // likewise
        MagicWand,
        MoveLayers, // drag moves the pasted layers; the current one's handles size it
    };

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
    void setWandMode(WandMode m) { wandMode_ = m; }
    // Ends a drag of the view's own interaction where it stands (a command
    // runs while the button is still held): a selection stays as dragged,
    // a layer where it was moved to; the moves until the release do nothing.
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
    int layerAt(QPoint pt) const;
    // Whether the current pasted layer shows its frame and handles (it can
    // be moved and sized now).
    bool layerHandlesShown() const;
    // The screen squares of the current layer's handles, in the order of
    // LayerHandle after None.
    std::array<QRect, 8> layerHandleRects() const;
    // The handle of the current layer under viewport position v, if any.
    LayerHandle layerHandleAt(QPoint v) const;
    // Ends a drag that needs the document when the view has none (any more).
    void endDocumentDrag();
    // What a release does at the end of a selection drag, also when the
    // drag is ended early.
    void finishDrag();
    // The current layer sized by the dragged handle to picture point pt.
    void sizeLayerTo(QPoint pt);

    double zoom_ = 100;
    bool grid_ = false;
    QRgb background_ = qRgb(0x80, 0x80, 0x80);
    Interaction interaction_ = Interaction::None;
    WandMode wandMode_ = WandMode::Outline;

    // Mouse state of the view's own interaction.
    enum class Drag { None, Pan, Scroll, Select, Lasso, Layer, SizeLayer, MoveSelection } drag_ = Drag::None;
    // A layer being sized: the handle, and the layer as the drag began.
    LayerHandle dragHandle_ = LayerHandle::None;
    PictureLayer dragLayer_;
    QPoint dragStartScreen_, dragStartScroll_, dragStartPicture_, dragLayerPos_;
    PixelRect dragSelectionBox_;
    bool dragMoved_ = false;
    std::vector<std::pair<int, int>> lasso_;
    QImage cache_;     // what the viewport shows, without the selection
    QRegion cacheDirty_; // areas of cache_ to sample again
    QTimer ants_;
    int antsPhase_ = 0;
};

// Loads the bitmap into the document the view shows (which it must have)
// and shows it whole: the pixel grid switched on and the picture fitted to
// the view. Does nothing for a null bitmap. colors, when given, are the
// bitmap's colours, counted already.
void ShowBitmapInView(std::shared_ptr<const Bitmap> b, PixelView& view, std::optional<ColorTally> colors = std::nullopt);

} // namespace tav
