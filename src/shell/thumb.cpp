#include "shell/thumb.h"
#include "editor/child_window.h"

#include "core/base/ui.h"
#include "core/codec/jpeg.h"
#include "core/library/tdm.h"
#include "core/platform/paths.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/window_font.h"
#include "shell/save_picture.h"
#include "shell/thumb_frame.h"
#include "shell/thumb_model.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace tav {

namespace {

// The layout of one thumbnail: a frame around the box, a shadow, the name
// below.
constexpr int kFramePad = 5;
constexpr int kFrameSide = TfrmThumb::kThumbBox + 2 * kFramePad;
constexpr int kShadow = 3;
constexpr int kMargin = 6;
constexpr int kNameHeight = 18;
constexpr int kCellWidth = kFrameSide + 2 * kMargin + kShadow;
constexpr int kCellHeight = kFrameSide + 2 * kMargin + kShadow + kNameHeight;
constexpr int kSpacing = 4;
// The thumbnails the window takes from the fill between two events.
constexpr size_t kTakeBatch = 64;

const QColor kFrameColor(255, 255, 255);
const QColor kSelectedFrameColor(0, 255, 0);

// The thumbnail as the view draws it: 8 bits a pixel, all thumbnails
// sharing one colour table.
QImage ThumbImage(const Bitmap& b) {
    static const QList<QRgb> table = ColorTableOf(PaletteColors);
    QImage img(b.width, b.height, QImage::Format_Indexed8);
    img.setColorTable(table);
    for (int y = 0; y < b.height; ++y) std::memcpy(img.scanLine(y), b.row(y), size_t(b.width));
    return img;
}

// The picture of a card whose front face cannot be read: the empty box,
// crossed out in red.
QImage NoFaceImage() {
    QImage img(TfrmThumb::kThumbBox, TfrmThumb::kThumbBox, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(QColor(255, 0, 0), 3));
    p.drawLine(0, 0, img.width() - 1, img.height() - 1);
    p.drawLine(img.width() - 1, 0, 0, img.height() - 1);
    return img;
}

// Paints a thumbnail: the tinted frame with its shadow, the picture centred
// in the box with a thin border, the size text on it and the name below,
// both without background.
class ThumbDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kCellWidth, kCellHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        p->save();
        const QRect frame(opt.rect.left() + kMargin, opt.rect.top() + kMargin, kFrameSide, kFrameSide);
        p->fillRect(frame.translated(kShadow, kShadow), QColor(0, 0, 0, 80));
        p->fillRect(frame, (opt.state & QStyle::State_Selected) ? kSelectedFrameColor : kFrameColor);
        const QRect box = frame.adjusted(kFramePad, kFramePad, -kFramePad, -kFramePad);
        const QImage img = index.data(ThumbModel::PictureRole).value<QImage>();
        const QRect picture(box.left() + (box.width() - img.width()) / 2, box.top() + (box.height() - img.height()) / 2,
                            img.width(), img.height());
        p->drawImage(picture.topLeft(), img);
        p->setPen(QColor(128, 128, 128));
        p->drawRect(picture.adjusted(-1, -1, 0, 0));
        p->setFont(opt.font);
        p->setPen(Qt::black);
        p->drawText(box.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data(ThumbModel::InfoRole).toString());
        const QRect nameRect(opt.rect.left(), frame.bottom() + kShadow + 3, opt.rect.width(), kNameHeight);
        const QString name = opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                         nameRect.width());
        p->drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop, name);
        p->restore();
    }
};

// The wallpaper behind the thumbnails: the picture "HOME_BK" tiled, or grey
// with a diagonal cross when it cannot be loaded.
QBrush Wallpaper() {
    try {
        return QBrush(QPixmap::fromImage(BitmapToImage(LoadJpegResource(ResourceDir(), "HOME_BK"))));
    } catch (const std::exception& e) {
        LogLine(std::string("图形列表: 无法加载背景图片: ") + e.what());
        return QBrush(QColor(128, 128, 128), Qt::DiagCrossPattern);
    }
}

} // namespace

