#pragma once
// The parts loaded on first use (ondemand/on_demand_parts.h): the plugin
// beside the program, loaded by the first call and kept until the program
// ends.

#include "ondemand/on_demand_parts.h"

namespace tav {

// The plugin's parts. Throws FileError, naming the plugin's file and the
// loader's reason, when it cannot be loaded (a later call tries again).
OnDemandParts& OnDemand();

} // namespace tav
