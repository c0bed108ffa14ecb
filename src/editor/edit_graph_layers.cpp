// The pattern editor's layer panel `pnlLayerList`: the thumbnails of the
// layers and the four layer commands. The panel shows while the picture has
// more than one layer (a paste without a selection adds one) and hides when
// one is left. Layer commands take no undo point; those that change the
// picture as seen (delete, move) mark it modified, so that what a save
// would store is not lost on closing.
#include "editor/edit_graph.h"

#include "editor/child_window.h"
#include "editor/layer_panel.h"

#include <QGridLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
} // namespace

QWidget* TfrmEditGraph::BuildLayerPanel() {
    pnlLayerList = new QWidget;
    pnlLayerList->setObjectName("pnlLayerList");
    pnlLayerList->setFixedWidth(117);
    auto* column = new QVBoxLayout(pnlLayerList);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ImageEnMView1 = new LayerThumbnails;
    column->addWidget(ImageEnMView1, 1);
    auto* buttons = new QWidget;
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    const auto button = [&](const char* name, const char* text, const char* hint, int pos, void (TfrmEditGraph::*command)()) {
        auto* b = new QToolButton;
        b->setObjectName(name);
        b->setText(U(text));
        b->setToolTip(U(hint));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grid->addWidget(b, pos / 2, pos % 2);
        connect(b, &QToolButton::clicked, this, [this, command] { Guarded([&] { (this->*command)(); }); });
        return b;
    };
    tbDelLayer = button("tbDelLayer", "删除", "删除图层", 0, &TfrmEditGraph::tbDelLayerClick);
    tbLayerMerge = button("tbLayerMerge", "合并", "合并选择图层", 1, &TfrmEditGraph::tbLayerMergeClick);
    tbLayerBringFornt = button("tbLayerBringFornt", "上移", "图层上移", 2, &TfrmEditGraph::tbLayerBringForntClick);
    tbLayerBringBack = button("tbLayerBringBack", "后移", "图层后移", 3, &TfrmEditGraph::tbLayerBringBackClick);
    column->addWidget(buttons);
    connect(ImageEnMView1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ImageEnMView1ImageSelect(ImageEnMView1->row(item)); });
    pnlLayerList->hide();
    return pnlLayerList;
}

void TfrmEditGraph::RefreshLayerList() {
    ImageEnMView1->SetLayers(doc_);
    ImageEnMView1->SelectOnly(doc_.CurrentLayer());
    pnlLayerList->setVisible(doc_.LayerCount() > 1);
}

void TfrmEditGraph::ImageEnMView1ImageSelect(int index) { doc_.SetCurrentLayer(index); }

void TfrmEditGraph::tbDelLayerClick() {
    if (!doc_.DeleteLayer(doc_.CurrentLayer())) return;
    SetModified(true);
    LayersRemoved();
}

void TfrmEditGraph::tbLayerBringForntClick() {
    if (doc_.MoveLayer(doc_.CurrentLayer(), doc_.CurrentLayer() - 1)) SetModified(true);
    RefreshLayerList();
}

void TfrmEditGraph::tbLayerBringBackClick() {
    if (doc_.MoveLayer(doc_.CurrentLayer(), doc_.CurrentLayer() + 1)) SetModified(true);
    RefreshLayerList();
}

void TfrmEditGraph::tbLayerMergeClick() {
    // The picture as seen stays as it was: the face is not marked modified.
    if (doc_.MergeLayers(ImageEnMView1->SelectedIndices())) LayersRemoved();
}

void TfrmEditGraph::LayersRemoved() {
    RefreshLayerList();
    if (doc_.LayerCount() == 1) SelectTool(ToolArrow);
}

// --- following the document ---------------------------------------------------------

void TfrmEditGraph::pictureChanged(std::optional<PixelRect>) { ScheduleThumbnails(); }

void TfrmEditGraph::pictureReplaced() {
    // A layer added (a paste) or removed elsewhere: the panel follows.
    if (ImageEnMView1->count() != doc_.LayerCount()) RefreshLayerList();
    else ScheduleThumbnails();
}

void TfrmEditGraph::currentLayerChanged() {
    // Made current elsewhere (the view, an undo): its thumbnail is marked,
    // unless it is already among the selected ones.
    const int i = doc_.CurrentLayer();
    if (i < ImageEnMView1->count() && !ImageEnMView1->item(i)->isSelected()) ImageEnMView1->SelectOnly(i);
}

void TfrmEditGraph::ScheduleThumbnails() {
    if (thumbnailsPending_ || pnlLayerList->isHidden()) return;
    thumbnailsPending_ = true;
    QTimer::singleShot(0, this, [this] {
        thumbnailsPending_ = false;
        if (ImageEnMView1->count() == doc_.LayerCount()) ImageEnMView1->UpdatePictures(doc_);
    });
}

} // namespace tav
