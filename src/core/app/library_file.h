#pragma once
// File-level operations on library files: the checks before a library is
// copied under another name (the copy itself is CopyFileAtomic, which never
// leaves a half-written target).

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


} // namespace tav
