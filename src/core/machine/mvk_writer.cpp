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
    ByteBuffer block;
    SaveBitmapToStream(ToPaletteBitmap(picture), block);
    CompressStream(block, kCompressDefault);
    TMvkBlock info;
    info.offset = uint32_t(out.size());
    info.size = uint32_t(block.size());
    out.seek(out.size());
    out.write(block.data(), block.size());
    return info;
}

namespace {

void CheckSection(const TMvkSection& s) {
    if (s.entry.width > kMaxNeedles || s.rows.size() != size_t(s.entry.rows) * (s.entry.width + 16u))
        throw LimitError("编织行数据与其宽度和行数不符, 无法写入!");
}

TMvkSectionEntry Entry(const TMvkSection& s, const TMvkBlock& b) {
    TMvkSectionEntry e = s.entry;
    e.dataOffset = b.offset;
    e.storedSize = b.size;
    e.crc = b.crc;
    return e;
}

} // namespace

std::vector<uint8_t> WriteMvkFile(const TMvkSection& front, const TMvkSection* back,
                                  const Bitmap* thumbnail, const Bitmap* picture) {
    CheckSection(front);
    if (back) CheckSection(*back);
    ByteBuffer out;
    out.bytes().resize(kMvkFrontDataOffset);
    TMvkHeader h;
    h.width = front.entry.width;
    h.rows = front.entry.rows;
    h.rowHeaderSize = kRowHeaderSize;
    h.compressed = 1;
    h.frontEntryOffset = kMvkFrontEntryOffset;
    const TMvkBlock main = AppendMvkRows(out, front.rows);
    h.crc = main.crc;
    h.dataOffset = main.offset;
    h.storedSize = main.size;
    Entry(front, main).writeTo(out.data() + kMvkFrontEntryOffset);
    if (back) {
        const size_t at = out.size();
        out.bytes().resize(at + kMvkEntrySize);
        const TMvkBlock b = AppendMvkRows(out, back->rows);
        Entry(*back, b).writeTo(out.data() + at);
        h.backEntryOffset = uint32_t(at);
    }
    if (thumbnail) {
        const TMvkBlock b = AppendMvkPicture(out, *thumbnail);
        h.thumbWidth = uint16_t(thumbnail->width);
        h.thumbHeight = uint16_t(thumbnail->height);
        h.thumbOffset = b.offset;
        h.thumbSize = b.size;
    }
    if (picture) {
        const TMvkBlock b = AppendMvkPicture(out, *picture);
        h.picWidth = uint16_t(picture->width);
        h.picHeight = uint16_t(picture->height);
        h.picOffset = b.offset;
        h.picSize = b.size;
    }
    h.writeTo(out.data());
    return std::move(out.bytes());
}

} // namespace tav
