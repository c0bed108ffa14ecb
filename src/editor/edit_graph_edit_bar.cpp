// The edit buttons of the pattern editor's right tool bar, below the pen
// choosers: inserting and deleting rows and columns, mirroring, rotating,
// resizing, cropping and clearing, as one table with their pictograms.
#include "editor/edit_graph.h"

#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/edit_graph_tool_table.h"

#include <QPainter>
#include <QToolBar>

namespace tav {

namespace {

// The pictogram a button draws. Buttons may share one: both row inserts use InsertRows and differ
// only in grows, which adds the growth arrow.
enum class EditIcon { InsertRows, DeleteRows, InsertColumns, DeleteColumns, MirrorH, MirrorV, Rotate, Resize, Crop, Clear };

// One row of the button table. name is both the action's object name (tests find buttons by it)
// and the icon cache key; a null name marks a separator, which gets no icon and no action.
struct EditButton {
    const char* name; // nullptr: a separator
    const char* hint;
    EditIcon icon;
    bool grows;       // the insert buttons that enlarge the canvas
};

// A separator between groups of buttons.
constexpr EditButton kSeparator = {nullptr, nullptr, EditIcon::Clear, false};

// Paints on a transparent 24x24 pixmap around the 16x16 box at (4, 4), antialiased. The pen starts
// black at 1.2; band blue fills shapes and red marks removal or growth.
QPixmap DrawEditIcon(const EditButton& b) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor band(0x4a, 0x86, 0xc8), red(0xc8, 0x30, 0x30);
    const QRectF box(4, 4, 16, 16);
    p.setPen(QPen(Qt::black, 1.2));
    switch (b.icon) {
    case EditIcon::InsertRows:
    case EditIcon::DeleteRows:
    case EditIcon::InsertColumns:
    case EditIcon::DeleteColumns: {
        const bool rows = b.icon == EditIcon::InsertRows || b.icon == EditIcon::DeleteRows;
        p.drawRect(box);
        // The strip crosses the box's middle. For rows it is 16 wide and 4 high at y 10 to 14; for
        // columns it is the same shape turned, at x 10 to 14.
        const QRectF strip = rows ? QRectF(4, 10, 16, 4) : QRectF(10, 4, 4, 16);
        // An insert shows the strip empty and outlined; a delete shows it filled and crossed out
        // in red.
        if (b.icon == EditIcon::InsertRows || b.icon == EditIcon::InsertColumns) {
            p.fillRect(strip, Qt::white);
            p.setPen(QPen(band, 1.5));
            p.drawRect(strip);
        } else {
            p.fillRect(strip, band);
            p.setPen(QPen(red, 2));
            p.drawLine(strip.topLeft(), strip.bottomRight());
            p.drawLine(strip.bottomLeft(), strip.topRight());
        }
        if (b.grows) {
            // An arrow out of the picture's far side: the canvas grows.
            p.setPen(QPen(red, 1.5));
            // For rows the arrow points down under the box (y 20 to 23); for columns it points
            // right beside it (x 20 to 23).
            if (rows) p.drawPolyline(QPolygonF({{9, 20}, {12, 23}, {15, 20}}));
            else p.drawPolyline(QPolygonF({{20, 9}, {23, 12}, {20, 15}}));
        }
        break;
    }
    case EditIcon::MirrorH:
    case EditIcon::MirrorV: {
        QTransform t;
        // This matrix swaps x and y, reflecting the drawing across the diagonal. The upright
        // dashed axis at x 12 becomes a level one at y 12, and the two triangles end up above and
        // below it.
        if (b.icon == EditIcon::MirrorV) t = QTransform(0, 1, 1, 0, 0, 0); // the same, turned on its side
        p.setTransform(t);
        p.setBrush(band);
        p.drawPolygon(QPolygonF({{10, 6}, {10, 18}, {3, 18}}));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{14, 6}, {14, 18}, {21, 18}}));
        p.setPen(QPen(red, 1, Qt::DashLine));
        p.drawLine(QPointF(12, 3), QPointF(12, 21));
        break;
    }
    case EditIcon::Rotate:
        p.setPen(QPen(band, 2));
        // Qt counts these angles in sixteenths of a degree. The arc runs from 60 to 330 degrees,
        // leaving its gap at the upper right, where the arrow head sits.
        p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 270 * 16);
        p.setBrush(band);
        p.drawPolygon(QPolygonF({{14, 2}, {19, 6}, {13, 9}}));
        break;
    case EditIcon::Resize:
        p.drawRect(box);
        p.setBrush(band);
        p.drawRect(QRectF(4, 12, 8, 8));
        p.setPen(QPen(red, 1.5));
        p.drawLine(QPointF(12, 12), QPointF(19, 5));
        p.drawPolyline(QPolygonF({{14, 5}, {19, 5}, {19, 10}}));
        break;
    case EditIcon::Crop:
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygonF({{7, 2}, {7, 17}, {22, 17}}));
        p.drawPolyline(QPolygonF({{2, 7}, {17, 7}, {17, 22}}));
        break;
    case EditIcon::Clear:
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.setPen(QPen(red, 2));
        p.drawLine(QPointF(7, 7), QPointF(17, 17));
        p.drawLine(QPointF(7, 17), QPointF(17, 7));
        break;
    }
    return pm;
}

