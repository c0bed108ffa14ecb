// The first exporter's decomposition dialog: its layout, its opening over a
// picture and the handlers of its options (export: export_data_save.cpp,
// grids: export_data_grid.cpp).
#include "output/export_data.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "core/machine/export_options.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/editor_frame.h"
#include "editor/pixel_view.h"
#include "editor/window_font.h"
#include "output/grid_cells.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tav {

namespace {

// This window's captions and limits for the shared controls. The tuck-mode buttons get empty
// captions because the pictures from TuckModePicture stand above them.
const ExportControlTexts kTexts{
    .pages = {"A组", "B组", "C组", "D组", "底面"},
    .tuckModes = {"", "", ""},
    .doubleFaced = "双面 ",
    .backRows = "底面行数",
    .fixedRows = "固定模 间隔",
    .fixedRowsInterval = "edDoubleTuckSpace",
    .fixedRowsIntervalMax = kMaxFirstExportCount,
    .rowCountMax = kMaxFirstExportCount,
    .insertModes = {"编织", "奇偶编织", "集圈", "奇偶集圈"},
    .save = "导出(&E)",
};
// The back grid is the last group grid, index 4 of five; its tab stays hidden until 双面 is checked.
constexpr int kBackGrid = kGroupGridCount - 1;

// The picture of a tuck mode: the break needles of four rows, the bottom
// row first, moving left (0), staying (1) or moving right (2).
QPixmap TuckModePicture(int mode) {
    QPixmap pm(28, 28);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::lightGray);
    // The loop runs to 28 inclusive, so the right and bottom edges get lines too, splitting the
    // 28-pixel square into a 4x4 grid of 7-pixel cells.
    for (int i = 0; i <= 28; i += 7) {
        p.drawLine(i, 0, i, 28);
        p.drawLine(0, i, 28, i);
    }
    for (int r = 0; r < 4; ++r) {
        // Column for row r (0 = bottom): mode 0 gives 3, 2, 1, 0, mode 1 always gives 1, and mode
        // 2 gives 0, 1, 2, 3.
        const int x = mode == 0 ? 3 - r : mode == 1 ? 1 : r;
        // The row is drawn at (3 - r) * 7, so r = 0 lands at the bottom; each mark fills the 6x6
        // inside of its cell and leaves the grid lines visible.
        p.fillRect(x * 7 + 1, (3 - r) * 7 + 1, 6, 6, QColor(128, 0, 0));
    }
    return pm;
}

} // namespace

TfrmExportData::TfrmExportData(EditorFrame* frame, QWidget* parent) : QDialog(parent), frame_(frame) {
    setObjectName("frmExportData");
    setWindowTitle(U("分解处理"));
    SetUiFont(this, 12);
    resize(958, 625);
    // The layout is built in the constructor, so every control exists before RunExport touches
    // them.
    BuildLayout();
}

TfrmExportData::~TfrmExportData() = default;

void TfrmExportData::BuildLayout() {
    ImageView_ = new PixelView;
    ImageView_->setObjectName("ImageView");
    // The view draws numbersPicture_; RunExport later puts the colour numbers into it through
    // ShowBitmapInView.
    ImageView_->setDocument(&numbersPicture_);
    ImageView_->setBackgroundColor(qRgb(0xC0, 0xC0, 0xC0));

    // Grid edits from the shared controls go to OnGridItemChanged with the grid's index.
    BuildExportControls(c_, kTexts, this, [this](int g, int row, int col) { OnGridItemChanged(g, row, col); });
    for (QTableWidget* grid : c_.grids) grid->setFont(UiFont(11));
    // The back grid stands as laid out until there is a back face.
    c_.grids[kBackGrid]->setColumnCount(7);
    c_.AdvOfficePager1->setTabVisible(kBackGrid, false);

    auto* lower = new QWidget;
    // The lower band has a fixed height, so resizing the dialog grows only the picture view, which
    // has stretch 1.
    lower->setFixedHeight(329);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildGeneralOptions());
    left->addWidget(c_.AdvOfficePager1, 1);
    lowerLayout->addLayout(left, 1);
    lowerLayout->addWidget(BuildDecompositionOptions());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ImageView_, 1);
    layout->addWidget(lower);
}

