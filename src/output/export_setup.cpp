/*
 * Builds the output settings window: the front face above, where each finished rectangle selection
 * is widened to whole rows, and below it a grid of group ranges beside a copy of the selected
 * rows. groups_ is the model, and FillGroupGrid rebuilds every grid row from it. Each command
 * first reads the grid back into groups_ so cell edits survive that rebuild, then changes groups_,
 * refills the grid and marks the window modified. Closing a modified window asks whether to store
 * the records through DM.
 */
#include "output/export_setup.h"

#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/editor_frame.h"
#include "editor/pixel_view.h"
#include "editor/window_font.h"
#include "output/grid_cells.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {

namespace {

// Grid column indexes. The six check columns run from cFlag0 = 7 to 12 (上针 to 开针器), so cScMode =
// 13 is the 布边 column and cDelete = 14 is the untitled button column. They must match the header
// list in FillGroupGrid.
enum Col { cNo, cStart, cEnd, cCount, cArea, cPosMode, cFeedNo, cFlag0, cScMode = 13, cDelete = 14 };
constexpr int kFlagCols = 6;

// An item's position in these lists is the index held in TGroupGridRow's area, posMode and scMode.
const QStringList kAreaItems{"A ", "B ", "C ", "D "};
const QStringList kPosItems{U("自动 "), U("绝对 "), U("等间 ")};
const QStringList kScItems{U("默认"), U("全出"), U("全收"), "1X1", "2X2", "1:2", "1:3", "1:4"};

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

// The cell colour of 区域 by its selected item: A button face, B olive,
// C grey, D maroon, none white.
QColor AreaColor(int i) {
    switch (i) {
    case 0: return ButtonFace();
    case 1: return QColor(128, 128, 0);
    case 2: return QColor(128, 128, 128);
    case 3: return QColor(128, 0, 0);
    default: return Qt::white;
    }
}

// The cell colour of 定位模式: 自动 button face, 绝对 olive, 等间 grey.
QColor PosColor(int i) {
    switch (i) {
    case 1: return QColor(128, 128, 0);
    case 2: return QColor(128, 128, 128);
    default: return ButtonFace();
    }
}

// A radio cell over a coloured cell: the cell's item carries the colour
// (the radio buttons are drawn over it) and follows the selected item.
void ColouredRadioCell(QTableWidget* grid, int row, int col, RadioCell* cell, QColor (*color)(int)) {
    // The item under the widget is only enabled, so it cannot be selected or edited. The
    // connection uses the grid as its context, so it ends when the grid is destroyed.
    auto* under = new QTableWidgetItem;
    under->setFlags(Qt::ItemIsEnabled);
    under->setBackground(color(cell->index()));
    grid->setItem(row, col, under);
    SetCellWidget(grid, row, col, cell);
    QObject::connect(cell, &RadioCell::indexChanged, grid, [under, color](int i) { under->setBackground(color(i)); });
}

} // namespace

