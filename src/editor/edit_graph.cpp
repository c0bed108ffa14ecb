#include "editor/edit_graph.h"
#include "editor/child_window.h"
#include "editor/window_font.h"

#include "core/base/errors.h"
#include "core/base/parallel_work.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "core/paint/color_count.h"
#include "core/paint/face_bitmap.h"
#include "core/paint/picture_bitmap.h"
#include "editor/edit_graph_palette.h"
#include "editor/edit_graph_tool_table.h"
#include "editor/form_key_preview.h"
#include "editor/full_screen.h"
#include "editor/image_nav.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QToolBar>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tav {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
} // namespace

TfrmEditGraph::TfrmEditGraph(EditorFrame* frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setObjectName("frmEditGraph");
    setWindowTitle(U("花型编辑"));
    setFont(UiFont(12));
    setFocusPolicy(Qt::StrongFocus);
    resize(1060, 719);
    BuildLayout();
    BuildFormMenu();
    observe(&doc_);
    // The form sees every key of its controls first (edit_graph_keys.cpp).
    new FormKeyPreview(this, [this](QKeyEvent* k) {
        bool used = false;
        Guarded([&] { used = FormKeyDown(k); });
        return used;
    });
    fullScreen_ = new FullScreenSwitch(this, tsTab);
}

void TfrmEditGraph::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    tsTab = new QTabWidget;
    tsTab->setObjectName("tsTab");
    tsTab->setTabPosition(QTabWidget::South);
    tsTab->setDocumentMode(true);
    outer->addWidget(tsTab);

    auto* draw = new QWidget;
    draw->setObjectName("DrawPager");
    auto* drawLayout = new QVBoxLayout(draw);
    drawLayout->setContentsMargins(0, 0, 0, 0);
    drawLayout->setSpacing(0);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    ImageView = new PixelView;
    ImageView->setObjectName("ImageView");
    ImageView->setDocument(&doc_);
    BuildToolBars();
    BuildReplaceColorButton();
    // The tool bars stand in docks at the left and the right (T hides both).
    const auto dock = [](const char* name, QToolBar* bar) {
        auto* d = new QWidget;
        d->setObjectName(name);
        d->setFixedWidth(48);
        auto* l = new QVBoxLayout(d);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(bar);
        return d;
    };
    dpLeftDock = dock("dpLeftDock", tbEditBar);
    dpRightDock = dock("dpRightDock", tbEditSetBar);
    middle->addWidget(dpLeftDock);
    middle->addWidget(BuildRulers(), 1);
    middle->addWidget(BuildLayerPanel());
    middle->addWidget(dpRightDock);
    drawLayout->addLayout(middle, 1);
    BuildPalette();
    drawLayout->addWidget(pnColor);
    tsTab->addTab(draw, U("绘图"));
    tsTab->setTabToolTip(0, U("按F11进入全屏操作模式"));
    // The preview, statistics and yarn-arrangement pages; the last one's
    // tab is hidden and nothing shows it.
    for (auto [name, caption] : {std::pair{"PreviewPage", "预览"}, {"SumPage", "统计"}, {"CalcPage", "排纱"}}) {
        auto* page = new QWidget;
        page->setObjectName(name);
        tsTab->addTab(page, U(caption));
    }
    BuildPreviewPage(tsTab->widget(kPreviewPage));
    BuildSumPage(tsTab->widget(kSumPage));
    BuildCalcPage(tsTab->widget(kCalcPage));
    connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
    connect(AdvGlowButton4, &QPushButton::clicked, this, [this] { Guarded([this] { AdvGlowButton4Click(); }); });
    tsTab->setTabVisible(kCalcPage, false);
    connect(tsTab, &QTabWidget::currentChanged, this, [this](int i) { Guarded([&] { AdvOfficePager1Change(i); }); });

    connect(ImageView, &PixelView::pictureMousePress, this, [this](QPoint pt, Qt::MouseButton b, Qt::KeyboardModifiers m) {
        Guarded([&] { ImageViewMouseDown(pt, b, m); });
    });
    connect(ImageView, &PixelView::pictureMouseMove, this, [this](QPoint pt, Qt::MouseButtons b, Qt::KeyboardModifiers m) {
        Guarded([&] { ImageViewMouseMove(pt, b, m); });
    });
    connect(ImageView, &PixelView::pictureMouseRelease, this, [this](QPoint pt, Qt::MouseButton b, Qt::KeyboardModifiers m) {
        Guarded([&] { ImageViewMouseUp(pt, b, m); });
    });
    connect(ImageView, &PixelView::zoomChanged, this, &TfrmEditGraph::ShowZoom);
    connect(ImageView, &PixelView::viewChanged, this, &TfrmEditGraph::ImageViewViewChange);
}

