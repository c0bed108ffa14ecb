#pragma once
// config.ini as the program reads it: once, and again only when the file
// changed; and the reader of Boolean settings in its section setup.

#include "core/base/ini_file.h"

#include <string>

namespace tav {

// ConfigIniPath() as last read (see IniFile: a missing, unreadable or far
// too large file reads as empty). The file is read again only when its
// identity, size or times changed since, so the reads of a start read it
// once. Safe from any thread.
IniFile ConfigIni();
// Saves ini (a copy of ConfigIni() with changes) as config.ini and keeps it
// as the file last read. Throws as IniFile::Save.
void SaveConfigIni(const IniFile& ini);

// The key of section setup of ConfigIni() read as an integer (decimal,
// or hexadecimal after 0x or $; other text counts as 0): true when not 0.
// False when the file, the section or the key is missing. Never fails.
bool ReadSetupBool(const std::string& key);

} // namespace tav
