/*
 * Builds the feeder assignment window: one grid row per feeder, holding its number, a type radio
 * cell and the finger columns. The finger columns form kAssignGroups groups of kAssignFingers
 * columns each; a colour index is chosen there from a drop-down and painted in its colour.
 * OpenFeederAssign fetches the front face first. LoadData then collects the face's used colours
 * and the stored feeder records before InitGrid builds the grid, because the finger delegate
 * paints from that colour list. 保存 hands feederList_ to DM.SaveFeederDef, and 取消 closes the
 * window.
 */
#include "output/feeder_assign.h"

#include "core/machine/feeder_assign.h"
#include "core/pattern/bitmap_helpers.h"
#include "editor/bitmap_image.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/editor_frame.h"
#include "editor/window_font.h"
#include "output/grid_cells.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tav {

namespace {

// Column 0 holds the feeder number, column 1 the type, and the finger columns start at 2.
constexpr int kTypeColumn = 1, kFirstFinger = 2;
constexpr int kFingerColumnCount = kAssignGroups * kAssignFingers;

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

// The background of a feeder's type cell: button face, olive or grey.
QColor TypeColor(int type) {
    switch (type) {
    case 1: return QColor(0x80, 0x80, 0x00);
    case 2: return QColor(0x80, 0x80, 0x80);
    default: return ButtonFace();
    }
}

// The finger cells: a drop-down list of the colour indexes to edit them,
// and each chosen index drawn as its colour with the index on it.
class FingerCellDelegate : public QStyledItemDelegate {
public:
    FingerCellDelegate(const std::vector<std::string>& colors, QObject* parent)
        : QStyledItemDelegate(parent), colors_(colors) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        // The empty first item lets a cell be cleared; the indexes follow from 0 to
        // kAssignColorItems - 1.
        box->addItem(QString());
        for (int n = 0; n < kAssignColorItems; ++n) box->addItem(QString::number(n));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // findText gives -1 for a text that is not in the list, and max turns that into the empty
        // item.
        box->setCurrentIndex(std::max(0, box->findText(index.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The item's text is stored, so the empty choice leaves an empty cell, which paint draws
        // the default way.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data().toString();
        bool isNumber = false;
        const int n = text.toInt(&isNumber);
        if (text.isEmpty() || !isNumber) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const QRect r = option.rect.adjusted(2, 2, -2, -2);
        // The inset leaves a 2-pixel margin. The index is looked up in the window's used-colour
        // list at paint time.
        const QColor fill = QColor::fromRgb(ToQRgb(GetIndexColor(colors_, n)));
        p->save();
        p->setPen(Qt::black);
        p->setBrush(fill);
        p->drawRect(r);
        // The text takes the inverse of the fill in each channel: olive 0x808000 gives 0x7F7FFF.
        p->setPen(QColor::fromRgb(fill.rgb() ^ 0xFFFFFF));
        p->drawText(r, Qt::AlignCenter, text);
        p->restore();
    }

private:
    // Refers to the window's colorList_, so painting uses whatever LoadData last collected.
    const std::vector<std::string>& colors_;
};

} // namespace

TfrmFeederAssign::TfrmFeederAssign(QWidget* parent) : QWidget(parent) {
    setObjectName("frmFeederAssign");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(U("喂纱器分配"));
    setFont(UiFont(11));
    resize(734, 530);
    grCtrGrid_ = new QTableWidget;
    grCtrGrid_->setObjectName("grCtrGrid");
    QFont header = UiFont(11);
    header.setBold(true);
    grCtrGrid_->horizontalHeader()->setFont(header);
    grCtrGrid_->verticalHeader()->setVisible(false);

    auto* panel = new QWidget;
    panel->setObjectName("Panel1");
    panel->setFixedHeight(42);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xAF, 0xD2, 0xFF));
    panel->setPalette(pal);
    const auto spin = [](const char* name, int value, int width) {
        auto* s = new QSpinBox;
        s->setObjectName(name);
        s->setRange(0, 9999);
        s->setValue(value);
        s->setFixedWidth(width);
        return s;
    };
    AdvSpinEdit1_ = spin("AdvSpinEdit1", 48, 59);
    AdvSpinEdit2_ = spin("AdvSpinEdit2", 6, 41);
    BitBtn1_ = new QPushButton(U("保存(&S)"));
    BitBtn1_->setObjectName("BitBtn1");
    BitBtn2_ = new QPushButton(U("取消(&C)"));
    BitBtn2_->setObjectName("BitBtn2");
    auto* row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(U("总路数:")));
    row->addWidget(AdvSpinEdit1_);
    row->addWidget(new QLabel(U("手指指数:")));
    row->addWidget(AdvSpinEdit2_);
    row->addWidget(BitBtn1_);
    row->addWidget(BitBtn2_);
    row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grCtrGrid_, 1);
    layout->addWidget(panel);
    ConnectCommand(BitBtn1_, &QPushButton::clicked, this, &TfrmFeederAssign::BitBtn1Click);
    // 取消 closes the window without storing anything.
    ConnectCommand(BitBtn2_, &QPushButton::clicked, this, [this] { CloseMdiChild(this); });
}

