#include "editor/edit_graph.h"

#include "core/app/face_save.h"
#include "core/app/library_file.h"
#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "core/paint/color_count.h"
#include "core/paint/document_commands.h"
#include "core/paint/picture_bitmap.h"
#include "editor/background_work.h"
#include "editor/display_text.h"
#include "editor/edit_graph_palette.h"
#include "editor/form_key_preview.h"
#include "editor/full_screen.h"
#include "editor/image_nav.h"
#include "editor/layer_panel.h"
#include "editor/library_store.h"
#include "editor/picture_output.h"
#include "editor/pixel_view.h"
#include "editor/preview_page.h"
#include "editor/ruler_bar.h"
#include "editor/statistics_page.h"
#include "editor/status_text.h"
#include "editor/waiting_requests.h"
#include "editor/window_font.h"
#include "editor/yarn_page.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace tav {

TfrmEditGraph::TfrmEditGraph(EditorFrame* frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setObjectName("frmEditGraph");
    setWindowTitle(U("花型编辑"));
    setFont(UiFont(12));
    setFocusPolicy(Qt::StrongFocus);
    resize(1060, 719);
    tools_.OnToolChanged([this](int tool) { ToolChanged(tool); });
    BuildLayout();
    BuildFormMenu();
    observe(&doc_);
    doc_.SetWorkRunner([this](const std::string& caption, const std::function<void()>& work) {
        RunWork(QString::fromStdString(caption), work);
    });
    // The form sees every key of its controls first (edit_graph_keys.cpp).
    new FormKeyPreview(this, [this](QKeyEvent* k) {
        bool used = false;
        RunGuarded([&] { used = FormKeyDown(k); });
        return used;
    });
    fullScreen_ = new FullScreenSwitch(this, tsTab_);
}

TfrmEditGraph::~TfrmEditGraph() = default;

// --- the command entry ------------------------------------------------------------

bool TfrmEditGraph::Run(const std::function<void()>& command) {
    // While the window's work runs the document stays as the work reads it:
    // every command is refused.
    if (working_) {
        QApplication::beep();
        return false;
    }
    // What is in progress ends first: a stroke or shape as its release
    // would end it, a drag of the view where it stands.
    tools_.Finish();
    ImageView_->endDrag();
    const bool ok = RunGuarded(command);
    ShowImageSize();
    emit stateChanged();
    return ok;
}

void TfrmEditGraph::RunWork(const QString& caption, const std::function<void()>& work) {
    const Working working(*this);
    RunInBackground(caption, work, this);
}

CommandRunner TfrmEditGraph::Runner() {
    return [this](const std::function<void()>& command) { Run(command); };
}

void TfrmEditGraph::Execute(EditCommand command) {
    Run([&] {
        switch (command) {
        case EditCommand::ClearAll: tav::ClearAll(doc_); break;
        case EditCommand::Undo: doc_.Undo(); break;
        case EditCommand::Redo: doc_.Redo(); break;
        case EditCommand::InsertPicture: tmInsertPictureClick(); break;
        case EditCommand::Copy: CopySelection(); break;
        case EditCommand::Cut: CutSelection(); break;
        case EditCommand::Paste: Paste(); break;
        case EditCommand::PasteTransparent: PasteTransparent(); break;
        case EditCommand::CopyAll: CopyAll(); break;
        case EditCommand::Crop: CropToSelection(); break;
        case EditCommand::Clear: ClearSelection(); break;
        case EditCommand::RepeatAcross: ToggleRepeatView(true, false); break;
        case EditCommand::RepeatDown: ToggleRepeatView(false, true); break;
        case EditCommand::RepeatAll: ToggleRepeatView(true, true); break;
        case EditCommand::ToggleToolbars: ToggleToolbars(); break;
        case EditCommand::ZoomIn: ImageView_->zoomIn(); break;
        case EditCommand::ZoomOut: ImageView_->zoomOut(); break;
        case EditCommand::Print: PrintPreview(); break;
        }
    });
}

// --- layout ------------------------------------------------------------------------

