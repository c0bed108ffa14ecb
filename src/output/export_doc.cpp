/*
 * Builds the export window and keeps its controls consistent: a view of one face sits above the
 * button bar and area pages, with the options panel to the right, and each control is wired to a
 * handler. LoadPicture loads the faces and converts the front face for the view alongside the
 * stream loading, then fills the grids. While a load or save runs, SetBusy disables the controls
 * and raises a count shared by every export window; OpenExportDoc checks that count to refuse a
 * second export. The handlers enable or show dependent controls as checkboxes and the shown page
 * change. ReadOptions turns the controls into the writer's options.
 */
#include "output/export_doc.h"

#include "core/base/parallel_work.h"
#include "core/base/ui.h"
#include "core/paint/picture_bitmap.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/editor_frame.h"
#include "editor/pixel_view.h"
#include "editor/window_font.h"
#include "output/grid_cells.h"
#include "output/process_bar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tav {

namespace {

// Number of export windows now loading or saving. Each window adds at most one, because SetBusy
// changes the count only when the window's own busy flag changes.
int g_busyExports = 0;

// Labels, object names and spin limits handed to BuildExportControls for the controls this window
// shares with the other exporter.
const ExportControlTexts kTexts{
    .pages = {"A区", "B区", "C区", "D区", "底面"},
    .tuckModes = {"╲", "┃", "╱"},
    .doubleFaced = "双面模式",
    .backRows = "底面",
    .fixedRows = "插入固定行",
    // An interval of 0 inserts no fixed rows.
    .fixedRowsInterval = "edInsertSpace",
    .fixedRowsIntervalMax = 510,
    .rowCountMax = 255,
    .insertModes = {"   成圈", "1X1成圈", "   集圈", "1X1集圈"},
    .save = "保存(&E)",
};

} // namespace

bool TfrmExportDoc::AnyBusy() { return g_busyExports > 0; }

TfrmExportDoc::TfrmExportDoc(ChildFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setObjectName("frmExportDoc");
    // The window deletes itself once closed, and closeEvent refuses the close while busy.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(U("分解处理"));
    SetUiFont(this, 12);
    BuildLayout();
}

// A window destroyed while busy still gives back its share of g_busyExports, so the shared count
// never holds a window that is gone.
TfrmExportDoc::~TfrmExportDoc() { SetBusy(false); }

void TfrmExportDoc::SetBusy(bool busy) {
    // The early return keeps the count balanced. Two calls of SetBusy(true) add one, and the
    // destructor's SetBusy(false) on an idle window subtracts nothing.
    if (busy == c_.busy) return;
    c_.busy = busy;
    g_busyExports += busy ? 1 : -1;
    // The settings a running save reads stay as they are until it ends.
    options_->setEnabled(!busy);
    SpeedButton1_->setEnabled(!busy);
    c_.AdvOfficePager1->setEnabled(!busy);
    for (QWidget* w : std::initializer_list<QWidget*>{cbShowAll_, cbEnableFeed_, cbMaoRong_, cmbMaoRong_,
                                                      cbGroupOut_, c_.BitBtn1, c_.BitBtn2})
        w->setEnabled(!busy);
}

