#pragma once
// The plugin that provides the parts loaded on first use
// (on_demand_parts.h). Each part lives in a file of its own.

#include "ondemand/on_demand_parts.h"

#include <QObject>

namespace tav {

class OnDemandPlugin : public QObject, public OnDemandParts {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAVRIN_ON_DEMAND_PARTS_IID)
    Q_INTERFACES(tav::OnDemandParts)
public:
    std::unique_ptr<PieChart> MakePieChart() override;  // pie_chart.cpp
    void ShowPrintPreview(QWidget* parent, const QString& title, bool maximised,
                          const std::function<void(QPagedPaintDevice&)>& print) override;  // print_preview.cpp
    Download Fetch(const QUrl& url, const QByteArray& userAgent, int timeoutMs,
                   qint64 maxBytes) override;  // download.cpp
};

} // namespace tav
