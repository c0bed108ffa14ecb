// The faces of a pattern: stored as a compressed block of a BMP file in
// picture.image (front) or picture.bkImage (back).
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/codec/block_writer.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"
#include "core/library/face_blob.h"
#include "core/library/library_rows.h"
#include "core/library/names.h"
#include "core/library/sql.h"
#include "core/library/tdm.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sqlite3.h>
#include <zlib.h>

namespace tav {

namespace {

// The largest BMP file a face may unpack to: the bitmap's pixel cap plus
// room for headers, a colour table and row padding.
constexpr size_t kMaxFaceFileBytes = kMaxBitmapBytes + (size_t(1) << 20);
// Headers, bit-field masks and the largest colour table of a BMP file.
constexpr size_t kMaxBmpOverhead = 14 + 124 + 12 + 256 * 4;

// Every pixel white as the bitmap writes it (its nearest colour-table entry
// in 8 bits).
void FillWhite(Bitmap& bitmap) {
    if (bitmap.pixels.empty()) return;
    bitmap.setPixel(0, 0, MakeColor(255, 255, 255));
    const size_t bpp = size_t(bitmap.bytesPerPixel());
    for (size_t i = bpp; i < bitmap.pixels.size(); i += bpp) std::memcpy(&bitmap.pixels[i], bitmap.pixels.data(), bpp);
}

[[noreturn]] void Damaged(const std::string& why) { throw ImageFormatError("图形数据已损坏: " + why); }

// Inflates the first n bytes of a compressed block's zlib stream; throws
// the reason when the stream is no zlib stream or ends before them.
std::vector<uint8_t> InflateHead(std::span<const uint8_t> block, size_t n) {
    std::vector<uint8_t> out(n);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) Damaged("无法解压");
    z.next_in = const_cast<Bytef*>(block.data() + 4);
    z.avail_in = uInt(std::min<size_t>(block.size() - 4, 1 << 16));
    z.next_out = out.data();
    z.avail_out = uInt(n);
    int rc = Z_OK;
    while (z.avail_out > 0 && (rc = inflate(&z, Z_SYNC_FLUSH)) == Z_OK) {}
    const std::string why = rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_STREAM_ERROR
                                ? std::string("不是压缩数据 (") + (z.msg ? z.msg : "zlib") + ")"
                                : std::string();
    out.resize(n - z.avail_out);
    inflateEnd(&z);
    if (!why.empty()) Damaged(why);
    if (out.size() < n) Damaged("数据在图形文件头之前结束");
    return out;
}

// Checks a face blob before anything of the size it claims is allocated:
// the head of the stream first (a block of other bytes is named so, not by
// the size its first bytes would claim), then the length field against the
// cap, and the BMP header against the length field and the bitmap's pixel
// cap. The stream itself is checked against the length field while it is
// inflated.
void CheckFaceBlob(std::span<const uint8_t> blob) {
    if (blob.size() < 4) Damaged("数据块太短");
    const std::vector<uint8_t> head = InflateHead(blob, 30);
    if (head[0] != 'B' || head[1] != 'M') Damaged("不是 BMP 图形");
    const uint32_t length = GetU32LE(blob.data());
    if (length > kMaxFaceFileBytes) Damaged("数据长度 (" + std::to_string(length) + " 字节) 超出限制");
    const uint32_t headerSize = GetU32LE(&head[14]);
    int64_t width, height;
    unsigned bits;
    if (headerSize == 12) {
        width = GetU16LE(&head[18]);
        height = GetU16LE(&head[20]);
        bits = GetU16LE(&head[24]);
    } else {
        width = int32_t(GetU32LE(&head[18]));
        height = int32_t(GetU32LE(&head[22]));
        bits = GetU16LE(&head[28]);
    }
    height = height < 0 ? -height : height;
    if (width < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide || bits == 0 || bits > 32)
        Damaged("图形尺寸无效");
    Bitmap::checkSize(int(width), int(height), bits <= 8 ? PixelFormat::pf8bit : PixelFormat::pf24bit);
    const uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
    if (length > rowBytes * uint64_t(height) + kMaxBmpOverhead) Damaged("数据长度与图形尺寸不符");
}

} // namespace

size_t FaceBlobFileSize(std::span<const uint8_t> blob) { return blob.size() < 4 ? 0 : GetU32LE(blob.data()); }

Bitmap DecodeFaceBlob(std::span<const uint8_t> blob) {
    CheckFaceBlob(blob);
    try {
        return ReadBmp(DecompressBlock(blob));
    } catch (const std::bad_alloc&) {
        Damaged("内存不足");
    }
}

ByteBuffer EncodeFaceBlob(const Bitmap& bitmap) {
    const BmpFile file(bitmap);
    ByteBuffer block;
    BlockWriter writer(block, uint32_t(file.size()), BlockWriter::kDefaultLevel);
    file.write([&](std::span<const uint8_t> part) { writer.add(part); });
    writer.finish();
    return block;
}

