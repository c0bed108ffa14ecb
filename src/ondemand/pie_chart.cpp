/*
 * Implements the plugin's pie. QtPieChart builds a chart view holding one pie series and SetSlices
 * fills it. CurrentLayout measures the pie and the label texts for the caller's label placement,
 * and ShowLabels applies that choice slice by slice.
 */
#include "ondemand/on_demand_plugin.h"

#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <algorithm>

namespace tav {

namespace {

class QtPieChart : public PieChart {
public:
    QtPieChart() {
        auto* chart = new QChart;
        chart->legend()->hide();
        // A left-to-right ground of silver, white and grey.
        QLinearGradient ground(0, 0, 1, 0);
        // Bounding-box mode spreads the 0 to 1 gradient across the chart's background, whatever
        // its size.
        ground.setCoordinateMode(QGradient::ObjectBoundingMode);
        ground.setColorAt(0, QColor(0xC0, 0xC0, 0xC0));
        ground.setColorAt(0.5, Qt::white);
        ground.setColorAt(1, QColor(0x80, 0x80, 0x80));
        chart->setBackgroundBrush(ground);
        chart->setBackgroundRoundness(0);
        series_ = new QPieSeries;
        series_->setObjectName("Series1");
        chart->addSeries(series_);
        // The chart owns the series and the view owns the chart, so whoever owns the view owns
        // them all.
        view_ = new QChartView(chart);
        view_->setObjectName("Chart1");
        view_->setFrameShape(QFrame::NoFrame);
        view_->setRenderHint(QPainter::Antialiasing);
    }

    QWidget* View() override { return view_; }

    void SetSlices(const std::vector<Slice>& slices) override {
        // clear drops the earlier slices, so each call shows only the new ones.
        series_->clear();
        for (const Slice& s : slices) {
            QPieSlice* slice = series_->append(s.label, s.value);
            slice->setColor(s.colour);
            slice->setBorderColor(QColor(0x40, 0x40, 0x40));
            slice->setLabelPosition(QPieSlice::LabelOutside);
        }
    }

    Layout CurrentLayout() const override {
        // The chart draws the pie at pieSize of the plot area's shorter
        // side, each label's text with a margin of a pixel round it.
        const QRectF area = view_->chart()->plotArea();
        Layout layout;
        // With a plot area of 400×300 and a pie size of 0.7, the radius is 0.7 × 300 / 2 = 105
        // pixels.
        layout.radius = series_->pieSize() * std::min(area.width(), area.height()) / 2;
        const QList<QPieSlice*> slices = series_->slices();
        // SetSlices leaves every slice's arm factor as it is, so the first slice's factor stands
        // for all; with no slices the arm stays 0.
        if (!slices.isEmpty()) layout.armLength = layout.radius * slices.front()->labelArmLengthFactor();
        for (const QPieSlice* s : slices) {
            const QFontMetricsF fm(s->labelFont());
            // The 2 adds the one-pixel margin on each side of the text.
            layout.labelSizes.emplace_back(fm.horizontalAdvance(s->label()) + 2, fm.height() + 2);
        }
        return layout;
    }

    void ShowLabels(const std::vector<bool>& shown) override {
        const QList<QPieSlice*> slices = series_->slices();
        // Only indices present in both lists are touched; any further slices keep their label
        // state.
        for (qsizetype i = 0; i < slices.size() && size_t(i) < shown.size(); ++i)
            slices[i]->setLabelVisible(shown[size_t(i)]);
    }

    void OnAreaChanged(QObject* context, std::function<void()> changed) override {
        // Qt drops the connection when context is destroyed, which ends the calls.
        QObject::connect(view_->chart(), &QChart::plotAreaChanged, context, [changed = std::move(changed)] { changed(); });
    }

private:
    QChartView* view_ = nullptr;
    QPieSeries* series_ = nullptr;
};

} // namespace

std::unique_ptr<PieChart> OnDemandPlugin::MakePieChart() { return std::make_unique<QtPieChart>(); }

} // namespace tav
