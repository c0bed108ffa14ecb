/*
 * Checks a library copy's source and target, telling files apart by identity when both exist and
 * by resolved spelling otherwise.
 */
#include "core/app/library_file.h"

#include "core/app/open_rules.h"

#include <filesystem>
#include <system_error>

namespace tav {

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
    // With either path missing, weakly_canonical resolves "." and ".." and existing links before
    // the two are compared.
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

SaveAsCheck CheckSaveAs(const std::string& source, const std::string& target) {
    if (!IsReadableFile(source)) return SaveAsCheck::SourceMissing;
    if (SameFile(source, target)) return SaveAsCheck::SameFile;
    std::error_code ec;
    if (fs::exists(target, ec)) return SaveAsCheck::TargetExists;
    return SaveAsCheck::Ok;
}

} // namespace tav
