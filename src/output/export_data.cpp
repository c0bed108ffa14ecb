// The first exporter's decomposition dialog: its layout, its opening over a
// picture and the handlers of its options (export: export_data_save.cpp,
// grids: export_data_grid.cpp).
#include "output/export_data.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/editor_frame.h"
#include "editor/pixel_view.h"
#include "editor/window_font.h"
#include "output/grid_cells.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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

const char* const kPageNames[kGroupGridCount] = {"opPageA", "opPageB", "opPageC", "opPageD", "opPageBack"};
const char* const kPageCaptions[kGroupGridCount] = {"A组", "B组", "C组", "D组", "底面"};
const char* const kGridNames[kGroupGridCount] = {"grGroupAColor", "grGroupBColor", "grGroupCColor",
                                                  "grGroupDColor", "grGroupBkColor"};
constexpr int kBackGrid = kGroupGridCount - 1;

QCheckBox* Check(const char* name, const char* text, bool on) {
    auto* c = new QCheckBox(U(text));
    c->setObjectName(name);
    c->setChecked(on);
    return c;
}

QSpinBox* Spin(const char* name, int value, int max = kMaxFirstExportCount) {
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(0, max);
    s->setValue(value);
    return s;
}

// The picture of a tuck mode: the break needles of four rows, the bottom
// row first, moving left (0), staying (1) or moving right (2).
QPixmap TuckModePicture(int mode) {
    QPixmap pm(28, 28);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::lightGray);
    for (int i = 0; i <= 28; i += 7) {
        p.drawLine(i, 0, i, 28);
        p.drawLine(0, i, 28, i);
    }
    for (int r = 0; r < 4; ++r) {
        const int x = mode == 0 ? 3 - r : mode == 1 ? 1 : r;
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
    BuildLayout();
}

TfrmExportData::~TfrmExportData() = default;

void TfrmExportData::BuildLayout() {
    ImageView = new PixelView;
    ImageView->setObjectName("ImageView");
    ImageView->setDocument(&numbersPicture_);
    ImageView->setBackgroundColor(qRgb(0xC0, 0xC0, 0xC0));

    AdvOfficePager1 = new QTabWidget;
    AdvOfficePager1->setObjectName("AdvOfficePager1");
    AdvOfficePager1->setTabPosition(QTabWidget::South);
    for (int g = 0; g < kGroupGridCount; ++g) {
        auto* grid = new QTableWidget;
        grid->setObjectName(kGridNames[g]);
        grid->setFont(UiFont(11));
        grid->verticalHeader()->setVisible(false);
        grid->verticalHeader()->setDefaultSectionSize(22);
        grids_w_[size_t(g)] = grid;
        connect(grid, &QTableWidget::cellChanged, this, [this, g](int row, int col) { OnGridItemChanged(g, row, col); });
        auto* page = new QWidget;
        page->setObjectName(kPageNames[g]);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(grid);
        AdvOfficePager1->addTab(page, U(kPageCaptions[g]));
    }
    // The back grid stands as laid out until there is a back face.
    grids_w_[kBackGrid]->setColumnCount(7);
    AdvOfficePager1->setTabVisible(kBackGrid, false);

    auto* lower = new QWidget;
    lower->setFixedHeight(329);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildGeneralOptions());
    left->addWidget(AdvOfficePager1, 1);
    lowerLayout->addLayout(left, 1);
    lowerLayout->addWidget(BuildDecompositionOptions());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ImageView, 1);
    layout->addWidget(lower);
}

