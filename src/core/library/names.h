#pragma once
// How the library compares and shows names: readers trim spaces and
// control characters at both ends; names compare without case for the
// ASCII letters, as SQLite's NOCASE collation does.
//
// A name is at most kMaxNameBytes bytes long. Writes refuse a longer one;
// a library that holds one (damaged, or made by another program) opens,
// names such rows once (CheckTreeRowsFit), and its look-ups hand out the
// start of the name only (ShownName), so no window is given megabytes of
// text to lay out.

#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// The longest name of a pattern or a class, in bytes of UTF-8: some 340
// Chinese characters, far more than a tree or a window title shows.
inline constexpr size_t kMaxNameBytes = 1024;

std::string TrimName(std::string_view name);
// name with A-Z turned into a-z, the key under which NOCASE compares.
std::string FoldNameCase(std::string_view name);
// The name as the look-ups hand it out: trimmed, and when that is longer
// than kMaxNameBytes its start, cut at a character boundary, with "..."
// behind, within kMaxNameBytes.
std::string ShownName(std::string_view stored);
// Whether the name, trimmed, is at most kMaxNameBytes long.
bool NameFits(std::string_view name);
// Throws LimitError naming the limit when the name (of a "图形" or a
// "分类": what), trimmed, is longer than kMaxNameBytes.
void CheckNameFits(std::string_view name, const char* what);

} // namespace tav