void TfrmExportDoc::BuildLayout() {
    ImageView_ = new PixelView;
    ImageView_->setObjectName("ImageView");
    // The view draws shownFace_, whose picture ShowFacePicture replaces; the view itself is never
    // rebuilt.
    ImageView_->setDocument(&shownFace_);
    ImageView_->setInteraction(PixelView::Interaction::ZoomSelect);

    auto* bar = new QHBoxLayout;
    SpeedButton1_ = new QPushButton(U("添加 >>"));
    SpeedButton1_->setObjectName("SpeedButton1");
    SpeedButton1_->setFlat(true);
    cbShowAll_ = Check("cbShowAll", U("全部显示"), false);
    cbEnableFeed_ = Check("cbEnableFeed", U("调线模式"), false);
    cbMaoRong_ = Check("cbMaoRong", U("毛绒专用"), false);
    cmbMaoRong_ = new QComboBox;
    cmbMaoRong_->setObjectName("cmbMaoRong");
    for (const char* item : kPlushItems) cmbMaoRong_->addItem(U(item));
    cmbMaoRong_->setCurrentIndex(0);
    // The plush chooser stays hidden until 毛绒专用 is checked (cbMaoRongClick).
    cmbMaoRong_->setVisible(false);
    cbGroupOut_ = Check("cbGroupOut", U("分区输出"), false);
    // Hidden until FillAllColorGrids finds at least two front areas with colours.
    cbGroupOut_->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1_, cbShowAll_, cbEnableFeed_, cbMaoRong_,
                                                      cmbMaoRong_, cbGroupOut_})
        bar->addWidget(w);
    bar->addStretch();

    // Every grid cell edit reaches OnGridItemChanged together with the index of its area.
    BuildExportControls(c_, kTexts, this, [this](int a, int row, int col) { OnGridItemChanged(a, row, col); });
    ConnectCommand(c_.AdvOfficePager1, &QTabWidget::currentChanged, this, &TfrmExportDoc::AdvOfficePager1Change);

    auto* lower = new QWidget;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addLayout(bar);
    lowerLayout->addWidget(c_.AdvOfficePager1);

    auto* left = new QSplitter(Qt::Vertical);
    left->addWidget(ImageView_);
    left->addWidget(lower);
    // The vertical split gives the view three parts of the height and the bar and pages two.
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 2);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left, 1);
    layout->addWidget(BuildOptions());

    ConnectCommand(SpeedButton1_, &QPushButton::clicked, this, &TfrmExportDoc::SpeedButton1Click);
    ConnectCommand(cbEnableFeed_, &QCheckBox::clicked, this, &TfrmExportDoc::cbEnableFeedClick);
    // 全部显示 shares the handler of 调线模式, because FillAllColorGrids reads both boxes when it refills
    // the grids.
    ConnectCommand(cbShowAll_, &QCheckBox::clicked, this, &TfrmExportDoc::cbEnableFeedClick);
    ConnectCommand(cbMaoRong_, &QCheckBox::clicked, this, &TfrmExportDoc::cbMaoRongClick);
}