QWidget* TfrmExportData::BuildGeneralOptions() {
    auto* panel = new QWidget;
    panel->setObjectName("Panel5");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);
    cbEnableFeed = Check("cbEnableFeed", "使用调线换色", false);
    cbAllColorTh = Check("cbAllColorTh", "固定数", false);
    edtFixColorCount = Spin("edtFixColorCount", 2);
    cbCleanAllNone = Check("cbCleanAllNone", "过虑浮线行", false);
    cbCleanAllTuck = Check("cbCleanAllTuck", "过虑集圈行", false);
    lbSize = new QLabel(U("0X0"));
    lbSize->setObjectName("lbSize");
    lbSize->setStyleSheet("color: #083772");
    // The yarn-change file's options: laid out, but hidden from the designer.
    cbExportDxData = Check("cbExportDxData", "生成调线数据(调线电脑专用)", false);
    Label2 = new QLabel(U("优化阀门"));
    Label2->setObjectName("Label2");
    Label2->setEnabled(false);
    edtDxOptimizationValue = Spin("edtDxOptimizationValue", 8);
    cbDataType = Check("cbDataType", "模式", true);
    for (QWidget* w : std::initializer_list<QWidget*>{cbEnableFeed, cbAllColorTh, edtFixColorCount, cbCleanAllNone,
                                                      cbCleanAllTuck, lbSize, cbExportDxData, Label2,
                                                      edtDxOptimizationValue, cbDataType})
        row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{cbExportDxData, Label2, edtDxOptimizationValue, cbDataType})
        w->setVisible(false);

    connect(cbEnableFeed, &QCheckBox::clicked, this, &TfrmExportData::cbEnableFeedClick);
    connect(cbAllColorTh, &QCheckBox::clicked, this, &TfrmExportData::cbAllColorThClick);
    connect(cbExportDxData, &QCheckBox::clicked, this, &TfrmExportData::cbExportDxDataClick);
    return panel;
}