// Builds the layout only. groups_ is still empty here, so the grid starts as one blank row;
// OpenExportSetup loads the records and refills the grid.
TfrmExportSetup::TfrmExportSetup(ChildFrame& frame, int pictureId, QWidget* parent)
    : QWidget(parent), frame_(frame), pictureId_(pictureId) {
    setObjectName("frmExportSetup");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(U("输出设置"));
    SetUiFont(this, 11);

    ImageView_ = new PixelView;
    ImageView_->setObjectName("ImageView");
    ImageView_->setDocument(&face_);
    ImageView_->setInteraction(PixelView::Interaction::RectSelect);
    lbPos_ = new QLabel("0,0");
    lbPos_->setObjectName("lbPos");
    lbSelectInfo_ = new QLabel("0 X 0");
    lbSelectInfo_->setObjectName("lbSelectInfo");
    lbSelectInfo_->setAlignment(Qt::AlignCenter);
    lbSelectInfo_->setStyleSheet("color: yellow; background: gray;");
    auto* upper = new QWidget;
    auto* ul = new QVBoxLayout(upper);
    ul->setContentsMargins(0, 0, 0, 0);
    ul->addWidget(ImageView_, 1);
    ul->addWidget(lbPos_);
    ul->addWidget(lbSelectInfo_);

    SpeedButton2_ = new QPushButton(U("替换"));
    SpeedButton2_->setObjectName("SpeedButton2");
    SpeedButton2_->setFlat(true);
    SpeedButton1_ = new QPushButton(U("添加 >>"));
    SpeedButton1_->setObjectName("SpeedButton1");
    SpeedButton1_->setFlat(true);
    auto* panel3 = new QHBoxLayout;
    panel3->addWidget(SpeedButton2_);
    panel3->addWidget(SpeedButton1_);
    panel3->addStretch();
    grGroup_ = new QTableWidget;
    grGroup_->setObjectName("grGroup");
    grGroup_->verticalHeader()->setVisible(false);
    auto* page = new QWidget;
    page->setObjectName("opPageA");
    auto* pl = new QVBoxLayout(page);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addLayout(panel3);
    pl->addWidget(grGroup_);
    auto* pager = new QTabWidget;
    pager->setObjectName("AdvOfficePager2");
    pager->setTabPosition(QTabWidget::South);
    pager->addTab(page, U("控制"));

    ImageEnView1_ = new PixelView;
    ImageEnView1_->setObjectName("ImageEnView1");
    // The lower view shows selectedRows_, the copy that ImageViewSelectionChanging makes, and only
    // zooms and scrolls.
    ImageEnView1_->setDocument(&selectedRows_);
    ImageEnView1_->setInteraction(PixelView::Interaction::ZoomScroll);
    ImageEnView1_->setMinimumWidth(235);
    auto* lower = new QSplitter(Qt::Horizontal);
    lower->setObjectName("Panel1");
    lower->addWidget(pager);
    lower->addWidget(ImageEnView1_);
    lower->setStretchFactor(0, 1);

    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName("AdvSplitter1");
    split->addWidget(upper);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    ConnectCommand(SpeedButton1_, &QPushButton::clicked, this, &TfrmExportSetup::SpeedButton1Click, Runner());
    ConnectCommand(SpeedButton2_, &QPushButton::clicked, this, &TfrmExportSetup::SpeedButton2Click, Runner());
    // Registers this window as the face's observer, so selections drawn in ImageView_ reach
    // selectionChanged.
    observe(&face_);
    // The pointer readout is connected without Runner: ending the view's drag on every move would
    // stop a selection while it is being drawn.
    ConnectCommand(ImageView_, &PixelView::pictureMouseMove, this, &TfrmExportSetup::ImageViewMouseMove);
    ConnectCommand(grGroup_, &QTableWidget::cellClicked, this, &TfrmExportSetup::grGroupClickCell, Runner());
    // Edits in item cells (定位值 and the check columns) mark the window modified, except the changes
    // FillGroupGrid makes itself while filling_ is set.
    ConnectCommand(grGroup_, &QTableWidget::cellChanged, this, [this] {
        if (!filling_) SetModified();
    });
    FillGroupGrid();
}

CommandRunner TfrmExportSetup::Runner() {
    // A command ends a drag of the view where it stands.
    return [this](const std::function<void()>& command) {
        ImageView_->endDrag();
        RunGuarded(command);
    };
}

void TfrmExportSetup::selectionChanged(bool finished) {
    // A finished rectangle is widened to the picture's width, so the view
    // shows what is meant.
    const PixelRect& box = face_.GetSelection().box;
    const int w = face_.Width(), h = face_.Height();
    // Example on a face 200 wide: a finished box over columns 30..80 and rows 10..19 (right 81 and
    // bottom 20, both exclusive) becomes columns 0..199 by rows 10..19. A box already spanning 0
    // to 200, an empty box, or a drag still in progress skips this and refreshes the preview
    // directly.
    if (finished && !box.empty() && (box.left != 0 || box.right != w)) {
        face_.SetSelection(RectSelection(0, box.top, w - 1, box.bottom - 1, w, h));
        return; // which comes back here with the whole rows
    }
    ImageViewSelectionChanging();
}