QWidget* TfrmExportDoc::BuildOptions() {
    options_ = new QWidget;
    options_->setObjectName("pnOptions");
    // The options column keeps a fixed width of 330, so the splitter on the left takes all extra
    // width.
    options_->setFixedWidth(330);
    auto* v = new QVBoxLayout(options_);

    auto* floatBox = new QGroupBox;
    auto* fl = new QGridLayout(floatBox);
    cbUseBNeeSel_ = Check("cbUseBNeeSel", U("集圈"), false);
    cbUseBNeeSel_->setToolTip(U("三功位自动插入集圈点"));
    // A limit of 0 breaks every float needle.
    edtOptimizationValue_ = Spin("edtOptimizationValue", 3, 0, kMaxNeedles);
    lbTuckSpace_ = new QLabel(U("间隔"));
    cbTouchOpt_ = Check("cbTouchOpt", U("优化"), true);
    fl->addWidget(cbUseBNeeSel_, 0, 0);
    fl->addWidget(lbTuckSpace_, 0, 1);
    fl->addWidget(edtOptimizationValue_, 0, 2);
    fl->addWidget(cbTouchOpt_, 0, 3);
    auto* gbTuckMode = new QGroupBox;
    gbTuckMode->setObjectName("gbTuckMode");
    auto* tm = new QHBoxLayout(gbTuckMode);
    for (QRadioButton* b : c_.rbDivMod) tm->addWidget(b);
    fl->addWidget(gbTuckMode, 1, 0, 1, 4);
    cbLaJiaEnabled_ = Check("cbLaJiaEnabled", U("插入成圈点   间隔"), false);
    cbLaJiaEnabled_->setToolTip(U("在浮线位置插入成圈点"));
    edtLaJiaSpace_ = Spin("edtLaJiaSpace", 1, 0, kMaxNeedles);
    fl->addWidget(cbLaJiaEnabled_, 2, 0, 1, 2);
    fl->addWidget(edtLaJiaSpace_, 2, 2);
    v->addWidget(floatBox);

    auto* pics = new QGridLayout;
    cbEmbImage_ = Check("cbEmbImage", U("嵌入原图"), true);
    cbExportOrg_ = Check("cbExportOrg", U("1:1分解"), false);
    cbFeedInfo_ = Check("cbFeedInfo", U("颜色信息"), true);
    pics->addWidget(cbEmbImage_, 0, 0);
    pics->addWidget(cbExportOrg_, 0, 1);
    pics->addWidget(cbFeedInfo_, 1, 0);
    pics->addWidget(c_.cbMirrorH, 2, 0);
    pics->addWidget(c_.cbMirrorV, 2, 1);
    v->addLayout(pics);

    auto* dbl = new QGroupBox;
    auto* dl = new QGridLayout(dbl);
    cbDoubleDiv_ = Check("cbDoubleDiv", U("分离式"), false);
    for (QRadioButton* b : c_.rbDoubleMode)
        ConnectCommand(b, &QRadioButton::clicked, this, &TfrmExportDoc::rbDoubleMode3Click);
    c_.cbBkEnabled->setToolTip(U("打勾则下针正常出针"));
    edInsertOffset_ = Spin("edInsertOffset", 0, 0, kMaxRows);
    dl->addWidget(c_.cbDouble, 0, 0);
    dl->addWidget(cbDoubleDiv_, 0, 1);
    dl->addWidget(c_.rgDoubleOrder, 1, 0, 1, 3);
    for (int i = 0; i < 3; ++i) dl->addWidget(c_.rbDoubleMode[size_t(i)], 2 + i, 0, 1, 3);
    dl->addWidget(new QLabel(U("正面")), 5, 0);
    dl->addWidget(c_.edFrCount, 5, 1);
    dl->addWidget(new QLabel(U("行")), 5, 2);
    dl->addWidget(c_.cbBkEnabled, 6, 0);
    dl->addWidget(c_.edBkCount, 6, 1);
    dl->addWidget(new QLabel(U("行")), 6, 2);
    dl->addWidget(c_.cbDoubleTuck, 7, 0);
    dl->addWidget(new QLabel(U("起点")), 8, 0);
    dl->addWidget(edInsertOffset_, 8, 1);
    dl->addWidget(new QLabel(U("间隔")), 9, 0);
    dl->addWidget(c_.fixedRowsInterval, 9, 1);
    dl->addWidget(c_.rgInsertMode, 10, 0, 1, 3);
    v->addWidget(dbl);

    v->addWidget(c_.lbSize);
    v->addWidget(c_.ProgressBar1);
    v->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(c_.BitBtn1);
    buttons->addWidget(c_.BitBtn2);
    v->addLayout(buttons);

    // 双面模式, 分离式, the tuck box and 底面 all rerun cbDoubleClick, since each one changes which
    // interleaving controls apply.
    ConnectCommand(c_.cbDouble, &QCheckBox::clicked, this, &TfrmExportDoc::cbDoubleClick);
    ConnectCommand(cbDoubleDiv_, &QCheckBox::clicked, this, &TfrmExportDoc::cbDoubleClick);
    ConnectCommand(c_.cbDoubleTuck, &QCheckBox::clicked, this, &TfrmExportDoc::cbDoubleClick);
    ConnectCommand(c_.cbBkEnabled, &QCheckBox::clicked, this, &TfrmExportDoc::cbDoubleClick);
    ConnectCommand(cbUseBNeeSel_, &QCheckBox::clicked, this, &TfrmExportDoc::cbUseBNeeSelClick);
    ConnectCommand(cbTouchOpt_, &QCheckBox::clicked, this, &TfrmExportDoc::cbUseBNeeSelClick);
    ConnectCommand(c_.BitBtn1, &QPushButton::clicked, this, &TfrmExportDoc::BitBtn1Click);
    ConnectCommand(c_.BitBtn2, &QPushButton::clicked, this, [this] { CloseMdiChild(this); });

    // 双面模式 stays disabled until LoadPicture finds a back face. The three handler calls then align
    // the dependent controls with the initial check states.
    c_.cbDouble->setEnabled(false);
    cbDoubleClick();
    rbDoubleMode3Click();
    cbUseBNeeSelClick();
    return options_;
}