void TfrmEditGraph::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    tsTab_ = new QTabWidget;
    tsTab_->setObjectName("tsTab");
    tsTab_->setTabPosition(QTabWidget::South);
    tsTab_->setDocumentMode(true);
    outer->addWidget(tsTab_);

    auto* draw = new QWidget;
    draw->setObjectName("DrawPager");
    auto* drawLayout = new QVBoxLayout(draw);
    drawLayout->setContentsMargins(0, 0, 0, 0);
    drawLayout->setSpacing(0);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    ImageView_ = new PixelView;
    ImageView_->setObjectName("ImageView");
    ImageView_->setDocument(&doc_);
    BuildToolBars();
    BuildReplaceColorButton();
    // The tool bars stand in docks at the left and the right (T hides both).
    const auto dock = [](const char* name, QToolBar* bar) {
        auto* d = new QWidget;
        d->setObjectName(name);
        d->setFixedWidth(bar->width());
        auto* l = new QVBoxLayout(d);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(bar);
        return d;
    };
    dpLeftDock_ = dock("dpLeftDock", tbEditBar_);
    dpRightDock_ = dock("dpRightDock", tbEditSetBar_);
    middle->addWidget(dpLeftDock_);
    middle->addWidget(BuildRulers(), 1);
    auto* pnlLayerList = new LayerPanel(doc_, Runner());
    connect(pnlLayerList, &LayerPanel::layersMerged, this, [this] {
        // Down to one layer: the arrow tool, as after any merge to one.
        if (doc_.LayerCount() == 1) SelectTool(ToolArrow);
    });
    middle->addWidget(pnlLayerList);
    middle->addWidget(dpRightDock_);
    drawLayout->addLayout(middle, 1);
    BuildPalette();
    drawLayout->addWidget(pnColor_);
    tsTab_->addTab(draw, U("绘图"));
    tsTab_->setTabToolTip(kDrawPage, U("按F11进入全屏操作模式"));
    previewPage_ = new PreviewPage(doc_, Runner());
    tsTab_->addTab(previewPage_, U("预览"));
    sumPage_ = new StatisticsPage(doc_, Runner());
    tsTab_->addTab(sumPage_, U("统计"));
    tsTab_->addTab(new YarnPage(doc_, *frame_, Runner()), U("排纱"));
    // The yarn-arrangement page's tab is hidden and nothing shows it.
    tsTab_->setTabVisible(kCalcPage, false);
    connect(tsTab_, &QTabWidget::currentChanged, this, [this](int i) { Run([&] { AdvOfficePager1Change(i); }); });

    // The tools take no stroke while the window's work runs.
    connect(ImageView_, &PixelView::pictureMousePress, this, [this](QPoint pt, Qt::MouseButton b, Qt::KeyboardModifiers m) {
        if (working_) QApplication::beep();
        else RunGuarded([&] { ImageViewMouseDown(pt, b, m); });
    });
    connect(ImageView_, &PixelView::pictureMouseMove, this, [this](QPoint pt, Qt::MouseButtons b, Qt::KeyboardModifiers m) {
        if (!working_) RunGuarded([&] { ImageViewMouseMove(pt, b, m); });
    });
    connect(ImageView_, &PixelView::pictureMouseRelease, this, [this](QPoint pt, Qt::MouseButton b, Qt::KeyboardModifiers m) {
        if (!working_) RunGuarded([&] { ImageViewMouseUp(pt, b, m); });
    });
    connect(ImageView_, &PixelView::zoomChanged, this, &TfrmEditGraph::ShowZoom);
    connect(ImageView_, &PixelView::viewChanged, this, &TfrmEditGraph::ImageViewViewChange);
}

void TfrmEditGraph::AdvOfficePager1Change(int index) {
    if (index == kPreviewPage) previewPage_->Shown();
    if (index == kSumPage) sumPage_->btShowInfoClick();
}

void TfrmEditGraph::PrintPreview() {
    if (tsTab_->currentIndex() == kPreviewPage) previewPage_->Print(name_);
    else PrintDocument(this, doc_, name_);
}

