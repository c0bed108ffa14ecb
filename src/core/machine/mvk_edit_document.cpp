/*
 * Loads, edits, renders and writes back a jacquard file for the stitch editor. The front section
 * is checked when the file is read. The back and both pictures are kept as their stored bytes, and
 * OpenMvkBackSection later turns a stored back into rows by passing it through the section reader.
 * Needle edits change the decoded rows in place and set modified. BuildMvkEditFile writes a fresh
 * header, re-stamps each section it holds as rows and copies stored blocks unchanged.
 */
#include "core/machine/mvk_edit_document.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/row_bands.h"
#include "core/base/ui.h"
#include "core/codec/compress.h"
#include "core/pattern/pattern_stream.h"

#include <set>

namespace tav {

namespace {

// Appends a stored picture block: as it is from a compressed file, else
// compressed now, so it reads the same in the compressed file the editor
// writes. Returns its stored size.
uint32_t AppendStored(ByteBuffer& out, const std::vector<uint8_t>& bytes, bool compressed) {
    // compressed means the bytes already form a compressed block, so they are copied as they are.
    ByteBuffer block(bytes);
    if (!compressed) CompressStream(block, kCompressDefault);
    // The 4 GB check comes before anything is written, so a refused block leaves out unchanged.
    if (out.size() + block.size() > UINT32_MAX) throw LimitError("文件超过 4 GB, 无法保存");
    out.seek(out.size());
    out.write(block.data(), block.size());
    return uint32_t(block.size());
}

size_t RowSize(const TMvkSection& s) { return size_t(kRowHeaderSize) + s.entry.width; }

// The stored bytes of a block, or nothing when the file does not hold them
// whole.
bool StoredBytes(std::span<const uint8_t> file, uint32_t offset, uint32_t size, std::vector<uint8_t>& out) {
    // The sum is taken in 64 bits, so an offset near UINT32_MAX cannot wrap past the check.
    if (uint64_t(offset) + size > file.size()) return false;
    out.assign(file.begin() + offset, file.begin() + offset + size);
    return true;
}

void ReadStoredPicture(std::span<const uint8_t> file, uint32_t offset, uint32_t size, uint16_t w, uint16_t h,
                       MvkStoredBlock& pic) {
    pic = {};
    if (size == 0) return;
    // A block that runs past the file's end is dropped with a warning, and width and height stay
    // 0.
    if (!StoredBytes(file, offset, size, pic.bytes)) {
        ShowMsg(kMsgBadSize, kCaptionWarning, MB_EXCLAMATION);
        return;
    }
    pic.width = w;
    pic.height = h;
}

} // namespace

bool LoadMvkEditDocument(const std::string& path, MvkEditDocument& doc) {
    return ReadMvkEditDocument(ReadMvkFileBytes(path), doc);
}

bool ReadMvkEditDocument(std::span<const uint8_t> file, MvkEditDocument& doc) {
    // The reset means a false return leaves the document empty, with nothing left from an earlier
    // file.
    doc = {};
    auto front = ReadMvkSection(file, MvkSide::Front);
    if (!front) return false;
    if (front->entry.width == 0 || front->entry.rows == 0) {
        ShowMsg(kMsgNoNeedles, kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
    doc.header = TMvkHeader::readFrom(file.data()); // ReadMvkSection checked the size
    doc.front = std::move(*front);
    const TMvkHeader& h = doc.header;

    const uint64_t at = h.backEntryOffset;
    // The 64-bit sum keeps a large entry offset from wrapping. A back entry that does not fit
    // leaves backState at None, so saving writes no back.
    if (at != 0 && at + kMvkEntrySize <= file.size()) {
        doc.backEntry = TMvkSectionEntry::readFrom(file.data() + at);
        if (doc.backEntry.storedSize != 0) {
            // Only a compressed file whose back bytes are all present keeps them stored for later.
            // Otherwise the back is read and checked now, and it is dropped if that fails.
            if (h.compressed == 1 &&
                StoredBytes(file, doc.backEntry.dataOffset, doc.backEntry.storedSize, doc.backStored.bytes)) {
                doc.backState = MvkBackState::Stored;
            } else if (auto back = ReadMvkSection(file, MvkSide::Back)) {
                doc.back = std::move(*back);
                doc.backState = MvkBackState::Editable;
            } else {
                ShowMsg("背面数据块无法读取, 保存时不再写入背面!", kCaptionWarning, MB_EXCLAMATION);
            }
        }
    } else if (at != 0) {
        ShowMsg("背面数据块无法读取, 保存时不再写入背面!", kCaptionWarning, MB_EXCLAMATION);
    }

    ReadStoredPicture(file, h.thumbOffset, h.thumbSize, h.thumbWidth, h.thumbHeight, doc.thumbnail);
    ReadStoredPicture(file, h.picOffset, h.picSize, h.picWidth, h.picHeight, doc.picture);
    // With no embedded picture the thumbnail fills that slot too, so a save writes its bytes into
    // both slots.
    if (doc.picture.bytes.empty()) doc.picture = doc.thumbnail;
    return true;
}

bool OpenMvkBackSection(MvkEditDocument& doc) {
    if (doc.backState == MvkBackState::Editable) return true;
    // A back that is None or Damaged returns false, so a back that failed once is not decoded
    // again.
    if (doc.backState != MvkBackState::Stored) return false;
    // The section is read by the file's own reader from a file made of the
    // header, the entry and the stored bytes, so it meets the same checks.
    std::vector<uint8_t> file(kMvkHeaderSize + kMvkEntrySize);
    TMvkHeader h = doc.header;
    h.backEntryOffset = uint32_t(kMvkHeaderSize);
    h.writeTo(file.data());
    TMvkSectionEntry e = doc.backEntry;
    e.dataOffset = uint32_t(kMvkHeaderSize + kMvkEntrySize);
    e.writeTo(file.data() + kMvkHeaderSize);
    file.insert(file.end(), doc.backStored.bytes.begin(), doc.backStored.bytes.end());
    auto back = ReadMvkSection(file, MvkSide::Back);
    if (!back) {
        doc.backState = MvkBackState::Damaged;
        return false;
    }
    doc.back = std::move(*back);
    // The entry read from the small file points inside that file, so the loaded offset is put
    // back.
    doc.back.entry.dataOffset = doc.backEntry.dataOffset;
    doc.backState = MvkBackState::Editable;
    return true;
}

std::vector<uint8_t> BuildMvkEditFile(const MvkEditDocument& doc) {
    // The loaded file's flag only decides whether stored pictures still need compressing; the new
    // header always marks blocks compressed.
    const bool compressed = doc.header.compressed == 1;
    TMvkHeader h;
    h.width = doc.front.entry.width;
    h.rows = doc.front.entry.rows;
    h.rowHeaderSize = kRowHeaderSize;
    h.colorCount = doc.header.colorCount;
    h.yarnChange = doc.header.yarnChange;
    h.compressed = 1;

    ByteBuffer out{std::vector<uint8_t>(kMvkFrontDataOffset)};
    TMvkSectionEntry front = doc.front.entry;
    const TMvkBlock frontBlock = AppendMvkRows(out, doc.front.rows);
    // The CRC and stored size are recomputed from the possibly edited rows, and the header repeats
    // the front entry's three values.
    front.crc = frontBlock.crc;
    front.dataOffset = frontBlock.offset;
    front.storedSize = frontBlock.size;
    h.crc = front.crc;
    h.dataOffset = front.dataOffset;
    h.storedSize = front.storedSize;
    h.frontEntryOffset = kMvkFrontEntryOffset;
    front.writeTo(out.data() + kMvkFrontEntryOffset);

    if (doc.backState != MvkBackState::None) {
        const uint32_t entryAt = uint32_t(out.size());
        out.bytes().resize(out.size() + kMvkEntrySize);
        TMvkSectionEntry back;
        if (doc.backState == MvkBackState::Editable) {
            back = doc.back.entry;
            const TMvkBlock block = AppendMvkRows(out, doc.back.rows);
            back.crc = block.crc;
            back.dataOffset = block.offset;
            back.storedSize = block.size;
        } else {
            // Unchanged: its CRC and size stay those of the stored bytes, so
            // a damaged section is still refused as it was.
            back = doc.backEntry;
            // AppendStored writes at the end of out, directly after the reserved entry slot. It is
            // told the bytes are compressed because Stored and Damaged backs only come from
            // compressed files.
            back.dataOffset = entryAt + uint32_t(kMvkEntrySize);
            AppendStored(out, doc.backStored.bytes, true);
        }
        back.writeTo(out.data() + entryAt);
        h.backEntryOffset = entryAt;
    }

    auto putPicture = [&](const MvkStoredBlock& pic, uint16_t& w, uint16_t& hh, uint32_t& off, uint32_t& size) {
        if (pic.bytes.empty()) return;
        off = uint32_t(out.size());
        size = AppendStored(out, pic.bytes, compressed);
        w = pic.width;
        hh = pic.height;
    };
    putPicture(doc.thumbnail, h.thumbWidth, h.thumbHeight, h.thumbOffset, h.thumbSize);
    putPicture(doc.picture, h.picWidth, h.picHeight, h.picOffset, h.picSize);

    h.writeTo(out.data());
    return std::move(out.bytes());
}

void SaveMvkEditDocument(const std::string& path, MvkEditDocument& doc) {
    WriteFileAtomic(path, BuildMvkEditFile(doc));
    // This line is reached only when WriteFileAtomic returns, so a thrown FileError leaves
    // modified set.
    doc.modified = false;
}

TColor GetRowColor(const TMvkSection& s, int y) {
    const int n = s.entry.rows;
    // For example, with 10 rows y 0 reads stored row 9 and y 9 reads stored row 0, while y 10
    // gives silver.
    if (y < 0 || y >= n) return MakeColor(0xC0, 0xC0, 0xC0);
    return GetPaletteColor(s.rows[size_t(n - 1 - y) * RowSize(s) + prColor]);
}

uint8_t StitchToolCode(int tool) {
    switch (tool) {
    case stKnit: return ncKnit;
    case stTuck: return ncTuck;
    // Any tool other than knit and tuck writes the miss code.
    default: return ncMiss;
    }
}

bool SetStitch(TMvkSection& s, int tool, int x, int y) {
    const int n = s.entry.rows;
    if (x < 0 || x >= s.entry.width || y < 0 || y >= n) return false;
    s.rows[size_t(n - 1 - y) * RowSize(s) + size_t(CellOffset(x))] = StitchToolCode(tool);
    return true;
}

bool EditStitch(MvkEditDocument& doc, bool back, int tool, int x, int y, TColor& shown) {
    TMvkSection& s = back ? doc.back : doc.front;
    if (!SetStitch(s, tool, x, y)) return false;
    doc.modified = true;
    // Tuck and miss show fixed palette colours, so the pass colour 0 passed for them is ignored.
    if (tool == stKnit) shown = GetRowColor(s, y);
    else StitchColor(StitchToolCode(tool), 0, shown);
    return true;
}

bool StitchColor(uint8_t code, uint8_t passColor, TColor& out) {
    switch (code) {
    case ncTuck: out = GetPaletteColor(kColorTuck); return true;
    case ncMiss: out = GetPaletteColor(kColorFloat); return true;
    case ncKnit: out = GetPaletteColor(passColor); return true;
    default: return false;
    }
}

int CountShownColors(const TMvkSection& s) {
    std::set<TColor> seen;
    const size_t rs = RowSize(s);
    for (int r = 0; r < s.entry.rows; ++r) {
        const uint8_t* row = s.rows.data() + size_t(r) * rs;
        // The codes present in a row are marked first, so each code's colour is looked up once per
        // row, and knit rows that share a pass colour add one colour between them.
        bool codes[256] = {};
        for (int x = 0; x < s.entry.width; ++x) codes[row[CellOffset(x)]] = true;
        for (int c = 0; c < 256; ++c) {
            if (!codes[c]) continue;
            TColor col;
            seen.insert(StitchColor(uint8_t(c), row[prColor], col) ? col : kUnpaintedColor);
        }
    }
    return int(seen.size());
}

Picture32 RenderPassRows(const TMvkSection& s) {
    const int w = s.entry.width, n = s.entry.rows;
    Picture32 p = Picture32::allocate(w, n);
    const Raster32 r = p.raster();
    const size_t rs = RowSize(s);
    // A large section is drawn in bands side by side; they share nothing
    // but the rows they read.
    ForRowBands(n, size_t(w) * size_t(n), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const uint8_t* row = s.rows.data() + size_t(n - 1 - y) * rs;
            // One look-up table per row: the pass colour is the row's.
            uint32_t lut[256];
            for (int c = 0; c < 256; ++c) {
                TColor col;
                lut[c] = RasterPixel(StitchColor(uint8_t(c), row[prColor], col) ? col : kUnpaintedColor);
            }
            uint32_t* out = r.row(y);
            const uint8_t* codes = row + CellOffset(0);
            for (int x = 0; x < w; ++x) out[x] = lut[codes[x]];
        }
    });
    return p;
}

} // namespace tav
