#include "editor/layer_panel.h"

#include "editor/bitmap_image.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace tav {

namespace {

constexpr int kPictureRole = Qt::UserRole + 1;
constexpr int kMargin = 6;       // around the box, inside the cell
constexpr int kCaption = 16;     // the caption's height below the box
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kBoxGrey(0xA0, 0xA0, 0xA0);

class LayerDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {LayerThumbnails::kBox + 2 * kMargin, LayerThumbnails::kBox + 2 * kMargin + kCaption};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        p->save();
        const QRect box(opt.rect.left() + (opt.rect.width() - LayerThumbnails::kBox) / 2, opt.rect.top() + kMargin,
                        LayerThumbnails::kBox, LayerThumbnails::kBox);
        p->fillRect(box, kBoxGrey);
        const QImage img = index.data(kPictureRole).value<QImage>();
        p->drawImage(box.left() + (box.width() - img.width()) / 2, box.top() + (box.height() - img.height()) / 2, img);
        p->setPen(Qt::black);
        p->drawRect(box.adjusted(0, 0, -1, -1));
        if (opt.state & QStyle::State_Selected) {
            p->setPen(QPen(Qt::red, 3));
            p->drawRect(box.adjusted(-2, -2, 1, 1));
        }
        p->setPen(Qt::white);
        p->setFont(opt.font);
        p->drawText(QRect(opt.rect.left(), box.bottom() + 3, opt.rect.width(), kCaption), Qt::AlignHCenter | Qt::AlignTop,
                    index.data(Qt::DisplayRole).toString());
        p->restore();
    }
};

} // namespace

QImage LayerThumbnail(const PatternDocument& doc, int i, int box) {
    const PictureLayer& layer = doc.Layer(i);
    const Bitmap* bitmap = i == 0 ? doc.BackgroundBitmap() : nullptr;
    const int w = bitmap ? bitmap->width : layer.picture.width();
    const int h = bitmap ? bitmap->height : layer.picture.height();
    if (w < 1 || h < 1 || box < 1) return {};
    const int tw = w >= h ? box : std::max(1, int(int64_t(w) * box / h));
    const int th = h >= w ? box : std::max(1, int(int64_t(h) * box / w));
    QImage img(tw, th, QImage::Format_RGB32);
    const Raster32 r = layer.picture.raster();
    for (int ty = 0; ty < th; ++ty) {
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
        auto* item = new QListWidgetItem(QString::fromUtf8("第 %1 层").arg(i));
        item->setData(kPictureRole, LayerThumbnail(doc, i, kBox));
        addItem(item);
    }
}

void LayerThumbnails::UpdatePictures(const PatternDocument& doc) {
    for (int i = 0; i < count() && i < doc.LayerCount(); ++i) item(i)->setData(kPictureRole, LayerThumbnail(doc, i, kBox));
}

void LayerThumbnails::SelectOnly(int i) {
    clearSelection();
    if (QListWidgetItem* it = item(i)) {
        setCurrentItem(it, QItemSelectionModel::ClearAndSelect);
    }
}

std::vector<int> LayerThumbnails::SelectedIndices() const {
    std::vector<int> out;
    for (const QListWidgetItem* it : selectedItems()) out.push_back(row(it));
    std::sort(out.begin(), out.end());
    return out;
}

QImage LayerThumbnails::Picture(int i) const {
    const QListWidgetItem* it = item(i);
    return it ? it->data(kPictureRole).value<QImage>() : QImage();
}

} // namespace tav