bool TfrmFeederAssign::LoadData(int pictureId, Bitmap face) {
    pictureId_ = pictureId;
    faceBitmap_ = std::move(face);
    // The list is refilled in place, because the finger delegate keeps a reference to this member.
    colorList_.clear();
    ListUsedColors(faceBitmap_, colorList_);
    DM.LoadFeederDef(feederList_, pictureId_);
    InitGrid();
    // Always returns true once the grid is built.
    return true;
}

void TfrmFeederAssign::InitGrid() {
    grCtrGrid_->setColumnCount(kFirstFinger + kFingerColumnCount);
    // The finger columns alone hold colour indexes: the feeder numbers and
    // the types are drawn and edited as the grid's own cells.
    auto* fingers = new FingerCellDelegate(colorList_, grCtrGrid_);
    // A single delegate, parented to the grid, serves every finger column.
    for (int c = kFirstFinger; c < grCtrGrid_->columnCount(); ++c) grCtrGrid_->setItemDelegateForColumn(c, fingers);
    grCtrGrid_->setRowCount(kAssignFeeders);
    QStringList headers{U("路数"), U("类  型")};
    for (int g = 0; g < kAssignGroups; ++g)
        for (int j = 0; j < kAssignFingers; ++j) headers << QString(QChar('A' + j));
    grCtrGrid_->setHorizontalHeaderLabels(headers);
    grCtrGrid_->setColumnWidth(0, 60);
    grCtrGrid_->setColumnWidth(kTypeColumn, 120);
    for (int c = kFirstFinger; c < grCtrGrid_->columnCount(); ++c) grCtrGrid_->setColumnWidth(c, 40);
    QStringList types;
    for (const char* t : kFeederTypeItems) types << U(t);
    for (int r = 0; r < kAssignFeeders; ++r) {
        SetCenteredItem(grCtrGrid_, r, 0, QString::number(r + 1), false);
        // Every type cell starts at item 0, painted with the button face.
        auto* cell = new RadioCell(types, 0);
        // A widget in the grid's viewport would fill with the viewport's
        // role (its base colour); the type's colour is the window role's.
        cell->setBackgroundRole(QPalette::Window);
        cell->setAutoFillBackground(true);
        const auto paintType = [cell](int type) {
            QPalette pal = cell->palette();
            pal.setColor(QPalette::Window, TypeColor(type));
            cell->setPalette(pal);
        };
        paintType(0);
        // The cell is the connection's context, so the repaint connection ends with the cell.
        connect(cell, &RadioCell::indexChanged, cell, paintType);
        grCtrGrid_->setCellWidget(r, kTypeColumn, cell);
        for (int c = kFirstFinger; c < grCtrGrid_->columnCount(); ++c) {
            SetCenteredItem(grCtrGrid_, r, c, QString(), false);
            // Finger groups alternate, counted from kFirstFinger: group 0 white, group 1 button
            // face, group 2 white, and so on.
            const bool shaded = ((c - kFirstFinger) / kAssignFingers) % 2 == 1;
            grCtrGrid_->item(r, c)->setBackground(shaded ? ButtonFace() : QColor(Qt::white));
        }
    }
}

void TfrmFeederAssign::BitBtn1Click() { DM.SaveFeederDef(feederList_, pictureId_); }

TfrmFeederAssign* OpenFeederAssign(ChildFrame& frame, int pictureId) {
    std::optional<Bitmap> face = DM.GetFaceBitmap(pictureId, false);
    // No face means no window and no message.
    if (!face) return nullptr;
    return OpenMdiChild(frame, new TfrmFeederAssign, [&](TfrmFeederAssign* w) {
        return w->LoadData(pictureId, std::move(*face));
    });
}

} // namespace tav
