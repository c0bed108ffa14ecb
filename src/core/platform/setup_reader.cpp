#include "core/platform/setup_reader.h"

#include "core/base/ini_file.h"
#include "core/platform/paths.h"

namespace tav {

bool ReadSetupBool(const std::string& key) { return IniFile(ConfigIniPath()).ReadBool("setup", key, false); }

} // namespace tav
