#pragma once
// The parts loaded on first use (ondemand/on_demand_parts.h): the plugin
// beside the program, loaded by the first call and kept until the program
// ends.

#include "ondemand/on_demand_parts.h"

namespace tav {

// The plugin's parts. Throws FileError, naming the plugin's file and the
// loader's reason, when it cannot be loaded (a later call tries again).
OnDemandParts& OnDemand();

// The plugin's print preview (OnDemandParts::ShowPrintPreview), in the
// busy state from the call until its first page is drawn: loading the
// plugin and the printing libraries and drawing the first page take a
// second or more the first time, while the dialog then waits for the
// designer with the normal pointer.
void ShowPrintPreview(QWidget* parent, const QString& title, bool maximised,
                      const std::function<void(QPagedPaintDevice&)>& print);

} // namespace tav