void TfrmExportSetup::LoadGroups() {
    // Emptied first, so the vector ends up holding only what DM.LoadGroupDef reads for pictureId_.
    groups_.clear();
    DM.LoadGroupDef(groups_, pictureId_);
}

void TfrmExportSetup::FillGroupGrid() {
    // filling_ stays set through the whole rebuild, so items placed here do not mark the window
    // modified.
    filling_ = true;
    grGroup_->clear();
    grGroup_->setColumnCount(15);
    // With no records the grid still shows one blank row with no cell widgets. GridRows and
    // grGroupClickCell skip that row because groups_ is empty.
    grGroup_->setRowCount(groups_.empty() ? 1 : int(groups_.size()));
    grGroup_->setHorizontalHeaderLabels({U("编号"), U("起始行"), U("终止行"), U("总行数"), U("区域"), U("定位模式"),
                                         U("定位值"), U("上针"), U("下针"), U("密度"), U("喂纱"), U("低速"),
                                         U("开针器"), U("布边"), ""});
    const int widths[15] = {50, 50, 50, 50, 120, 150, 50, 40, 40, 40, 40, 40, 40, 300, 60};
    for (int c = 0; c < 15; ++c) grGroup_->setColumnWidth(c, widths[c]);
    for (int r = 0; r < int(groups_.size()); ++r) {
        const TGroupDef& g = groups_[size_t(r)];
        const TGroupGridRow row = GroupGridRowFrom(g);
        SetCenteredItem(grGroup_, r, cNo, QString::number(r + 1), true);
        SetCenteredItem(grGroup_, r, cStart, QString::number(g.start_line), true);
        SetCenteredItem(grGroup_, r, cEnd, QString::number(g.end_line), true);
        SetCenteredItem(grGroup_, r, cCount, QString::number(g.end_line - g.start_line + 1), true);
        // Each radio cell marks the window modified when another item is picked, and
        // ColouredRadioCell repaints the item beneath it.
        auto* area = new RadioCell(kAreaItems, row.area);
        ColouredRadioCell(grGroup_, r, cArea, area, AreaColor);
        ConnectCommand(area, &RadioCell::indexChanged, this, &TfrmExportSetup::SetModified);
        auto* pos = new RadioCell(kPosItems, row.posMode);
        ColouredRadioCell(grGroup_, r, cPosMode, pos, PosColor);
        ConnectCommand(pos, &RadioCell::indexChanged, this, &TfrmExportSetup::SetModified);
        SetCenteredItem(grGroup_, r, cFeedNo, QString::fromStdString(row.feedText), false);
        for (int k = 0; k < kFlagCols; ++k) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(row.flags[size_t(k)] ? Qt::Checked : Qt::Unchecked);
            grGroup_->setItem(r, cFlag0 + k, item);
        }
        auto* sc = new RadioCell(kScItems, row.scMode);
        ConnectCommand(sc, &RadioCell::indexChanged, this, &TfrmExportSetup::SetModified);
        SetCellWidget(grGroup_, r, cScMode, sc);
        auto* del = new QPushButton(U("删除"));
        del->setFixedSize(45, 20);
        auto* holder = new QWidget;
        auto* hl = new QHBoxLayout(holder);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->addWidget(del, 0, Qt::AlignCenter);
        // The button keeps the row number r it was built with. That number stays right because
        // every change to groups_ rebuilds the whole grid, and every button with it.
        ConnectCommand(del, &QPushButton::clicked, this, [this, r] { grGroupButtonClick(r); }, Runner());
        SetCellWidget(grGroup_, r, cDelete, holder);
    }
    // The radio columns keep their widths where the captions fit and grow
    // where they would be cut ("全出" and "全收" must stay apart); the grid
    // line takes one pixel of the column.
    if (!groups_.empty())
        for (int c : {int(cArea), int(cPosMode), int(cScMode)})
            grGroup_->setColumnWidth(c, std::max(widths[c], grGroup_->cellWidget(0, c)->sizeHint().width() + 1));
    // filling_ is cleared only after the widths are set. Only row 0 is measured, because every row
    // holds the same item lists.
    filling_ = false;
}

