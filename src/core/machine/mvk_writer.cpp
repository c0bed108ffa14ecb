#include "core/base/errors.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"
#include "core/machine/mvk_format.h"
#include "core/machine/section_block.h"
#include "core/pattern/bitmap_helpers.h"
#include "core/pattern/pattern_stream.h"

namespace tav {

TMvkBlock AppendMvkRows(ByteBuffer& out, std::span<const uint8_t> rows) {
    if (rows.size() > UINT32_MAX) throw LimitError("编织行数据超过 4 GB, 无法写入!");
    TMvkBlock info;
    info.offset = uint32_t(out.size());
    SectionBlock block(out, uint32_t(rows.size()));
    block.add(rows);
    block.finish();
    info.size = block.storedSize();
    info.crc = block.crc();
    return info;
}

TMvkBlock AppendMvkPicture(ByteBuffer& out, const Bitmap& picture) {
    // The BMP file becomes the block's buffer itself: a whole face is tens
    // of megabytes, so it is never copied.
    ByteBuffer block(WriteBmp(ToPaletteBitmap(picture)));
    CompressStream(block, kCompressDefault);
    TMvkBlock info;
    info.offset = uint32_t(out.size());
    info.size = uint32_t(block.size());
    out.seek(out.size());
    out.write(block.data(), block.size());
    return info;
}

} // namespace tav
