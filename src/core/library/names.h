#pragma once
// How the library compares and shows names: readers trim spaces and
// control characters at both ends; names compare without case for the
// ASCII letters, as SQLite's NOCASE collation does.

#include <string>
#include <string_view>

namespace tav {

std::string TrimName(std::string_view name);
// name with A-Z turned into a-z, the key under which NOCASE compares.
std::string FoldNameCase(std::string_view name);

} // namespace tav
