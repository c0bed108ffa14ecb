#include "editor/statistics_page.h"

#include "core/base/ui.h"
#include "core/paint/face_bitmap.h"
#include "core/paint/pie_labels.h"
#include "editor/bitmap_image.h"
#include "editor/command_button.h"
#include "editor/display_text.h"
#include "editor/on_demand.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {

StatisticsPage::StatisticsPage(PatternDocument& shown, CommandRunner run, QWidget* parent)
    : QWidget(parent), shown_(shown), run_(std::move(run)) {
    setObjectName("SumPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The pie comes first, made when the page is first shown.
    layout->addStretch(1);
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
    if (!Chart1_) {
        Chart1_ = OnDemand().MakePieChart();
        auto* column = static_cast<QVBoxLayout*>(layout());
        delete column->takeAt(0);  // the stretch that held its place
        column->insertWidget(0, Chart1_->View(), 1);
        // Shown and at its size now (a layout would do both later), so
        // that the labels are placed for it.
        Chart1_->View()->show();
        column->activate();
        // The labels that can be read depend on the pie's size.
        Chart1_->OnAreaChanged(this, [this] { PlaceLabels(); });
    }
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
    std::vector<PieChart::Slice> pie;
    double sum = 0;
    for (const YarnSlice& s : slices) {
        pie.push_back({QString::fromStdString(s.label), s.share, QColor(ToQRgb(s.colour))});
        sum += s.share;
    }
    shares_.clear();
    if (sum > 0)
        for (const YarnSlice& s : slices) shares_.push_back(s.share / sum);
    Chart1_->SetSlices(pie);
    PlaceLabels();
}

void StatisticsPage::PlaceLabels() {
    if (shares_.empty()) return;
    const PieChart::Layout pie = Chart1_->CurrentLayout();
    std::vector<PieLabelSize> sizes;
    for (const QSizeF& size : pie.labelSizes) sizes.push_back({size.width(), size.height()});
    // A few pixels between labels also cover the chart's rounding of where
    // it puts them.
    constexpr double kGap = 4;
    Chart1_->ShowLabels(PieLabelsThatFit(shares_, sizes, pie.radius, pie.armLength, kGap));
}

} // namespace tav