// --- opening -----------------------------------------------------------------

void TfrmEditGraph::LoadPattern(int pictureId, int face, bool readOnly, std::shared_ptr<const Bitmap> bitmap,
                                ColorTally colors) {
    pictureId_ = pictureId;
    face_ = face;
    library_ = DM.ProjectFile();
    // A read-only view's document takes no change, whatever command comes.
    doc_.SetReadOnly(readOnly);
    ShowBitmapInView(std::move(bitmap), *ImageView_, std::move(colors));
    // A face to be drawn on gets its pixels ready while it is shown.
    if (!readOnly) doc_.ConvertInBackground();
    ShowImageSize();
    ShowZoom();
}

void TfrmEditGraph::ApplyReadOnly() {
    const bool readOnly = doc_.ReadOnly();
    for (QAction* a : toolGroup_->actions())
        if (DrawsOnPicture(RuleOf(a->data().toInt()).kind)) a->setEnabled(!readOnly);
    // The entries of "工具(&T)" whose command's rule needs a view that may
    // be changed.
    for (QAction* a : formMenu_->actions())
        if (CommandRuleOf(PatternCommand(a->data().toInt())).needs & kNeedsWritable) a->setEnabled(!readOnly);
    tbEditBar_->setVisible(!readOnly);
    tbEditSetBar_->setVisible(!readOnly);
    pnColor_->setVisible(!readOnly);
    tsTab_->setTabVisible(kPreviewPage, !readOnly);
    tsTab_->setCurrentIndex(kDrawPage);
}

