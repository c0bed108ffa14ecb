/*
 * Loads the plugin that holds rarely used parts the first time one is needed and keeps it loaded.
 * ShowPrintPreview goes through it, holding a busy state until the first page callback has run.
 */
#include "editor/on_demand.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/platform/paths.h"

#include <QPluginLoader>

#include <memory>

namespace tav {

OnDemandParts& OnDemand() {
    // The loaded parts are kept for the whole program. A failed load leaves the pointer null, so
    // the next call tries to load again.
    static OnDemandParts* parts = nullptr;
    if (!parts) {
        const QString file = QString::fromStdString(ProgramDir()) + "/libtavrin_ondemand.so";
        QPluginLoader loader(file);
        // Its windows and charts may outlive any one use; it stays.
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        parts = qobject_cast<OnDemandParts*>(loader.instance());
        if (!parts)
            throw FileError("无法载入程序文件 " + file.toStdString() + ": " + loader.errorString().toStdString());
    }
    return *parts;
}

void ShowPrintPreview(QWidget* parent, const QString& title, bool maximised,
                      const std::function<void(QPagedPaintDevice&)>& print) {
    // Busy lasts until the first call of print has finished, or until the preview returns if print
    // is never called. Later calls find the guard already released.
    auto busy = std::make_unique<BusyGuard>();
    OnDemand().ShowPrintPreview(parent, title, maximised, [&](QPagedPaintDevice& printer) {
        print(printer);
        busy.reset();
    });
}

} // namespace tav
