/*
 * Implements the stitch editor: a vertical bar of four exclusive tools beside a tab widget with a
 * front and a back pixel view, each drawing one of the window's two picture documents.
 * LoadFromFile reads the file, renders the front rows and counts their colours alongside. The back
 * section is opened and drawn only when View(1) is first called. Presses in stitch mode go through
 * EditStitch, which changes the row, and the colour it returns goes into the same pixel of the
 * picture. Keys reach FormKeyDown through a form-wide key preview, and closing offers to save
 * while the document is marked modified.
 */
#include "output/mvk_edit.h"

#include "core/base/parallel_work.h"
#include "core/base/ui.h"
#include "core/pattern/pattern_stream.h"
#include "editor/bitmap_image.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/editor_frame.h"
#include "editor/form_key_preview.h"
#include "editor/full_screen.h"
#include "editor/pixel_view.h"
#include "editor/status_text.h"
#include "editor/window_font.h"
#include "output/grid_cells.h"

#include <QActionGroup>
#include <algorithm>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace tav {

namespace {

// The keys of the editor's key table.
bool IsEditorKey(int key, Qt::KeyboardModifiers mods) {
    // The key is tested as ArrowOfKeypad gives it for mods. Only the listed keys are reported to
    // the form's key preview as the editor's own.
    switch (ArrowOfKeypad(key, mods)) {
    case Qt::Key_Home: case Qt::Key_I: case Qt::Key_End: case Qt::Key_O:
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_F11: return true;
    default: return false;
    }
}

// A 20 x 20 tool picture: an arrow for move, a swatch for a stitch tool.
QIcon ToolIcon(int tool) {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // tool is -1 for move (the arrow) or 0 to 2, which index the knit, tuck and float colours in
    // that order. The constructor passes i - 1 for its four buttons.
    if (tool < 0) {
        const QPoint arrow[] = {{5, 2}, {5, 17}, {9, 13}, {12, 19}, {14, 18}, {11, 12}, {16, 12}};
        p.setBrush(Qt::white);
        p.setPen(Qt::black);
        p.drawPolygon(arrow, 7);
    } else {
        const int colors[] = {kColorKnit, kColorTuck, kColorFloat};
        p.fillRect(3, 3, 14, 14, QColor::fromRgb(ToQRgb(GetPaletteColor(colors[tool]))));
        p.setPen(Qt::black);
        p.drawRect(3, 3, 13, 13);
    }
    return QIcon(pm);
}

} // namespace

TfrmMvkEdit::TfrmMvkEdit(ChildFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setObjectName("frmMvkEdit");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(U("分解图修改"));
    SetUiFont(this, 11);

    auto* tbEditBar = new QToolBar;
    tbEditBar->setObjectName("tbEditBar");
    tbEditBar->setOrientation(Qt::Vertical);
    tbEditBar->setIconSize(QSize(20, 20));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const char* const names[4] = {"btArrow", "btKnit", "btTuck", "btMiss"};
    const char* const hints[4] = {"移动", "成圈", "集圈", "浮线"};
    void (TfrmMvkEdit::*const handlers[4])() = {&TfrmMvkEdit::btArrowClick, &TfrmMvkEdit::btKnitClick,
                                                &TfrmMvkEdit::btTuckClick, &TfrmMvkEdit::btMissClick};
    for (int i = 0; i < 4; ++i) {
        QAction* a = tbEditBar->addAction(ToolIcon(i - 1), U(hints[i]));
        a->setObjectName(names[i]);
        a->setCheckable(true);
        a->setToolTip(U(hints[i]));
        group->addAction(a);
        buttons_[size_t(i)] = qobject_cast<QToolButton*>(tbEditBar->widgetForAction(a));
        ConnectCommand(a, &QAction::triggered, this, handlers[i]);
    }
    group->actions().first()->setChecked(true);

    tsTab_ = new QTabWidget;
    tsTab_->setObjectName("tsTab");
    tsTab_->setTabPosition(QTabWidget::South);
    const char* const viewNames[2] = {"ImageView", "ImageEnView1"};
    const char* const pageNames[2] = {"FrontPage", "BackPage"};
    const char* const pageCaptions[2] = {"正面", "背面"};
    for (int tag = 0; tag < 2; ++tag) {
        auto* v = new PixelView;
        v->setObjectName(viewNames[tag]);
        v->setProperty("tag", tag);
        v->setDocument(&pictures_[size_t(tag)]);
        views_[size_t(tag)] = v;
        // Each view draws pictures_[tag]. The tag captured in these lambdas routes the view's
        // presses and moves to that section.
        ConnectCommand(v, &PixelView::pictureMousePress, this,
                [this, tag](QPoint pt, Qt::MouseButton b, Qt::KeyboardModifiers) { ImageViewMouseDown(tag, pt, b); });
        ConnectCommand(v, &PixelView::pictureMouseMove, this,
                [this, tag](QPoint pt, Qt::MouseButtons, Qt::KeyboardModifiers) { ImageViewMouseMove(tag, pt); });
        // Zoom goes to panel 3 only while this window is the active child, so another window's
        // status is left alone.
        ConnectCommand(v, &PixelView::zoomChanged, this, [this](double z) {
            if (IsActiveMdiChild(frame_, this)) frame_.SetStatusText(3, ZoomText(z));
        });
        auto* page = new QWidget;
        page->setObjectName(pageNames[tag]);
        auto* l = new QHBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(v);
        tsTab_->addTab(page, U(pageCaptions[tag]));
    }
    // The back page stays hidden until LoadFromFile finds a back section. Switching to it calls
    // View(1), which draws it the first time.
    tsTab_->setTabVisible(1, false);
    ConnectCommand(tsTab_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1) View(1);
    });

    body_ = new QWidget;
    body_->setObjectName("body");
    auto* bodyLayout = new QHBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(tbEditBar);
    bodyLayout->addWidget(tsTab_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    // Must run after the views and buttons exist, because SetTool sets every view's interaction
    // and checks a button.
    btArrowClick();
    // The form sees the keys of all its controls first. Its keys (arrows
    // and letters included) never move the focus, scroll a control or
    // start a shortcut of the frame.
    new FormKeyPreview(
        this,
        [this](QKeyEvent* k) {
            bool used = false;
            RunGuarded([&] { used = FormKeyDown(k->key(), k->modifiers()); });
            return used;
        },
        &IsEditorKey);
    fullScreen_ = new FullScreenSwitch(this, body_);
}

