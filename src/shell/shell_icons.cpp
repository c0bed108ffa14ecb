/*
 * Draws each tool button icon in code. MakeShellIcon picks a painting lambda per ShellIcon and
 * hands it to Draw, which supplies a fresh transparent 24×24 antialiased painter. Shared helpers
 * (Folder, Page, Plus, Landscape, TurnArrow, Clipboard) paint parts that several icons reuse.
 * Transforms set inside a lambda live only on that one painter, so they never leak into another
 * icon. ShellStyle swaps in 12×12 drawn chevrons for the tool bar extension buttons and passes
 * every other standard icon to the base style.
 */
#include "shell/shell_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace tav {

namespace {
constexpr int kSize = 24;

// Each call gets its own pixmap and painter, so a lambda may translate, scale or mirror freely.
QIcon Draw(const std::function<void(QPainter&)>& paint) {
    QPixmap pm(kSize, kSize);
    // A new QPixmap's contents are undefined; the transparent fill keeps the corners clear around
    // the shapes.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return QIcon(pm);
}

// Coordinates ending in .5 put a 1-pixel pen on pixel centres, so outlines stay one pixel wide
// instead of blurring over two. The body is a 19×14 rectangle with an 8×3 tab above it. An open
// folder adds a lighter flap whose top edge starts further right (5.5) than its bottom edge (2.5),
// so the flap leans.
void Folder(QPainter& p, bool open) {
    p.setPen(QPen(QColor(150, 105, 20), 1));
    p.setBrush(QColor(240, 190, 80));
    p.drawRect(QRectF(2.5, 6.5, 19, 14));
    p.drawRect(QRectF(2.5, 4.5, 8, 3));
    if (open) {
        p.setBrush(QColor(252, 215, 120));
        QPainterPath flap;
        flap.moveTo(5.5, 10.5);
        flap.lineTo(23, 10.5);
        flap.lineTo(20.5, 20.5);
        flap.lineTo(2.5, 20.5);
        flap.closeSubpath();
        p.drawPath(flap);
    }
}

// A page with a folded corner. The top edge stops at 14.5 and cuts down diagonally to (19.5, 7.5).
// The two extra lines draw the fold's inner edges.
void Page(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    QPainterPath page;
    page.moveTo(5.5, 2.5);
    page.lineTo(14.5, 2.5);
    page.lineTo(19.5, 7.5);
    page.lineTo(19.5, 21.5);
    page.lineTo(5.5, 21.5);
    page.closeSubpath();
    p.drawPath(page);
    p.drawLine(QPointF(14.5, 2.5), QPointF(14.5, 7.5));
    p.drawLine(QPointF(14.5, 7.5), QPointF(19.5, 7.5));
}

// An 8×8 cross centred on c, with a pen 2.5 wide.
void Plus(QPainter& p, QPointF c) {
    p.setPen(QPen(QColor(30, 140, 40), 2.5));
    p.drawLine(c - QPointF(4, 0), c + QPointF(4, 0));
    p.drawLine(c - QPointF(0, 4), c + QPointF(0, 4));
}

// A small landscape picture filling the rectangle r.
void Landscape(QPainter& p, QRectF r) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(200, 225, 250));
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 150, 70));
    // The hills rise from the bottom left to a peak at 40% of the width, dip at 60%, peak again
    // lower at 75%, and fall to the bottom right. For r = (2.5, 2.5, 8, 8), the first peak sits at
    // (5.7, 6.1).
    const QPointF hills[] = {{r.left() + 0.5, r.bottom()}, {r.left() + r.width() * 0.4, r.top() + r.height() * 0.45},
                             {r.left() + r.width() * 0.6, r.top() + r.height() * 0.7},
                             {r.left() + r.width() * 0.75, r.top() + r.height() * 0.55}, {r.right(), r.bottom()}};
    p.drawPolygon(hills, 5);
}

// A curved arrow turning back to the left (undo) or on to the right (redo).
void TurnArrow(QPainter& p, bool right) {
    // The comma operator makes both steps depend on right. Together they map x to 24 − x, so redo
    // is undo mirrored.
    if (right) p.translate(kSize, 0), p.scale(-1, 1);
    p.setPen(QPen(QColor(30, 90, 180), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(6, 10);
    // The arc starts at the arrow head, bows over the top and ends low at (12, 19). The head's tip
    // at (3, 10) lies left of the arc's start.
    arc.cubicTo(12, 4, 21, 8, 19, 15);
    arc.cubicTo(18, 18, 15, 19, 12, 19);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 180));
    const QPointF head[] = {{3, 10}, {10, 5}, {10, 14}};
    p.drawPolygon(head, 3);
}

