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
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tav {

namespace {

int g_busyExports = 0;

const char* const kPageNames[kAreaCount] = {"opPageA", "opPageB", "opPageC", "opPageD", "opPageBack"};
const char* const kPageCaptions[kAreaCount] = {"A区", "B区", "C区", "D区", "底面"};
const char* const kGridNames[kAreaCount] = {"grGroupAColor", "grGroupBColor", "grGroupCColor",
                                            "grGroupDColor", "grGroupBkColor"};

} // namespace

bool TfrmExportDoc::AnyBusy() { return g_busyExports > 0; }

TfrmExportDoc::TfrmExportDoc(ChildFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setObjectName("frmExportDoc");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(U("分解处理"));
    SetUiFont(this, 12);
    BuildLayout();
}

TfrmExportDoc::~TfrmExportDoc() { SetBusy(false); }

void TfrmExportDoc::SetBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    g_busyExports += busy ? 1 : -1;
    // The settings a running save reads stay as they are until it ends.
    options_->setEnabled(!busy);
    SpeedButton1_->setEnabled(!busy);
    AdvOfficePager1_->setEnabled(!busy);
    for (QWidget* w : std::initializer_list<QWidget*>{cbShowAll_, cbEnableFeed_, cbMaoRong_, cmbMaoRong_,
                                                      cbGroupOut_, BitBtn1_, BitBtn2_})
        w->setEnabled(!busy);
}

void TfrmExportDoc::BuildLayout() {
    ImageView_ = new PixelView;
    ImageView_->setObjectName("ImageView");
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
    cmbMaoRong_->setVisible(false);
    cbGroupOut_ = Check("cbGroupOut", U("分区输出"), false);
    cbGroupOut_->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1_, cbShowAll_, cbEnableFeed_, cbMaoRong_,
                                                      cmbMaoRong_, cbGroupOut_})
        bar->addWidget(w);
    bar->addStretch();

    AdvOfficePager1_ = new QTabWidget;
    AdvOfficePager1_->setObjectName("AdvOfficePager1");
    AdvOfficePager1_->setTabPosition(QTabWidget::South);
    for (int a = 0; a < kAreaCount; ++a) {
        auto* grid = new QTableWidget;
        grid->setObjectName(kGridNames[a]);
        grid->setProperty("area", a);
        grid->verticalHeader()->setVisible(false);
        grid->verticalHeader()->setDefaultSectionSize(22);
        grids_w_[size_t(a)] = grid;
        ConnectCommand(grid, &QTableWidget::cellChanged, this,
                [this, a](int row, int col) { OnGridItemChanged(a, row, col); });
        auto* page = new QWidget;
        page->setObjectName(kPageNames[a]);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(grid);
        AdvOfficePager1_->addTab(page, U(kPageCaptions[a]));
    }
    ConnectCommand(AdvOfficePager1_, &QTabWidget::currentChanged, this, &TfrmExportDoc::AdvOfficePager1Change);

    auto* lower = new QWidget;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addLayout(bar);
    lowerLayout->addWidget(AdvOfficePager1_);

    auto* left = new QSplitter(Qt::Vertical);
    left->addWidget(ImageView_);
    left->addWidget(lower);
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 2);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left, 1);
    layout->addWidget(BuildOptions());

    ConnectCommand(SpeedButton1_, &QPushButton::clicked, this, &TfrmExportDoc::SpeedButton1Click);
    ConnectCommand(cbEnableFeed_, &QCheckBox::clicked, this, &TfrmExportDoc::cbEnableFeedClick);
    ConnectCommand(cbShowAll_, &QCheckBox::clicked, this, &TfrmExportDoc::cbEnableFeedClick);
    ConnectCommand(cbMaoRong_, &QCheckBox::clicked, this, &TfrmExportDoc::cbMaoRongClick);
}