bool TfrmMvkEdit::LoadFromFile(const QString& fileName) {
    fileName_ = fileName;
    if (!LoadMvkEditDocument(fileName.toStdString(), doc_)) return false;
    // The colour count reads the rows while they are drawn.
    int colorCount = 0;
    ParallelWork counting(1, [this, &colorCount](int) { colorCount = CountShownColors(doc_.front); }, 1);
    pictures_[0].SetPicture(RenderPassRows(doc_.front));
    views_[0]->fit();
    // The back section is drawn when its page is first shown: most edits
    // are on the front, and a section can hold tens of millions of needles.
    backShown_ = false;
    pictures_[1].SetPicture({});
    // The back tab shows only for a Stored or Editable back section. Because backShown_ was reset,
    // View(1) opens the section again for this file.
    tsTab_->setTabVisible(1, doc_.backState == MvkBackState::Stored || doc_.backState == MvkBackState::Editable);
    // The counting work writes colorCount while RenderPassRows runs, so the value is read only
    // after wait().
    counting.wait();
    colorCount_ = colorCount;
    ShowStatus();
    return true;
}

void TfrmMvkEdit::ShowStatus() {
    if (!IsActiveMdiChild(frame_, this)) return;
    frame_.SetStatusText(3, ZoomText(views_[0]->zoom()));
    frame_.SetStatusText(4, PictureSizeText(pictures_[0].Width(), pictures_[0].Height()));
    frame_.SetStatusText(5, ColorCountText(colorCount_));
}

bool TfrmMvkEdit::IsModified() const { return doc_.modified; }

bool TfrmMvkEdit::SaveToFile() {
    return RunGuarded([&] { SaveMvkEditDocument(fileName_.toStdString(), doc_); });
}

void TfrmMvkEdit::SetTool(int tool) {
    tool_ = tool;
    // A tool of 0 or above is a stitch tool. The views then stop zooming and scrolling by mouse,
    // so a press edits a needle, and any selection is dropped.
    stitchMode_ = tool >= 0;
    for (PixelView* v : views_) {
        if (stitchMode_) {
            v->setInteraction(PixelView::Interaction::None);
            v->viewport()->setCursor(Qt::CrossCursor);
            v->document()->ClearSelection();
        } else {
            v->setInteraction(PixelView::Interaction::ZoomScroll);
            v->viewport()->setCursor(Qt::OpenHandCursor);
        }
    }
    // tool + 1 maps -1 to the arrow button and the stitch tools to the next three. Checking the
    // action keeps the bar in step when the tool is set from code; setChecked emits toggled, not
    // triggered, so the handler does not run again.
    if (buttons_[size_t(tool + 1)]) buttons_[size_t(tool + 1)]->defaultAction()->setChecked(true);
}