// Reads one row per record from the widgets that FillGroupGrid placed, stopping at whichever is
// shorter, groups_ or the grid. The casts rely on those columns holding RadioCells. A missing 定位值
// item reads as empty text.
std::vector<TGroupGridRow> TfrmExportSetup::GridRows() const {
    std::vector<TGroupGridRow> rows;
    for (int r = 0; r < int(groups_.size()) && r < grGroup_->rowCount(); ++r) {
        TGroupGridRow row;
        row.area = static_cast<RadioCell*>(grGroup_->cellWidget(r, cArea))->index();
        row.posMode = static_cast<RadioCell*>(grGroup_->cellWidget(r, cPosMode))->index();
        const QTableWidgetItem* feed = grGroup_->item(r, cFeedNo);
        row.feedText = feed ? feed->text().toStdString() : std::string();
        for (int k = 0; k < kFlagCols; ++k)
            row.flags[size_t(k)] = grGroup_->item(r, cFlag0 + k)->checkState() == Qt::Checked;
        row.scMode = static_cast<RadioCell*>(grGroup_->cellWidget(r, cScMode))->index();
        rows.push_back(row);
    }
    return rows;
}

bool TfrmExportSetup::ReadGroupGrid() {
    // The core's ReadGroupGrid parses the rows into groups_ inside RunGuarded, and RunGuarded's
    // result is returned, so callers stop before changing anything.
    return RunGuarded([this] { tav::ReadGroupGrid(GridRows(), groups_); });
}

bool TfrmExportSetup::SelectedRows(int& top, int& bottom) const {
    // Selections always count as whole rows (整行选择).
    const std::optional<PixelRect> rows = face_.SelectionRect();
    if (!rows) return false;
    top = rows->top;
    // SelectionRect's bottom is exclusive: rows 10 to 19 arrive as top 10, bottom 20, and are
    // returned as 10 and 19.
    bottom = rows->bottom - 1;
    return true;
}

void TfrmExportSetup::SpeedButton1Click() {
    // The grid is read before anything else because FillGroupGrid below discards unread cell
    // edits. Without a selection the grid is still refilled and the window marked modified.
    if (!ReadGroupGrid()) return;
    int top, bottom;
    if (SelectedRows(top, bottom)) AddGroupRange(groups_, top, bottom);
    FillGroupGrid();
    SetModified();
}

void TfrmExportSetup::SpeedButton2Click() {
    const int row = grGroup_->currentRow();
    int top, bottom;
    // Nothing happens unless the current grid row is a record and rows are selected. These checks
    // come before the grid is read, so a refused text is reported only when a replace would
    // follow.
    if (row < 0 || row >= int(groups_.size()) || !SelectedRows(top, bottom)) return;
    if (!ReadGroupGrid()) return;
    ReplaceGroupRange(groups_, size_t(row), top, bottom);
    FillGroupGrid();
    SetModified();
}

void TfrmExportSetup::grGroupButtonClick(int row) {
    if (!ReadGroupGrid()) return;
    // The row is checked against the records as they were read back.
    if (row < 0 || row >= int(groups_.size())) return;
    groups_.erase(groups_.begin() + row);
    FillGroupGrid();
    SetModified();
}

