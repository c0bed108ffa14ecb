#pragma once
// LayerThumbnails: the thumbnail list of the editor's layer panel
// (`ImageEnMView1`): one cell per layer from the bottom, the layer's picture
// fitted into a grey box with a black border and the caption "第 i 层" in
// white below it, on a grey ground; selected cells are framed in red, 3
// pixels wide. Several cells may be selected (Ctrl and Shift with a click),
// which the merge command reads. The editor fills it; the list only shows.

#include "core/paint/pattern_document.h"

#include <QImage>
#include <QListWidget>
#include <vector>

namespace tav {

class LayerThumbnails : public QListWidget {
    Q_OBJECT
public:
    // The side of a thumbnail's box, in screen pixels.
    static constexpr int kBox = 80;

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
    // The picture cell i shows.
    QImage Picture(int i) const;
};

// Layer i of doc fitted into a box x box thumbnail, its proportions kept,
// each thumbnail pixel the layer pixel under its centre (the work is the
// thumbnail's pixels, not the layer's). A background the document still
// holds as a bitmap is read from the bitmap; transparent pixels of a layer
// show the box's grey.
QImage LayerThumbnail(const PatternDocument& doc, int i, int box);

} // namespace tav
