/*
 * Draws and drives the layer panel. LayerThumbnail samples each layer into a small image;
 * LayerThumbnails keeps those images in its items, and LayerDelegate paints them in a fixed-size
 * cell. LayerPanel runs its four buttons and thumbnail clicks through run_, and follows the
 * document as an observer: it rebuilds the list when the number of layers differs and redraws the
 * pictures otherwise. It batches redraws into a single zero-delay timer.
 */
#include "editor/layer_panel.h"

#include "editor/bitmap_image.h"
#include "editor/display_text.h"

#include <QGridLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tav {

namespace {

constexpr int kMargin = 6;       // around the box, inside the cell
constexpr int kCaption = 16;     // the caption's height below the box
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kBoxGrey(0xA0, 0xA0, 0xA0);

class LayerDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every cell has the same size: 80 + 2·6 = 92 wide and 80 + 12 + 16 = 108 high. This matches
    // setUniformItemSizes in the list.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {LayerThumbnails::kBox + 2 * kMargin, LayerThumbnails::kBox + 2 * kMargin + kCaption};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        p->save();
        // The box is centred horizontally in the cell and sits kMargin below its top.
        const QRect box(opt.rect.left() + (opt.rect.width() - LayerThumbnails::kBox) / 2, opt.rect.top() + kMargin,
                        LayerThumbnails::kBox, LayerThumbnails::kBox);
        p->fillRect(box, kBoxGrey);
        const QImage img = index.data(LayerThumbnails::kPictureRole).value<QImage>();
        // The thumbnail is at most kBox on each side, so centring it keeps it inside the box. A
        // null image (an empty layer) draws nothing over the grey.
        p->drawImage(box.left() + (box.width() - img.width()) / 2, box.top() + (box.height() - img.height()) / 2, img);
        p->setPen(Qt::black);
        p->drawRect(box.adjusted(0, 0, -1, -1));
        if (opt.state & QStyle::State_Selected) {
            p->setPen(QPen(Qt::red, 3));
            // The red frame lies just outside the black border, so the border stays visible under
            // the selection mark.
            p->drawRect(box.adjusted(-2, -2, 1, 1));
        }
        p->setPen(Qt::white);
        p->setFont(opt.font);
        // The caption starts 3 pixels below the box's bottom edge, in the kCaption strip the size
        // hint reserves.
        p->drawText(QRect(opt.rect.left(), box.bottom() + 3, opt.rect.width(), kCaption), Qt::AlignHCenter | Qt::AlignTop,
                    index.data(Qt::DisplayRole).toString());
        p->restore();
    }
};

} // namespace

QImage LayerThumbnail(const PatternDocument& doc, int i, int box) {
    const PictureLayer& layer = doc.Layer(i);
    // Only layer 0 can be read from the background bitmap; its size then comes from the bitmap,
    // not from the layer's picture.
    const Bitmap* bitmap = i == 0 ? doc.BackgroundBitmap() : nullptr;
    const int w = bitmap ? bitmap->width : layer.picture.width();
    const int h = bitmap ? bitmap->height : layer.picture.height();
    // Zero-sized layers or boxes give a null image rather than dividing by zero below.
    if (w < 1 || h < 1 || box < 1) return {};
    // The longer side fills the box and the shorter is scaled to keep proportions. For example,
    // w=200, h=100, box=80 gives tw=80 and th=100·80/200=40; never less than 1.
    const int tw = w >= h ? box : std::max(1, int(int64_t(w) * box / h));
    const int th = h >= w ? box : std::max(1, int(int64_t(h) * box / w));
    QImage img(tw, th, QImage::Format_RGB32);
    const Raster32 r = layer.picture.raster();
    for (int ty = 0; ty < th; ++ty) {
        // Samples the centre of each thumbnail row: y = (2·ty+1)·h/(2·th). With h=100 and th=40,
        // ty=0 gives 1 and ty=39 gives 98. 64-bit products avoid overflow on large layers.
        const int y = int((int64_t(ty) * 2 + 1) * h / (2 * th));
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(ty));
        for (int tx = 0; tx < tw; ++tx) {
            const int x = int((int64_t(tx) * 2 + 1) * w / (2 * tw));
            if (bitmap) out[tx] = ToQRgb(bitmap->pixel(x, y));
            else out[tx] = layer.covers(x, y) ? r.at(x, y) : kBoxGrey.rgb();
        }
    }
    return img;
}

LayerThumbnails::LayerThumbnails(QWidget* parent) : QListWidget(parent) {
    setObjectName("ImageEnMView1");
    setViewMode(QListView::IconMode);
    // A single unwrapped column, one cell per row, in which cells cannot be dragged.
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new LayerDelegate(this));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, kGrey);
    setPalette(pal);
}

void LayerThumbnails::SetLayers(const PatternDocument& doc) {
    clear();
    for (int i = 0; i < doc.LayerCount(); ++i) {
        // Captions count from 0, so the background is "第 0 层".
        auto* item = new QListWidgetItem(U("第 %1 层").arg(i));
        item->setData(kPictureRole, LayerThumbnail(doc, i, kBox));
        addItem(item);
    }
}

void LayerThumbnails::UpdatePictures(const PatternDocument& doc) {
    // Stops at the smaller count, so a list and document that disagree never index past either.
    for (int i = 0; i < count() && i < doc.LayerCount(); ++i) item(i)->setData(kPictureRole, LayerThumbnail(doc, i, kBox));
}

