#pragma once
// LayerPanel: the pattern editor's layer panel `pnlLayerList`, at the right
// of the picture: the thumbnails of the layers (LayerThumbnails) and the
// four layer commands 删除, 合并, 上移, 后移. It follows the document it is
// made over: it shows while the picture has more than one layer (a paste
// without a selection adds one) and hides when one is left; a click on a
// thumbnail makes that layer the current one. Each layer command is one
// step of the document (undo takes it back whole, and the modified flag
// follows). The commands run through the editor's command entry.
//
// LayerThumbnails: the thumbnail list of the editor's layer panel
// (`ImageEnMView1`): one cell per layer from the bottom, the layer's picture
// fitted into a grey box with a black border and the caption "第 i 层" in
// white below it, on a grey ground; selected cells are framed in red, 3
// pixels wide. Several cells may be selected (Ctrl and Shift with a click),
// which the merge command reads. The editor fills it; the list only shows.

#include "core/paint/pattern_document.h"
#include "editor/child_window.h"

#include <QImage>
#include <QListWidget>
#include <vector>

namespace tav {

class LayerThumbnails : public QListWidget {
    Q_OBJECT
public:
    // The side of a thumbnail's box, in screen pixels.
    static constexpr int kBox = 80;
    // The item data that holds the picture a cell shows (a QImage).
    static constexpr int kPictureRole = Qt::UserRole + 1;

    explicit LayerThumbnails(QWidget* parent = nullptr);

    // One cell per layer of doc, captioned "第 i 层"; the selection is
    // cleared.
    void SetLayers(const PatternDocument& doc);
    // Draws each cell's picture again from doc's layers (same count).
    void UpdatePictures(const PatternDocument& doc);
    // Selects the cell of layer i alone.
    void SelectOnly(int i);
    // The selected cells' indices, ascending.
    std::vector<int> SelectedIndices() const;
};

class LayerPanel : public QWidget, private PatternDocumentObserver {
    Q_OBJECT
public:
    LayerPanel(PatternDocument& doc, CommandRunner run, QWidget* parent = nullptr);

signals:
    // A command removed layers (delete, merge).
    void layersMerged();

private:
    // Rebuilds the thumbnails "第 i 层", one per layer from the bottom, and
    // selects the current layer's alone.
    void RefreshLayerList();
    // "删除图层": removes the current layer unless it is the background.
    void tbDelLayerClick();
    // "图层上移" and "图层后移": the current layer one index down or up; the
    // background stays at the bottom.
    void tbLayerBringForntClick();
    void tbLayerBringBackClick();
    // "合并选择图层": merges the selected thumbnails' layers, from the
    // highest down into the lowest.
    void tbLayerMergeClick();
    // Redraws the thumbnails once the current event is over.
    void ScheduleThumbnails();

    // What the document reports.
    void pictureChanged(std::optional<PixelRect> area) override;
    void pictureReplaced() override;
    void currentLayerChanged() override;

    PatternDocument& doc_;
    CommandRunner run_;
    LayerThumbnails* ImageEnMView1_ = nullptr;
    bool thumbnailsPending_ = false;
};

// Layer i of doc fitted into a box x box thumbnail, its proportions kept,
// each thumbnail pixel the layer pixel under its centre (the work is the
// thumbnail's pixels, not the layer's). A background the document still
// holds as a bitmap is read from the bitmap; transparent pixels of a layer
// show the box's grey.
QImage LayerThumbnail(const PatternDocument& doc, int i, int box);

} // namespace tav