TfrmThumb::TfrmThumb(ThumbFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setObjectName("frmThumb");
    setWindowTitle(U("图形列表"));
    SetUiFont(this, 12);

    ImageEnMView1_ = new QListView(this);
    ImageEnMView1_->setObjectName("ImageEnMView1");
    model_ = new ThumbModel(this);
    ImageEnMView1_->setModel(model_);
    ImageEnMView1_->setViewMode(QListView::IconMode);
    ImageEnMView1_->setFlow(QListView::LeftToRight);
    ImageEnMView1_->setWrapping(true);
    ImageEnMView1_->setResizeMode(QListView::Adjust);
    ImageEnMView1_->setMovement(QListView::Static);
    ImageEnMView1_->setUniformItemSizes(true);
    ImageEnMView1_->setSpacing(kSpacing);
    ImageEnMView1_->setSelectionMode(QAbstractItemView::SingleSelection);
    ImageEnMView1_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ImageEnMView1_->setItemDelegate(new ThumbDelegate(ImageEnMView1_));
    QPalette pal = ImageEnMView1_->palette();
    pal.setBrush(QPalette::Base, Wallpaper());
    ImageEnMView1_->setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ImageEnMView1_);
    ConnectCommand(ImageEnMView1_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (IsBusy()) chosenDuringFill_ = true;
        const QModelIndexList selected = ImageEnMView1_->selectionModel()->selectedIndexes();
        if (!selected.isEmpty()) ImageEnMView1ImageSelect(selected.first().row());
    });
    ConnectCommand(ImageEnMView1_, &QListView::doubleClicked, this, &TfrmThumb::ImageEnMView1DblClick);

    AdvPopupMenu1_ = new QMenu(this);
    AdvPopupMenu1_->setObjectName("AdvPopupMenu1");
    const auto item = [this](const char* name, const char* caption, void (TfrmThumb::*handler)()) {
        QAction* a = AdvPopupMenu1_->addAction(U(caption));
        a->setObjectName(name);
        ConnectCommand(a, &QAction::triggered, this, handler);
        return a;
    };
    N1_ = item("N1", "编辑图形", &TfrmThumb::ImageEnMView1DblClick);
    N2_ = item("N2", "导出分解图", &TfrmThumb::N2Click);
    N5_ = item("N5", "导出图片", &TfrmThumb::N5Click);
    AdvPopupMenu1_->addSeparator();
    N3_ = item("N3", "删除图形", &TfrmThumb::N3Click);
    AdvPopupMenu1_->addSeparator();
    N6_ = item("N6", "刷新列表", &TfrmThumb::N6Click);
    ImageEnMView1_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ImageEnMView1_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        UpdateMenu();
        AdvPopupMenu1_->popup(ImageEnMView1_->viewport()->mapToGlobal(pos));
    });

    // The fill follows the scroll: the patterns in view are decoded first.
    connect(ImageEnMView1_->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfrmThumb::FollowView);
}

void TfrmThumb::closeEvent(QCloseEvent* e) {
    // Nothing of the fill runs once the window is closing.
    fill_.reset();
    QWidget::closeEvent(e);
}

void TfrmThumb::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FollowView();
}

// ---- Filling --------------------------------------------------------------------------

void TfrmThumb::RefreshList() {
    if (!DM.IsProjectOpen()) return;
    // One fill at a time: a refresh during a fill drops the fill in
    // progress and starts over with the library as it is now.
    fill_.reset();
    model_->SetPatterns({});
    chosenDuringFill_ = false;
    fill_ = std::make_unique<ThumbFill>(DM, kThumbBox);
    // Every pattern is listed at once, without its picture yet; the rows
    // are laid out now, once: the thumbnails that follow only fill in their
    // pictures.
    model_->SetPatterns(fill_->patterns());
    ImageEnMView1_->doItemsLayout();
    if (fill_->done()) {
        EndFill();
        return;
    }
    // The list starts at its top, where the fill starts too.
    // Each thumbnail made on the pool asks, once until it is taken, for a
    // step on the window's thread. The decoders end before the window goes
    // (the fill waits for them); a step asked for by a fill dropped since
    // does nothing.
    ThumbFill* fill = fill_.get();
    try {
        fill->Start([this, fill] {
            QMetaObject::invokeMethod(this, [this, fill] {
                if (fill_.get() == fill) FillStep();
            }, Qt::QueuedConnection);
        });
    } catch (...) {
        // The fill ends with the patterns listed, without pictures.
        fill_.reset();
        throw;
    }
}

void TfrmThumb::FollowView() {
    if (!fill_ || Count() == 0) return;
    // The cells are of one size, laid out row by row: the first cell in
    // view follows from the first cell's place and the row's length.
    const auto cell = [this](int row) { return ImageEnMView1_->visualRect(model_->index(row)); };
    const QRect first = cell(0);
    int across = 1;
    while (across < Count() && cell(across).top() == first.top()) ++across;
    const int rowStep = across < Count() ? cell(across).top() - first.top() : 0;
    // The rows scrolled out of view above: those ending above its top.
    const int row = rowStep > 0 && first.bottom() < 0 ? (-first.bottom() + rowStep - 1) / rowStep : 0;
    // The list's rows are the fill's patterns in the fill's order.
    fill_->SetVisible(size_t(std::min(Count() - 1, row * across)));
}

