/*
 * Reads a file's bytes, capped at kMaxMvkFileBytes, and decodes either its embedded picture or its
 * pass rows, the latter shaped by the PrevShowInfo setup flag and the back choice.
 */
#include "core/base/byte_buffer.h"
#include "core/machine/mvk_format.h"
#include "core/platform/setup_reader.h"

namespace tav {

std::vector<uint8_t> ReadMvkFileBytes(const std::string& path) { return ReadFileBytes(path, kMaxMvkFileBytes); }

std::optional<Bitmap> LoadMvkFile(const std::string& path, bool picture, bool back) {
    const std::vector<uint8_t> file = ReadMvkFileBytes(path);
    if (picture) return ReadMvkPicture(file, true);
    return ReadMvkPassRows(file, ReadSetupBool("PrevShowInfo"), back);
}

} // namespace tav