void TfrmEditGraph::AdvOfficePager1Change(int index) {
    if (index == kPreviewPage) PreviewPageShown();
    if (index == kSumPage) btShowInfoClick();
}

void TfrmEditGraph::BuildPalette() {
    pnColor = new QWidget;
    pnColor->setObjectName("pnColor");
    pnColor->setFixedHeight(PaletteStrip::kCellSize + 2 + 5);
    auto* row = new QHBoxLayout(pnColor);
    row->setContentsMargins(0, 0, 0, 0);
    auto* panel21 = new QWidget;
    panel21->setObjectName("Panel21");
    panel21->setFixedWidth(89);
    auto* select = new QFrame(panel21);
    select->setObjectName("pnSelectPanel");
    select->setFrameShape(QFrame::Panel);
    select->setFrameShadow(QFrame::Sunken);
    select->setLineWidth(2);
    select->setGeometry(8, (pnColor->height() - 34) / 2, 75, 34);
    BGShape = new QFrame(select);
    BGShape->setObjectName("BGShape");
    BGShape->setGeometry(12, 10, 18, 18);
    FGShape = new QFrame(select);
    FGShape->setObjectName("FGShape");
    FGShape->setGeometry(6, 5, 18, 18);
    for (QFrame* sq : {BGShape, FGShape}) {
        sq->setFrameShape(QFrame::Box);
        sq->setAutoFillBackground(true);
    }
    pbMousePointColor = new PointColorBox(select);
    pbMousePointColor->move(42, (34 - 24) / 2);
    row->addWidget(panel21);
    auto* scroller = new QScrollArea;
    scroller->setObjectName("psColorPal");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mbColorPalette1 = new PaletteStrip;
    scroller->setWidget(mbColorPalette1);
    row->addWidget(scroller, 1);
    connect(mbColorPalette1, &PaletteStrip::cellClicked, this, [this](int i, Qt::KeyboardModifiers m) {
        Guarded([&] { mvColorPalette1SelColorChange(i, m); });
    });
    SetColors(fg_, bg_);
}

// --- opening -----------------------------------------------------------------

void TfrmEditGraph::LoadPattern(int pictureId, int face, bool readOnly, std::shared_ptr<const Bitmap> bitmap,
                                size_t colorCount) {
    pictureId_ = pictureId;
    face_ = face;
    readOnly_ = readOnly;
    ShowBitmapInView(std::move(bitmap), *ImageView);
    colorCount_ = colorCount;
    countedRevision_ = doc_.Revision();
    SetModified(false);
    ShowImageSize();
    ShowZoom();
}

void TfrmEditGraph::ApplyReadOnly() {
    for (QAction* a : toolGroup_->actions())
        if (DrawsOnPicture(ToolOf(a->data().toInt()).kind)) a->setEnabled(!readOnly_);
    tbEditBar->setVisible(!readOnly_);
    tbEditSetBar->setVisible(!readOnly_);
    pnColor->setVisible(!readOnly_);
    tsTab->setTabVisible(1, !readOnly_);
    tsTab->setCurrentIndex(0);
}

TfrmEditGraph* OpenPatternEditor(EditorFrame* frame, int pictureId, int face, std::shared_ptr<const Bitmap> bitmap,
                                 bool readOnly) {
    if (!bitmap) return nullptr;
    if (!ValidPatternSize(bitmap->width, bitmap->height)) {
        ShowMsg("图形尺寸超出范围 (每边 1 - " + std::to_string(kMaxPatternSide) + " 点), 无法打开.", kCaptionInfo, MB_EXCLAMATION);
        return nullptr;
    }
    // The colour count reads the bitmap's bytes while the window is built.
    size_t colorCount = 0;
    ParallelWork counting(1, [&colorCount, b = bitmap.get()](int) { colorCount = CountDistinctColors(*b); }, 1);
    auto* ed = OpenMdiChild(
        *frame, new TfrmEditGraph(frame),
        [&](TfrmEditGraph* ed) {
            counting.wait();
            ed->LoadPattern(pictureId, face, readOnly, std::move(bitmap), colorCount);
            ed->ApplyReadOnly();
            ed->SetName(QString::fromStdString(DM.GetPictureName(pictureId)));
            ed->setWindowTitle(ed->Name() + (face == 1 ? U(" - 背面") : U(" - 正面")));
            return true;
        },
        &TfrmEditGraph::FormActivate);
    if (!ed) return nullptr;
    frame->ExpandPatternNode(pictureId, false);
    frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(ed->parentWidget()));
    return ed;
}

void TfrmEditGraph::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!shown_) {
        shown_ = true;
        SelectTool(ToolArrow);
    }
}

