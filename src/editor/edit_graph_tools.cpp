// The drawing tools of the pattern editor: the tool bars, tool selection,
// and what a press, drag and release of the mouse do with each tool. What
// differs from tool to tool is read from the tool table.
#include "editor/edit_graph.h"

#include "core/paint/flood_fill.h"
#include "core/paint/selection.h"
#include "editor/bitmap_image.h"
#include "editor/edit_graph_palette.h"
#include "editor/edit_graph_tool_table.h"
#include "editor/input_text.h"
#include "editor/ruler_bar.h"

#include <QActionGroup>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QToolBar>
#include <algorithm>

namespace tav {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

} // namespace

void TfrmEditGraph::BuildToolBars() {
    tbEditBar = new QToolBar;
    tbEditBar->setObjectName("tbEditBar");
    tbEditBar->setOrientation(Qt::Vertical);
    tbEditBar->setFixedWidth(48);
    tbEditBar->setIconSize(QSize(24, 24));
    toolGroup_ = new QActionGroup(this);
    toolGroup_->setExclusive(true);
    for (const ToolInfo& t : ToolBarTools()) {
        QAction* a = tbEditBar->addAction(ToolIcon(t), U(t.hint));
        a->setObjectName(t.button);
        a->setToolTip(U(t.hint));
        a->setCheckable(true);
        a->setData(t.tool);
        toolGroup_->addAction(a);
        if (t.kind == ToolKind::Curve) {
            a->setVisible(false);
            a->setEnabled(false);
        }
        connect(a, &QAction::triggered, this, [this, tool = t.tool] { SelectTool(tool); });
    }

    tbEditSetBar = new QToolBar;
    tbEditSetBar->setObjectName("tbEditSetBar");
    tbEditSetBar->setOrientation(Qt::Vertical);
    tbEditSetBar->setFixedWidth(48);
    tbPenWidth = new QComboBox;
    tbPenWidth->setObjectName("tbPenWidth");
    tbPenWidth->setToolTip(U("线宽"));
    for (const char* s : {"1/4 pt", "1/2 pt", "3/4 pt", "1 pt", "1 1/2 pt", "2 1/4 pt", "3 pt", "4 1/2 pt", "6 pt",
                          "3 pt", "4 1/2 pt", "4 1/2 pt", "6 pt", "More Lines"})
        tbPenWidth->addItem(U(s));
    tbPenStyle = new QComboBox;
    tbPenStyle->setObjectName("tbPenStyle");
    tbPenStyle->setToolTip(U("线形"));
    for (const char* s : {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame"}) tbPenStyle->addItem(s);
    // The bar is narrow; the lists open wide enough to read.
    tbPenWidth->view()->setMinimumWidth(110);
    tbPenStyle->view()->setMinimumWidth(110);
    tbEditSetBar->addWidget(tbPenWidth);
    tbEditSetBar->addWidget(tbPenStyle);
    connect(tbPenWidth, &QComboBox::currentIndexChanged, this, &TfrmEditGraph::SetPenWidthItem);
    connect(tbPenStyle, &QComboBox::currentIndexChanged, this, &TfrmEditGraph::SetPenStyleItem);
    BuildEditButtons();
}

void TfrmEditGraph::SetPenWidthItem(int item) {
    if (tbPenWidth->currentIndex() != item) tbPenWidth->setCurrentIndex(item);
    penWidth_ = PenWidthForItem(item);
}

void TfrmEditGraph::SetPenStyleItem(int item) {
    if (tbPenStyle->currentIndex() != item) tbPenStyle->setCurrentIndex(item);
    penStyle_ = PenStyle(std::clamp(item, 0, 6));
}

// --- tool selection ------------------------------------------------------------

void TfrmEditGraph::SelectTool(int tool) {
    const ToolInfo& t = ToolOf(tool);
    ImageView->setInteraction(t.interaction);
    if (!KeepsSelection(t.kind)) doc_.ClearSelection();
    ImageView->viewport()->setCursor(t.cursor);
    tool_ = tool;
    for (QAction* a : toolGroup_->actions())
        if (a->data().toInt() == tool) a->setChecked(true);
}

// --- colours ---------------------------------------------------------------------

void TfrmEditGraph::SetColors(QRgb fg, QRgb bg) {
    fg_ = fg;
    bg_ = bg;
    FGShape->setStyleSheet(QString("background-color: #%1; border: 1px solid black;").arg(fg & 0xFFFFFF, 6, 16, QChar('0')));
    BGShape->setStyleSheet(QString("background-color: #%1; border: 1px solid black;").arg(bg & 0xFFFFFF, 6, 16, QChar('0')));
}

void TfrmEditGraph::mvColorPalette1SelColorChange(int index, Qt::KeyboardModifiers mods) {
    if (index < 0) return;
    const QRgb s = mbColorPalette1->color(index);
    const bool ctrl = mods & Qt::ControlModifier;
    if (ctrl) SetColors(fg_, s);
    else SetColors(s, s);
    if (HasSelection() && ctrl && ToolOf(tool_).ctrl != CtrlRule::BackgroundOnly) FillSelection(s);
}

// --- the mouse ----------------------------------------------------------------------

void TfrmEditGraph::DrawShape(QPoint from, QPoint to) {
    const ToolInfo& t = ToolOf(tool_);
    const uint32_t fill = bg_;
    tav::DrawShape(doc_.Raster(), t.shape, from.x(), from.y(), to.x(), to.y(), pen_, t.filled ? &fill : nullptr);
}

void TfrmEditGraph::RestoreShapeArea() {
    const int w = pen_.width;
    doc_.RestoreUndoArea({std::min(press_.x(), end_.x()) - w, std::min(press_.y(), end_.y()) - w,
                          std::max(press_.x(), end_.x()) + w, std::max(press_.y(), end_.y()) + w});
}

void TfrmEditGraph::DrawText(int x, int y, QRgb color) {
    bool transparent = false;
    QFont chosen;
    QString text;
    if (!ShowInputText(transparent, chosen, text)) return;
    doc_.EditStep([&](const Raster32& r) {
        QImage canvas = RasterImage(r);
        QPainter p(&canvas);
        QFont f = chosen;
        // Pattern pixels are palette colours: no smoothed edges.
        f.setStyleStrategy(QFont::NoAntialias);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(f);
        p.setPen(QColor(color));
        if (!transparent) {
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(QColor(bg_));
        }
        p.drawText(QPoint(x, y + QFontMetrics(f).ascent()), text);
    });
}

void TfrmEditGraph::ImageViewMouseDown(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers) {
    press_ = pt;
    if (button == Qt::MiddleButton) {
        panTool_ = tool_;
        SelectTool(ToolArrow);
    }
    drawColor_ = button == Qt::LeftButton ? fg_ : bg_;
    // A press outside what may be drawn on reads and writes nothing.
    if (readOnly_ || !doc_.Editable(pt.x(), pt.y())) return;
    pen_ = Pen{drawColor_, penWidth_, penStyle_};
    const int x = pt.x(), y = pt.y();
    const ToolKind kind = ToolOf(tool_).kind;
    switch (kind) {
    case ToolKind::Pen:
    case ToolKind::Brush:
    case ToolKind::Eraser: {
        // The pen draws one pixel wide, the eraser in white; the brush sets
        // nothing until the pointer moves.
        if (kind == ToolKind::Eraser) pen_.color = qRgb(255, 255, 255);
        stroke_ = std::make_unique<PenStroke>(kind == ToolKind::Pen ? Pen{drawColor_, 1, penStyle_} : pen_);
        stroke_->moveTo(x, y);
        doc_.EditStep([&](const Raster32& r) {
            if (kind != ToolKind::Brush) r.plot(x, y, stroke_->pen().color);
        });
        drawing_ = true;
        break;
    }
    case ToolKind::Fill:
        doc_.EditStep([&](const Raster32& r) { FloodFill(r, x, y, drawColor_); });
        break;
    case ToolKind::Spray:
        doc_.EditStep([&](const Raster32& r) { Spray(r, x, y, drawColor_, spray_); });
        break;
    case ToolKind::Text:
        DrawText(x, y, fg_);
        break;
    case ToolKind::Shape:
        // The shape is first drawn at the first move.
        doc_.EditStep([](const Raster32&) {});
        end_ = pt + QPoint(1, 1);
        drawing_ = true;
        break;
    default:
        break;
    }
}

void TfrmEditGraph::ImageViewMouseMove(QPoint pt, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    const int w = doc_.Width(), h = doc_.Height();
    if (doc_.Contains(pt.x(), pt.y())) {
        const TColor c = RasterColor(doc_.Pixel(pt.x(), pt.y()));
        frame_->ShowPointColor(c);
        ShowPointColor(c);
    }
    const ToolInfo& tool = ToolOf(tool_);
    if (tool.ctrl == CtrlRule::WholePicture) {
        ImageView->setWandMode(mods & Qt::ControlModifier ? WandMode::Global
                               : mods & Qt::AltModifier   ? WandMode::Connected
                                                          : WandMode::Outline);
    }
    QString sizeSuffix; // of a shape being dragged
    // A drag goes on outside the picture: a shape's corner is clamped to the
    // picture's edge and a stroke writes only what falls inside.
    if (drawing_ && buttons != Qt::NoButton) {
        if (IsFreehand(tool.kind) && stroke_) {
            stroke_->lineTo(doc_.Raster(), pt.x(), pt.y());
        } else if (tool.kind == ToolKind::Shape) {
            QPoint p = pt;
            if (tool.ctrl == CtrlRule::Square && (mods & Qt::ControlModifier)) {
                auto [sx, sy] = ConstrainSquare(press_.x(), press_.y(), pt.x(), pt.y());
                p = QPoint(sx, sy);
            }
            RestoreShapeArea();
            DrawShape(press_, p);
            sizeSuffix = QString(" [%1,%2]").arg(std::min(std::abs(press_.x() - p.x()), w))
                              .arg(std::min(std::abs(press_.y() - p.y()), h));
            pt = p;
        }
        doc_.Changed();
    }
    end_ = pt + QPoint(1, 1);
    const int col = std::clamp(pt.x() + 1, 1, std::max(w, 1));
    const int row = std::clamp(pt.y() + 1, 1, std::max(h, 1));
    HorizRuler->SetMarker(col);
    VertRuler->SetMarker(row);
    // In the repeat view the position within the tile.
    frame_->SetStatusText(0, QString("%1,%2").arg(TileX(col)).arg(TileY(row)) + sizeSuffix);
}

void TfrmEditGraph::ImageViewMouseUp(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers) {
    // A release away from the last move still ends the stroke where the
    // pointer is, so no part of a fast stroke is lost.
    if (drawing_ && IsFreehand(ToolOf(tool_).kind) && stroke_ && pt != end_ - QPoint(1, 1)) {
        stroke_->lineTo(doc_.Raster(), pt.x(), pt.y());
        doc_.Changed();
    }
    if (drawing_) ScheduleColorCount();
    drawing_ = false;
    stroke_.reset();
    if (button == Qt::MiddleButton && panTool_ != ToolNone) {
        SelectTool(panTool_);
        panTool_ = ToolNone;
    }
    emit stateChanged();
}

void TfrmEditGraph::selectionChanged(bool) { ImageViewSelectionChange(); }

void TfrmEditGraph::ImageViewSelectionChange() {
    const Selection& s = doc_.GetSelection();
    if (s.empty()) {
        frame_->SetStatusText(6, QString());
        return;
    }
    frame_->SetStatusText(6, U("选择区域: (") + QString::number(s.box.width()) + "," + QString::number(s.box.height()) + ")");
    emit stateChanged();
}

} // namespace tav
