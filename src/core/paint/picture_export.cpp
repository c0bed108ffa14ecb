#include "core/paint/picture_export.h"

#include "core/base/byte_buffer.h"
#include "core/codec/bmp.h"
#include "core/paint/face_bitmap.h"

namespace tav {

std::vector<uint8_t> PictureBmpBytes(const Raster32& r) {
    return WriteBmp(PictureFaceBitmap(r));
}

void ExportPictureBmp(const Raster32& r, const std::string& path) { WriteFileAtomic(path, PictureBmpBytes(r)); }

} // namespace tav