QWidget* TfrmExportData::BuildDecompositionOptions() {
    auto* panel = new QWidget;
    panel->setObjectName("Panel2");
    panel->setFixedWidth(382);
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(2);

    cbUseBNeeSel = Check("cbUseBNeeSel", "集圈", false);
    Label1 = new QLabel(U("间隔"));
    Label1->setObjectName("Label1");
    edtOptimizationValue = Spin("edtOptimizationValue", 3, kMaxNeedles);
    cbOneColorTuck = Check("cbOneColorTuck", "均匀", false);
    cbOneColorTuck->setEnabled(false);
    g->addWidget(cbUseBNeeSel, 0, 0);
    g->addWidget(Label1, 0, 1);
    g->addWidget(edtOptimizationValue, 0, 2);
    g->addWidget(cbOneColorTuck, 0, 3);

    auto* gbTuckMode = new QGroupBox(U("集圈模式"));
    gbTuckMode->setObjectName("gbTuckMode");
    auto* tm = new QGridLayout(gbTuckMode);
    tm->setContentsMargins(4, 2, 4, 2);
    // Each set of radio buttons is a group of its own: they share Panel2
    // with other buttons.
    auto* tuckModes = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* image = new QLabel;
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setPixmap(TuckModePicture(i));
        rbDivMod[size_t(i)] = new QRadioButton;
        rbDivMod[size_t(i)]->setObjectName(QStringLiteral("rbDivMod%1").arg(i));
        tuckModes->addButton(rbDivMod[size_t(i)]);
        tm->addWidget(image, 0, i, Qt::AlignCenter);
        tm->addWidget(rbDivMod[size_t(i)], 1, i, Qt::AlignCenter);
    }
    rbDivMod[0]->setChecked(true);
    g->addWidget(gbTuckMode, 1, 0, 1, 4);

    cbMirrorH = Check("cbMirrorH", "水平翻转", false);
    cbMirrorV = Check("cbMirrorV", "垂直翻转", false);
    cbDxEnabled = Check("cbDxEnabled", "直条   间隔", false);
    edtDxSpace = Spin("edtDxSpace", 2);
    g->addWidget(cbMirrorH, 2, 0);
    g->addWidget(cbMirrorV, 2, 1);
    g->addWidget(cbDxEnabled, 2, 2);
    g->addWidget(edtDxSpace, 2, 3);
    auto* Label3 = new QLabel(U("自定义高度:"));
    Label3->setObjectName("Label3");
    edMaxHeight = Spin("edMaxHeight", 0);
    g->addWidget(Label3, 3, 0);
    g->addWidget(edMaxHeight, 3, 1);

    cbDouble = Check("cbDouble", "双面 ", false);
    rgDoubleOrder = new RadioCell({U("正->底"), U("底->正")}, 1);
    rgDoubleOrder->setObjectName("rgDoubleOrder");
    g->addWidget(cbDouble, 4, 0);
    g->addWidget(rgDoubleOrder, 4, 1, 1, 3);
    const char* const modes[3] = {"模式1  自动", "模式2  1 ：1", "模式3  自定义"};
    auto* doubleModes = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        rbDoubleMode[size_t(i)] = new QRadioButton(U(modes[i]));
        doubleModes->addButton(rbDoubleMode[size_t(i)]);
        rbDoubleMode[size_t(i)]->setObjectName(QStringLiteral("rbDoubleMode%1").arg(i + 1));
        rbDoubleMode[size_t(i)]->setEnabled(false);
        g->addWidget(rbDoubleMode[size_t(i)], 5, i == 2 ? 2 : i, 1, i == 2 ? 2 : 1);
        connect(rbDoubleMode[size_t(i)], &QRadioButton::clicked, this, &TfrmExportData::rbDoubleMode3Click);
    }
    rbDoubleMode[0]->setChecked(true);
    auto* Label4 = new QLabel(U("正面行数"));
    Label4->setObjectName("Label4");
    edFrCount = Spin("edFrCount", 2);
    cbBkEnabled = Check("cbBkEnabled", "底面行数", true);
    edBkCount = Spin("edBkCount", 2);
    edFrCount->setEnabled(false);
    edBkCount->setEnabled(false);
    g->addWidget(Label4, 6, 0);
    g->addWidget(edFrCount, 6, 1);
    g->addWidget(cbBkEnabled, 6, 2);
    g->addWidget(edBkCount, 6, 3);
    cbDoubleTuck = Check("cbDoubleTuck", "固定模 间隔", false);
    edDoubleTuckSpace = Spin("edDoubleTuckSpace", 4);
    cbDoubleTuck->setEnabled(false);
    edDoubleTuckSpace->setEnabled(false);
    rgInsertMode = new RadioCell({U("编织"), U("奇偶编织"), U("集圈"), U("奇偶集圈")}, 0);
    rgInsertMode->setObjectName("rgInsertMode");
    g->addWidget(cbDoubleTuck, 7, 0);
    g->addWidget(edDoubleTuckSpace, 7, 1);
    g->addWidget(rgInsertMode, 8, 0, 1, 4);

    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setVisible(false);
    g->addWidget(ProgressBar1, 9, 0, 1, 4);
    BitBtn1 = new QPushButton(U("导出(&E)"));
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton(U("取消(&C)"));
    BitBtn2->setObjectName("BitBtn2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    g->addLayout(buttons, 10, 0, 1, 4);
    g->setRowStretch(9, 1);

    connect(cbUseBNeeSel, &QCheckBox::clicked, this, &TfrmExportData::cbUseBNeeSelClick);
    connect(cbDxEnabled, &QCheckBox::clicked, this, &TfrmExportData::cbDxEnabledClick);
    for (QCheckBox* c : {cbDouble, cbDoubleTuck, cbBkEnabled}) connect(c, &QCheckBox::clicked, this, &TfrmExportData::cbDoubleClick);
    connect(edFrCount, &QSpinBox::valueChanged, this, &TfrmExportData::edBkCountChange);
    connect(edBkCount, &QSpinBox::valueChanged, this, &TfrmExportData::edBkCountChange);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (!RunGuarded([this] { BitBtn1Click(); })) SetBusy(false);
    });
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmExportData::reject);
    return panel;
}

// --- opening -----------------------------------------------------------------