QWidget* TfrmExportData::BuildGeneralOptions() {
    auto* panel = new QWidget;
    panel->setObjectName("Panel5");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);
    cbEnableFeed_ = Check("cbEnableFeed", U("使用调线换色"), false);
    cbAllColorTh_ = Check("cbAllColorTh", U("固定数"), false);
    edtFixColorCount_ = Spin("edtFixColorCount", 2, 0, kMaxFirstExportCount);
    cbCleanAllNone_ = Check("cbCleanAllNone", U("过虑浮线行"), false);
    cbCleanAllTuck_ = Check("cbCleanAllTuck", U("过虑集圈行"), false);
    // AnalyzeColors replaces this with the picture's size and its colour count.
    c_.lbSize->setText(U("0X0"));
    c_.lbSize->setStyleSheet("color: #083772");
    // The yarn-change file's options: laid out, but hidden from the designer.
    cbExportDxData_ = Check("cbExportDxData", U("生成调线数据(调线电脑专用)"), false);
    Label2_ = new QLabel(U("优化阀门"));
    Label2_->setObjectName("Label2");
    // Greyed until 生成调线数据 is checked; see cbExportDxDataClick.
    Label2_->setEnabled(false);
    edtDxOptimizationValue_ = Spin("edtDxOptimizationValue", 8, 0, kMaxFirstExportCount);
    cbDataType_ = Check("cbDataType", U("模式"), true);
    for (QWidget* w : std::initializer_list<QWidget*>{cbEnableFeed_, cbAllColorTh_, edtFixColorCount_, cbCleanAllNone_,
                                                      cbCleanAllTuck_, c_.lbSize, cbExportDxData_, Label2_,
                                                      edtDxOptimizationValue_, cbDataType_})
        row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{cbExportDxData_, Label2_, edtDxOptimizationValue_, cbDataType_})
        w->setVisible(false);

    ConnectCommand(cbEnableFeed_, &QCheckBox::clicked, this, &TfrmExportData::cbEnableFeedClick);
    ConnectCommand(cbAllColorTh_, &QCheckBox::clicked, this, &TfrmExportData::cbAllColorThClick);
    ConnectCommand(cbExportDxData_, &QCheckBox::clicked, this, &TfrmExportData::cbExportDxDataClick);
    return panel;
}

