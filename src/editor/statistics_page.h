#pragma once
// StatisticsPage: the pattern editor's page "统计", a pie chart of the
// estimated yarn share of each colour of the picture being edited
// (core/paint/yarn_statistics.h), refreshed by "刷新" and whenever the page
// is shown, with the float coefficient typed below it. The shares stand
// outside the pie, each only where it covers no other.

#include "core/paint/pattern_document.h"
#include "editor/child_window.h"
#include "ondemand/on_demand_parts.h"
#include "core/paint/yarn_statistics.h"

#include <QWidget>
#include <memory>
#include <vector>

class QLineEdit;

namespace tav {

class StatisticsPage : public QWidget {
    Q_OBJECT
public:
    StatisticsPage(PatternDocument& shown, CommandRunner run, QWidget* parent = nullptr);

    // "刷新" and the page's showing: reads the float coefficient (a number
    // outside 0 to 1 is refused with a message and the chart stays) and
    // shows the yarn share of every colour of the face as a save stores it
    // (FaceBitmap: every layer, in the repeat view not the copies round it).
    void btShowInfoClick();

private:
    // Puts the slices into the pie Series1 (none: an empty chart).
    void ShowYarnStatistics(const std::vector<YarnSlice>& slices);
    // Shows the labels that can be read at the pie's present size: outside
    // the pie, a label left off where it would cover the label of a larger
    // slice (core/paint/pie_labels.h).
    void PlaceLabels();

    PatternDocument& shown_;
    CommandRunner run_;
    // The pie, "Chart1" (editor/on_demand.h), made when the page is first
    // shown: an editor opens without loading the charts.
    std::unique_ptr<PieChart> Chart1_;
    // Each slice's share of the whole, as the pie shows them.
    std::vector<double> shares_;
    QLineEdit* edMissSum_ = nullptr;
};

} // namespace tav
