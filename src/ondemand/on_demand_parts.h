#pragma once
// The parts of the program that need Qt libraries the main window does
// not: the statistics page's pie (Qt Charts), the print preview (Qt
// PrintSupport) and the update check's download (Qt Network). They are
// built as a plugin beside the program and loaded the first time one of
// them is used (editor/on_demand.h), so that a start does not map and bind
// those libraries and all they bring with them (OpenGL, Kerberos, the
// proxy resolver).
//
// This header is all the program and the plugin share: Qt types only.

#include <QByteArray>
#include <QColor>
#include <QSizeF>
#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QPagedPaintDevice;
class QUrl;
class QWidget;

namespace tav {

// A pie of labelled slices in a chart view whose ground runs from silver
// over white to grey, without a legend; each label stands outside the pie
// on an arm.
class PieChart {
public:
    struct Slice {
        QString label;
        double value = 0;
        QColor colour;
    };
    // What placing the labels needs to know of the pie as it is drawn now.
    struct Layout {
        double radius = 0;     // the pie's radius on screen
        double armLength = 0;  // the length of a label's arm
        // Each slice's label text with a pixel of margin round it.
        std::vector<QSizeF> labelSizes;
    };
    virtual ~PieChart() = default;
    // The chart view (named "Chart1", its pie "Series1"), to be put into a
    // layout, which then owns it.
    virtual QWidget* View() = 0;
    // The pie's slices in their order (none: an empty pie).
    virtual void SetSlices(const std::vector<Slice>& slices) = 0;
    virtual Layout CurrentLayout() const = 0;
    // Shows the label of slice i where shown[i] holds, hides it otherwise.
    virtual void ShowLabels(const std::vector<bool>& shown) = 0;
    // Calls changed whenever the area the pie is drawn in changes (the view
    // resized), for as long as context lives.
    virtual void OnAreaChanged(QObject* context, std::function<void()> changed) = 0;
};

// What a download brought: the body, or why it failed.
struct Download {
    QByteArray body;
    // The transport's reason when the file could not be read (empty: read).
    QString error;
    // The file grew beyond the limit asked for; the download was stopped.
    bool tooBig = false;
};

class OnDemandParts {
public:
    virtual ~OnDemandParts() = default;

    virtual std::unique_ptr<PieChart> MakePieChart() = 0;

    // The platform's print preview dialog (named "PrintPreviewDialog")
    // titled with title, which is also the printed document's name; modal,
    // maximised when asked. print draws the pages on the printer it gets.
    virtual void ShowPrintPreview(QWidget* parent, const QString& title, bool maximised,
                                  const std::function<void(QPagedPaintDevice&)>& print) = 0;

    // Reads the file at url, sending userAgent, within timeoutMs without
    // progress; redirects are followed only where they are no less safe
    // (never from https to http). A file growing beyond maxBytes is stopped
    // and reported as tooBig. Runs its own event loop without user input
    // while it waits.
    virtual Download Fetch(const QUrl& url, const QByteArray& userAgent, int timeoutMs, qint64 maxBytes) = 0;
};

} // namespace tav

#define TAVRIN_ON_DEMAND_PARTS_IID "tavrin.OnDemandParts/1"
Q_DECLARE_INTERFACE(tav::OnDemandParts, TAVRIN_ON_DEMAND_PARTS_IID)
