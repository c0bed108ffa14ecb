/*
 * Opens a modal print preview whose printer and window both take the given title; whenever the
 * preview needs pages, the caller's print callback paints them onto that high-resolution printer.
 */
#include "ondemand/on_demand_plugin.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tav {

void OnDemandPlugin::ShowPrintPreview(QWidget* parent, const QString& title, bool maximised,
                                      const std::function<void(QPagedPaintDevice&)>& print) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName("PrintPreviewDialog");
    dialog.setWindowTitle(title);
    // Fires each time the preview needs its pages drawn again, so print may run more than once per
    // dialog.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) { print(*p); });
    if (maximised) dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}

} // namespace tav