QWidget* TfrmExportDoc::BuildOptions() {
    options_ = new QWidget;
    options_->setObjectName("pnOptions");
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
    const char* const modeGlyphs[3] = {"╲", "┃", "╱"};
    for (int i = 0; i < 3; ++i) {
        rbDivMod_[size_t(i)] = new QRadioButton(U(modeGlyphs[i]));
        rbDivMod_[size_t(i)]->setObjectName(QStringLiteral("rbDivMod%1").arg(i));
        tm->addWidget(rbDivMod_[size_t(i)]);
    }
    rbDivMod_[0]->setChecked(true);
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
    cbMirrorH_ = Check("cbMirrorH", U("水平翻转"), false);
    cbMirrorV_ = Check("cbMirrorV", U("垂直翻转"), false);
    pics->addWidget(cbEmbImage_, 0, 0);
    pics->addWidget(cbExportOrg_, 0, 1);
    pics->addWidget(cbFeedInfo_, 1, 0);
    pics->addWidget(cbMirrorH_, 2, 0);
    pics->addWidget(cbMirrorV_, 2, 1);
    v->addLayout(pics);

    auto* dbl = new QGroupBox;
    auto* dl = new QGridLayout(dbl);
    cbDouble_ = Check("cbDouble", U("双面模式"), false);
    cbDoubleDiv_ = Check("cbDoubleDiv", U("分离式"), false);
    rgDoubleOrder_ = new RadioCell({U("正->底"), U("底->正")}, 1);
    rgDoubleOrder_->setObjectName("rgDoubleOrder");
    const char* const modes[3] = {"模式1  自动", "模式2  1 ：1", "模式3  自定义"};
    for (int i = 0; i < 3; ++i) {
        rbDoubleMode_[size_t(i)] = new QRadioButton(U(modes[i]));
        rbDoubleMode_[size_t(i)]->setObjectName(QStringLiteral("rbDoubleMode%1").arg(i + 1));
        ConnectCommand(rbDoubleMode_[size_t(i)], &QRadioButton::clicked, this, &TfrmExportDoc::rbDoubleMode3Click);
    }
    rbDoubleMode_[0]->setChecked(true);
    edFrCount_ = Spin("edFrCount", 2, 0, 255);
    cbBkEnabled_ = Check("cbBkEnabled", U("底面"), true);
    cbBkEnabled_->setToolTip(U("打勾则下针正常出针"));
    edBkCount_ = Spin("edBkCount", 2, 0, 255);
    cbDoubleTuck_ = Check("cbDoubleTuck", U("插入固定行"), false);
    edInsertOffset_ = Spin("edInsertOffset", 0, 0, kMaxRows);
    // An interval of 0 inserts no fixed rows.
    edInsertSpace_ = Spin("edInsertSpace", 4, 0, 510);
    rgInsertMode_ = new RadioCell({U("   成圈"), U("1X1成圈"), U("   集圈"),
                                   U("1X1集圈")}, 0);
    rgInsertMode_->setObjectName("rgInsertMode");
    dl->addWidget(cbDouble_, 0, 0);
    dl->addWidget(cbDoubleDiv_, 0, 1);
    dl->addWidget(rgDoubleOrder_, 1, 0, 1, 3);
    for (int i = 0; i < 3; ++i) dl->addWidget(rbDoubleMode_[size_t(i)], 2 + i, 0, 1, 3);
    dl->addWidget(new QLabel(U("正面")), 5, 0);
    dl->addWidget(edFrCount_, 5, 1);
    dl->addWidget(new QLabel(U("行")), 5, 2);
    dl->addWidget(cbBkEnabled_, 6, 0);
    dl->addWidget(edBkCount_, 6, 1);
    dl->addWidget(new QLabel(U("行")), 6, 2);
    dl->addWidget(cbDoubleTuck_, 7, 0);
    dl->addWidget(new QLabel(U("起点")), 8, 0);
    dl->addWidget(edInsertOffset_, 8, 1);
    dl->addWidget(new QLabel(U("间隔")), 9, 0);
    dl->addWidget(edInsertSpace_, 9, 1);
    dl->addWidget(rgInsertMode_, 10, 0, 1, 3);
    v->addWidget(dbl);

    lbSize_ = new QLabel;
    lbSize_->setObjectName("lbSize");
    ProgressBar1_ = new QProgressBar;
    ProgressBar1_->setObjectName("ProgressBar1");
    ProgressBar1_->setVisible(false);
    BitBtn1_ = new QPushButton(U("保存(&E)"));
    BitBtn1_->setObjectName("BitBtn1");
    BitBtn2_ = new QPushButton(U("取消(&C)"));
    BitBtn2_->setObjectName("BitBtn2");
    v->addWidget(lbSize_);
    v->addWidget(ProgressBar1_);
    v->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1_);
    buttons->addWidget(BitBtn2_);
    v->addLayout(buttons);

    ConnectCommand(cbDouble_, &QCheckBox::clicked, this, &TfrmExportDoc::cbDoubleClick);
    ConnectCommand(cbDoubleDiv_, &QCheckBox::clicked, this, &TfrmExportDoc::cbDoubleClick);
    ConnectCommand(cbDoubleTuck_, &QCheckBox::clicked, this, &TfrmExportDoc::cbDoubleClick);
    ConnectCommand(cbBkEnabled_, &QCheckBox::clicked, this, &TfrmExportDoc::cbDoubleClick);
    ConnectCommand(edFrCount_, &QSpinBox::valueChanged, this, &TfrmExportDoc::edBkCountChange);
    ConnectCommand(edBkCount_, &QSpinBox::valueChanged, this, &TfrmExportDoc::edBkCountChange);
    ConnectCommand(cbUseBNeeSel_, &QCheckBox::clicked, this, &TfrmExportDoc::cbUseBNeeSelClick);
    ConnectCommand(cbTouchOpt_, &QCheckBox::clicked, this, &TfrmExportDoc::cbUseBNeeSelClick);
    ConnectCommand(BitBtn1_, &QPushButton::clicked, this, &TfrmExportDoc::BitBtn1Click);
    ConnectCommand(BitBtn2_, &QPushButton::clicked, this, [this] { CloseMdiChild(this); });

    cbDouble_->setEnabled(false);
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
    source_ = std::move(source);
    // The view's copy of the face is made beside the rest of the loading:
    // both only read the face, and a large one takes a while to convert.
    Picture32 frontPicture;
    ParallelWork converting(1, [&frontPicture, f = &source_->front](int) { frontPicture = BitmapPicture(*f); }, 1);
    cbDouble_->setChecked(false);
    cbDouble_->setEnabled(source_->back.has_value());

    setWindowTitle(windowTitle() + "-" + QString::fromStdString(source_->name));
    lbSize_->setText(U("大小: %1 x %2").arg(source_->front.width).arg(source_->front.height));

    SetBusy(true);
    struct Done {
        TfrmExportDoc* w;
        ~Done() { w->SetBusy(false); }
    } done{this};
    ProcessBarGuard busyWindow;
    LoadExportStreams(pictureId, *source_);
    converting.wait();
    ShowFacePicture(std::move(frontPicture), false);
    FillAllColorGrids();
    return true;
}