bool TfrmExportData::RunExport(const Bitmap* bitmap, ByteBuffer* stream) {
    if (!bitmap || !stream) return false;
    FPictureId = -1;
    FFrontBitmap = bitmap;
    FOutStream = stream;
    numbers_ = std::make_unique<Bitmap>(ColorNumberPicture(*bitmap));
    try {
        AnalyzeColors();
    } catch (const LimitError& e) {
        ShowMsg(e.what(), kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
    ShowBitmapInView(std::make_shared<const Bitmap>(*numbers_), *ImageView);
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec() == QDialog::Accepted;
}

void TfrmExportData::AnalyzeColors() {
    analysis_ = tav::AnalyzeColors(*numbers_, nullptr);
    edtFixColorCount->setMaximum(analysis_.frontColorCount);
    edtFixColorCount->setValue(analysis_.maxSetSize);
    cbDxEnabled->setChecked(analysis_.hasHangLine);
    lbSize->setText(QString::asprintf("大小: %d x %d", numbers_->width, numbers_->height) + U("  最大 ") +
                    QString::number(analysis_.frontColorCount) + U(" 色     "));
    std::vector<TGroupDef> stored;
    if (FPictureId >= 0) DM.LoadGroupDef(stored, FPictureId);
    FGroups = CompleteGroups(std::move(stored), numbers_->height);
    FillGroupColorGrids();
}

void TfrmExportData::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ImageView->fit();
}

// --- handlers --------------------------------------------------------------------

void TfrmExportData::cbEnableFeedClick() {
    cbOneColorTuck->setEnabled(cbEnableFeed->isChecked());
    FillGroupColorGrids();
}

void TfrmExportData::cbAllColorThClick() {
    cbOneColorTuck->setChecked(false);
    cbOneColorTuck->setEnabled(!cbAllColorTh->isChecked());
    edtFixColorCount->setEnabled(cbAllColorTh->isChecked());
}

void TfrmExportData::cbUseBNeeSelClick() {
    const bool on = cbUseBNeeSel->isChecked();
    cbOneColorTuck->setEnabled(on);
    if (!on) cbOneColorTuck->setChecked(false);
    edtOptimizationValue->setEnabled(on);
    Label1->setEnabled(on);
}

void TfrmExportData::cbDxEnabledClick() { edtDxSpace->setEnabled(cbDxEnabled->isChecked()); }

void TfrmExportData::cbDoubleClick() {
    const bool on = cbDouble->isChecked();
    AdvOfficePager1->setTabVisible(kBackGrid, on);
    for (QWidget* w : std::initializer_list<QWidget*>{rbDoubleMode[0], rbDoubleMode[1], rbDoubleMode[2], cbDoubleTuck})
        w->setEnabled(on);
    edDoubleTuckSpace->setEnabled(on && !rbDoubleMode[2]->isChecked());
}

void TfrmExportData::rbDoubleMode3Click() {
    const bool custom = rbDoubleMode[2]->isChecked();
    edFrCount->setEnabled(custom);
    edBkCount->setEnabled(custom);
    edDoubleTuckSpace->setEnabled(cbDouble->isChecked() && !custom);
    edBkCountChange();
}

void TfrmExportData::edBkCountChange() { edDoubleTuckSpace->setValue(edFrCount->value() + edBkCount->value()); }

void TfrmExportData::cbExportDxDataClick() {
    const bool on = cbExportDxData->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edtDxOptimizationValue, Label2, cbDataType}) w->setEnabled(on);
}

std::string TfrmExportData::ReadTables(std::array<TGroupTable, kGroupGridCount>& tables) const {
    const bool yarn = cbEnableFeed->isChecked();
    for (int g = 0; g < kGroupGridCount; ++g)
        if (std::string refusal = ReadGroupTable(grids_[size_t(g)], yarn, tables[size_t(g)]); !refusal.empty())
            return std::string(kPageCaptions[g]) + ": " + refusal;
    return {};
}

bool RunFirstExporter(EditorFrame* frame, const Bitmap& picture, ByteBuffer& file,
                      std::vector<std::string>& yarnText) {
    TfrmExportData dialog(frame);
    if (!dialog.RunExport(&picture, &file)) return false;
    dialog.WriteYarnChangeText(yarnText);
    return true;
}

} // namespace tav