void TfrmMvkEdit::btArrowClick() { SetTool(-1); }
void TfrmMvkEdit::btKnitClick() { SetTool(stKnit); }
void TfrmMvkEdit::btTuckClick() { SetTool(stTuck); }
void TfrmMvkEdit::btMissClick() { SetTool(stMiss); }

PixelView* TfrmMvkEdit::View(int tag) {
    // The back is opened at most once. backShown_ is set before the attempt, so a failing section
    // is reported once and its tab hidden, and later calls return the view with its empty picture.
    if (tag == 1 && !backShown_ && doc_.backState != MvkBackState::None) {
        backShown_ = true;
        if (OpenMvkBackSection(doc_)) {
            pictures_[1].SetPicture(RenderPassRows(doc_.back));
            views_[1]->fit();
        } else {
            ShowMsg("背面数据块不能修改, 保存时按原样写回.", kCaptionWarning, MB_EXCLAMATION);
            tsTab_->setTabVisible(1, false);
        }
    }
    return views_[size_t(tag)];
}

void TfrmMvkEdit::ImageViewMouseDown(int tag, QPoint pt, Qt::MouseButton button) {
    // Called first so that a press on the back view finds its picture already drawn.
    View(tag);
    PatternDocument& picture = pictures_[size_t(tag)];
    if (!stitchMode_ || !picture.Contains(pt.x(), pt.y())) return;
    const int tool = button == Qt::RightButton ? int(stMiss) : tool_;
    TColor color;
    // EditStitch changes the needle in the row and gives its new colour. When it refuses, the
    // picture is left as it is, so view and rows still agree. A press at (10, 3) repaints only the
    // rectangle from 10,3 to 11,4.
    if (!EditStitch(doc_, tag == 1, tool, pt.x(), pt.y(), color)) return;
    picture.Raster().at(pt.x(), pt.y()) = RasterPixel(color);
    picture.Changed({pt.x(), pt.y(), pt.x() + 1, pt.y() + 1});
}

void TfrmMvkEdit::ImageViewMouseMove(int tag, QPoint pt) {
    View(tag);
    if (!IsActiveMdiChild(frame_, this)) return;
    const PatternDocument& picture = pictures_[size_t(tag)];
    // A point off the picture leaves the colour box as it was. With a width of 800, x = -5 shows
    // as 0 and x = 900 as 799; an empty picture shows 0, 0 because of the max with 0.
    if (picture.Contains(pt.x(), pt.y())) frame_.ShowPointColor(RasterColor(picture.Pixel(pt.x(), pt.y())));
    // A drag goes on past the picture's edges: the position stays on it.
    frame_.SetStatusText(0, PointText(std::clamp(pt.x(), 0, std::max(picture.Width() - 1, 0)),
                                      std::clamp(pt.y(), 0, std::max(picture.Height() - 1, 0))));
}

bool TfrmMvkEdit::FormKeyDown(int key, Qt::KeyboardModifiers mods) {
    // The keys act on the front view whichever page shows.
    if (ZoomScrollKey(*views_[0], key, mods)) return true;
    // Any key ZoomScrollKey does not take is left to the control, except F11.
    if (key != Qt::Key_F11) return false;
    ToggleFullScreen();
    return true;
}

void TfrmMvkEdit::ToggleFullScreen() {
    // currentIndex is -1 only when there are no pages, so the max with 0 falls back to the front
    // view. The shown view is picked before the switch and gets the focus back after it.
    PixelView* shown = views_[size_t(std::max(0, tsTab_->currentIndex()))];
    fullScreen_->Toggle();
    shown->setFocus();
}

bool TfrmMvkEdit::IsFullScreen() const { return fullScreen_->IsOn(); }

void TfrmMvkEdit::closeEvent(QCloseEvent* e) {
    // The question is asked in the frame, where the window goes on if kept.
    if (IsFullScreen()) ToggleFullScreen();
    // Answering No, or a successful save, clears the flag so a later close does not ask again.
    if (IsModified()) {
        if (ShowMsg("数据已被修改!是否保存?", kCaptionInfo, MB_YESNO_QUESTION) == ID_YES && !SaveToFile()) {
            e->ignore(); // the changes are kept and still marked
            return;
        }
        doc_.modified = false;
    }
    QWidget::closeEvent(e);
}

TfrmMvkEdit* OpenMvkEditor(ChildFrame& frame, const QString& fileName) {
    // The load lambda runs inside OpenMdiChild while fileName is still alive. A false from
    // LoadFromFile closes the new child and gives nullptr.
    return OpenMdiChild(
        frame, new TfrmMvkEdit(frame), [&](TfrmMvkEdit* e) { return e->LoadFromFile(fileName); },
        &TfrmMvkEdit::ShowStatus);
}

} // namespace tav