void TfrmExportDoc::ShowFace(bool back) {
    if (!source_) return;
    const Bitmap* b = back ? (source_->back ? &*source_->back : nullptr) : &source_->front;
    if (b) ShowFacePicture(BitmapPicture(*b), back);
}

void TfrmExportDoc::ShowFacePicture(Picture32 picture, bool back) {
    showingBack_ = back;
    shownFace_.SetPicture(std::move(picture));
    ImageView_->fit();
}

void TfrmExportDoc::closeEvent(QCloseEvent* e) {
    if (busy_) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void TfrmExportDoc::cbEnableFeedClick() {
    FillAllColorGrids();
    cbExportOrg_->setEnabled(!cbEnableFeed_->isChecked());
}

void TfrmExportDoc::cbMaoRongClick() {
    cmbMaoRong_->setVisible(cbMaoRong_->isChecked());
    cmbMaoRong_->setCurrentIndex(0);
}

void TfrmExportDoc::cbDoubleClick() {
    const bool dbl = cbDouble_->isChecked();
    AdvOfficePager1_->setTabVisible(kBackArea, dbl && areaHasColors_[kBackArea]);
    cbDoubleDiv_->setEnabled(dbl);
    const bool interleaved = dbl && !cbDoubleDiv_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{rbDoubleMode_[0], rbDoubleMode_[1], rbDoubleMode_[2],
                                                      rgDoubleOrder_, rgInsertMode_, cbBkEnabled_, cbDoubleTuck_,
                                                      edInsertSpace_, edInsertOffset_})
        w->setEnabled(interleaved);
    rbDoubleMode3Click();
}

