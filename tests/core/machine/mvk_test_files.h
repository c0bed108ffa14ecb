#pragma once
// Small jacquard files built field by field for the tests of the stitch
// editor, so those tests do not lean on the writers under test.

#include "core/codec/block_writer.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"
#include "core/codec/crc16.h"
#include "core/machine/mvk_format.h"

#include <vector>
#include <zlib.h>

namespace tav::test {

// Pass rows of a small section: row r has pass colour 20 + r and needle
// codes cycling 1, 2, 3, 0 shifted by the row.
inline std::vector<uint8_t> MakeRows(int width, int rows) {
    std::vector<uint8_t> out(size_t(rows) * size_t(16 + width));
    for (int r = 0; r < rows; ++r) {
        uint8_t* row = out.data() + size_t(r) * size_t(16 + width);
        row[0] = 1;
        row[1] = uint8_t(20 + r);
        row[2] = 10;
        for (int x = 0; x < width; ++x) row[16 + x] = uint8_t((x + r) % 4);
    }
    return out;
}

// How a file's blocks are packed: as the program packs them on this
// machine, in pieces on four threads whatever the machine, or in one zlib
// run as every file written before pieces existed.
enum class Packing { Program, InPieces, OneRun };

inline std::vector<uint8_t> Compressed(const std::vector<uint8_t>& data, Packing packing = Packing::Program) {
    ByteBuffer b;
    if (packing == Packing::Program) {
        b.assign(data);
        CompressStream(b);
    } else if (packing == Packing::InPieces) {
        BlockWriter w(b, uint32_t(data.size()), Z_DEFAULT_COMPRESSION, 4);
        w.add(data);
        w.finish();
    } else {
        uLongf len = compressBound(uLong(data.size()));
        std::vector<uint8_t> block(4 + len);
        PutU32LE(block.data(), uint32_t(data.size()));
        compress2(block.data() + 4, &len, data.data(), uLong(data.size()), Z_DEFAULT_COMPRESSION);
        block.resize(4 + len);
        b.assign(std::move(block));
    }
    return b.bytes();
}

inline uint16_t Crc(const std::vector<uint8_t>& d) { return Crc16Update(d.data(), long(d.size()), 0); }

inline Bitmap SmallPicture(int w, int h, int color) {
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, GetPaletteColor((x + y) % 2 ? color : 9));
    return b;
}

struct FileSpec {
    int width = 12, rows = 5;
    bool back = false;
    int backWidth = 8, backRows = 3;
    bool corruptBackCrc = false;
    bool layout1 = false;
    bool picture = true;
    uint8_t colorCount = 4, yarnChange = 1;
    int frontRowsClaimed = -1; // rows field that differs from the data
    Packing packing = Packing::Program;   // of the sections
};

// A jacquard file built field by field, so the tests do not lean on the
// writer under test.
inline std::vector<uint8_t> MakeFile(const FileSpec& s, std::vector<uint8_t>* backBlockOut = nullptr) {
    const auto front = MakeRows(s.width, s.rows);
    const auto frontBlock = Compressed(front, s.packing);
    TMvkHeader h;
    h.width = uint16_t(s.width);
    h.rows = uint16_t(s.frontRowsClaimed >= 0 ? s.frontRowsClaimed : s.rows);
    h.colorCount = s.colorCount;
    h.yarnChange = s.yarnChange;
    h.compressed = 1;
    h.crc = Crc(front);
    h.storedSize = uint32_t(frontBlock.size());
    std::vector<uint8_t> file(64);
    if (!s.layout1) {
        h.frontEntryOffset = 64;
        h.dataOffset = 96;
        TMvkSectionEntry e{uint16_t(s.width), h.rows, 96, h.storedSize, h.crc, {}};
        file.resize(96);
        e.writeTo(file.data() + 64);
    } else {
        h.dataOffset = 64;
    }
    file.insert(file.end(), frontBlock.begin(), frontBlock.end());
    if (s.back) {
        const auto back = MakeRows(s.backWidth, s.backRows);
        const auto backBlock = Compressed(back, s.packing);
        if (backBlockOut) *backBlockOut = backBlock;
        h.backEntryOffset = uint32_t(file.size());
        TMvkSectionEntry e{uint16_t(s.backWidth), uint16_t(s.backRows), uint32_t(file.size() + 32),
                           uint32_t(backBlock.size()), uint16_t(Crc(back) ^ (s.corruptBackCrc ? 0x5555 : 0)), {}};
        file.resize(file.size() + 32);
        e.writeTo(file.data() + h.backEntryOffset);
        file.insert(file.end(), backBlock.begin(), backBlock.end());
    }
    const auto thumb = Compressed(WriteBmp(SmallPicture(40, 25, 2)));
    h.thumbWidth = 40, h.thumbHeight = 25, h.thumbOffset = uint32_t(file.size()), h.thumbSize = uint32_t(thumb.size());
    file.insert(file.end(), thumb.begin(), thumb.end());
    if (s.picture) {
        const auto pic = Compressed(WriteBmp(SmallPicture(6, 4, 5)));
        h.picWidth = 6, h.picHeight = 4, h.picOffset = uint32_t(file.size()), h.picSize = uint32_t(pic.size());
        file.insert(file.end(), pic.begin(), pic.end());
    }
    h.writeTo(file.data());
    return file;
}

} // namespace tav::test
