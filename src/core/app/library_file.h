#pragma once
// File-level operations on library files: the checks before a library is
// copied under another name, and a copy that never leaves a half-written
// target.

#include <string>

namespace tav {

// What stands in the way of copying the library source to target.
enum class SaveAsCheck {
    Ok,             // target is free
    SourceMissing,  // source is no readable file
    SameFile,       // target is source itself (same file, through any path)
    TargetExists,   // target is another existing file: ask before replacing
};
SaveAsCheck CheckSaveAs(const std::string& source, const std::string& target);

// Whether a and b name the same existing file (also through links or
// different spellings of the same folder). Paths are compared exactly
// otherwise: names differing only in case are different files.
bool SameFile(const std::string& a, const std::string& b);

// Copies source to target: the bytes go to a temporary file beside target,
// which is flushed and renamed over target, so target is either the old
// file or the complete copy. Throws FileError on failure (target unchanged,
// no temporary file left).
void CopyFileAtomic(const std::string& source, const std::string& target);

} // namespace tav