void TfrmThumb::FillStep() {
    if (!fill_) return;
    std::vector<size_t> leftOut;
    std::vector<ThumbEntry> made;
    try {
        made = fill_->Take(kTakeBatch, &leftOut);
    } catch (const std::exception& e) {
        // The fill ends with what it listed so far.
        fill_.reset();
        ShowCoreError(e);
        return;
    }
    for (ThumbEntry& e : made) ShowThumbnail(e);
    // A pattern whose front face gave no thumbnail keeps its card, name and
    // size, with an empty picture crossed out (the log says why).
    for (size_t i : leftOut) model_->SetUnreadable(int(i), NoFaceImage());
    if (fill_->done()) {
        EndFill();
        return;
    }
    // A full batch may leave more waiting: they follow after the events
    // that came meanwhile.
    if (made.size() == kTakeBatch)
        QMetaObject::invokeMethod(this, &TfrmThumb::FillStep, Qt::QueuedConnection);
}

void TfrmThumb::ShowThumbnail(ThumbEntry& entry) {
    model_->SetPicture(int(entry.index), ThumbImage(entry.picture));
}

void TfrmThumb::EndFill() {
    const bool complete = !fill_->interrupted();
    fill_.reset();
    // A fill cut short by a closed library selects nothing of it; nor does
    // a fill during which the designer chose a card or a node of the tree.
    // The first card is chosen where the view stands: the designer may
    // have scrolled meanwhile.
    if (!complete || Count() == 0 || chosenDuringFill_) return;
    const bool scroll = ImageEnMView1_->hasAutoScroll();
    ImageEnMView1_->setAutoScroll(false);
    ImageEnMView1_->setCurrentIndex(model_->index(0));
    ImageEnMView1_->setAutoScroll(scroll);
}

// ---- Thumbnails and commands ---------------------------------------------------------------

int TfrmThumb::Count() const { return model_->rowCount(); }

int TfrmThumb::Tag(int index) const { return model_->Tag(index); }

int TfrmThumb::SelectedTag() const {
    const QModelIndexList selected = ImageEnMView1_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : Tag(selected.first().row());
}

void TfrmThumb::UpdateMenu() {
    const bool selected = SelectedTag() != -1;
    for (QAction* a : {N1_, N2_, N3_}) a->setEnabled(selected && !IsBusy());
    N5_->setEnabled(selected);
}

void TfrmThumb::ImageEnMView1ImageSelect(int index) {
    currentId_ = Tag(index);
    if (followingTree_) return;
    frame_.SelectPictureNode(currentId_);
}

void TfrmThumb::FollowTree(int pictureId) {
    if (IsBusy()) chosenDuringFill_ = true;
    const QModelIndex found = pictureId == -1 ? QModelIndex() : model_->index(model_->RowOf(pictureId));
    if (found.isValid() && ImageEnMView1_->selectionModel()->isSelected(found)) return;
    followingTree_ = true;
    if (found.isValid()) {
        ImageEnMView1_->setCurrentIndex(found);
        ImageEnMView1_->scrollTo(found);
    } else {
        ImageEnMView1_->clearSelection();
    }
    followingTree_ = false;
}

void TfrmThumb::ImageEnMView1DblClick() {
    if (IsBusy()) return;
    currentId_ = SelectedTag();
    if (currentId_ == -1) return;
    frame_.SelectPictureNode(currentId_);
    frame_.OpenPattern(currentId_, 0);
}

void TfrmThumb::N2Click() {
    if (IsBusy()) return;
    currentId_ = SelectedTag();
    if (currentId_ == -1) return;
    frame_.OpenExportDoc(currentId_);
}

void TfrmThumb::N5Click() {
    currentId_ = SelectedTag();
    if (currentId_ == -1) return;
    // The dialog belongs to the main window: this window may be closed
    // while it is shown.
    SaveFaceAsPicture(window(), currentId_, 0);
}

void TfrmThumb::N3Click() {
    if (IsBusy()) return;
    currentId_ = SelectedTag();
    if (currentId_ == -1) return;
    // The question and an editor's own question let events through: the
    // window may be closed meanwhile.
    QPointer<TfrmThumb> self(this);
    ThumbFrame& frame = frame_;
    if (!frame.DeletePattern(currentId_)) return;
    if (self) RefreshList();
    frame.RefreshTree();
}

void TfrmThumb::N6Click() { RefreshList(); }

// ---- Opening ------------------------------------------------------------------------------

TfrmThumb* OpenThumbList(ThumbFrame& frame) {
    return OpenMdiChild(frame, new TfrmThumb(frame), [](TfrmThumb* w) {
        w->RefreshList();
        return true;
    });
}

} // namespace tav