TfrmEditGraph* OpenPatternEditor(EditorFrame* frame, int pictureId, int face, std::shared_ptr<const Bitmap> bitmap,
                                 bool readOnly) {
    if (!bitmap) return nullptr;
    if (!ValidPatternSize(bitmap->width, bitmap->height)) {
        ShowMsg("图形尺寸超出范围 (每边 1 - " + std::to_string(kMaxPatternSide) + " 点), 无法打开.", kCaptionInfo, MB_EXCLAMATION);
        return nullptr;
    }
    // The colours are counted from the bitmap's bytes on the pool: on a
    // large face that takes longer than the window may stay busy.
    ColorTally colors;
    if (!RunGuarded([&] {
            RunInBackground(U("正在统计颜色 ..."), [&colors, b = bitmap.get()] { colors = ColorTally::Of(*b); },
                            frame->MdiArea());
        }))
        return nullptr;
    auto* ed = OpenMdiChild(
        *frame, new TfrmEditGraph(frame),
        [&](TfrmEditGraph* ed) {
            ed->LoadPattern(pictureId, face, readOnly, std::move(bitmap), std::move(colors));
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
    if (TfrmImageNav* nav = frame_->ImageNav()) nav->SetTarget(ImageView_);
    ShowImageSize();
    ShowColorCount();
    ShowZoom();
    ImageViewSelectionChange();
    frame_->ExpandPatternNode(pictureId_, true);
}

// --- caption, modified flag and status ---------------------------------------

void TfrmEditGraph::modifiedChanged() {
    // A change after the close question was answered is asked about again.
    closeAnswered_ = false;
    ScheduleColorCount();
    setWindowTitle(doc_.IsModified() ? name_ + "*" : name_);
    emit stateChanged();
}

void TfrmEditGraph::Status(int panel, const QString& text) {
    // A window behind the active one, or one closing, leaves the bar to it.
    if (IsActiveMdiChild(*frame_, this)) frame_->SetStatusText(panel, text);
}

void TfrmEditGraph::ShowImageSize() { Status(4, PictureSizeText(doc_.Width(), doc_.Height())); }

void TfrmEditGraph::ShowZoom() { Status(3, ZoomText(ImageView_->zoom())); }

void TfrmEditGraph::ShowColorCount() {
    // In the repeat view the face counts, not its darkened copies.
    if (IsActiveMdiChild(*frame_, this)) Status(5, ColorCountText(doc_.DistinctColors()));
}

void TfrmEditGraph::pictureChanged(std::optional<PixelRect>) {
    // Every change of the pixels, undo and redo among them, is counted
    // again once it is over.
    ScheduleColorCount();
}

void TfrmEditGraph::ScheduleColorCount() {
    if (countPending_) return;
    countPending_ = true;
    QTimer::singleShot(0, this, [this] {
        countPending_ = false;
        if (tools_.Drawing()) return; // the release schedules it again
        ShowColorCount();
    });
}

void TfrmEditGraph::ShowPointColor(TColor color) { pbMousePointColor_->setColor(color); }

void TfrmEditGraph::selectionChanged(bool) { ImageViewSelectionChange(); }

void TfrmEditGraph::ImageViewSelectionChange() {
    const Selection& s = doc_.GetSelection();
    if (s.empty()) {
        Status(6, QString());
        return;
    }
    Status(6, SelectionSizeText(s.box.width(), s.box.height()));
    emit stateChanged();
}

// --- saving, closing ---------------------------------------------------------------

bool TfrmEditGraph::SaveOrReport() {
    // A free-standing view shows no library face: it is never stored.
    if (!MayRun(PatternCommand::Save) || pictureId_ < 0) return false;
    // The pattern's id means a pattern of the library it was read from
    // only: another library may hold another pattern under it. (With no
    // library open the save below says so.)
    if (DM.IsProjectOpen() && !SameFile(DM.ProjectFile(), library_)) {
        ShowMsg("图形 [" + name_.toStdString() + "] 所在的图库已经关闭, 无法保存到其他图库.", kCaptionInfo,
                MB_EXCLAMATION);
        return false;
    }
    bool saved = false;
    // A library handed over or dropped meanwhile, or a close, waits for the
    // save and its report.
    const BusyHold busy;
    Run([&] {
        // The face, never the tiled picture.
        LeaveRepeatView();
        // The picture as the designer sees it, every layer merged, composed
        // and stored on the pool; the user's input waits meanwhile, so the
        // document stays as it is while the save reads it.
        const bool back = face_ == 1;
        saving_ = true;
        struct Saving {
            bool& saving;
            ~Saving() { saving = false; }
        } saving{saving_};
        // The store reads the document: it is the window's work.
        const Working working(*this);
        if (!StoreInBackground(name_, [&](sqlite3* library) { SaveFace(doc_, library, pictureId_, back); }, this))
            return;
        saved = true;
        doc_.MarkStored();
        setWindowTitle(name_);
    });
    return saved;
}

void TfrmEditGraph::SetShowGrid(bool show) {
    Run([&] { ImageView_->setGridVisible(show); });
}

void TfrmEditGraph::ReplaceByStoredFace(const Bitmap& picture) {
    Run([&] {
        LeaveRepeatView();
        doc_.MergeLayers();
        doc_.ReplaceStep(BitmapPicture(picture));
        doc_.MarkStored();
    });
}

bool TfrmEditGraph::FormCloseQuery() {
    if (IsModified()) {
        const int r = ShowMsg("图形 [" + name_.toStdString() + "] 已经被修改,是否保存?", kCaptionInfo, MB_YESNO_QUESTION);
        if (r == ID_YES && !SaveOrReport()) return false;
    }
    // A second close request (the main window closes every child after
    // asking them) asks nothing.
    closeAnswered_ = true;
    return true;
}

void TfrmEditGraph::FormClose() {
    if (TfrmImageNav* nav = frame_->ImageNav()) nav->ReleaseTarget(ImageView_);
    frame_->CollapsePatternNode(pictureId_);
}

void TfrmEditGraph::closeEvent(QCloseEvent* e) {
    // The window's work reads the document: the window closes once it
    // ends, asking again when a save failed.
    if (working_) {
        RunWhenIdle([this] { CloseMdiChild(this); }, this);
        e->ignore();
        return;
    }
    // The question is asked in the frame, where the window goes on if kept.
    if (IsFullScreen()) ToggleFullScreen();
    tools_.Finish();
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

} // namespace tav