void TfrmEditGraph::FormActivate() {
    if (TfrmImageNav* nav = frame_->ImageNav()) nav->SetTarget(ImageView);
    ShowImageSize();
    ShowColorCount();
    ShowZoom();
    frame_->ExpandPatternNode(pictureId_, true);
}

// --- caption, modified flag and status ---------------------------------------

void TfrmEditGraph::SetModified(bool modified) { doc_.SetModified(modified); }

void TfrmEditGraph::modifiedChanged() {
    ScheduleColorCount();
    setWindowTitle(doc_.IsModified() ? name_ + "*" : name_);
    emit stateChanged();
}

void TfrmEditGraph::ShowImageSize() {
    frame_->SetStatusText(4, QString("%1×%2").arg(doc_.Width()).arg(doc_.Height()));
}

void TfrmEditGraph::ShowZoom() {
    frame_->SetStatusText(3, QString::asprintf("×%0.0f", ImageView->zoom()) + "%");
}

void TfrmEditGraph::ShowColorCount() {
    if (countedRevision_ != doc_.Revision()) {
        const MergedPicture m = doc_.Merged();
        Raster32 r = m.raster;
        // In the repeat view the face counts, not its darkened copies.
        if (doc_.InRepeatView()) {
            const PixelRect t = CentreTile(doc_.Repeat());
            r = Raster32{r.row(t.top) + t.left, t.width(), t.height(), r.stride};
        }
        colorCount_ = CountDistinctColors(r);
        countedRevision_ = doc_.Revision();
    }
    frame_->SetStatusText(5, U("颜色量: ") + QString::number(colorCount_));
}

void TfrmEditGraph::ScheduleColorCount() {
    if (countPending_) return;
    countPending_ = true;
    QTimer::singleShot(0, this, [this] {
        countPending_ = false;
        if (drawing_) return; // the release schedules it again
        ShowColorCount();
    });
}

void TfrmEditGraph::ShowPointColor(TColor color) { pbMousePointColor->setColor(color); }

// --- saving, closing, undo -------------------------------------------------------

bool TfrmEditGraph::SavePattern() {
    // A free-standing view shows no library face: it is never stored.
    if (readOnly_ || pictureId_ < 0) return false;
    // The face, never the tiled picture.
    LeaveRepeatView();
    // The picture as the designer sees it: every layer merged.
    if (DM.SavePicture(-1, pictureId_, face_ == 1, "", FaceBitmap(doc_).get()) == -1) return false;
    SetModified(false);
    setWindowTitle(name_);
    return true;
}

void TfrmEditGraph::SetShowGrid(bool show) { ImageView->setGridVisible(show); }

bool TfrmEditGraph::SaveOrReport() {
    if (SavePattern()) return true;
    ShowWriteFailure(kMsgSaveFailed, MB_OK_);
    return false;
}

void TfrmEditGraph::ReplaceByStoredFace(const Bitmap& picture) {
    LeaveRepeatView();
    doc_.MergeLayers();
    doc_.ReplaceStep(BitmapPicture(picture));
    SetModified(false);
    ShowImageSize();
}

bool TfrmEditGraph::FormCloseQuery() {
    if (IsModified() && !readOnly_) {
        const int r = ShowMsg("图形 [" + name_.toStdString() + "] 已经被修改,是否保存?", kCaptionInfo, MB_YESNO_QUESTION);
        if (r == ID_YES && !SaveOrReport()) return false;
    }
    // A second close request (the main window closes every child after
    // asking them) asks nothing.
    doc_.SetModified(false);
    return true;
}

void TfrmEditGraph::FormClose() {
    if (TfrmImageNav* nav = frame_->ImageNav()) nav->ReleaseTarget(ImageView);
    frame_->CollapsePatternNode(pictureId_);
}

void TfrmEditGraph::closeEvent(QCloseEvent* e) {
    // The question is asked in the frame, where the window goes on if kept.
    if (IsFullScreen()) ToggleFullScreen();
    bool ok = false;
    try {
        ok = FormCloseQuery();
    } catch (const std::exception& ex) {
        ShowCoreError(ex);
    }
    if (!ok) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

void TfrmEditGraph::Undo() {
    if (!doc_.Undo()) return;
    ShowImageSize();
    emit stateChanged();
}

void TfrmEditGraph::Redo() {
    if (!doc_.Redo()) return;
    ShowImageSize();
    emit stateChanged();
}

void TfrmEditGraph::ClearAll() {
    doc_.EditStep([](const Raster32& r) { Fill(r, kWhitePixel); });
}

void TfrmEditGraph::TogglePalettePanel() { pnColor->setVisible(!pnColor->isVisible()); }

} // namespace tav