void TfrmExportSetup::grGroupClickCell(int row) {
    const QTableWidgetItem* start = grGroup_->item(row, cStart);
    // The empty 起始行 test skips the blank row that is shown when there are no records.
    if (row < 0 || row >= int(groups_.size()) || !start || start->text().isEmpty()) return;
    const TGroupDef& g = groups_[size_t(row)];
    const int w = face_.Width(), h = face_.Height();
    // end_line goes in as an inclusive bottom, the same form selectionChanged uses. The preview is
    // then refreshed directly.
    face_.SetSelection(RectSelection(0, g.start_line, w - 1, g.end_line, w, h));
    ImageViewSelectionChanging();
}


void TfrmExportSetup::ImageViewSelectionChanging() {
    int top, bottom;
    // With no selection the label is emptied, and selectedRows_ keeps the previous copy.
    if (!SelectedRows(top, bottom)) {
        lbSelectInfo_->setText(QString());
        return;
    }
    const Raster32 face = face_.Raster();
    // bottom + 1 is passed so that the last selected row is copied too. For rows 10 to 19 the
    // label reads 10 - 19 共 10行, followed by the copy's size.
    PictureResult rows = CopyRect(face, {0, top, face.width, bottom + 1});
    const int width = rows.picture.width(), height = rows.picture.height();
    selectedRows_.SetPicture(std::move(rows.picture));
    ImageEnView1_->fit();
    lbSelectInfo_->setText(U("%1 - %2 共 %3行 大小: %4 x %5")
                               .arg(top).arg(bottom).arg(bottom - top + 1).arg(width).arg(height));
}

void TfrmExportSetup::ImageViewMouseMove(QPoint pt) {
    // Turns a 0-based position into a 1-based one pinned to the face. On a face 200 wide, x -3
    // shows 1, x 0 shows 1, x 5 shows 6, and x 250 shows 200.
    auto held = [](int v, int size) { return v < 0 ? 1 : v >= size ? size : v + 1; };
    lbPos_->setText(QStringLiteral("%1,%2")
                        .arg(held(pt.x(), face_.Width()))
                        .arg(held(pt.y(), face_.Height())));
}

void TfrmExportSetup::FormActivate() { frame_.ExpandPatternNode(pictureId_, true); }

bool TfrmExportSetup::SaveGroups() {
    if (!ReadGroupGrid()) return false;
    if (!DM.SaveGroupDef(groups_, pictureId_)) {
        ShowWriteFailure("数据保存出错!请检查.", MB_OK_);
        return false;
    }
    // The refill below does not set modified_ again, because filling_ masks the cellChanged
    // handler.
    modified_ = false;
    FillGroupGrid(); // the store corrects records (feed_no of 自动 rows)
    return true;
}

void TfrmExportSetup::closeEvent(QCloseEvent* e) {
    // A yes followed by a failed save keeps the window open. A no, or an unmodified window, closes
    // without storing. The tree node is collapsed whenever the window closes.
    if (modified_ && ShowMsg("数据已经被修改,是否保存?", kCaptionInfo, MB_YESNO_QUESTION) == ID_YES &&
        !SaveGroups()) {
        e->ignore();
        return;
    }
    frame_.CollapsePatternNode(pictureId_);
    QWidget::closeEvent(e);
}

TfrmExportSetup* OpenExportSetup(ChildFrame& frame, int pictureId) {
    // The face is loaded before any window exists, so a load error and a false result both end
    // with nothing created.
    auto face = std::make_shared<Bitmap>();
    bool loaded = false;
    if (!RunGuarded([&] { loaded = DM.LoadFace(pictureId, false, *face); }) || !loaded) return nullptr;
    // Runs inside OpenMdiChild on the new window. It hands the face to the upper view and reports
    // success even when no records were read.
    auto load = [&](TfrmExportSetup* w) {
        ShowBitmapInView(std::move(face), *w->ImageView());
        // Records that cannot be read leave the window open without them.
        RunGuarded([w] { w->LoadGroups(); });
        w->FillGroupGrid();
        return true;
    };
    return OpenMdiChild(frame, new TfrmExportSetup(frame, pictureId), load, &TfrmExportSetup::FormActivate);
}

} // namespace tav
