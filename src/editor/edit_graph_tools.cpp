// The drawing tools of the pattern editor: the tool bars, tool selection,
// and what a press, drag and release of the mouse do with each tool.
#include "editor/edit_graph.h"

#include "core/paint/flood_fill.h"
#include "core/paint/selection.h"
#include "editor/bitmap_image.h"
#include "editor/edit_graph_palette.h"

#include <QActionGroup>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QPixmapCache>
#include <QToolBar>
#include <algorithm>

namespace tav {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

struct ToolButton {
    const char* name;
    const char* hint;
    int tool;
};

// The tool bar from the top; the curve button stays hidden and disabled.
const ToolButton kTools[] = {
    {"btArrow", "光标", TfrmEditGraph::ToolArrow},
    {"btSelect", "矩形选择框", TfrmEditGraph::ToolSelect},
    {"btSelectMagic", "魔术棒", TfrmEditGraph::ToolMagic},
    {"btLassoSelect", "多边形选择", TfrmEditGraph::ToolLasso},
    {"btPen", "画笔", TfrmEditGraph::ToolPen},
    {"btDrawLine", "直线", TfrmEditGraph::ToolLine},
    {"btInk", "填充", TfrmEditGraph::ToolFill},
    {"btBezier", "曲线", TfrmEditGraph::ToolBezier},
    {"btRubber", "橡皮擦", TfrmEditGraph::ToolRubber},
    {"btBrush", "刷子", TfrmEditGraph::ToolBrush},
    {"bpSpout", "喷画", TfrmEditGraph::ToolSpray},
    {"btWord", "输入文字", TfrmEditGraph::ToolText},
    {"btRectangle", "矩形框", TfrmEditGraph::ToolRect},
    {"btRectangleFill", "实心矩形", TfrmEditGraph::ToolRectFill},
    {"btRoundRect", "圆角矩形", TfrmEditGraph::ToolRoundRect},
    {"btRoundRectFill", "实心圆角矩形", TfrmEditGraph::ToolRoundRectFill},
    {"btElipse", "圆形", TfrmEditGraph::ToolEllipse},
    {"btElipseFill", "实心圆形", TfrmEditGraph::ToolEllipseFill},
    {"btDiamond", "菱形", TfrmEditGraph::ToolDiamond},
    {"btSolidDiamond", "实心菱形", TfrmEditGraph::ToolDiamondFill},
};

bool IsShapeTool(int t) { return t >= TfrmEditGraph::ToolLine && t <= TfrmEditGraph::ToolDiamondFill; }
bool IsFreehandTool(int t) {
    return t == TfrmEditGraph::ToolPen || t == TfrmEditGraph::ToolBrush || t == TfrmEditGraph::ToolRubber;
}

// A small pictogram of the tool.
QPixmap DrawToolIcon(int tool) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1.5);
    p.setPen(pen);
    const QBrush fill(QColor(0x4a, 0x86, 0xc8));
    const QRectF box(4, 6, 16, 12);
    switch (tool) {
    case TfrmEditGraph::ToolArrow:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{7, 3}, {7, 19}, {11, 15}, {14, 21}, {16, 20}, {13, 14}, {18, 14}}));
        break;
    case TfrmEditGraph::ToolSelect:
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawRect(box);
        break;
    case TfrmEditGraph::ToolMagic:
        p.setPen(QPen(Qt::black, 2.5));
        p.drawLine(QPointF(5, 20), QPointF(15, 10));
        p.setPen(QPen(QColor(0xd0, 0x90, 0), 1.5));
        p.drawLine(QPointF(17, 3), QPointF(17, 11));
        p.drawLine(QPointF(13, 7), QPointF(21, 7));
        break;
    case TfrmEditGraph::ToolLasso:
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawPolygon(QPolygonF({{4, 10}, {10, 4}, {20, 7}, {17, 19}, {8, 16}}));
        break;
    case TfrmEditGraph::ToolPen:
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(6, 18), QPointF(18, 6));
        p.drawPoint(QPointF(5, 19));
        break;
    case TfrmEditGraph::ToolLine:
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
        break;
    case TfrmEditGraph::ToolFill:
        p.setBrush(fill);
        p.drawPolygon(QPolygonF({{5, 11}, {12, 4}, {19, 11}, {12, 18}}));
        p.drawEllipse(QPointF(19, 18), 2, 3);
        break;
    case TfrmEditGraph::ToolRubber:
        p.setBrush(QColor(0xf0, 0xa0, 0xa0));
        p.drawPolygon(QPolygonF({{4, 15}, {12, 7}, {20, 13}, {12, 21}}));
        break;
    case TfrmEditGraph::ToolBrush:
        p.setPen(QPen(fill.color(), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 17), QPointF(18, 7));
        break;
    case TfrmEditGraph::ToolSpray:
        for (auto [x, y] : std::vector<std::pair<int, int>>{{6, 6}, {10, 9}, {15, 6}, {8, 13}, {13, 14}, {18, 11}, {11, 18}, {17, 18}, {5, 17}})
            p.drawPoint(QPointF(x, y));
        break;
    case TfrmEditGraph::ToolText: {
        QFont f = p.font();
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, "A");
        break;
    }
    default: {
        const bool filled = tool >= TfrmEditGraph::ToolRectFill && tool != TfrmEditGraph::ToolDiamond;
        p.setBrush(filled ? fill : Qt::NoBrush);
        switch (tool) {
        case TfrmEditGraph::ToolRect: case TfrmEditGraph::ToolRectFill: p.drawRect(box); break;
        case TfrmEditGraph::ToolRoundRect: case TfrmEditGraph::ToolRoundRectFill: p.drawRoundedRect(box, 4, 4); break;
        case TfrmEditGraph::ToolEllipse: case TfrmEditGraph::ToolEllipseFill: p.drawEllipse(box); break;
        default: p.drawPolygon(QPolygonF({{4, 12}, {12, 4}, {20, 12}, {12, 20}})); break;
        }
        break;
    }
    }
    return pm;
}

