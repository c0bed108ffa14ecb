// The drawing tools of the pattern editor: the tool bars, tool selection,
// and the mouse, handed to the tool controller, which decides the pixels.
#include "editor/edit_graph.h"

#include "core/paint/shapes.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/edit_graph_palette.h"
#include "editor/edit_graph_tool_table.h"
#include "editor/input_text.h"
#include "editor/pixel_view.h"
#include "editor/ruler_bar.h"
#include "editor/status_text.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QPainter>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolBar>
#include <algorithm>

namespace tav {

namespace {

// Any button other than left or middle, including Qt::NoButton and extra buttons, maps to Right.
PointerButton ButtonOfMouse(Qt::MouseButton b) {
    return b == Qt::LeftButton ? PointerButton::Left : b == Qt::MiddleButton ? PointerButton::Middle : PointerButton::Right;
}

// The text rendered as the text tool writes it: every glyph pixel an exact
// pixel (no smoothed edges), on its background box.
TextStamp RenderText(const QString& text, QFont font, bool transparent) {
    // With no antialiasing, each glyph pixel is either fully on or fully off, so the threshold
    // below gives an exact mask.
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm(font);
    // Both sizes are clamped to at least 1, so empty text gives a 1-by-1 stamp holding only
    // background.
    const int w = std::max(1, fm.horizontalAdvance(text)), h = std::max(1, fm.height());
    QImage canvas(w, h, QImage::Format_RGB32);
    // White text on black lets the red channel alone tell glyph pixels from background.
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(Qt::white);
    // The baseline sits at the ascent, so the top of the text box lands on row 0.
    p.drawText(QPoint(0, fm.ascent()), text);
    p.end();
    // Cells start at 1 (background) and glyph pixels become 2. For example, a 10-by-16 stamp has
    // 160 cells, and pixel (3,2) is cell 2*10+3 = 23. The sizes are multiplied as size_t so large
    // stamps cannot overflow int.
    TextStamp stamp{w, h, std::vector<uint8_t>(size_t(w) * size_t(h), 1), transparent};
    for (int y = 0; y < h; ++y) {
        // Each row is read through its own scan line because the image's stride can exceed w
        // pixels.
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qRed(row[x]) > 127) stamp.cells[size_t(y) * size_t(w) + size_t(x)] = 2;
    }
    return stamp;
}

// The sizes of the choosers' line samples: the widths up to 20 pixels, the
// styles' dashes at least twice over.
constexpr QSize kWidthSample(28, 20), kStyleSample(56, 12);

// A line drawn with the pen across the middle of a picture of that size,
// as the line tool draws it: black on white. Drawn once for the program,
// as the tool icons are.
QIcon LineSample(QSize size, Pen pen) {
    // The key holds the size, width and style, so each distinct sample is drawn once. The colour
    // is left out of the key because it is always forced to black below.
    const QString key = QStringLiteral("tav-line-sample-%1x%2-%3-%4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(pen.width)
                            .arg(int(pen.style));
    return CachedIcon(key, [&] {
        const Picture32 picture = Picture32::filled(size.width(), size.height(), kWhitePixel);
        pen.color = kBlackPixel;
        // The line runs through the middle row with a 2-pixel margin at each end. For example, a
        // 28x20 sample gets a line at y=10 from x=2 to x=26.
        const int y = size.height() / 2;
        DrawShape(picture.raster(), ShapeKind::Line, 2, y, size.width() - 2, y, pen, nullptr);
        // copy() makes a deep copy, so the pixmap keeps no tie to picture, which ends when the
        // lambda returns.
        return QPixmap::fromImage(RasterImage(picture.raster()).copy());
    });
}

} // namespace

void TfrmEditGraph::BuildToolBars() {
    tbEditBar_ = new QToolBar;
    tbEditBar_->setObjectName("tbEditBar");
    tbEditBar_->setOrientation(Qt::Vertical);
    tbEditBar_->setFixedWidth(48);
    tbEditBar_->setIconSize(QSize(24, 24));
    // The exclusive group unchecks the previous tool whenever one is checked. Each action's data
    // holds its tool number, which ToolChanged matches later.
    toolGroup_ = new QActionGroup(this);
    toolGroup_->setExclusive(true);
    for (const ToolButton& t : ToolBarButtons()) {
        QAction* a = tbEditBar_->addAction(ToolIcon(t.tool), U(t.hint));
        a->setObjectName(t.button);
        a->setToolTip(U(t.hint));
        a->setCheckable(true);
        a->setData(t.tool);
        toolGroup_->addAction(a);
        // Any tool whose rule is a curve gets a button that is neither shown nor clickable.
        if (RuleOf(t.tool).kind == ToolKind::Curve) {
            a->setVisible(false);
            a->setEnabled(false);
        }
        // The tool is captured by value because t belongs to the loop and is gone when the action
        // fires.
        connect(a, &QAction::triggered, this, [this, tool = t.tool] { Run([&] { SelectTool(tool); }); });
    }

    tbEditSetBar_ = new QToolBar;
    tbEditSetBar_->setObjectName("tbEditSetBar");
    tbEditSetBar_->setOrientation(Qt::Vertical);
    // Each chooser shows its items as line samples drawn by the line tool.
    const auto chooser = [this](const char* name, const char* hint, QSize sample) {
        auto* c = new QComboBox;
        c->setObjectName(name);
        c->setToolTip(U(hint));
        c->setIconSize(sample);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        tbEditSetBar_->addWidget(c);
        return c;
    };
    tbPenWidth_ = chooser("tbPenWidth", "线宽", kWidthSample);
    const char* widths[] = {"1/4 pt", "1/2 pt", "3/4 pt", "1 pt", "1 1/2 pt", "2 1/4 pt", "3 pt",
                            "4 1/2 pt", "6 pt", "3 pt", "4 1/2 pt", "4 1/2 pt", "6 pt", "More Lines"};
    // Each sample is drawn with the width PenWidthForItem gives for that item index, so the
    // picture matches the width SetPenWidthItem will set.
    for (int i = 0; i < int(std::size(widths)); ++i)
        tbPenWidth_->addItem(LineSample(kWidthSample, {0, PenWidthForItem(i), PenStyle::Solid}), U(widths[i]));
    tbPenStyle_ = chooser("tbPenStyle", "线形", kStyleSample);
    const char* styles[] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame"};
    for (int i = 0; i < int(std::size(styles)); ++i) {
        // Style items carry no text, only the sample. The style name goes into the tooltip and
        // accessible text, and the item index is cast directly to PenStyle.
        tbPenStyle_->addItem(LineSample(kStyleSample, {0, 1, PenStyle(i)}), QString());
        tbPenStyle_->setItemData(i, U(styles[i]), Qt::ToolTipRole);
        tbPenStyle_->setItemData(i, U(styles[i]), Qt::AccessibleTextRole);
    }
    // The bar is as wide as the choosers need to show the chosen item whole.
    tbEditSetBar_->setFixedWidth(std::max(48, tbEditSetBar_->sizeHint().width()));
    // The choosers are connected only after they are filled. Adding the first item changes the
    // current index, and connecting earlier would call SetPen during construction.
    connect(tbPenWidth_, &QComboBox::currentIndexChanged, this, [this](int i) { Run([&] { SetPenWidthItem(i); }); });
    connect(tbPenStyle_, &QComboBox::currentIndexChanged, this, [this](int i) { Run([&] { SetPenStyleItem(i); }); });
    BuildEditButtons();
}

void TfrmEditGraph::SetPenWidthItem(int item) {
    // Each chooser handler combines its own new index with the other chooser's current index. The
    // clamp turns -1 (no current item) into the first style.
    tools_.SetPen(PenWidthForItem(item), PenStyle(std::clamp(tbPenStyle_->currentIndex(), 0, 6)));
}

void TfrmEditGraph::SetPenStyleItem(int item) {
    tools_.SetPen(PenWidthForItem(tbPenWidth_->currentIndex()), PenStyle(std::clamp(item, 0, 6)));
}

// --- tool selection ------------------------------------------------------------

void TfrmEditGraph::SelectTool(int tool) { tools_.SelectTool(tool); }

void TfrmEditGraph::ToolChanged(int tool) {
    const ToolButton& b = ButtonOf(tool);
    ImageView_->setInteraction(b.interaction);
    ImageView_->viewport()->setCursor(b.cursor);
    // setChecked does not emit triggered, so this loop does not re-enter SelectTool. For a number
    // no action carries, the previously checked button stays checked.
    for (QAction* a : toolGroup_->actions())
        if (a->data().toInt() == tool) a->setChecked(true);
}

// --- colours ---------------------------------------------------------------------

void TfrmEditGraph::BuildPalette() {
    pnColor_ = new QWidget;
    pnColor_->setObjectName("pnColor");
    // The height fits one palette cell plus its border and a small gap.
    pnColor_->setFixedHeight(PaletteStrip::kCellSize + 2 + 5);
    auto* row = new QHBoxLayout(pnColor_);
    row->setContentsMargins(0, 0, 0, 0);
    auto* panel21 = new QWidget;
    panel21->setObjectName("Panel21");
    panel21->setFixedWidth(89);
    auto* select = new QFrame(panel21);
    select->setObjectName("pnSelectPanel");
    select->setFrameShape(QFrame::Panel);
    select->setFrameShadow(QFrame::Sunken);
    select->setLineWidth(2);
    // This centres the 34-pixel panel vertically in the colour strip.
    select->setGeometry(8, (pnColor_->height() - 34) / 2, 75, 34);
    BGShape_ = new QFrame(select);
    BGShape_->setObjectName("BGShape");
    BGShape_->setGeometry(12, 10, 18, 18);
    FGShape_ = new QFrame(select);
    FGShape_->setObjectName("FGShape");
    // FGShape is created after BGShape, so it sits on top. It is offset by (-6,-5) so the
    // background swatch shows at its lower right.
    FGShape_->setGeometry(6, 5, 18, 18);
    for (QFrame* sq : {BGShape_, FGShape_}) {
        sq->setFrameShape(QFrame::Box);
        sq->setAutoFillBackground(true);
    }
    pbMousePointColor_ = new PointColorBox(select);
    // This centres the 24-pixel colour box vertically in the 34-pixel panel.
    pbMousePointColor_->move(42, (34 - 24) / 2);
    row->addWidget(panel21);
    auto* scroller = new QScrollArea;
    scroller->setObjectName("psColorPal");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mbColorPalette1_ = new PaletteStrip;
    scroller->setWidget(mbColorPalette1_);
    // A stretch of 1 gives the palette all the width left after the fixed 89-pixel panel.
    row->addWidget(scroller, 1);
    connect(mbColorPalette1_, &PaletteStrip::cellClicked, this, [this](int i, Qt::KeyboardModifiers m) {
        Run([&] { mvColorPalette1SelColorChange(i, m); });
    });
    // This shows the controller's starting colours in the swatches.
    SetColors(tools_.Foreground(), tools_.Background());
}


void TfrmEditGraph::SetColors(QRgb fg, QRgb bg) {
    tools_.SetColors(fg, bg);
    // The mask drops the alpha byte, and the value is padded to six hex digits. For example,
    // 0xFF0080FF becomes "#0080ff".
    FGShape_->setStyleSheet(QString("background-color: #%1; border: 1px solid black;").arg(fg & 0xFFFFFF, 6, 16, QChar('0')));
    BGShape_->setStyleSheet(QString("background-color: #%1; border: 1px solid black;").arg(bg & 0xFFFFFF, 6, 16, QChar('0')));
}

void TfrmEditGraph::mvColorPalette1SelColorChange(int index, Qt::KeyboardModifiers mods) {
    // A negative index is ignored.
    if (index < 0) return;
    tools_.PickColor(mbColorPalette1_->color(index), mods & Qt::ControlModifier);
    // The swatches are refreshed from the controller, which decides how Ctrl affects the pick.
    SetColors(tools_.Foreground(), tools_.Background());
}

// --- the mouse ----------------------------------------------------------------------

void TfrmEditGraph::DrawText(int x, int y) {
    bool transparent = false;
    QFont chosen;
    QString text;
    // A cancelled dialog places nothing.
    if (!ShowInputText(transparent, chosen, text)) return;
    tools_.PlaceText(x, y, RenderText(text, chosen, transparent));
}

void TfrmEditGraph::ImageViewMouseDown(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers) {
    // Press returns true when the press should start text entry; the dialog then runs at that
    // pixel.
    if (tools_.Press(pt.x(), pt.y(), ButtonOfMouse(button))) DrawText(pt.x(), pt.y());
}

void TfrmEditGraph::ImageViewMouseMove(QPoint pt, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    const int w = doc_.Width(), h = doc_.Height();
    if (doc_.Contains(pt.x(), pt.y())) {
        const TColor c = RasterColor(doc_.Pixel(pt.x(), pt.y()));
        // The frame's colour box follows the pointer only while this editor is the active child
        // window. The editor's own box is always updated.
        if (IsActiveMdiChild(*frame_, this)) frame_->ShowPointColor(c);
        ShowPointColor(c);
    }
    // The wand mode is updated only for tools whose ctrl rule is WholePicture, chosen from Ctrl
    // and Alt.
    if (RuleOf(tools_.Tool()).ctrl == CtrlRule::WholePicture)
        ImageView_->setWandMode(WandModeFor(mods & Qt::ControlModifier, mods & Qt::AltModifier));
    const ToolFeedback f = tools_.Move(pt.x(), pt.y(), buttons != Qt::NoButton, mods & Qt::ControlModifier);
    // Positions become 1-based and are clamped into the picture. For example, with w=100, f.x=-5
    // gives 1 and f.x=150 gives 100. max(w,1) keeps the upper bound from falling below 1 on an
    // empty picture.
    const int col = std::clamp(f.x + 1, 1, std::max(w, 1));
    const int row = std::clamp(f.y + 1, 1, std::max(h, 1));
    // The rulers mark the pointer itself, while the status text uses the position the controller
    // reports.
    HorizRuler_->SetMarker(std::clamp(pt.x() + 1, 1, std::max(w, 1)));
    VertRuler_->SetMarker(std::clamp(pt.y() + 1, 1, std::max(h, 1)));
    // In the repeat view the position within the tile, with the size of a
    // shape being dragged.
    Status(0, PointText(TileX(col), TileY(row), f.shapeSize));
}

void TfrmEditGraph::ImageViewMouseUp(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers) {
    // Drawing is read before Release, so the colour count is scheduled only when a stroke was in
    // progress.
    const bool drew = tools_.Drawing();
    tools_.Release(pt.x(), pt.y(), ButtonOfMouse(button));
    if (drew) ScheduleColorCount();
    emit stateChanged();
}

} // namespace tav