QWidget* TfrmExportData::BuildDecompositionOptions() {
    auto* panel = new QWidget;
    panel->setObjectName("Panel2");
    panel->setFixedWidth(382);
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(2);

    cbUseBNeeSel_ = Check("cbUseBNeeSel", U("集圈"), false);
    Label1_ = new QLabel(U("间隔"));
    Label1_->setObjectName("Label1");
    // The tuck interval is capped by kMaxNeedles, unlike the other count boxes, which use
    // kMaxFirstExportCount.
    edtOptimizationValue_ = Spin("edtOptimizationValue", 3, 0, kMaxNeedles);
    cbOneColorTuck_ = Check("cbOneColorTuck", U("均匀"), false);
    // 均匀 starts greyed; 使用调线换色, 固定数 and 集圈 each change its state later.
    cbOneColorTuck_->setEnabled(false);
    g->addWidget(cbUseBNeeSel_, 0, 0);
    g->addWidget(Label1_, 0, 1);
    g->addWidget(edtOptimizationValue_, 0, 2);
    g->addWidget(cbOneColorTuck_, 0, 3);

    auto* gbTuckMode = new QGroupBox(U("集圈模式"));
    gbTuckMode->setObjectName("gbTuckMode");
    auto* tm = new QGridLayout(gbTuckMode);
    tm->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < 3; ++i) {
        auto* image = new QLabel;
        // Image1..Image3 sit above rbDivMod0..2 in the same columns, so each picture shows its
        // button's mode.
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setPixmap(TuckModePicture(i));
        tm->addWidget(image, 0, i, Qt::AlignCenter);
        tm->addWidget(c_.rbDivMod[size_t(i)], 1, i, Qt::AlignCenter);
    }
    g->addWidget(gbTuckMode, 1, 0, 1, 4);

    cbDxEnabled_ = Check("cbDxEnabled", U("直条   间隔"), false);
    edtDxSpace_ = Spin("edtDxSpace", 2, 0, kMaxFirstExportCount);
    g->addWidget(c_.cbMirrorH, 2, 0);
    g->addWidget(c_.cbMirrorV, 2, 1);
    g->addWidget(cbDxEnabled_, 2, 2);
    g->addWidget(edtDxSpace_, 2, 3);
    auto* Label3 = new QLabel(U("自定义高度:"));
    Label3->setObjectName("Label3");
    edMaxHeight_ = Spin("edMaxHeight", 0, 0, kMaxFirstExportCount);
    g->addWidget(Label3, 3, 0);
    g->addWidget(edMaxHeight_, 3, 1);

    g->addWidget(c_.cbDouble, 4, 0);
    g->addWidget(c_.rgDoubleOrder, 4, 1, 1, 3);
    for (int i = 0; i < 3; ++i) {
        // 模式1 and 模式2 take one column each, while 模式3's longer caption spans columns 2 and 3.
        g->addWidget(c_.rbDoubleMode[size_t(i)], 5, i == 2 ? 2 : i, 1, i == 2 ? 2 : 1);
        // Every mode button runs the same handler, which reads which of the three is checked.
        ConnectCommand(c_.rbDoubleMode[size_t(i)], &QRadioButton::clicked, this, &TfrmExportData::rbDoubleMode3Click);
    }
    auto* Label4 = new QLabel(U("正面行数"));
    Label4->setObjectName("Label4");
    g->addWidget(Label4, 6, 0);
    g->addWidget(c_.edFrCount, 6, 1);
    g->addWidget(c_.cbBkEnabled, 6, 2);
    g->addWidget(c_.edBkCount, 6, 3);
    g->addWidget(c_.cbDoubleTuck, 7, 0);
    g->addWidget(c_.fixedRowsInterval, 7, 1);
    g->addWidget(c_.rgInsertMode, 8, 0, 1, 4);

    g->addWidget(c_.ProgressBar1, 9, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(c_.BitBtn1);
    buttons->addWidget(c_.BitBtn2);
    g->addLayout(buttons, 10, 0, 1, 4);
    // Row 9, holding the progress bar that starts hidden, takes the panel's spare height and
    // pushes the buttons to the bottom.
    g->setRowStretch(9, 1);

    ConnectCommand(cbUseBNeeSel_, &QCheckBox::clicked, this, &TfrmExportData::cbUseBNeeSelClick);
    ConnectCommand(cbDxEnabled_, &QCheckBox::clicked, this, &TfrmExportData::cbDxEnabledClick);
    // All three boxes share one handler, which recomputes the double-face controls from 双面 and
    // 模式3.
    for (QCheckBox* c : {c_.cbDouble, c_.cbDoubleTuck, c_.cbBkEnabled})
        ConnectCommand(c, &QCheckBox::clicked, this, &TfrmExportData::cbDoubleClick);
    ConnectCommand(c_.BitBtn1, &QPushButton::clicked, this, &TfrmExportData::BitBtn1Click);
    // 取消 goes straight to reject, which this class overrides.
    ConnectCommand(c_.BitBtn2, &QPushButton::clicked, this, &TfrmExportData::reject);
    return panel;
}

// --- opening -----------------------------------------------------------------