void TfrmExportDoc::rbDoubleMode3Click() {
    const bool custom = rbDoubleMode_[2]->isChecked() && rbDoubleMode_[2]->isEnabled();
    edFrCount_->setEnabled(custom);
    edBkCount_->setEnabled(custom);
    edBkCountChange();
}

void TfrmExportDoc::edBkCountChange() {
    edInsertSpace_->setValue(FixedRowsInterval(edFrCount_->value(), edBkCount_->value()));
}

void TfrmExportDoc::cbUseBNeeSelClick() {
    const bool on = cbUseBNeeSel_->isChecked();
    edtOptimizationValue_->setEnabled(on);
    lbTuckSpace_->setEnabled(on);
    cbTouchOpt_->setEnabled(on);
}

void TfrmExportDoc::AdvOfficePager1Change(int page) {
    if (page == kBackArea && !showingBack_) ShowFace(true);
    else if (page >= 0 && page < kBackArea && showingBack_) ShowFace(false);
}

TExportOptions TfrmExportDoc::ReadOptions() const {
    TExportOptions o;
    o.showAll = cbShowAll_->isChecked();
    o.yarnChange = cbEnableFeed_->isChecked();
    o.plush = cbMaoRong_->isChecked();
    o.plushItem = cmbMaoRong_->currentIndex() < 0 ? piNone : cmbMaoRong_->currentIndex();
    o.groupOut = cbGroupOut_->isChecked();
    o.exportOrg = cbExportOrg_->isChecked();
    o.tuckFloat = cbUseBNeeSel_->isChecked();
    o.tuckLimit = edtOptimizationValue_->value();
    o.touchOpt = cbTouchOpt_->isChecked();
    o.stagger = rbDivMod_[1]->isChecked() ? 1 : rbDivMod_[2]->isChecked() ? 2 : 0;
    o.knitFloat = cbLaJiaEnabled_->isChecked();
    o.knitLimit = edtLaJiaSpace_->value();
    o.embedImage = cbEmbImage_->isChecked();
    o.feedInfo = cbFeedInfo_->isChecked();
    o.mirrorH = cbMirrorH_->isChecked();
    o.mirrorV = cbMirrorV_->isChecked();
    o.doubleFaced = cbDouble_->isChecked() && source_ && source_->back.has_value();
    o.doubleDiv = cbDoubleDiv_->isChecked();
    o.doubleOrder = rgDoubleOrder_->index();
    o.doubleMode = rbDoubleMode_[1]->isChecked() ? 2 : rbDoubleMode_[2]->isChecked() ? 3 : 1;
    o.frCount = edFrCount_->value();
    o.bkEnabled = cbBkEnabled_->isChecked();
    o.bkCount = edBkCount_->value();
    o.insertRows = cbDoubleTuck_->isChecked();
    o.insertOffset = edInsertOffset_->value();
    o.insertSpace = edInsertSpace_->value();
    o.insertMode = rgInsertMode_->index();
    return o;
}

TfrmExportDoc* OpenExportDoc(ChildFrame& frame, int pictureId) {
    if (TfrmExportDoc::AnyBusy()) {
        ShowMsg("正在分解另一个图形, 请等它完成后再分解.", kCaptionInfo, MB_INFORMATION);
        return nullptr;
    }
    return OpenMdiChild(frame, new TfrmExportDoc(frame), [&](TfrmExportDoc* w) { return w->LoadPicture(pictureId); });
}

} // namespace tav