void LayerThumbnails::SelectOnly(int i) {
    clearSelection();
    // item returns null for an index outside the list, which leaves nothing selected.
    if (QListWidgetItem* it = item(i)) {
        setCurrentItem(it, QItemSelectionModel::ClearAndSelect);
    }
}

std::vector<int> LayerThumbnails::SelectedIndices() const {
    std::vector<int> out;
    // selectedItems comes in selection order; sorting gives the merge ascending layer indices.
    for (const QListWidgetItem* it : selectedItems()) out.push_back(row(it));
    std::sort(out.begin(), out.end());
    return out;
}

// --- the panel ------------------------------------------------------------------------

LayerPanel::LayerPanel(PatternDocument& doc, CommandRunner run, QWidget* parent)
    : QWidget(parent), doc_(doc), run_(std::move(run)) {
    setObjectName("pnlLayerList");
    setFixedWidth(117);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ImageEnMView1_ = new LayerThumbnails;
    column->addWidget(ImageEnMView1_, 1);
    auto* buttons = new QWidget;
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    const auto button = [&](const char* name, const char* text, const char* hint, int pos, void (LayerPanel::*command)()) {
        auto* b = new QToolButton;
        b->setObjectName(name);
        b->setText(U(text));
        b->setToolTip(U(hint));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Places the buttons two per row: pos 0 and 1 go on the first row, 2 and 3 on the second.
        grid->addWidget(b, pos / 2, pos % 2);
        // Each command runs inside run_, the editor's command entry, rather than being called
        // directly.
        connect(b, &QToolButton::clicked, this, [this, command] { run_([&] { (this->*command)(); }); });
    };
    button("tbDelLayer", "删除", "删除图层", 0, &LayerPanel::tbDelLayerClick);
    button("tbLayerMerge", "合并", "合并选择图层", 1, &LayerPanel::tbLayerMergeClick);
    button("tbLayerBringFornt", "上移", "图层上移", 2, &LayerPanel::tbLayerBringForntClick);
    button("tbLayerBringBack", "后移", "图层后移", 3, &LayerPanel::tbLayerBringBackClick);
    column->addWidget(buttons);
    // A click on a thumbnail makes that layer the current one.
    connect(ImageEnMView1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The item's row is its layer index, because cells are added in layer order.
        run_([&] { doc_.SetCurrentLayer(ImageEnMView1_->row(item)); });
    });
    // Starts hidden; RefreshLayerList decides visibility once the document reports its layers.
    hide();
    observe(&doc_);
}

void LayerPanel::RefreshLayerList() {
    ImageEnMView1_->SetLayers(doc_);
    ImageEnMView1_->SelectOnly(doc_.CurrentLayer());
    // Shown only when there is more than one layer, so a single-layer picture has no panel.
    setVisible(doc_.LayerCount() > 1);
}

// The panel follows what the document reports of these commands
// (pictureReplaced, currentLayerChanged).
void LayerPanel::tbDelLayerClick() {
    // The signal goes out only when DeleteLayer reports success.
    if (doc_.DeleteLayer(doc_.CurrentLayer())) emit layersMerged();
}

// Moving to index − 1 and + 1; DeleteLayer and MoveLayer decide what happens at the ends and to
// the background.
void LayerPanel::tbLayerBringForntClick() { doc_.MoveLayer(doc_.CurrentLayer(), doc_.CurrentLayer() - 1); }

void LayerPanel::tbLayerBringBackClick() { doc_.MoveLayer(doc_.CurrentLayer(), doc_.CurrentLayer() + 1); }

void LayerPanel::tbLayerMergeClick() {
    // Merges the selected rows as they are; the list may hold several selected cells, or none.
    if (doc_.MergeLayers(ImageEnMView1_->SelectedIndices())) emit layersMerged();
}

// --- following the document ---------------------------------------------------------

void LayerPanel::pictureChanged(std::optional<PixelRect>) { ScheduleThumbnails(); }

// A different count means the cells no longer match the layers, so they are rebuilt instead of
// redrawn.
void LayerPanel::pictureReplaced() {
    // A layer added (a paste) or removed elsewhere: the panel follows.
    if (ImageEnMView1_->count() != doc_.LayerCount()) RefreshLayerList();
    else ScheduleThumbnails();
}

void LayerPanel::currentLayerChanged() {
    // Made current elsewhere (the view, an undo): its thumbnail is marked,
    // unless it is already among the selected ones.
    const int i = doc_.CurrentLayer();
    // The bounds check covers a current layer reported before the list has been rebuilt.
    if (i < ImageEnMView1_->count() && !ImageEnMView1_->item(i)->isSelected()) ImageEnMView1_->SelectOnly(i);
}

void LayerPanel::ScheduleThumbnails() {
    // Many changes in one event lead to a single redraw. A hidden panel skips it, and a later
    // RefreshLayerList rebuilds the pictures anyway.
    if (thumbnailsPending_ || isHidden()) return;
    thumbnailsPending_ = true;
    QTimer::singleShot(0, this, [this] {
        thumbnailsPending_ = false;
        // The count is checked again because the list may have been rebuilt, or the layers
        // changed, before the timer fires.
        if (ImageEnMView1_->count() == doc_.LayerCount()) ImageEnMView1_->UpdatePictures(doc_);
    });
}

} // namespace tav
