#pragma once
// The reader of Boolean settings in the section setup of config.ini.

#include <string>

namespace tav {

// The key of section setup of ConfigIniPath() read as an integer (decimal,
// or hexadecimal after 0x or $; other text counts as 0): true when not 0.
// False when the file, the section or the key is missing. Never fails; the
// file is not kept open.
bool ReadSetupBool(const std::string& key);

} // namespace tav
