/*
 * Maps tool numbers to their tool-bar buttons and draws each tool's pictogram. kButtons is the
 * single table: ToolBarButtons hands it out in bar order, and ButtonOf looks up one entry by tool
 * number. ToolIcon draws a 24-by-24 pictogram from the tool's rule and passes it through
 * CachedIcon, which stores it in QPixmapCache under a key. A tool's picture is drawn again only
 * when the cache holds nothing under that key.
 */
#include "editor/edit_graph_tool_table.h"


#include <QPainter>
#include <QPixmapCache>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace tav {

namespace {

using I = PixelView::Interaction;
using K = ToolKind;
using S = ShapeKind;
// Every button except the fill tool's shows this cursor over the view.
constexpr Qt::CursorShape kCross = Qt::CrossCursor;

// The tool bar from the top; the curve button stays hidden and disabled.
constexpr ToolButton kButtons[] = {
    {ToolArrow, "btArrow", "光标", I::ZoomScroll, kCross},
    {ToolSelect, "btSelect", "矩形选择框", I::RectSelect, kCross},
    {ToolMagic, "btSelectMagic", "魔术棒", I::MagicWand, kCross},
    {ToolLasso, "btLassoSelect", "多边形选择", I::Lasso, kCross},
    {ToolPen, "btPen", "画笔", I::None, kCross},
    {ToolLine, "btDrawLine", "直线", I::None, kCross},
    {ToolFill, "btInk", "填充", I::None, Qt::PointingHandCursor},
    {ToolBezier, "btBezier", "曲线", I::None, kCross},
    {ToolRubber, "btRubber", "橡皮擦", I::None, kCross},
    {ToolBrush, "btBrush", "刷子", I::None, kCross},
    {ToolSpray, "bpSpout", "喷画", I::None, kCross},
    {ToolText, "btWord", "输入文字", I::None, kCross},
    {ToolRect, "btRectangle", "矩形框", I::None, kCross},
    {ToolRectFill, "btRectangleFill", "实心矩形", I::None, kCross},
    {ToolRoundRect, "btRoundRect", "圆角矩形", I::None, kCross},
    {ToolRoundRectFill, "btRoundRectFill", "实心圆角矩形", I::None, kCross},
    {ToolEllipse, "btElipse", "圆形", I::None, kCross},
    {ToolEllipseFill, "btElipseFill", "实心圆形", I::None, kCross},
    {ToolDiamond, "btDiamond", "菱形", I::None, kCross},
    {ToolDiamondFill, "btSolidDiamond", "实心菱形", I::None, kCross},
};

// ButtonOf returns this entry for an unknown tool number. It has static storage, so the returned
// reference stays valid, and it leaves the view with no interaction and the cross cursor.
constexpr ToolButton kNoButton{ToolNone, "", "", I::None, kCross};

// A small pictogram of the tool.
QPixmap DrawToolIcon(const ToolRule& t) {
    // The 24-by-24 size matches the tool bar's icon size, and the transparent fill lets the bar's
    // background show around the strokes.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1.5);
    p.setPen(pen);
    const QBrush fill(QColor(0x4a, 0x86, 0xc8));
    // This frame is shared by the rectangle-like pictograms and is centred with a 4-pixel margin
    // left and right and 6 pixels top and bottom.
    const QRectF box(4, 6, 16, 12);
    switch (t.kind) {
    case K::Arrow:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{7, 3}, {7, 19}, {11, 15}, {14, 21}, {16, 20}, {13, 14}, {18, 14}}));
        break;
    case K::RectSelect:
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawRect(box);
        break;
    case K::MagicWand:
        p.setPen(QPen(Qt::black, 2.5));
        p.drawLine(QPointF(5, 20), QPointF(15, 10));
        p.setPen(QPen(QColor(0xd0, 0x90, 0), 1.5));
        p.drawLine(QPointF(17, 3), QPointF(17, 11));
        p.drawLine(QPointF(13, 7), QPointF(21, 7));
        break;
    case K::Lasso:
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawPolygon(QPolygonF({{4, 10}, {10, 4}, {20, 7}, {17, 19}, {8, 16}}));
        break;
    case K::Pen:
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(6, 18), QPointF(18, 6));
        p.drawPoint(QPointF(5, 19));
        break;
    case K::Fill:
        p.setBrush(fill);
        p.drawPolygon(QPolygonF({{5, 11}, {12, 4}, {19, 11}, {12, 18}}));
        p.drawEllipse(QPointF(19, 18), 2, 3);
        break;
    case K::Eraser:
        p.setBrush(QColor(0xf0, 0xa0, 0xa0));
        p.drawPolygon(QPolygonF({{4, 15}, {12, 7}, {20, 13}, {12, 21}}));
        break;
    case K::Brush:
        p.setPen(QPen(fill.color(), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 17), QPointF(18, 7));
        break;
    case K::Spray:
        for (auto [x, y] : std::vector<std::pair<int, int>>{{6, 6}, {10, 9}, {15, 6}, {8, 13}, {13, 14}, {18, 11}, {11, 18}, {17, 18}, {5, 17}})
            p.drawPoint(QPointF(x, y));
        break;
    case K::Text: {
        QFont f = p.font();
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, "A");
        break;
    }
    case K::Shape:
        // The filled and outline variants of a shape differ only in this brush; the pen outline is
        // drawn either way.
        p.setBrush(t.filled ? fill : Qt::NoBrush);
        switch (t.shape) {
        case S::Line: p.drawLine(QPointF(4, 20), QPointF(20, 4)); break;
        case S::Rectangle: p.drawRect(box); break;
        case S::RoundRect: p.drawRoundedRect(box, 4, 4); break;
        case S::Ellipse: p.drawEllipse(box); break;
        case S::Diamond: p.drawPolygon(QPolygonF({{4, 12}, {12, 4}, {20, 12}, {12, 20}})); break;
        }
        break;
    case K::Curve:
        p.setBrush(fill);
        p.drawPolygon(QPolygonF({{4, 12}, {12, 4}, {20, 12}, {12, 20}}));
        break;
    case K::None:
        break;
    }
    return pm;
}

} // namespace

// The span views the static array of 20 entries itself, not a copy.
std::span<const ToolButton> ToolBarButtons() { return kButtons; }

const ToolButton& ButtonOf(int tool) {
    // This is a linear search over the table, and the first entry with the number wins.
    const auto* it = std::find_if(std::begin(kButtons), std::end(kButtons), [tool](const ToolButton& b) { return b.tool == tool; });
    return it == std::end(kButtons) ? kNoButton : *it;
}

QIcon CachedIcon(const QString& key, const std::function<QPixmap()>& draw) {
    QPixmap pm;
    // On a miss, or after the cache has evicted the entry, draw runs again and its result is
    // stored under the same key.
    if (!QPixmapCache::find(key, &pm)) {
        pm = draw();
        QPixmapCache::insert(key, pm);
    }
    return QIcon(pm);
}

QIcon ToolIcon(int tool) {
    // The key holds the tool number, so all windows share each tool's pictogram. The lambda runs
    // inside CachedIcon while tool is still in scope, so capturing by reference is enough.
    return CachedIcon(QStringLiteral("tav-tool-icon-%1").arg(tool), [&] { return DrawToolIcon(RuleOf(tool)); });
}

} // namespace tav