// A clipboard board with its clip, and a sheet on it.
void Clipboard(QPainter& p) {
    p.setPen(QPen(QColor(120, 80, 30), 1));
    p.setBrush(QColor(200, 150, 80));
    p.drawRect(QRectF(3.5, 4.5, 14, 17));
    p.setBrush(QColor(170, 170, 175));
    p.drawRect(QRectF(7.5, 2.5, 6, 4));
}

// Chevrons use a fixed 12×12 pixmap and bypass Draw's 24-pixel size.
QIcon Chevrons(bool horizontal) {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    // Translating by 12 and rotating 90° maps (x, y) to (12 − y, x). Chevrons that point right
    // then point down.
    if (!horizontal) p.translate(12, 0), p.rotate(90);
    for (double x : {2.0, 6.0}) {
        p.drawLine(QPointF(x, 3), QPointF(x + 3, 6));
        p.drawLine(QPointF(x + 3, 6), QPointF(x, 9));
    }
    return QIcon(pm);
}
} // namespace

// The switch has no default case. A value outside the enumeration reaches the final return and
// gives a null icon.
QIcon MakeShellIcon(ShellIcon icon) {
    switch (icon) {
    case ShellIcon::NewLibrary:
        return Draw([](QPainter& p) { Folder(p, false); Plus(p, {17, 16}); });
    case ShellIcon::OpenLibrary:
        return Draw([](QPainter& p) { Folder(p, true); });
    case ShellIcon::Save:
        return Draw([](QPainter& p) {
            // A floppy disk.
            p.setPen(QPen(QColor(30, 50, 110), 1));
            p.setBrush(QColor(60, 90, 170));
            p.drawRect(QRectF(3.5, 3.5, 17, 17));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6.5, 3.5, 11, 7));
            p.setBrush(QColor(200, 200, 205));
            p.drawRect(QRectF(7.5, 14.5, 9, 6));
        });
    case ShellIcon::Print:
        return Draw([](QPainter& p) {
            p.setPen(QPen(QColor(80, 80, 80), 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(7.5, 2.5, 9, 8));
            p.setBrush(QColor(190, 190, 195));
            p.drawRect(QRectF(2.5, 9.5, 19, 8));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6.5, 14.5, 11, 7));
        });
    case ShellIcon::Thumbnails:
        return Draw([](QPainter& p) {
            // i % 2 picks the column and i / 2 picks the row, so i = 3 lands at (12.5, 12.5).
            for (int i = 0; i < 4; ++i) Landscape(p, QRectF(2.5 + (i % 2) * 10, 2.5 + (i / 2) * 10, 8, 8));
        });
    case ShellIcon::InsertPicture:
        return Draw([](QPainter& p) {
            // A picture placed into a dashed selection.
            p.setPen(QPen(QColor(60, 60, 60), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2.5, 2.5, 19, 19));
            Landscape(p, QRectF(6.5, 6.5, 11, 11));
        });
    case ShellIcon::NewPattern:
        return Draw([](QPainter& p) {
            Page(p);
            p.setPen(Qt::NoPen);
            const QColor cells[] = {QColor(45, 90, 155), QColor(240, 180, 50)};
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    // (x + y) % 2 alternates the two colours. 3-pixel cells on a 3.5 pitch leave
                    // half-pixel gaps, and the grid spans 8 to 18.5 inside the page.
                    p.setBrush(cells[(x + y) % 2]);
                    p.drawRect(QRectF(8 + x * 3.5, 10 + y * 3.5, 3, 3));
                }
        });
    case ShellIcon::ImportPicture:
        return Draw([](QPainter& p) {
            // A landscape picture with an arrow coming in.
            p.setPen(QPen(QColor(90, 90, 90), 1));
            p.setBrush(QColor(200, 225, 250));
            p.drawRect(QRectF(6.5, 3.5, 15, 13));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 150, 70));
            const QPointF hills[] = {{7, 16}, {12, 9}, {15, 13}, {17, 11}, {21, 16}};
            p.drawPolygon(hills, 5);
            p.setBrush(QColor(240, 190, 40));
            p.drawEllipse(QPointF(17.5, 7), 1.8, 1.8);
            p.setPen(QPen(QColor(30, 90, 180), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(2.5, 20.5), QPointF(9.5, 20.5));
            p.drawLine(QPointF(9.5, 20.5), QPointF(9.5, 14.5));
            p.drawLine(QPointF(6.5, 17.5), QPointF(9.5, 14.5));
            p.drawLine(QPointF(12.5, 17.5), QPointF(9.5, 14.5));
        });
    case ShellIcon::Delete:
        return Draw([](QPainter& p) {
            p.setPen(QPen(QColor(80, 80, 80), 1));
            p.setBrush(QColor(200, 200, 205));
            p.drawRect(QRectF(6.5, 7.5, 11, 14));
            p.drawRect(QRectF(4.5, 4.5, 15, 3));
            p.drawRect(QRectF(9.5, 2.5, 5, 2));
            for (double x : {9.5, 12.0, 14.5}) p.drawLine(QPointF(x, 10), QPointF(x, 19));
        });
    case ShellIcon::Export:
        return Draw([](QPainter& p) {
            Page(p);
            p.setPen(QPen(QColor(180, 50, 50), 2));
            p.drawLine(QPointF(9, 14), QPointF(16, 14));
            p.drawLine(QPointF(13, 11), QPointF(16, 14));
            p.drawLine(QPointF(13, 17), QPointF(16, 14));
        });
    case ShellIcon::Undo:
        return Draw([](QPainter& p) { TurnArrow(p, false); });
    case ShellIcon::Redo:
        return Draw([](QPainter& p) { TurnArrow(p, true); });
    case ShellIcon::Cut:
        return Draw([](QPainter& p) {
            // Scissors.
            p.setPen(QPen(QColor(70, 70, 70), 1.8));
            p.drawLine(QPointF(8, 3), QPointF(15, 15));
            p.drawLine(QPointF(16, 3), QPointF(9, 15));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(180, 40, 40), 2));
            p.drawEllipse(QPointF(7.5, 18), 3, 3);
            p.drawEllipse(QPointF(16.5, 18), 3, 3);
        });
    case ShellIcon::Copy:
        return Draw([](QPainter& p) {
            p.translate(-2, -1);
            Page(p);
            // Translations add up, so the second page sits at (3, 2) from the origin, overlapping
            // the first.
            p.translate(5, 3);
            Page(p);
        });
    case ShellIcon::Paste:
        return Draw([](QPainter& p) {
            Clipboard(p);
            p.translate(5, 3);
            // The page is shrunk so it fits on the board.
            p.scale(0.75, 0.8);
            Page(p);
        });
    case ShellIcon::TransparentPaste:
        return Draw([](QPainter& p) {
            // The sheet on the clipboard lets a checked ground show.
            Clipboard(p);
            p.setPen(QPen(QColor(90, 90, 90), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(9.5, 8.5, 12, 13));
            p.setPen(Qt::NoPen);
            // Alpha 140 lets the board show through. Only squares with an even x + y are filled, 8
            // of the 16.
            p.setBrush(QColor(120, 120, 120, 140));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    if ((x + y) % 2 == 0) p.drawRect(QRectF(10 + x * 3, 9 + y * 3, 3, 3));
        });
    case ShellIcon::NewView:
        return Draw([](QPainter& p) {
            // A window with a picture in it.
            p.setPen(QPen(QColor(40, 70, 140), 1));
            p.setBrush(QColor(70, 120, 210));
            p.drawRect(QRectF(2.5, 3.5, 19, 17));
            Landscape(p, QRectF(4.5, 7.5, 15, 11));
        });
    case ShellIcon::Help:
        return Draw([](QPainter& p) {
            p.setPen(QPen(QColor(30, 70, 150), 1));
            p.setBrush(QColor(70, 120, 210));
            p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
            // A question mark: a hook and a dot, drawn rather than set in
            // a font, so no font is loaded for it.
            p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            QPainterPath hook;
            hook.moveTo(8.6, 9.2);
            hook.cubicTo(8.6, 5.2, 15.4, 5.2, 15.4, 9.2);
            hook.cubicTo(15.4, 12.0, 12.0, 11.8, 12.0, 14.6);
            p.drawPath(hook);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(12.0, 18.0), 1.5, 1.5);
        });
    case ShellIcon::CloseWindow:
        return Draw([](QPainter& p) {
            p.setPen(QPen(QColor(90, 90, 90), 1));
            p.setBrush(QColor(235, 235, 235));
            p.drawRect(QRectF(4.5, 4.5, 15, 15));
            p.setPen(QPen(QColor(170, 40, 40), 2));
            p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
            p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        });
    }
    return {};
}

// Only the two extension button icons are replaced; every other request goes to QProxyStyle.
QIcon ShellStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton: return Chevrons(true);
    case SP_ToolBarVerticalExtensionButton: return Chevrons(false);
    default: return QProxyStyle::standardIcon(icon, option, widget);
    }
}

} // namespace tav