namespace {

// The write of SavePicture, in one transaction on db; throws.
int WriteFace(sqlite3* db, int classId, int pictureId, bool back, const std::string& name, const Bitmap& bitmap,
              std::span<const uint8_t> block) {
    SqlTransaction t(db);
    // A pattern keeps its stored name unless a name is given, or it has
    // none.
    std::string n = name.empty() ? PictureName(db, pictureId) : name;
    const bool renamed = n.empty() || !name.empty();
    if (n.empty()) n = UniqueName(db, kNewPictureName);
    int id = pictureId;
    if (PictureExists(db, pictureId)) {
        SqlStatement q(db, back ? "UPDATE picture SET name = coalesce(?1, name), width = ?2, height = ?3, bkImage = ?4 "
                                  "WHERE id = ?5"
                                : "UPDATE picture SET name = coalesce(?1, name), width = ?2, height = ?3, image = ?4 "
                                  "WHERE id = ?5");
        if (renamed) {
            CheckNameFits(n, "图形");
            q.bindText(1, n);
        } else {
            q.bindNull(1);
        }
        q.bindInt(2, bitmap.width).bindInt(3, bitmap.height).bindBlob(4, block);
        q.bindInt(5, pictureId).run();
    } else {
        // A new pattern starts with a back face equal to its front.
        SqlStatement q(db, "INSERT INTO picture (class_id, name, width, height, image, bkImage) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        // A class deleted meanwhile would hide the new pattern: it goes
        // to the top level instead.
        const std::string unique = UniqueName(db, n);
        CheckNameFits(unique, "图形");
        q.bindInt(1, ClassExists(db, classId) ? classId : -1).bindText(2, unique).bindInt(3, bitmap.width).bindInt(4, bitmap.height);
        if (back) q.bindNull(5); else q.bindBlob(5, block);
        q.bindBlob(6, block).run();
        id = NewRowId(db);
    }
    t.commit();
    return id;
}

} // namespace

int TDM::SavePicture(int classId, int pictureId, bool back, const std::string& name, const Bitmap* bitmap) {
    if (!db_ || !bitmap) {
        Failed(db_ ? "没有图形" : "没有打开的图库");
        return -1;
    }
    try {
        // Packed before the write lock is taken, so other readers wait only
        // for the write itself.
        const ByteBuffer block = EncodeFaceBlob(*bitmap);
        return WriteFace(db_, classId, pictureId, back, name, *bitmap, block.span());
    } catch (const std::exception& e) {
        Failed(e.what());
        return -1;
    }
}

int StorePicture(sqlite3* db, int classId, int pictureId, bool back, const std::string& name, const Bitmap& bitmap) {
    const ByteBuffer block = EncodeFaceBlob(bitmap);
    // The whole write stays in this connection's cache until the commit:
    // spilling it earlier would lock the other connections' readers out
    // for longer.
    SqlRun(db, "PRAGMA cache_size = -" + std::to_string(block.size() / 1024 + 8192));
    return WriteFace(db, classId, pictureId, back, name, bitmap, block.span());
}

std::optional<std::vector<uint8_t>> TDM::ReadFaceBlob(int pictureId, bool back) {
    if (!db_) return std::nullopt;
    return ReadFaceBlobOn(db_, pictureId, back);
}

std::optional<std::vector<uint8_t>> ReadFaceBlobOn(sqlite3* db, int pictureId, bool back) {
    SqlStatement q(db, back ? "SELECT bkImage FROM picture WHERE id = ?1" : "SELECT image FROM picture WHERE id = ?1");
    q.bindInt(1, pictureId);
    if (!q.step() || q.isNull(0)) return std::nullopt;
    const std::span<const uint8_t> blob = q.blobAt(0);
    return std::vector<uint8_t>(blob.begin(), blob.end());
}

bool TDM::LoadFace(int pictureId, bool back, Bitmap& bitmap) {
    const std::optional<std::vector<uint8_t>> blob = ReadFaceBlob(pictureId, back);
    if (!blob) return false;
    bitmap = DecodeFaceBlob(*blob);
    return true;
}

std::optional<Bitmap> TDM::GetFaceBitmap(int pictureId, bool back) {
    Bitmap b;
    b.format = PixelFormat::pf8bit;
    if (!LoadFace(pictureId, back, b)) return std::nullopt;
    return b;
}

std::optional<Bitmap> LoadFaceToEdit(sqlite3* db, int pictureId, bool back) {
    if (std::optional<std::vector<uint8_t>> blob = ReadFaceBlobOn(db, pictureId, back)) return DecodeFaceBlob(*blob);
    if (!back) return std::nullopt;
    std::optional<std::vector<uint8_t>> front = ReadFaceBlobOn(db, pictureId, false);
    if (!front) return std::nullopt;
    Bitmap blank = DecodeFaceBlob(*front);
    front.reset();
    FillWhite(blank);
    return blank;
}

Bitmap BlankFace(int width, int height) {
    Bitmap bitmap = Bitmap::create(width, height, PixelFormat::pf8bit);
    FillWhite(bitmap);
    return bitmap;
}

bool TDM::ExportFaceToFile(int pictureId, bool back, const std::string& file) {
    std::optional<Bitmap> face = GetFaceBitmap(pictureId, back);
    if (!face) return false;
    WriteFileAtomic(file, WriteBmp(*face));
    return true;
}

} // namespace tav