// Drawn once for the program: every editor window shows the same
// pictograms, and drawing them cost every opening a part of a millisecond.
QIcon ToolIcon(int tool) {
    const QString key = QStringLiteral("tav-tool-icon-%1").arg(tool);
    QPixmap pm;
    if (!QPixmapCache::find(key, &pm)) {
        pm = DrawToolIcon(tool);
        QPixmapCache::insert(key, pm);
    }
    return QIcon(pm);
}

} // namespace

void TfrmEditGraph::BuildToolBars() {
    tbEditBar = new QToolBar;
    tbEditBar->setObjectName("tbEditBar");
    tbEditBar->setOrientation(Qt::Vertical);
    tbEditBar->setFixedWidth(48);
    tbEditBar->setIconSize(QSize(24, 24));
    toolGroup_ = new QActionGroup(this);
    toolGroup_->setExclusive(true);
    for (const ToolButton& b : kTools) {
        QAction* a = tbEditBar->addAction(ToolIcon(b.tool), U(b.hint));
        a->setObjectName(b.name);
        a->setToolTip(U(b.hint));
        a->setCheckable(true);
        a->setData(b.tool);
        toolGroup_->addAction(a);
        if (b.tool == ToolBezier) {
            a->setVisible(false);
            a->setEnabled(false);
        }
        connect(a, &QAction::triggered, this, [this, t = b.tool] { SelectTool(t); });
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

void TfrmEditGraph::BeginDrawTool() {
    ImageView->setInteraction(PixelView::Interaction::None);
    ImageView->clearSelection();
}

void TfrmEditGraph::SelectTool(int tool) {
    switch (tool) {
    case ToolArrow:
        ImageView->setInteraction(PixelView::Interaction::ZoomScroll);
        ImageView->clearSelection();
        break;
    case ToolSelect: ImageView->setInteraction(PixelView::Interaction::RectSelect); break;
    case ToolMagic: ImageView->setInteraction(PixelView::Interaction::MagicWand); break;
    case ToolLasso: ImageView->setInteraction(PixelView::Interaction::Lasso); break;
    default: BeginDrawTool(); break;
    }
    ImageView->viewport()->setCursor(tool == ToolFill ? Qt::PointingHandCursor : Qt::CrossCursor);
    tool_ = tool;
    for (QAction* a : toolGroup_->actions())
        if (a->data().toInt() == tool) a->setChecked(true);
}

bool TfrmEditGraph::InPicture(int x, int y) const {
    return x >= 0 && y >= 0 && x < ImageView->pictureWidth() && y < ImageView->pictureHeight();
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
    if (HasSelection() && ctrl && tool_ != ToolSelect) FillSelection(s);
}

bool TfrmEditGraph::FillSelection(QRgb color) {
    if (!HasSelection()) return false;
    ImageView->saveUndo();
    tav::FillSelection(ImageView->raster(), ImageView->selection(), color);
    SetModified(true);
    ImageView->pictureChanged();
    ShowImageSize();
    return true;
}

// --- the mouse ----------------------------------------------------------------------

ShapeKind TfrmEditGraph::ShapeOfTool(bool* filled) const {
    *filled = tool_ >= ToolRectFill && tool_ != ToolDiamond;
    switch (tool_) {
    case ToolLine: return ShapeKind::Line;
    case ToolRect: case ToolRectFill: return ShapeKind::Rectangle;
    case ToolEllipse: case ToolEllipseFill: return ShapeKind::Ellipse;
    case ToolRoundRect: case ToolRoundRectFill: return ShapeKind::RoundRect;
    default: return ShapeKind::Diamond;
    }
}

void TfrmEditGraph::DrawShape(QPoint from, QPoint to) {
    bool filled = false;
    const ShapeKind kind = ShapeOfTool(&filled);
    const uint32_t fill = bg_;
    tav::DrawShape(ImageView->raster(), kind, from.x(), from.y(), to.x(), to.y(), pen_, filled ? &fill : nullptr);
}

void TfrmEditGraph::RestoreShapeArea() {
    const int w = pen_.width;
    ImageView->restoreUndoArea({std::min(press_.x(), end_.x()) - w, std::min(press_.y(), end_.y()) - w,
                                std::max(press_.x(), end_.x()) + w, std::max(press_.y(), end_.y()) + w});
}

void TfrmEditGraph::DrawText(int x, int y, QRgb color) {
    TextRequest req;
    req.font = font();
    if (!askText || !askText(req) || req.text.isEmpty()) return;
    ImageView->saveUndo();
    QPainter p(&ImageView->image());
    QFont f = req.font;
    // Pattern pixels are palette colours: no smoothed edges.
    f.setStyleStrategy(QFont::NoAntialias);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(f);
    p.setPen(QColor(color));
    if (!req.transparent) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(QColor(bg_));
    }
    p.drawText(QPoint(x, y + QFontMetrics(f).ascent()), req.text);
    p.end();
    SetModified(true);
}

void TfrmEditGraph::ImageViewMouseDown(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers) {
    press_ = pt;
    if (button == Qt::MiddleButton) {
        panTool_ = tool_;
        SelectTool(ToolArrow);
    }
    drawColor_ = button == Qt::LeftButton ? fg_ : bg_;
    if (readOnly_ || !InPicture(pt.x(), pt.y())) return;
    pen_ = Pen{drawColor_, penWidth_, penStyle_};
    const int x = pt.x(), y = pt.y();
    const Raster32 r = ImageView->raster();
    switch (tool_) {
    case ToolPen:
        ImageView->saveUndo();
        stroke_ = std::make_unique<PenStroke>(Pen{drawColor_, 1, penStyle_});
        stroke_->MoveTo(x, y);
        r.plot(x, y, drawColor_);
        drawing_ = true;
        SetModified(true);
        break;
    case ToolBrush:
        ImageView->saveUndo();
        stroke_ = std::make_unique<PenStroke>(pen_);
        stroke_->MoveTo(x, y);
        drawing_ = true;
        SetModified(true);
        break;
    case ToolRubber:
        ImageView->saveUndo();
        pen_.color = qRgb(255, 255, 255);
        stroke_ = std::make_unique<PenStroke>(pen_);
        stroke_->MoveTo(x, y);
        r.plot(x, y, pen_.color);
        drawing_ = true;
        SetModified(true);
        break;
    case ToolFill:
        ImageView->saveUndo();
        FloodFill(r, x, y, drawColor_);
        SetModified(true);
        break;
    case ToolSpray:
        ImageView->saveUndo();
        Spray(r, x, y, drawColor_, spray_);
        SetModified(true);
        break;
    case ToolText:
        DrawText(x, y, fg_);
        break;
    default:
        if (IsShapeTool(tool_)) {
            ImageView->saveUndo();
            end_ = pt + QPoint(1, 1);
            drawing_ = true;
            SetModified(true);
        }
        break;
    }
    ImageView->pictureChanged();
}

void TfrmEditGraph::ImageViewMouseMove(QPoint pt, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    const int w = ImageView->pictureWidth(), h = ImageView->pictureHeight();
    if (InPicture(pt.x(), pt.y())) {
        const TColor c = ToTColor(ImageView->pixel(pt.x(), pt.y()));
        frame_->ShowPointColor(c);
        ShowPointColor(c);
    }
    if (tool_ == ToolMagic) {
        ImageView->setWandMode(mods & Qt::ControlModifier ? WandMode::Global
                               : mods & Qt::AltModifier   ? WandMode::Connected
                                                          : WandMode::Outline);
    }
    sizeSuffix_.clear();
    // A drag goes on outside the picture: a shape's corner is clamped to the
    // picture's edge and a stroke writes only what falls inside.
    if (drawing_ && buttons != Qt::NoButton) {
        if (IsFreehandTool(tool_) && stroke_) {
            stroke_->LineTo(ImageView->raster(), pt.x(), pt.y());
        } else if (IsShapeTool(tool_)) {
            QPoint p = pt;
            if (mods & Qt::ControlModifier) {
                auto [sx, sy] = ConstrainSquare(press_.x(), press_.y(), pt.x(), pt.y());
                p = QPoint(sx, sy);
            }
            RestoreShapeArea();
            DrawShape(press_, p);
            sizeSuffix_ = QString(" [%1,%2]").arg(std::min(std::abs(press_.x() - p.x()), w))
                              .arg(std::min(std::abs(press_.y() - p.y()), h));
            pt = p;
        }
        ImageView->pictureChanged();
    }
    end_ = pt + QPoint(1, 1);
    const int col = std::clamp(pt.x() + 1, 1, std::max(w, 1));
    const int row = std::clamp(pt.y() + 1, 1, std::max(h, 1));
    frame_->SetStatusText(0, QString("%1,%2").arg(col).arg(row) + sizeSuffix_);
}

void TfrmEditGraph::ImageViewMouseUp(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers) {
    // A release away from the last move still ends the stroke where the
    // pointer is, so no part of a fast stroke is lost.
    if (drawing_ && IsFreehandTool(tool_) && stroke_ && pt != end_ - QPoint(1, 1)) {
        stroke_->LineTo(ImageView->raster(), pt.x(), pt.y());
        ImageView->pictureChanged();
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

void TfrmEditGraph::ImageViewSelectionChange() {
    const Selection& s = ImageView->selection();
    if (s.empty()) {
        frame_->SetStatusText(6, QString());
        return;
    }
    frame_->SetStatusText(6, U("选择区域: (") + QString::number(s.box.width()) + "," + QString::number(s.box.height()) + ")");
    emit stateChanged();
}

} // namespace tav