// Separators never get here, because BuildEditButtons skips them before asking for an icon, so
// b.name is never null in the cache key.
QIcon EditButtonIcon(const EditButton& b) {
    return CachedIcon(QStringLiteral("tav-edit-icon-%1").arg(b.name), [&] { return DrawEditIcon(b); });
}

} // namespace

void TfrmEditGraph::BuildEditButtons() {
    // One row per button, top to bottom: the button and what it runs. The
    // buttons' names say row where they insert columns and the reverse;
    // the hints say what each does.
    const struct {
        EditButton button;
        std::function<void()> run;
    } rows[] = {
        {{"btInsertCol1", "插入空行并增大画布", EditIcon::InsertRows, true}, [this] { InsertRows(true); }},
        {{"btInsertCol2", "插入空行", EditIcon::InsertRows, false}, [this] { InsertRows(false); }},
        {{"btDeleteCol", "删除选择行", EditIcon::DeleteRows, false}, [this] { DeleteSelected(false); }},
        {kSeparator, {}},
        {{"btInsertRow1", "插入空列并增大画布", EditIcon::InsertColumns, true}, [this] { InsertColumns(true); }},
        {{"btInsertRow2", "插入空列", EditIcon::InsertColumns, false}, [this] { InsertColumns(false); }},
        {{"btDeleteRow", "删除选择列", EditIcon::DeleteColumns, false}, [this] { DeleteSelected(true); }},
        {kSeparator, {}},
        {{"btMirrorH", "水平镜像", EditIcon::MirrorH, false}, [this] { MirrorHorizontal(); }},
        {{"btMirrorV", "垂直镜像", EditIcon::MirrorV, false}, [this] { MirrorVertical(); }},
        {{"btRotation", "旋转", EditIcon::Rotate, false}, [this] { R1Click(); }},
        {{"btReSize", "重新调整大小", EditIcon::Resize, false}, [this] { S1Click(); }},
        {kSeparator, {}},
        {{"btCut", "裁剪", EditIcon::Crop, false}, [this] { CropToSelection(); }},
        {{"btClear", "清除", EditIcon::Clear, false}, [this] { ClearSelection(); }},
    };
    // The same size as the drawn pixmaps, so the icons are shown at their own size.
    tbEditSetBar_->setIconSize(QSize(24, 24));
    for (const auto& row : rows) {
        const EditButton& b = row.button;
        // A separator row adds only a separator; its empty run is never connected.
        if (!b.name) {
            tbEditSetBar_->addSeparator();
            continue;
        }
        QAction* a = tbEditSetBar_->addAction(EditButtonIcon(b), U(b.hint));
        a->setObjectName(b.name);
        a->setToolTip(U(b.hint));
        // run is copied into the slot because the table is a local that ends with this call. Going
        // through Run ends any stroke in progress first and shows what the command throws in the
        // error box.
        connect(a, &QAction::triggered, this, [this, run = row.run] { Run(run); });
    }
}

} // namespace tav
