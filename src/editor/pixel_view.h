#pragma once
// PixelView: the picture view of every window that shows a pattern.
//
// It holds the picture as layers of RGB32 images (layer 0 the background,
// the others pasted pictures placed at a position), shows them at a float
// zoom with nearest-neighbour painting of the visible area only, draws the
// pixel grid, maps the pointer to picture pixels, keeps the selection
// (rectangle, lasso, magic wand), the modified flag and the undo and redo
// history (at most 50 compact snapshots of the current layer).
//
// Windows draw on image() (the current layer) through the core's paint
// functions, then call updatePictureRect (a changed area) or
// pictureChanged (anything else); they listen to the picture-coordinate
// mouse signals.
//
// A picture opened from a bitmap keeps the bitmap as its background until
// anything but painting and pointing needs the picture itself: a face is a
// quarter of its RGB32 size in 8 bits, and a pattern opened to be looked at
// is then never converted at all.
//
// Painting keeps a viewport-sized image of what the view shows. Only the
// areas that changed (picture edits, zoom, scrolling, size) are sampled
// again from the picture, nearest neighbour, at the centre of each screen
// pixel, which is also the point screenToPicture maps; every repaint is
// then one copy of the exposed area plus the selection outline. The view's own mouse interaction is
// chosen with setInteraction; a middle-button drag always pans.

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/paint/selection.h"
#include "core/paint/undo_history.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <memory>
#include <vector>

namespace tav {

class PixelView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Interaction {
        None,       // the window handles the mouse alone (drawing tools)
        ZoomScroll, // click zooms (left in, right out), drag scrolls, layers move
        RectSelect, // a drag inside the selection moves it
        ZoomSelect, // as RectSelect, but a click zooms (left in, right out)
        Lasso,      // likewise
        MagicWand,
        MoveLayers, // drag moves the pasted layers
    };

    explicit PixelView(QWidget* parent = nullptr);

    // --- picture -------------------------------------------------------
    // Loads a new picture: one layer, no selection, empty undo history,
    // not modified. The image is converted to RGB32.
    void setImage(const QImage& img);
    // Likewise for a bitmap (8 or 24 bits), shared, not copied: it is
    // converted when the picture is first drawn on or read as an image.
    void setBitmap(std::shared_ptr<const Bitmap> b);
    // Replaces the current layer's picture (size may change); keeps the
    // history (the caller took its undo point first).
    void replaceImage(const QImage& img);
    QImage& image();              // the current layer: draw on it
    const QImage& image() const;
    Raster32 raster();            // drawing view of image()
    // The picture as the designer sees it: every layer merged onto the
    // background, clipped to the background's size.
    QImage mergedImage() const;
    int pictureWidth() const { return layers_[0].size().width(); }
    int pictureHeight() const { return layers_[0].size().height(); }
    QRgb pixel(int x, int y) const; // of the merged picture; 0 outside

    bool isModified() const { return modified_; }
    void setModified(bool m) { modified_ = m; }

    // --- zoom and scrolling ------------------------------------------
    double zoom() const { return zoom_; } // percent
    void setZoom(double percent);         // kept within 1..10000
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
    void setBackgroundColor(QRgb c);

    // Viewport position -> picture pixel (may lie outside the picture).
    QPoint screenToPicture(QPoint viewportPos) const;
    // Picture pixel -> its top-left corner in viewport coordinates.
    QPointF pictureToScreen(QPointF picturePos) const;
    // The picture changed within r (picture pixels): that screen area is
    // sampled again and repainted.
    void updatePictureRect(PixelRect r);
    // The picture changed anywhere: everything is sampled again.
    void pictureChanged();
    // Counts the picture changes reported (for caches of derived figures).
    uint64_t revision() const { return revision_; }