bool TfrmExportDoc::LoadPicture(int pictureId) {
    pictureId_ = pictureId;
    TExportSource source;
    if (!LoadExportFaces(pictureId, source)) {
        ShowMsg("无法打开当前选中的图形!", kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
    // source_ is replaced only after the faces load, so a failed load leaves the window's source
    // as it was.
    source_ = std::move(source);
    // The view's copy of the face is made beside the rest of the loading:
    // both only read the face, and a large one takes a while to convert.
    Picture32 frontPicture;
    // The front face is converted for the view while the streams load. The converted copy is used
    // only after converting.wait(). The task reads source_->front, which stays in place because
    // source_ is not reassigned before that wait.
    ParallelWork converting(1, [&frontPicture, f = &source_->front](int) { frontPicture = BitmapPicture(*f); }, 1);
    // 双面模式 starts unchecked each load and can be checked only when a back face exists.
    c_.cbDouble->setChecked(false);
    c_.cbDouble->setEnabled(source_->back.has_value());

    setWindowTitle(windowTitle() + "-" + QString::fromStdString(source_->name));
    c_.lbSize->setText(U("大小: %1 x %2").arg(source_->front.width).arg(source_->front.height));

    // Done's destructor clears the busy state on every exit from here, including an exception
    // thrown by LoadExportStreams, which reaches the caller.
    SetBusy(true);
    struct Done {
        TfrmExportDoc* w;
        ~Done() { w->SetBusy(false); }
    } done{this};
    ProcessBarGuard busyWindow;
    LoadExportStreams(pictureId, *source_);
    converting.wait();
    // Loading always ends showing the front face, which also resets showingBack_.
    ShowFacePicture(std::move(frontPicture), false);
    FillAllColorGrids();
    return true;
}

void TfrmExportDoc::ShowFace(bool back) {
    if (!source_) return;
    // Asking for the back when there is none changes nothing, so the view keeps its current face.
    const Bitmap* b = back ? (source_->back ? &*source_->back : nullptr) : &source_->front;
    if (b) ShowFacePicture(BitmapPicture(*b), back);
}

void TfrmExportDoc::ShowFacePicture(Picture32 picture, bool back) {
    showingBack_ = back;
    shownFace_.SetPicture(std::move(picture));
    // The view is fitted to each newly shown face.
    ImageView_->fit();
}

void TfrmExportDoc::closeEvent(QCloseEvent* e) {
    if (c_.busy) {
        // Ignoring the event keeps the window, and the state a running load or save reads, alive
        // until it ends.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void TfrmExportDoc::cbEnableFeedClick() {
    FillAllColorGrids();
    // 1:1分解 is usable only while 调线模式 is off.
    cbExportOrg_->setEnabled(!cbEnableFeed_->isChecked());
}

void TfrmExportDoc::cbMaoRongClick() {
    cmbMaoRong_->setVisible(cbMaoRong_->isChecked());
    // Each toggle resets the chooser to its first item, whether it is shown or hidden.
    cmbMaoRong_->setCurrentIndex(0);
}

void TfrmExportDoc::cbDoubleClick() {
    const bool dbl = c_.cbDouble->isChecked();
    // The back tab shows only when 双面模式 is on and the back area has colours. areaHasColors_ keeps
    // that second fact apart from the tab.
    c_.AdvOfficePager1->setTabVisible(kBackArea, dbl && areaHasColors_[kBackArea]);
    cbDoubleDiv_->setEnabled(dbl);
    // The interleaving controls apply only to double-faced output that is not separated. For
    // example, 双面模式 on with 分离式 on disables all of them.
    const bool interleaved = dbl && !cbDoubleDiv_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{c_.rbDoubleMode[0], c_.rbDoubleMode[1], c_.rbDoubleMode[2],
                                                      c_.rgDoubleOrder, c_.rgInsertMode, c_.cbBkEnabled, c_.cbDoubleTuck,
                                                      c_.fixedRowsInterval, edInsertOffset_})
        w->setEnabled(interleaved);
    // Run after the enabling above, because whether the row counts can be typed depends on whether
    // 模式3 is enabled.
    rbDoubleMode3Click();
}

void TfrmExportDoc::rbDoubleMode3Click() {
    // The button must be both checked and enabled. Disabling the interleaving controls therefore
    // also locks the row counts, while 模式3 stays selected.
    const bool custom = c_.rbDoubleMode[2]->isChecked() && c_.rbDoubleMode[2]->isEnabled();
    c_.edFrCount->setEnabled(custom);
    c_.edBkCount->setEnabled(custom);
    c_.edBkCountChange();
}

void TfrmExportDoc::cbUseBNeeSelClick() {
    const bool on = cbUseBNeeSel_->isChecked();
    edtOptimizationValue_->setEnabled(on);
    lbTuckSpace_->setEnabled(on);
    cbTouchOpt_->setEnabled(on);
}

void TfrmExportDoc::AdvOfficePager1Change(int page) {
    // The face changes only when the page's side differs from the one shown. An index of -1,
    // meaning no page, changes nothing.
    if (page == kBackArea && !showingBack_) ShowFace(true);
    else if (page >= 0 && page < kBackArea && showingBack_) ShowFace(false);
}

TExportOptions TfrmExportDoc::ReadOptions() const {
    TExportOptions o;
    o.showAll = cbShowAll_->isChecked();
    o.yarnChange = cbEnableFeed_->isChecked();
    o.plush = cbMaoRong_->isChecked();
    // An empty chooser reports -1, which is stored as piNone.
    o.plushItem = cmbMaoRong_->currentIndex() < 0 ? piNone : cmbMaoRong_->currentIndex();
    o.groupOut = cbGroupOut_->isChecked();
    o.exportOrg = cbExportOrg_->isChecked();
    o.tuckFloat = cbUseBNeeSel_->isChecked();
    o.tuckLimit = edtOptimizationValue_->value();
    o.touchOpt = cbTouchOpt_->isChecked();
    o.knitFloat = cbLaJiaEnabled_->isChecked();
    o.knitLimit = edtLaJiaSpace_->value();
    o.embedImage = cbEmbImage_->isChecked();
    o.feedInfo = cbFeedInfo_->isChecked();
    // The option needs a loaded source with a back face, not just the checked box; the box stays
    // checked after source_ is emptied.
    o.doubleFaced = c_.cbDouble->isChecked() && source_ && source_->back.has_value();
    o.doubleDiv = cbDoubleDiv_->isChecked();
    o.insertOffset = edInsertOffset_->value();
    ReadExportControls(c_, o);
    return o;
}

// Refused while any export window is busy, so at most one load or save runs at a time.
TfrmExportDoc* OpenExportDoc(ChildFrame& frame, int pictureId) {
    if (TfrmExportDoc::AnyBusy()) {
        ShowMsg("正在分解另一个图形, 请等它完成后再分解.", kCaptionInfo, MB_INFORMATION);
        return nullptr;
    }
    // The new window's LoadPicture result decides whether OpenMdiChild keeps it.
    return OpenMdiChild(frame, new TfrmExportDoc(frame), [&](TfrmExportDoc* w) { return w->LoadPicture(pictureId); });
}

} // namespace tav
