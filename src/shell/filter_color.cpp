/*
 * Builds and runs the colour-mapping dialog: a fixed pixel layout with the picture view, the list
 * of colour entries drawn by a custom delegate, two swatches for the selected entry and a
 * scrolling strip of palette cells. SetBitmap must run before the dialog is shown: it reduces the
 * picture into the shared 8-bit bitmap, picks how the view shows it and fills entries_ through the
 * core's analysis. List clicks, double-clicks and strip cells read or edit the current row's entry
 * and repaint; 确定 maps the reduced picture in place and moves it into result_.
 */
#include "shell/filter_color.h"

#include "core/base/ui.h"
#include "core/codec/decoded_picture.h"
#include "editor/bitmap_image.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/edit_graph_palette.h"
#include "editor/pixel_view.h"
#include "editor/window_font.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace tav {

namespace {

// Width of one palette cell in the strip, which is also the distance each scroll button moves it.
constexpr int kCellSize = 48;
constexpr int kItemHeight = 30;
constexpr int kScrollButton = 24;

// Draws a list item as the colour table shows it: the mark of the selected
// item, the source swatch and, for an entry that shows its target, an arrow
// and the target swatch with its label.
class ColorConvDelegate : public QStyledItemDelegate {
public:
    ColorConvDelegate(const std::vector<TColorConv>& entries, QObject* parent)
        : QStyledItemDelegate(parent), entries_(entries) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {1, kItemHeight}; }

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
        // Each item carries its position in entries_ under Qt::UserRole; a position outside
        // entries_ paints nothing.
        const size_t i = size_t(index.data(Qt::UserRole).toInt());
        if (i >= entries_.size()) return;
        const TColorConv& e = entries_[i];
        // QRect's right and bottom are inclusive, so r and b are one past the last pixel: for a
        // 30-pixel row at top 0, b is 30.
        const int l = o.rect.left(), t = o.rect.top(), r = o.rect.right() + 1, b = o.rect.bottom() + 1;
        p->save();
        p->fillRect(o.rect, o.palette.base());
        if (o.state & QStyle::State_Selected) DrawMark(p, l, t + 7, Qt::red);
        // The source swatch runs from 20 pixels in, past the selection mark, to just short of the
        // row's midpoint: in a 200-pixel row at left 0 that is x 20 to 99, and y 2 to 27.
        const QRect source(QPoint(l + 20, t + 2), QPoint(l + (r - l) / 2 - 1, b - 3));
        Swatch(p, source, QColor(ToQRgb(e.sourceColor)));
        if (e.mapped) {
            // The green mark sits in the gap between the two swatches; the target fills the rest
            // of the row less a 6-pixel right margin.
            DrawMark(p, source.right() + 3, t + 7, QColor(0, 160, 0));
            const QRect target(QPoint(source.right() + 21, t + 2), QPoint(r - 6, b - 3));
            Swatch(p, target, QColor(ToQRgb(e.targetColor)));
            // XOR with 0x808080 flips the top bit of each channel so the label contrasts with its
            // swatch: a channel of 0x20 becomes 0xA0, and 0xE0 becomes 0x60.
            p->setPen(QColor(ToQRgb(e.targetColor ^ 0x808080)));
            p->drawText(target, Qt::AlignCenter, QString::fromStdString(TargetLabel(e.targetColor)));
        }
        p->restore();
    }

private:
    static void Swatch(QPainter* p, const QRect& r, const QColor& c) {
        p->fillRect(r, c);
        p->setPen(Qt::black);
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The two marks of the list: a triangle pointing right.
    static void DrawMark(QPainter* p, int x, int y, const QColor& c) {
        const QPoint tri[3] = {{x + 4, y + 3}, {x + 12, y + 8}, {x + 4, y + 13}};
        p->setPen(c);
        p->setBrush(c);
        p->drawPolygon(tri, 3);
    }

    // Refers to the dialog's entries_, so the delegate must not outlive the dialog; it is parented
    // to the list, which the dialog owns.
    const std::vector<TColorConv>& entries_;
};

QLabel* Label(QWidget* parent, const char* name, const char* text, QRect at) {
    auto* l = new QLabel(U(text), parent);
    l->setObjectName(name);
    l->setGeometry(at);
    return l;
}

QFrame* Shape(QWidget* parent, const char* name, QRect at) {
    auto* s = new QFrame(parent);
    s->setObjectName(name);
    s->setGeometry(at);
    s->setFrameShape(QFrame::Box);
    s->setAutoFillBackground(true);
    return s;
}

} // namespace