    // --- interaction and selection -----------------------------------
    void setInteraction(Interaction i);
    Interaction interaction() const { return interaction_; }
    void setWandMode(WandMode m) { wandMode_ = m; }
    WandMode wandMode() const { return wandMode_; }
    const Selection& selection() const { return selection_; }
    bool hasSelection() const { return !selection_.empty(); }
    void setSelection(Selection s); // emits selectionChanged
    void clearSelection();

    // --- layers ---------------------------------------------------------
    int layerCount() const { return int(layers_.size()); }
    int currentLayer() const { return current_; }
    void setCurrentLayer(int i);
    // Adds a layer above the others at `pos`; it becomes current.
    int addLayer(const QImage& img, QPoint pos);
    QPoint layerPos(int i) const { return layers_.at(size_t(i)).pos; }
    void setLayerPos(int i, QPoint pos);
    const QImage& layerImage(int i) const { return layers_.at(size_t(i)).picture(); }
    void removeLayer(int i); // not layer 0
    // Merges every layer onto the background; one layer remains.
    void mergeLayers();

    // --- undo ------------------------------------------------------------
    // Takes an undo point of the current layer (clears the redo list).
    void saveUndo();
    bool undo(); // false with nothing to undo
    bool redo();
    const UndoHistory& history() const { return history_; }
    // Restores `area` of the current layer from the last undo point;
    // nothing without one or when its size differs.
    void restoreUndoArea(PixelRect area);

signals:
    void pictureMousePress(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void pictureMouseMove(QPoint pt, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
    void pictureMouseRelease(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void pictureDoubleClick(QPoint pt);
    void viewChanged();       // zoom or scroll position changed
    void zoomChanged(double percent);
    void selectionChanging(); // while a selection is dragged
    void selectionChanged();
    void layerSelected(int index);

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
    struct Layer {
        // The RGB32 picture; null while `source` stands for it. Both are
        // mutable: converting changes how the picture is held, not what it is.
        mutable QImage image;
        mutable std::shared_ptr<const Bitmap> source;
        QPoint pos;
        const QImage& picture() const; // converts the source first
        QSize size() const;
    };
    void loaded(); // the state of a picture just loaded, but its layers
    void updateScrollBars();
    void zoomAbout(double percent, QPoint viewportPos);
    // Samples the layers into cache_ over the screen area, grid included.
    void renderCache(const QRect& area);
    // Where the pixel grid falls within a screen area (none when off).
    struct GridLines;
    GridLines gridLines(const QRect& area) const;
    void invalidateCache(); // the view changed, not the picture
    void paintSelection(QPainter& p, const QRect& exposed) const;
    QRectF pictureRectOnScreen(PixelRect r) const;
    int layerAt(QPoint pt) const;

    std::vector<Layer> layers_;
    int current_ = 0;
    bool modified_ = false;
    double zoom_ = 100;
    bool grid_ = false;
    QRgb background_ = qRgb(0x80, 0x80, 0x80);
    Interaction interaction_ = Interaction::None;
    WandMode wandMode_ = WandMode::Outline;
    Selection selection_;
    UndoHistory history_;

    // Mouse state of the view's own interaction.
    enum class Drag { None, Pan, Scroll, Select, Lasso, Layer, MoveSelection } drag_ = Drag::None;
    QPoint dragStartScreen_, dragStartScroll_, dragStartPicture_, dragLayerPos_;
    PixelRect dragSelectionBox_;
    bool dragMoved_ = false;
    std::vector<std::pair<int, int>> lasso_;
    uint64_t revision_ = 0;
    QImage cache_;     // what the viewport shows, without the selection
    QRegion cacheDirty_; // areas of cache_ to sample again
    QTimer ants_;
    int antsPhase_ = 0;
};

// Shows a bitmap in a view: the view is cleared and loaded with the picture,
// its pixel grid switched on and the picture fitted to the view. Does
// nothing for a null bitmap.
void ShowBitmapInView(std::shared_ptr<const Bitmap> b, PixelView& view);

} // namespace tav
