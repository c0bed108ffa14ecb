#include "editor/statistics_page.h"

#include "core/base/ui.h"
#include "core/paint/face_bitmap.h"
#include "core/paint/pie_labels.h"
#include "editor/bitmap_image.h"
#include "editor/command_button.h"
#include "editor/display_text.h"

#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>
#include <algorithm>

namespace tav {

StatisticsPage::StatisticsPage(PatternDocument& shown, CommandRunner run, QWidget* parent)
    : QWidget(parent), shown_(shown), run_(std::move(run)) {
    setObjectName("SumPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* chart = new QChart;
    chart->legend()->hide();
    // A left-to-right ground of silver, white and grey.
    QLinearGradient ground(0, 0, 1, 0);
    ground.setCoordinateMode(QGradient::ObjectBoundingMode);
    ground.setColorAt(0, QColor(0xC0, 0xC0, 0xC0));
    ground.setColorAt(0.5, Qt::white);
    ground.setColorAt(1, QColor(0x80, 0x80, 0x80));
    chart->setBackgroundBrush(ground);
    chart->setBackgroundRoundness(0);
    Series1_ = new QPieSeries;
    Series1_->setObjectName("Series1");
    chart->addSeries(Series1_);
    Chart1_ = new QChartView(chart);
    Chart1_->setObjectName("Chart1");
    Chart1_->setFrameShape(QFrame::NoFrame);
    Chart1_->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(Chart1_, 1);
    // The labels that can be read depend on the pie's size.
    connect(chart, &QChart::plotAreaChanged, this, &StatisticsPage::PlaceLabels);

    auto* panel = new QWidget;
    panel->setObjectName("AdvPanel2");
    auto* row = new QHBoxLayout(panel);
    auto* label = new QLabel(U("浮线占用系数(0-1):   "));
    label->setObjectName("Label1");
    row->addWidget(label);
    edMissSum_ = new QLineEdit("0");
    edMissSum_->setObjectName("edMissSum");
    edMissSum_->setFixedWidth(60);
    row->addWidget(edMissSum_);
    AddCommandButton(row, "btShowInfo", "刷新", this, &StatisticsPage::btShowInfoClick, run_);
    row->addStretch(1);
    layout->addWidget(panel);
}

void StatisticsPage::btShowInfoClick() {
    std::string refusal;
    const double k = ReadFloatCoefficient(edMissSum_->text().toStdString(), &refusal);
    if (!refusal.empty()) {
        ShowMsg(refusal, kCaptionInfo, MB_EXCLAMATION);
        return;
    }
    const BusyGuard busy;
    // The face as saved, without the repeat view's copies; a face only
    // looked at is counted from its bitmap, without converting it.
    const std::array<uint64_t, 256> counts = CountColorNumbers(*FaceBitmap(shown_));
    ShowYarnStatistics(YarnStatistics(counts, k));
}

void StatisticsPage::ShowYarnStatistics(const std::vector<YarnSlice>& slices) {
    Series1_->clear();
    for (const YarnSlice& s : slices) {
        QPieSlice* slice = Series1_->append(QString::fromStdString(s.label), s.share);
        slice->setColor(ToQRgb(s.colour));
        slice->setBorderColor(QColor(0x40, 0x40, 0x40));
        slice->setLabelPosition(QPieSlice::LabelOutside);
    }
    PlaceLabels();
}

void StatisticsPage::PlaceLabels() {
    const QList<QPieSlice*> slices = Series1_->slices();
    if (slices.isEmpty() || Series1_->sum() <= 0) return;
    // The chart draws the pie at pieSize of the plot area's shorter side,
    // each label's text with a margin of a pixel round it.
    const QRectF area = Chart1_->chart()->plotArea();
    const double radius = Series1_->pieSize() * std::min(area.width(), area.height()) / 2;
    std::vector<double> shares;
    std::vector<PieLabelSize> sizes;
    for (const QPieSlice* s : slices) {
        shares.push_back(s->value() / Series1_->sum());
        const QFontMetricsF fm(s->labelFont());
        sizes.push_back({fm.horizontalAdvance(s->label()) + 2, fm.height() + 2});
    }
    // A few pixels between labels also cover the chart's rounding of where
    // it puts them.
    constexpr double kGap = 4;
    const std::vector<bool> shown =
        PieLabelsThatFit(shares, sizes, radius, radius * slices.front()->labelArmLengthFactor(), kGap);
    for (qsizetype i = 0; i < slices.size(); ++i) slices[i]->setLabelVisible(shown[size_t(i)]);
}

} // namespace tav