bool TfrmExportData::RunExport(const Bitmap* bitmap, ByteBuffer* stream) {
    if (!bitmap || !stream) return false;
    // pictureId_ -1 means AnalyzeColors loads no stored groups and CompleteGroups starts from an
    // empty list.
    pictureId_ = -1;
    frontBitmap_ = bitmap;
    outStream_ = stream;
    // numbers_ holds the colour-number picture derived from bitmap; the caller's bitmap itself is
    // kept only by pointer.
    numbers_ = std::make_unique<Bitmap>(ColorNumberPicture(*bitmap));
    try {
        AnalyzeColors();
    } catch (const LimitError& e) {
        ShowMsg(e.what(), kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
    // The view gets its own shared copy of the numbers, separate from numbers_.
    ShowBitmapInView(std::make_shared<const Bitmap>(*numbers_), *ImageView_);
    setWindowState(windowState() | Qt::WindowMaximized);
    // exec blocks until the dialog closes, and only an accepted close counts as success.
    return exec() == QDialog::Accepted;
}

void TfrmExportData::AnalyzeColors() {
    analysis_ = tav::AnalyzeColors(*numbers_, nullptr);
    // The fixed colour count is capped at the picture's front colour count and starts at the
    // analysis's largest set size.
    edtFixColorCount_->setMaximum(analysis_.frontColorCount);
    edtFixColorCount_->setValue(analysis_.maxSetSize);
    // 直条 starts checked when the analysis found a hang line.
    cbDxEnabled_->setChecked(analysis_.hasHangLine);
    // For a 200 x 100 picture with 12 front colours the label reads 大小: 200 x 100  最大 12 色.
    c_.lbSize->setText(U("大小: %1 x %2  最大 %3 色     ")
                         .arg(numbers_->width)
                         .arg(numbers_->height)
                         .arg(analysis_.frontColorCount));
    std::vector<TGroupDef> stored;
    // Stored group definitions load only for a known picture id; CompleteGroups then receives them
    // with the picture's height.
    if (pictureId_ >= 0) DM.LoadGroupDef(stored, pictureId_);
    groups_ = CompleteGroups(std::move(stored), numbers_->height);
    // The grids are filled last, from the groups just set.
    FillGroupColorGrids();
}

void TfrmExportData::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // fit runs after the base show, so the picture is fitted to the size the view is actually
    // shown at.
    ImageView_->fit();
}

// --- handlers --------------------------------------------------------------------

void TfrmExportData::cbEnableFeedClick() {
    cbOneColorTuck_->setEnabled(cbEnableFeed_->isChecked());
    // The grids are rebuilt so they follow the new 使用调线换色 setting.
    FillGroupColorGrids();
}

void TfrmExportData::cbAllColorThClick() {
    // 均匀 is cleared whichever way 固定数 goes and is greyed while 固定数 is on; the count box is usable
    // only while 固定数 is on.
    cbOneColorTuck_->setChecked(false);
    cbOneColorTuck_->setEnabled(!cbAllColorTh_->isChecked());
    edtFixColorCount_->setEnabled(cbAllColorTh_->isChecked());
}

void TfrmExportData::cbUseBNeeSelClick() {
    const bool on = cbUseBNeeSel_->isChecked();
    cbOneColorTuck_->setEnabled(on);
    if (!on) cbOneColorTuck_->setChecked(false);
    edtOptimizationValue_->setEnabled(on);
    Label1_->setEnabled(on);
}

void TfrmExportData::cbDxEnabledClick() { edtDxSpace_->setEnabled(cbDxEnabled_->isChecked()); }

void TfrmExportData::cbDoubleClick() {
    const bool on = c_.cbDouble->isChecked();
    // The back grid's tab appears only while 双面 is on.
    c_.AdvOfficePager1->setTabVisible(kBackGrid, on);
    for (QWidget* w :
         std::initializer_list<QWidget*>{c_.rbDoubleMode[0], c_.rbDoubleMode[1], c_.rbDoubleMode[2], c_.cbDoubleTuck})
        w->setEnabled(on);
    // The interval box is usable with 双面 on except under 模式3, where the row counts set it through
    // edBkCountChange.
    c_.fixedRowsInterval->setEnabled(on && !c_.rbDoubleMode[2]->isChecked());
}

void TfrmExportData::rbDoubleMode3Click() {
    const bool custom = c_.rbDoubleMode[2]->isChecked();
    c_.edFrCount->setEnabled(custom);
    c_.edBkCount->setEnabled(custom);
    // Same rule for the interval box as in cbDoubleClick.
    c_.fixedRowsInterval->setEnabled(c_.cbDouble->isChecked() && !custom);
    // The interval is recomputed from the counts whichever mode was clicked.
    c_.edBkCountChange();
}

void TfrmExportData::cbExportDxDataClick() {
    const bool on = cbExportDxData_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edtDxOptimizationValue_, Label2_, cbDataType_}) w->setEnabled(on);
}

std::string TfrmExportData::ReadTables(std::array<TGroupTable, kGroupGridCount>& tables) const {
    const bool yarn = cbEnableFeed_->isChecked();
    for (int g = 0; g < kGroupGridCount; ++g)
        if (std::string refusal = ReadGroupTable(grids_[size_t(g)], yarn, tables[size_t(g)]); !refusal.empty())
            return std::string(kTexts.pages[size_t(g)]) + ": " + refusal;
    return {};
}

bool RunFirstExporter(EditorFrame* frame, const Bitmap& picture, ByteBuffer& file,
                      std::vector<std::string>& yarnText) {
    // The dialog lives on the stack, so the yarn-change text is written from its final state after
    // the run and before it is destroyed.
    TfrmExportData dialog(frame);
    if (!dialog.RunExport(&picture, &file)) return false;
    dialog.WriteYarnChangeText(yarnText);
    // True here means a file was exported, whatever WriteYarnChangeText returned.
    return true;
}

} // namespace tav