TfrmFilterColor::TfrmFilterColor(QWidget* parent) : QDialog(parent) {
    setObjectName("frmFilterColor");
    setWindowTitle(U("颜色处理"));
    setFixedSize(868, 633);
    SetUiFont(this, 12);

    auto* panel1 = new QFrame(this);
    panel1->setObjectName("Panel1");
    panel1->setGeometry(8, 8, 625, 481);
    ImageEnView1_ = new PixelView(panel1);
    ImageEnView1_->setObjectName("ImageEnView1");
    ImageEnView1_->setDocument(&shown_);
    ImageEnView1_->setGeometry(0, 0, 625, 481);

    Label(this, "Label1", "颜色表", {659, 8, 80, 16});
    Label5_ = Label(this, "Label5", "0", {780, 8, 80, 16});
    Label5_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ListBox1_ = new QListWidget(this);
    ListBox1_->setObjectName("ListBox1");
    ListBox1_->setGeometry(659, 28, 201, 418);
    ListBox1_->setUniformItemSizes(true);
    ListBox1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1_->setItemDelegate(new ColorConvDelegate(entries_, ListBox1_));
    ConnectCommand(ListBox1_, &QListWidget::currentRowChanged, this, &TfrmFilterColor::ListBox1Click);
    ConnectCommand(ListBox1_, &QListWidget::itemDoubleClicked, this, &TfrmFilterColor::ListBox1DblClick);

    Label(this, "Label3", "当前颜色", {659, 454, 56, 16});
    Shape1_ = Shape(this, "Shape1", {719, 452, 33, 20});
    lbRGB1_ = Label(this, "lbRGB1", "", {757, 454, 103, 16});
    Label(this, "Label4", "替换为", {659, 478, 56, 16});
    Shape2_ = Shape(this, "Shape2", {719, 476, 33, 20});
    lbRGB2_ = Label(this, "lbRGB2", "", {757, 478, 103, 16});

    BuildStrip()->setGeometry(10, 504, 848, 50);

    BitBtn3_ = new QPushButton(U("分析(&A)"), this);
    BitBtn3_->setObjectName("BitBtn3");
    BitBtn3_->setGeometry(10, 592, 90, 30);
    // Hidden but still connected; SetBitmap runs the same analysis directly.
    BitBtn3_->hide();
    ConnectCommand(BitBtn3_, &QPushButton::clicked, this, &TfrmFilterColor::AnalyzeColors);
    btOk_ = new QPushButton(U("确定(&V)"), this);
    btOk_->setObjectName("btOk");
    btOk_->setGeometry(668, 592, 90, 30);
    btOk_->setDefault(true);
    ConnectCommand(btOk_, &QPushButton::clicked, this, &TfrmFilterColor::btOkClick);
    btCancel_ = new QPushButton(U("取消(&C)"), this);
    btCancel_->setObjectName("btCancel");
    btCancel_->setGeometry(768, 592, 90, 30);
    connect(btCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TfrmFilterColor::BuildStrip() {
    // A page scroller: the strip between two buttons that move it sideways.
    auto* scroller = new QWidget(this);
    scroller->setObjectName("psColorPal");
    auto* panel2 = new QScrollArea(scroller);
    panel2->setObjectName("Panel2");
    panel2->setFrameShape(QFrame::NoFrame);
    panel2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip's visible width leaves room for a 24-pixel button at each end: 848 less 48 is 800.
    panel2->setGeometry(kScrollButton, 0, 848 - 2 * kScrollButton, 50);
    mbColorPalette1_ = new PaletteStrip(nullptr, kCellSize, false);
    panel2->setWidget(mbColorPalette1_);
    ConnectCommand(mbColorPalette1_, &PaletteStrip::cellClicked, this, &TfrmFilterColor::mbColorPalette1SelColorChange);
    QScrollBar* bar = panel2->horizontalScrollBar();
    for (const bool right : {false, true}) {
        auto* b = new QToolButton(scroller);
        b->setObjectName(right ? "psColorPalRight" : "psColorPalLeft");
        b->setArrowType(right ? Qt::RightArrow : Qt::LeftArrow);
        // Held down, a button repeats; each click shifts the hidden scroll bar by one cell width,
        // and the scroll bar keeps the value within its range.
        b->setAutoRepeat(true);
        b->setGeometry(right ? 848 - kScrollButton : 0, 0, kScrollButton, 50);
        connect(b, &QToolButton::clicked, bar, [bar, right] { bar->setValue(bar->value() + (right ? kCellSize : -kCellSize)); });
    }
    return scroller;
}

void TfrmFilterColor::SetBitmap(const QImage& picture) {
    ProgressGuard progress("正在分析颜色...");
    // Widened to 64 bits so the pixel count cannot overflow int; only pictures at or above the
    // threshold show progress steps.
    const bool large = int64_t(picture.width()) * picture.height() >= kProgressPixels;
    if (large) progress(0, 2);
    {
        const BusyGuard busy;
        *picture_ = PictureTo8Bit(picture);
    }
    ShowPicture(picture);
    if (large) progress(1, 2);
    AnalyzeColors();
    if (large) progress(2, 2);
    ListBox1Click();
}

void TfrmFilterColor::ShowPicture(const QImage& picture) {
    if (MappingStepOf(FormOf(picture.format()), false) != MappingStep::AsItIs) {
        shown_.SetPicture(ImagePicture(picture));
    } else if (picture.format() != QImage::Format_RGB32) {
        // The reduced picture holds the indices and greys exactly.
        shown_.SetBitmap(picture_);
    } else if (picture.bytesPerLine() == qsizetype(picture.width()) * 4) {
        // The dialog never writes into the picture it shows.
        auto keep = std::make_shared<const QImage>(picture);
        // The copy in keep shares the QImage's pixels rather than duplicating them, and constBits
        // does not detach; keep is passed along with the pointer as the owner of those pixels, and
        // const_cast only fits the borrow signature.
        auto* bits = reinterpret_cast<uint32_t*>(const_cast<uchar*>(keep->constBits()));
        shown_.SetPicture(Picture32::borrow(bits, picture.width(), picture.height(), keep));
    } else {
        // Rows with padding, for example 48 bytes per line at a width of 10, cannot be taken as
        // one packed block and go through ImagePicture.
        shown_.SetPicture(ImagePicture(picture));
    }
    ImageEnView1_->setGridVisible(true);
    ImageEnView1_->fit();
}

void TfrmFilterColor::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Fits again once shown, as the view's size when SetBitmap ran may not be its final one.
    ImageEnView1_->fit();
}

void TfrmFilterColor::AnalyzeColors() {
    // The list is cleared before entries_ so no item's stored position points past the vector
    // while it is replaced.
    ListBox1_->clear();
    entries_.clear();
    const BusyGuard busy;
    entries_ = tav::AnalyzeColors(*picture_, wholePalette_);
    for (size_t i = 0; i < entries_.size(); ++i) {
        // The item text is the source colour index; the delegate paints the row from the entry at
        // the stored position.
        auto* item = new QListWidgetItem(QString::number(entries_[i].sourceIndex), ListBox1_);
        item->setData(Qt::UserRole, int(i));
    }
    // Selecting row 0 makes the first entry current; an empty list leaves no current row and the
    // count reads 0.
    if (ListBox1_->count() > 0) ListBox1_->setCurrentRow(0);
    Label5_->setText(QString::number(ListBox1_->count()));
}

void TfrmFilterColor::ShowSwatch(QFrame* shape, QLabel* text, QColor colour) {
    QPalette pal = shape->palette();
    pal.setColor(QPalette::Window, colour);
    shape->setPalette(pal);
    text->setText(QString("RGB(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}

void TfrmFilterColor::ListBox1Click() {
    const int row = ListBox1_->currentRow();
    if (row < 0 || size_t(row) >= entries_.size()) return;
    const TColorConv& e = entries_[size_t(row)];
    ShowSwatch(Shape1_, lbRGB1_, QColor(ToQRgb(e.sourceColor)));
    // An entry with no target shows the base colour, so its swatch looks empty, though the label
    // still reads that colour's RGB.
    ShowSwatch(Shape2_, lbRGB2_, e.mapped ? QColor(ToQRgb(e.targetColor)) : palette().color(QPalette::Base));
}

void TfrmFilterColor::ListBox1DblClick() {
    const int row = ListBox1_->currentRow();
    if (row < 0 || size_t(row) >= entries_.size()) return;
    HideTarget(entries_[size_t(row)]);
    // The viewport is repainted by hand because the delegate draws from entries_, which the list
    // does not watch.
    ListBox1_->viewport()->update();
    ListBox1Click();
}

void TfrmFilterColor::mbColorPalette1SelColorChange(int cell) {
    const int row = ListBox1_->currentRow();
    if (row < 0 || size_t(row) >= entries_.size()) return;
    // The strip's QColor is turned back into the core's colour layout before it becomes the
    // target.
    ChooseTarget(entries_[size_t(row)], ToTColor(mbColorPalette1_->color(cell)));
    ListBox1_->viewport()->update();
    ListBox1Click();
}

void TfrmFilterColor::btOkClick() {
    {
        const BusyGuard busy;
        // The view lets go of the reduced picture before it is mapped.
        shown_.SetPicture(Picture32());
        ApplyColorMap(*picture_, entries_);
        result_ = std::move(*picture_);
    }
    accept();
}

bool ShowFilterColor(const QImage& picture, bool wholePalette, Bitmap& result, QWidget* parent) {
    if (picture.isNull()) return false;
    TfrmFilterColor dlg(parent);
    // Set before SetBitmap because the analysis inside SetBitmap reads it.
    dlg.SetWholePalette(wholePalette);
    dlg.SetBitmap(picture);
    if (dlg.exec() != QDialog::Accepted) return false;
    result = std::move(dlg.Result());
    return true;
}

} // namespace tav
